// What an element definition file includes.
#pragma once
#include "simulation/Element.h"

// Names the element that a definition file defines and its type number. The build
// scans these lines to generate the PT_ constants and the table of definitions.
#define ELEMENT_NUMBER(name, id) static_assert(PT_##name == (id), "element number mismatch");
