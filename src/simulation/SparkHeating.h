// The warming of a conductor when a spark forms in it; the engine's own spark creation and
// SPRK's conduction both apply it.
#pragma once
#include "simulation/ElementNumbers.h"

// The metals and semiconductors that a spark warms.
inline bool IsElectronicMetal(int type)
{
	switch (type)
	{
	case PT_METL:
	case PT_BMTL:
	case PT_BRMT:
	case PT_PSCN:
	case PT_NSCN:
	case PT_ETRD:
	case PT_NBLE:
	case PT_IRON:
		return true;
	}
	return false;
}

// A spark just formed in a conductor of type `type` at temperature `temp` (kelvin): outside
// legacy mode an electronic metal warms by 10 K, as long as that keeps it below 673 K.
inline void WarmSparkedConductor(float &temp, int type, bool legacyEnable)
{
	if (temp + 10.0f < 673.0f && !legacyEnable && IsElectronicMetal(type))
	{
		temp = temp + 10.0f;
	}
}
