// The rule for the names the user gives local saves, in the save dialogue and when
// renaming one in the save browser.
#pragma once
#include "common/String.h"

// A name becomes the file "<folder>/<name>.cps" directly inside the saves folder: it may
// hold no "/" (which would reach into or out of another folder, "../x" included) and may
// not begin with "." (hidden files, "." and ".."). Spaces, backslashes and letters beyond
// ASCII are ordinary characters. The empty name passes; callers report it themselves.
bool IsAcceptableSaveName(const String &name);
