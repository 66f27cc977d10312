// The frame protocol: the frame driver, the preparation before the particle pass (air,
// gravity exchange, counters, wall charge, overstacking, the LOVE and LOLZ patterns,
// wires, pipes, the Game-of-Life generation, wireless channels, stickman respawn).
#include "simulation/Simulation.h"
#include "simulation/AirField.h"
#include "simulation/ElementHooks.h"
#include "simulation/LifeRules.h"
#include "simulation/ParticleMath.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
	// The 42 rows of 9 cells end at y 377, the last row that keeps its particles, and the last
	// column in use is 602 / 9 = 66. The largest marked index is therefore 66 * 42 + 41 = 2813,
	// inside the 2856 entries.
	constexpr int patternSquare = 9;
	constexpr int patternColumns = 68;
	constexpr int patternRows = 42;

	// A 9 by 9 pattern, [dy][dx].
	struct PatternTable
	{
		bool dots[patternSquare][patternSquare] = {};

		// Each row lists the x offsets of its dots, ended by -1.
		constexpr PatternTable(const int (&rows)[patternSquare][5])
		{
			for (int y = 0; y < patternSquare; y++)
			{
				// Rows shorter than five ints are padded with zeros, so the closing -1 is
				// required: { 4, -1 } is stored as 4, -1, 0, 0, 0, and without the stop the
				// padding would set a dot at x 0.
				for (int k = 0; k < 5 && rows[y][k] >= 0; k++)
				{
					dots[y][rows[y][k]] = true;
				}
			}
		}
	};

	constexpr int loveRows[patternSquare][5] = {
		{ 2, 3, 5, 6, -1 },
		{ 1, 4, 7, -1 },
		{ 0, 8, -1 },
		{ 0, 8, -1 },
		{ 1, 7, -1 },
		{ 1, 7, -1 },
		{ 2, 6, -1 },
		{ 3, 5, -1 },
		{ 4, -1 },
	};
	constexpr int lolzRows[patternSquare][5] = {
		{ -1 },
		{ 0, 6, -1 },
		{ 0, 6, -1 },
		{ 0, 3, 4, 7, -1 },
		{ 0, 2, 5, 7, -1 },
		{ 0, 2, 5, 7, -1 },
		{ 1, 3, 4, 7, -1 },
		{ 1, 7, -1 },
		{ 1, 7, -1 },
	};
	constexpr PatternTable lovePattern(loveRows);
	constexpr PatternTable lolzPattern(lolzRows);

	// The squares marked during one preparation; all 0 between frames.
	int loveCells[patternColumns * patternRows];
	int lolzCells[patternColumns * patternRows];

	int SquareOf(int x, int y)
	{
		return (x / patternSquare) * patternRows + y / patternSquare;
	}

	// (x, y) is the top left corner of the square. Particles of other types stay where they are,
	// even on a dot; off the dots, particles of the pattern's own type are removed.
	void ApplyPattern(Simulation &sim, const PatternTable &pattern, int type, int x, int y)
	{
		for (int dx = 0; dx < patternSquare; dx++)
		{
			for (int dy = 0; dy < patternSquare; dy++)
			{
				int cx = x + dx;
				int cy = y + dy;
				if (cy < 1 || cy >= YRES || cx >= XRES)
				{
					continue;
				}
				int r = sim.pmap[cy][cx];
				if (pattern.dots[dy][dx])
				{
					if (!r)
					{
						sim.CreateParticle(-1, cx, cy, type, -1);
					}
				}
				else if (r && TYP(r) == type)
				{
					sim.RemoveParticle(ID(r));
				}
			}
		}
	}

	// Marks squares in one scan and stamps them in a second, because stamping at once would change
	// cells that the first scan has yet to read.
	void StepLovePatterns(Simulation &sim)
	{
		for (int y = 0; y < YRES - CELL; y++)
		{
			for (int x = 0; x < XRES - CELL; x++)
			{
				int r = sim.pmap[y][x];
				int type = TYP(r);
				if (!r || (type != PT_LOVE && type != PT_LOLZ))
				{
					continue;
				}
				if (y < 9 || x < 9 || y > 377 || x > 602)
				{
					sim.RemoveParticle(ID(r));
				}
				else if (type == PT_LOVE)
				{
					loveCells[SquareOf(x, y)] = 1;
				}
				else
				{
					lolzCells[SquareOf(x, y)] = 1;
				}
			}
		}
		// Both coordinates rise from 9, so the first cell met in a marked square is its top left
		// corner. Clearing the mark there stamps the square once. The last corner column is 66 * 9
		// = 594.
		for (int x = 9; x <= 594; x++)
		{
			for (int y = 9; y <= 377; y++)
			{
				int square = SquareOf(x, y);
				if (loveCells[square] == 1)
				{
					ApplyPattern(sim, lovePattern, PT_LOVE, x, y);
					loveCells[square] = 0;
				}
				if (lolzCells[square] == 1)
				{
					ApplyPattern(sim, lolzPattern, PT_LOLZ, x, y);
					lolzCells[square] = 0;
				}
			}
		}
	}

	// The rule word of a LIFE particle and the id under which neighbours register it.
	struct LifeRule
	{
		// Bit n keeps a cell alive with n neighbours, bit 8 + n gives birth with n, and the four
		// bits from 17 hold the number of states less one. For example, 0x80C survives on 2 or 3
		// and is born on 3.
		int rule;
		int id;
	};

	// Built-in ids are raised by one because id 0 marks a free slot in the neighbour words: ctype
	// 0 registers as 1. Any other ctype serves as both rule word and id.
	LifeRule RuleOf(int ctype)
	{
		if (ctype >= 0 && ctype < NGOL)
		{
			return { builtinGol[ctype].rule, ctype + 1 };
		}
		return { ctype, ctype };
	}

	// Layout of a neighbour word: id in bits 0 to 20, count of that id from 21, offset of its
	// first registrant from 24 and 26. The total over all ids, from bit 28, is kept in word 0
	// alone. Both counts are stored less one, so eight neighbours fit in three bits.
	constexpr std::uint32_t golIdMask = 0x1FFFFF;
	constexpr int golCountShift = 21;
	constexpr int golOffsetXShift = 24;
	constexpr int golOffsetYShift = 26;
	constexpr int golTotalShift = 28;
	constexpr int golWords = 5;

	// Two-bit two's complement offsets: 3 is -1.
	int DecodeOffset(std::uint32_t bits)
	{
		return bits == 3 ? -1 : int(bits);
	}

	// Adding the width before the remainder keeps the dividend from going negative one step left
	// of the live area: CELL - 1 wraps to XRES - CELL - 1.
	int WrapLiveX(int x)
	{
		return (x - CELL + (XRES - 2 * CELL)) % (XRES - 2 * CELL) + CELL;
	}

	int WrapLiveY(int y)
	{
		return (y - CELL + (YRES - 2 * CELL)) % (YRES - 2 * CELL) + CELL;
	}

	bool InUnchargedStasis(const Simulation &sim, int x, int y)
	{
		return sim.wallMap[y / CELL][x / CELL] == WL_STASIS && sim.elecMap[y / CELL][x / CELL] < 8;
	}

	// Over the NCELL blocks of the four block maps: lowers every wall charge by one, then
	// marks the blocks whose wall stops air (1 in airBlock) or heat (8 in heatBlock).
	void DischargeWalls(std::uint8_t *elec, const std::uint8_t *wall, std::uint8_t *airBlock, std::uint8_t *heatBlock)
	{
		int k = 0;
#ifdef __SSE2__
		const __m128i one = _mm_set1_epi8(1);
		// Whole groups of sixteen blocks; the scalar loop below finishes the remainder, or does
		// everything without SSE2, and must give the same results.
		for (; k + 16 <= NCELL; k += 16)
		{
			// The subtraction saturates, so a charge of 0 stays 0 instead of wrapping to 255.
			__m128i charge = _mm_subs_epu8(_mm_loadu_si128(reinterpret_cast<const __m128i *>(elec + k)), one);
			_mm_storeu_si128(reinterpret_cast<__m128i *>(elec + k), charge);
			__m128i walls = _mm_loadu_si128(reinterpret_cast<const __m128i *>(wall + k));
			auto is = [walls](int type) {
				return _mm_cmpeq_epi8(walls, _mm_set1_epi8(char(type)));
			};
			// Tests the charge after it was lowered, as the scalar loop does: a WL_EWALL block
			// going from 1 to 0 stops air in this same call.
			__m128i uncharged = _mm_cmpeq_epi8(charge, _mm_setzero_si128());
			__m128i blocksAir = _mm_or_si128(_mm_or_si128(is(WL_WALLELEC), is(WL_WALL)),
			                                 _mm_or_si128(is(WL_BLOCKAIR), _mm_and_si128(is(WL_EWALL), uncharged)));
			_mm_storeu_si128(reinterpret_cast<__m128i *>(airBlock + k), _mm_and_si128(blocksAir, one));
			__m128i blocksHeat = _mm_or_si128(blocksAir, is(WL_GRAV));
			_mm_storeu_si128(reinterpret_cast<__m128i *>(heatBlock + k), _mm_and_si128(blocksHeat, _mm_set1_epi8(8)));
		}
#endif
		for (; k < NCELL; k++)
		{
			if (elec[k])
			{
				elec[k]--;
			}
			int type = wall[k];
			bool blocksAir = type == WL_WALLELEC || type == WL_WALL || type == WL_BLOCKAIR || (type == WL_EWALL && !elec[k]);
			airBlock[k] = blocksAir ? 1 : 0;
			heatBlock[k] = blocksAir || type == WL_GRAV ? 8 : 0;
		}
	}

	// Whether any of the four counts from counts[0] exceeds 5.
	bool AnyOverstacked(const int *counts)
	{
#ifdef __SSE2__
		__m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i *>(counts));
		return _mm_movemask_epi8(_mm_cmpgt_epi32(four, _mm_set1_epi32(5)));
#else
		return counts[0] > 5 || counts[1] > 5 || counts[2] > 5 || counts[3] > 5;
#endif
	}

	void RegisterLifeNeighbour(std::uint32_t (&words)[golWords], std::uint32_t id, int dx, int dy)
	{
		// Must come before the loop: the first registration then overwrites word 0 and drops this
		// increment, which leaves the total at one less than the number of neighbours. When all
		// five words hold other ids, a newcomer still counts in the total.
		words[0] += 1U << golTotalShift;
		for (std::uint32_t &word : words)
		{
			if ((word & golIdMask) == id)
			{
				word += 1U << golCountShift;
				return;
			}
			if (!(word & golIdMask))
			{
				word = id | (std::uint32_t(dx) & 3U) << golOffsetXShift | (std::uint32_t(dy) & 3U) << golOffsetYShift;
				return;
			}
		}
	}
}

// A frame may be spread over several calls. nextUpdateIndex is where the next call resumes, and 0
// means that a new frame begins and has to be prepared first.
void Simulation::UpdateUpTo(int upTo, FrameObserver *observer)
{
	if (!nextUpdateIndex)
	{
		if (observer && IsRunning())
		{
			observer->BeforeSim();
		}
		PrepareStep();
	}
	// A target behind the resume point finishes the frame: after a stop at 500, a call with 200
	// runs from 500 to the end.
	if (upTo < nextUpdateIndex)
	{
		upTo = MAX_PARTS;
	}
	StepParticles(nextUpdateIndex, upTo);
	if (upTo < MAX_PARTS)
	{
		nextUpdateIndex = upTo;
		return;
	}
	lastUpdatedID = -1;
	if (empTriggerCount)
	{
		if (Element_EMP_Trigger)
		{
			Element_EMP_Trigger(this, empTriggerCount);
		}
		empTriggerCount = 0;
	}
	frameCount++;
	if (observer)
	{
		observer->AfterSim();
	}
	nextUpdateIndex = 0;
}

void Simulation::PrepareStep()
{
	bool running = IsRunning();
	if (running)
	{
		airField->UpdateAir();
		if (aheat_enable)
		{
			airField->UpdateHeat();
		}
		// The solver has to receive the collected masses before the next line clears them for the
		// coming particle pass.
		ExchangeGravity();
		gravityInput.mass.Fill(0.0f);
		if (empFlash > 0)
		{
			// The extra 2 makes the flash die out although the division yields 0 below 25: 100
			// drops to 94, and 1 drops to -1, which is then raised to 0.
			empFlash -= empFlash / 25 + 2;
		}
		if (empFlash < 0)
		{
			empFlash = 0;
		}
		activeFrameCount++;
		etrdCountValid = false;
		etrdLife0Count = 0;
		if (!(activeFrameCount % 180))
		{
			elementRecountPending = true;
		}
		if (elementRecountPending)
		{
			std::fill(std::begin(elementCount), std::end(elementCount), 0);
		}
	}

	// The phase is in degrees and goes through one sine wave in 360 preparations, paused ones
	// included; phase 45 gives 14.
	powderShadeDraw = int(std::sin(double(grainPhase) * 0.017453292) * 20.0);
	grainPhase = (grainPhase + 1) % 360;
	powderShadeFrame = int(std::sin(float(frameCount) * 0.017453292f) * 20.0f);

	if (gravityWallChanged)
	{
		RebuildGravityMask();
		gravityWallChanged = false;
	}
	if (!nextUpdateIndex)
	{
		RebuildFreeList(true);
	}
	if (!running)
	{
		return;
	}

	DischargeWalls(&elecMap[0][0], &wallMap[0][0], &airField->airBlockMap[0][0], &airField->heatBlockMap[0][0]);

	// A forced check skips the random draw; otherwise about one frame in ten is checked.
	if (forceStackingCheck || !(rng.Next() % 10))
	{
		CheckOverstacking();
	}

	if (elementCount[PT_LOVE] > 0 || elementCount[PT_LOLZ] > 0)
	{
		StepLovePatterns(*this);
	}

	if (elementCount[PT_WIRE] > 0)
	{
		for (int y = 0; y < YRES; y++)
		{
			for (int x = 0; x < XRES; x++)
			{
				int r = pmap[y][x];
				if (r && TYP(r) == PT_WIRE)
				{
					parts[ID(r)].tmp = parts[ID(r)].ctype;
				}
			}
		}
	}

	if (pipeTriggerPending)
	{
		for (int i = 0; i <= lastActiveIndex; i++)
		{
			if (parts[i].type == PT_PPIP)
			{
				std::uint32_t tmp = std::uint32_t(parts[i].tmp);
				// Moves bits 29 to 31 down into bits 26 to 28 and clears them above, so 0x20000000
				// becomes 0x04000000. The shift is unsigned so that no sign bits are drawn in.
				parts[i].tmp = int((tmp & 0x1FFFFFFFU) | ((tmp >> 3) & 0x1C000000U));
			}
		}
		pipeTriggerPending = false;
	}

	if (elementCount[PT_LIFE] > 0)
	{
		golFrameCounter++;
		if (golFrameCounter >= golSpeedRatio)
		{
			StepLife();
		}
	}

	if (wirelessActive > 0)
	{
		for (auto &channel : wireless)
		{
			// What was gathered in slot 1 becomes readable in slot 0 a frame later, so the result
			// does not depend on the order of the particles.
			channel[0] = channel[1];
			channel[1] = 0;
		}
		wirelessActive--;
	}

	Stickman *figures[2] = { &stickman1, &stickman2 };
	int figureTypes[2] = { PT_STKM, PT_STKM2 };
	for (int k = 0; k < 2; k++)
	{
		int spawn = figures[k]->spawnPoint;
		if (!figures[k]->spawned && spawn >= 0 && spawn < MAX_PARTS)
		{
			CreateParticle(-1, FloatToInt(parts[spawn].x, -1), FloatToInt(parts[spawn].y, -1), figureTypes[k], -1);
		}
	}
}

// Collapses crowded cells in two passes. Adding MAX_PARTS to a count marks the cell and keeps the
// count readable; the first non-energy particle found there is turned into PT_NBHL, and the later
// ones are removed.
void Simulation::CheckOverstacking()
{
	forceStackingCheck = false;
	bool marked = false;
	// Keeps the last group of four counts from reaching past the end of its row.
	static_assert(XRES % 4 == 0);
	// The rows outside the rebuild's range hold no counts.
	for (int y = std::max(countRowFirst, 0); y <= std::min(countRowLast, YRES - 1); y++)
	{
		for (int quad = 0; quad < XRES; quad += 4)
		{
			// Most cells hold at most one particle: four of them are tested at once.
			if (!AnyOverstacked(&pmapCount[y][quad]))
			{
				continue;
			}
			for (int x = quad; x < quad + 4; x++)
			{
				int count = pmapCount[y][x];
				if (count <= 5)
				{
					continue;
				}
				bool collapse;
				if (wallMap[y / CELL][x / CELL] == WL_EHOLE)
				{
					collapse = count > 1500;
				}
				else
				{
					// The chance grows with the crowd: 6 particles collapse on 107 of 1600 draws,
					// and from 1499 on it is certain.
					collapse = count > 1500 || rng() % 1600U <= std::uint32_t(count + 100);
				}
				if (collapse)
				{
					pmapCount[y][x] += MAX_PARTS;
					marked = true;
				}
			}
		}
	}
	if (!marked)
	{
		return;
	}
	const auto &elements = SimulationCatalog::Ref().elements;
	for (int i = 0; i <= lastActiveIndex; i++)
	{
		Particle &part = parts[i];
		if (!part.type || (elements[part.type].Properties & TYPE_ENERGY))
		{
			continue;
		}
		int x = CellCoordinate(part.x);
		int y = CellCoordinate(part.y);
		if (!InGrid(x, y))
		{
			continue;
		}
		int count = pmapCount[y][x];
		if (count < MAX_PARTS)
		{
			continue;
		}
		if (count == MAX_PARTS)
		{
			RemoveParticle(i);
			continue;
		}
		if (CreateParticle(i, x, y, PT_NBHL, -1) == i)
		{
			part.temp = MAX_TEMP;
			part.tmp = std::min(count - MAX_PARTS, 51200);
		}
		// Exactly MAX_PARTS tells the following particles of this cell that its turn is over,
		// whether or not the conversion succeeded.
		pmapCount[y][x] = MAX_PARTS;
	}
}

// One generation in three passes: particles in their full state register with their neighbours
// while the others age, then births and losses are decided from those words, and finally the
// expired are removed. Deciding during the first pass would mix two generations.
void Simulation::StepLife()
{
	golFrameCounter = 0;
	for (int i = 0; i <= lastActiveIndex; i++)
	{
		Particle &part = parts[i];
		if (part.type != PT_LIFE)
		{
			continue;
		}
		int x = CellCoordinate(part.x);
		int y = CellCoordinate(part.y);
		if (!InLiveArea(x, y))
		{
			continue;
		}
		LifeRule rule = RuleOf(part.ctype);
		int states = ((rule.rule >> 17) & 15) + 1;
		if (part.tmp2 == states)
		{
			for (int dy = -1; dy <= 1; dy++)
			{
				for (int dx = -1; dx <= 1; dx++)
				{
					if (!dx && !dy)
					{
						continue;
					}
					int nx = WrapLiveX(x + dx);
					int ny = WrapLiveY(y + dy);
					int r = pmap[ny][nx];
					// The second pass skips cells held by other elements without clearing their
					// words, so nothing may be registered there.
					if (r && TYP(r) != PT_LIFE)
					{
						continue;
					}
					RegisterLifeNeighbour(golNeighbours[ny][nx], std::uint32_t(rule.id) & golIdMask, dx, dy);
				}
			}
		}
		else if (!InUnchargedStasis(*this, x, y))
		{
			part.tmp2 = WrappingAdd(part.tmp2, -1);
		}
	}

	for (int y = CELL; y < YRES - CELL; y++)
	{
		for (int x = CELL; x < XRES - CELL; x++)
		{
			int r = pmap[y][x];
			std::uint32_t (&words)[golWords] = golNeighbours[y][x];
			if (r && TYP(r) != PT_LIFE)
			{
				continue;
			}
			if (!r && !words[0])
			{
				continue;
			}
			if (!InUnchargedStasis(*this, x, y))
			{
				int n = words[0] ? int((words[0] >> golTotalShift) & 7) + 1 : 0;
				if (r)
				{
					Particle &part = parts[ID(r)];
					int rule = RuleOf(part.ctype).rule;
					// Too few or too many neighbours take one state from a full particle; from
					// then on the first pass ages it, whatever its surroundings.
					if (!(rule & (1 << n)) && part.tmp2 == (rule >> 17) + 1)
					{
						part.tmp2 = WrappingAdd(part.tmp2, -1);
					}
				}
				else
				{
					int best = -1;
					int bestWord = -1;
					for (int w = 0; w < golWords && (words[w] & golIdMask); w++)
					{
						int id = int(words[w] & golIdMask);
						int index = id <= NGOL ? id - 1 : id;
						int rule = id <= NGOL ? builtinGol[id - 1].rule : id;
						int ruleCount = int((words[w] >> golCountShift) & 7) + 1;
						// A rule needs at least half of all neighbours, rounded up: 2 of 3. Among
						// those that qualify the lowest index wins, so built-in rules go before
						// custom ones.
						if ((rule & (1 << (8 + n))) && ruleCount >= (n + 1) / 2 && (best < 0 || index < best))
						{
							best = index;
							bestWord = w;
						}
					}
					int born = best >= 0 ? CreateParticle(-1, x, y, PT_LIFE, best | 0x200000) : -1;
					if (born >= 0)
					{
						// The stored offset leads from parent to child, so it is subtracted: with
						// an x offset of -1 the parent is one column to the right.
						int px = WrapLiveX(x - DecodeOffset((words[bestWord] >> golOffsetXShift) & 3));
						int py = WrapLiveY(y - DecodeOffset((words[bestWord] >> golOffsetYShift) & 3));
						int parent = pmap[py][px];
						if (parent)
						{
							parts[born].dcolour = parts[ID(parent)].dcolour;
							parts[born].tmp = parts[ID(parent)].tmp;
						}
					}
				}
			}
			// Cleared in stasis too, so that registrations never pile up across generations.
			for (std::uint32_t &word : words)
			{
				// Slots fill from the front, so the first zero word ends the used part.
				if (!word)
				{
					break;
				}
				word = 0;
			}
		}
	}

	// Removal waits until here so that the parent lookups above still find particles that expire
	// in this generation.
	for (int i = 0; i <= lastActiveIndex; i++)
	{
		Particle &part = parts[i];
		if (part.type == PT_LIFE && part.tmp2 <= 0 && InLiveArea(CellCoordinate(part.x), CellCoordinate(part.y)))
		{
			RemoveParticle(i);
		}
	}
}
