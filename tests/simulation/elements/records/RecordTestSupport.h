// The table row of an element's transitions that the record tests of both halves of the
// type range compare against.
#pragma once
#include "simulation/Element.h"
#include <cstddef>

struct TransitionRow
{
	int id;
	float lowPressure;
	int lowPressureTransition;
	float highPressure;
	int highPressureTransition;
	float lowTemperature;
	int lowTemperatureTransition;
	float highTemperature;
	int highTemperatureTransition;
};

// What type id should hold: its row of the table, or every threshold at its default and no
// transition where the table has no row for it.
template<std::size_t N>
TransitionRow ExpectedTransitions(const TransitionRow (&rows)[N], int id)
{
	for (const TransitionRow &row : rows)
	{
		if (row.id == id)
		{
			return row;
		}
	}
	return { id, IPL, NT, IPH, NT, ITL, NT, ITH, NT };
}
