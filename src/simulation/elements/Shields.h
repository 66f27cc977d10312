// The rules that the four shield levels (SHLD1 to SHLD4) share, and the step that applies
// them.
#pragma once

class Simulation;

// What one level of shield does with each of its eight neighbours.
struct ShieldRules
{
	// Empty cells: 0 leaves them; 1 fills each with SHLD1 while the shield's life lasts;
	// n > 1 seeds each with SHLD1 of life 7 with chance 1 in n, the shield then falling
	// back to SHLD2.
	int seedOdds;
	// A spark beside the shield at rest raises it to sparkRaise (0: never) with chance
	// sparkNumerator in sparkDenominator, then grows SHLD1 of life grownLife around it.
	int sparkNumerator;
	int sparkDenominator;
	int sparkRaise;
	int grownLife;
	// A neighbour of type raisedBy raises the shield to raisedTo with chance 2 in 5.
	int raisedBy;
	int raisedTo;
	// While the shield's life is above 3, a neighbour of type lifts becomes liftedTo.
	int lifts;
	int liftedTo;
};

// The update of every shield level: its rules over the eight neighbours; always 0.
int Element_SHLD1_Step(Simulation *sim, int i, int x, int y, const ShieldRules &rules);
