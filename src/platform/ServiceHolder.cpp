/*
 * Empties the slots counting down, so the unsigned index stops at zero.
 */
#include "platform/ServiceHolder.h"

ServiceHolder::~ServiceHolder()
{
	for (auto index = slotCount; index > 0; index--)
	{
		slots[index - 1].reset();
	}
}
