#include "simulation/Element.h"

namespace
{
	ElementTable BuildElements()
	{
		ElementTable table;
#define ELEMENT_RUN_DEFINITION(name, id) table[id].Element_##name();
		VORLIX_FOR_EACH_ELEMENT(ELEMENT_RUN_DEFINITION)
#undef ELEMENT_RUN_DEFINITION
		return table;
	}
}

const ElementTable &GetElements()
{
	// A function-local static gives the thread-safe one-time build.
	static const ElementTable table = BuildElements();
	return table;
}
