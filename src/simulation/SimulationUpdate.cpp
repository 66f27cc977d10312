// The particle update loop: per live slot the border and wall rules, the exchange with
// the air, gravity, heat conduction, temperature and pressure transitions, wall
// electricity, the element's own update and finally the movement step.
#include "simulation/Simulation.h"
#include "simulation/AirField.h"
#include "simulation/ParticleMath.h"
#include "simulation/ShortMoveStep.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
	bool IsValidEnabled(const ElementTable &elements, int type)
	{
		return type > 0 && type < PT_NUM && elements[type].Enabled;
	}

	bool IsPipe(int type)
	{
		return type == PT_PIPE || type == PT_PPIP;
	}

	// Whether the wall of the particle's block destroys it: what a wall keeps out dies in
	// it, except that detectors only sense solids, and ABSRB destroys everything.
	bool WallDestroys(const Simulation &sim, int wall, int x, int y, int t)
	{
		return wall == WL_DESTROYALL || (wall != WL_DETECT && sim.IsWallBlocking(x, y, t));
	}

	bool FilterBlocksHeat(int type)
	{
		return type == PT_BRAY || type == PT_BIZR || type == PT_BIZRG;
	}

	// Whether the type takes part in any of the pairs that never exchange heat.
	bool HasHeatExclusions(int type)
	{
		switch (type)
		{
		case PT_FILT:
		case PT_BRAY:
		case PT_BIZR:
		case PT_BIZRG:
		case PT_PHOT:
		case PT_ELEC:
		case PT_DEUT:
		case PT_HSWC:
			return true;
		}
		return false;
	}

	// Pairs that never exchange heat, whatever their conductivity.
	bool HeatExcluded(int t, const Particle &part, int nt, const Particle &neighbour)
	{
		if ((t == PT_FILT && FilterBlocksHeat(nt)) || (nt == PT_FILT && FilterBlocksHeat(t)))
		{
			return true;
		}
		if (t == PT_PHOT && nt == PT_FILT)
		{
			return true;
		}
		if ((t == PT_ELEC && nt == PT_DEUT) || (t == PT_DEUT && nt == PT_ELEC))
		{
			return true;
		}
		if ((t == PT_HSWC && nt == PT_FILT && part.tmp == 1) || (t == PT_FILT && nt == PT_HSWC && neighbour.tmp == 1))
		{
			return true;
		}
		return false;
	}

	// The sum of the pressures that ceramic's melting point rises with.
	float CeramicPressure(const Simulation &sim, int x, int y)
	{
		return sim.pressure[y / CELL][x / CELL] + sim.pressure[(y - 2) / CELL][x / CELL] +
			sim.pressure[(y + 2) / CELL][x / CELL] + sim.pressure[y / CELL][(x - 2) / CELL] +
			sim.pressure[y / CELL][(x + 2) / CELL];
	}

	float CeramicMeltingPoint(const ElementTable &elements, const Simulation &sim, int x, int y)
	{
		return std::max(2.0f * CeramicPressure(sim, x, y), 0.0f) + elements[PT_CRMC].HighTemperature;
	}

	// Types whose heat exchange follows rules of their own: GEL scales its conduction,
	// pipes and HSWC conduct depending on their state, the others take part in pairs
	// that never exchange heat.
	bool HasOwnHeatRules(int type)
	{
		return type == PT_GEL || type == PT_HSWC || IsPipe(type) || HasHeatExclusions(type);
	}

	// The eight neighbour entries of pmap around (x, y), column by column, top to bottom:
	// the order that the heat step and the element callbacks see.
	void GatherNeighbours(const Simulation &sim, int x, int y, int (&entries)[8])
	{
		const int *above = &sim.pmap[y - 1][x];
		const int *row = &sim.pmap[y][x];
		const int *below = &sim.pmap[y + 1][x];
		entries[0] = above[-1];
		entries[1] = row[-1];
		entries[2] = below[-1];
		entries[3] = above[0];
		entries[4] = below[0];
		entries[5] = above[1];
		entries[6] = row[1];
		entries[7] = below[1];
	}

	// The map entries around a cell, read once for the neighbour counts and the heat
	// exchange among the own kind.
#ifdef __SSE2__
	// Cells x - 1 to x + 2 of the rows y - 1, y and y + 1; the fourth lane is no neighbour.
	struct NeighbourRows
	{
		__m128i above;
		__m128i row;
		__m128i below;

		// The entry of the cell above.
		int Above() const
		{
			return _mm_cvtsi128_si32(_mm_shuffle_epi32(above, _MM_SHUFFLE(1, 1, 1, 1)));
		}
	};

	NeighbourRows LoadNeighbourRows(const Simulation &sim, int x, int y)
	{
		auto load = [](const int *cells) {
			return _mm_loadu_si128(reinterpret_cast<const __m128i *>(cells));
		};
		return { load(&sim.pmap[y - 1][x - 1]), load(&sim.pmap[y][x - 1]), load(&sim.pmap[y + 1][x - 1]) };
	}
#else
	// The eight entries in the order of GatherNeighbours.
	struct NeighbourRows
	{
		int entries[8];

		int Above() const
		{
			return entries[3];
		}
	};

	NeighbourRows LoadNeighbourRows(const Simulation &sim, int x, int y)
	{
		NeighbourRows rows;
		GatherNeighbours(sim, x, y, rows.entries);
		return rows;
	}
#endif

	// Counts the empty neighbour cells and those whose entry is not of type t (empty cells
	// included).
	void CountNeighbours(const NeighbourRows &rows, int t, int &empty, int &otherType)
	{
#ifdef __SSE2__
		// Three entries from each of the three rows; the fourth lane of each row and the
		// cell itself are masked out. Every entry counted adds -1 to its column's lane;
		// both sums are taken at once in the halves of 16-bit lanes.
		const __m128i zero = _mm_setzero_si128();
		const __m128i typeMask = _mm_set1_epi32(PMAPMASK);
		const __m128i own = _mm_set1_epi32(t);
		const __m128i threeLanes = _mm_set_epi32(0, -1, -1, -1);
		const __m128i sideLanes = _mm_set_epi32(0, -1, 0, -1);
		// The rows above and below count the same lanes: they are added before masking. A
		// counted lane holds no entry of the own type when it is not the same, so the
		// other-type lanes are the counted lanes less the same ones.
		auto masked = [&](__m128i outer, __m128i middle) {
			return _mm_add_epi32(_mm_and_si128(outer, threeLanes), _mm_and_si128(middle, sideLanes));
		};
		auto same = [&](__m128i entries) {
			return _mm_cmpeq_epi32(_mm_and_si128(entries, typeMask), own);
		};
		__m128i sameAbove = same(rows.above);
		__m128i sameRow = same(rows.row);
		__m128i sameBelow = same(rows.below);
		// Most particles lie among their own kind. An entry of type t (never 0) is not
		// empty, so then both counts are 0 without the sums; the cell itself is left out.
		__m128i allSame =
			_mm_and_si128(_mm_and_si128(sameAbove, sameBelow), _mm_or_si128(sameRow, _mm_set_epi32(0, 0, -1, 0)));
		if ((_mm_movemask_ps(_mm_castsi128_ps(allSame)) & 7) == 7)
		{
			empty = 0;
			otherType = 0;
			return;
		}
		__m128i emptyLanes =
			masked(_mm_add_epi32(_mm_cmpeq_epi32(rows.above, zero), _mm_cmpeq_epi32(rows.below, zero)),
				_mm_cmpeq_epi32(rows.row, zero));
		__m128i sameLanes = masked(_mm_add_epi32(sameAbove, sameBelow), sameRow);
		const __m128i countedLanes = _mm_set_epi32(0, -3, -2, -3);
		__m128i otherLanes = _mm_sub_epi32(countedLanes, sameLanes);
		__m128i pairs = _mm_madd_epi16(_mm_packs_epi32(emptyLanes, otherLanes), _mm_set1_epi16(-1));
		__m128i sums = _mm_add_epi32(pairs, _mm_shuffle_epi32(pairs, _MM_SHUFFLE(2, 3, 0, 1)));
		empty = _mm_cvtsi128_si32(sums);
		otherType = _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
#else
		empty = 0;
		otherType = 0;
		for (int r : rows.entries)
		{
			empty += !r;
			otherType += TYP(r) != t;
		}
#endif
	}

	// The byte offsets into the particle slots of the eight neighbour entries, in the
	// order of GatherNeighbours. Entries are never negative.
	struct NeighbourOffsets
	{
#ifdef __SSE2__
		// The rows of NeighbourRows, lane by lane.
		alignas(16) std::uint32_t lanes[3][4];

		explicit NeighbourOffsets(const NeighbourRows &rows)
		{
			static_assert(sizeof(Particle) == 56);
			// slot * 56 as slot * 64 - slot * 8.
			auto offsets = [](__m128i entries) {
				__m128i slots = _mm_srli_epi32(entries, PMAPBITS);
				return _mm_sub_epi32(_mm_slli_epi32(slots, 6), _mm_slli_epi32(slots, 3));
			};
			_mm_store_si128(reinterpret_cast<__m128i *>(lanes[0]), offsets(rows.above));
			_mm_store_si128(reinterpret_cast<__m128i *>(lanes[1]), offsets(rows.row));
			_mm_store_si128(reinterpret_cast<__m128i *>(lanes[2]), offsets(rows.below));
			Reread();
		}

		// From here on the offsets are read from the lanes again where they are used. Kept
		// as eight pointers instead, they would be spilled to the stack and read back all
		// the same, one instruction more each time.
		void Reread()
		{
			asm("" : "+m"(lanes));
		}

		std::uint32_t operator[](int n) const
		{
			static constexpr int row[8] = { 0, 1, 2, 0, 2, 0, 1, 2 };
			static constexpr int lane[8] = { 0, 0, 0, 1, 1, 2, 2, 2 };
			return lanes[row[n]][lane[n]];
		}
#else
		std::uint32_t offsets[8];

		explicit NeighbourOffsets(const NeighbourRows &rows)
		{
			for (int n = 0; n < 8; n++)
			{
				offsets[n] = (unsigned(rows.entries[n]) >> PMAPBITS) * sizeof(Particle);
			}
		}

		void Reread()
		{
		}

		std::uint32_t operator[](int n) const
		{
			return offsets[n];
		}
#endif
	};

	// Steps of the update that a type takes part in, as bits of TypeTraits::steps.
	constexpr std::uint32_t STEP_HOT_AIR = 0x1;
	constexpr std::uint32_t STEP_FALLS = 0x2;
	constexpr std::uint32_t STEP_DIFFUSES = 0x4;
	constexpr std::uint32_t STEP_SPONGE = 0x8;
	constexpr std::uint32_t STEP_LIQUID = 0x10;
	constexpr std::uint32_t STEP_LIFE = 0x40;
	constexpr std::uint32_t STEP_WALL_ELECTRICITY = 0x80;
	constexpr std::uint32_t STEP_PRESSURE_EXPLOSION = 0x100;
	constexpr std::uint32_t STEP_PRESSURE_TRANSITION = 0x200;
	constexpr std::uint32_t STEP_QUIET_AMONG_OWN_KIND = 0x400;
	// The heat exchange has no rules beyond the average and the two temperature
	// transitions: no heat rules of its own, no ctype fix-up and no molten state.
	constexpr std::uint32_t STEP_PLAIN_HEAT = 0x800;
	constexpr std::uint32_t STEP_NO_AMBIENT_HEAT = 0x1000;
	constexpr std::uint32_t STEP_HIGH_TEMPERATURE = 0x2000;
	constexpr std::uint32_t STEP_LOW_TEMPERATURE = 0x4000;
	// The transition point moves with the pressure of the block.
	constexpr std::uint32_t STEP_HIGH_UNDER_PRESSURE = 0x8000;
	constexpr std::uint32_t STEP_LOW_UNDER_PRESSURE = 0x10000;
	// The type has an Update callback.
	constexpr std::uint32_t STEP_UPDATE = 0x20000;

	// The fields of a record that the update of every particle reads, side by side, and
	// which of the optional steps apply to the type. Taken from the records at the start
	// of every particle pass. One cache line each, so that a type finds its entry with a
	// shift.
	struct alignas(64) TypeTraits
	{
		float airLoss;
		float airDrag;
		float advection;
		float loss;
		float gravity;
		float newtonianGravity;
		float hotAir;
		float diffusion;
		std::uint32_t steps;
		// The conduction out of 250 for a type without heat rules of its own; NEVER_CONDUCTS
		// or OWN_HEAT_RULES otherwise.
		int heatConduct;
		float highTemperature;
		float lowTemperature;
		UpdateFunc update;
		// The gravity acceleration under plain gravity: (0, Gravity) for a type that falls.
		Vec2<float> fall;
	};
	static_assert(sizeof(TypeTraits) == 64);

	constexpr int NEVER_CONDUCTS = -1;
	// The conduction is worked out for the particle.
	constexpr int OWN_HEAT_RULES = -2;

	void TakeTypeTraits(const ElementTable &elements, TypeTraits (&traits)[PT_NUM])
	{
		for (int t = 0; t < PT_NUM; t++)
		{
			const Element &element = elements[t];
			std::uint32_t steps = 0;
			auto set = [&steps](bool applies, std::uint32_t bit) {
				if (applies)
				{
					steps |= bit;
				}
			};
			set(element.HotAir != 0.0f, STEP_HOT_AIR);
			set(!(element.Properties & TYPE_SOLID) && (element.Gravity != 0.0f || element.NewtonianGravity != 0.0f), STEP_FALLS);
			set(element.Diffusion != 0.0f, STEP_DIFFUSES);
			set(t == PT_SPNG, STEP_SPONGE);
			set(element.Properties & TYPE_LIQUID, STEP_LIQUID);
			set(t == PT_LIFE, STEP_LIFE);
			set((element.Properties & PROP_CONDUCTS) || t == PT_SPRK, STEP_WALL_ELECTRICITY);
			set(element.Explosive & 2, STEP_PRESSURE_EXPLOSION);
			set(element.HighPressureTransition != NT || element.LowPressureTransition != NT, STEP_PRESSURE_TRANSITION);
			set(element.Update, STEP_UPDATE);
			set(element.Update && element.Update == element.QuietAmongOwnKind, STEP_QUIET_AMONG_OWN_KIND);
			set(!HasOwnHeatRules(t) && t != PT_ICEI && t != PT_SNOW && t != PT_LAVA, STEP_PLAIN_HEAT);
			set(element.Properties & PROP_NOAMBHEAT, STEP_NO_AMBIENT_HEAT);
			int high = element.HighTemperatureTransition;
			int low = element.LowTemperatureTransition;
			set(high != NT, STEP_HIGH_TEMPERATURE);
			set(low != NT, STEP_LOW_TEMPERATURE);
			bool highUnderPressure =
				((element.Properties & TYPE_LIQUID) && IsValidEnabled(elements, high) && (elements[high].Properties & TYPE_GAS)) ||
				t == PT_LNTG || t == PT_SLTW;
			bool lowUnderPressure =
				((element.Properties & TYPE_GAS) && IsValidEnabled(elements, low) && (elements[low].Properties & TYPE_LIQUID)) ||
				t == PT_WTRV;
			set(highUnderPressure, STEP_HIGH_UNDER_PRESSURE);
			set(!highUnderPressure && lowUnderPressure, STEP_LOW_UNDER_PRESSURE);
			traits[t] = { element.AirLoss, element.AirDrag, element.Advection, element.Loss, element.Gravity,
				element.NewtonianGravity, element.HotAir, element.Diffusion, steps,
				HasOwnHeatRules(t) ? OWN_HEAT_RULES : element.HeatConduct ? int(element.HeatConduct) : NEVER_CONDUCTS,
				element.HighTemperature, element.LowTemperature,
				element.Update, (steps & STEP_FALLS) ? Vec2<float>{ 0.0f, element.Gravity } : Vec2<float>{} };
		}
	}

	// A conducting particle gives the air of its block a twenty-fifth of the difference.
	void ExchangeWithAir(Simulation &sim, Particle &part, int bx, int by)
	{
		float &ambient = sim.ambientHeat[by][bx];
		double c = (double(ambient) - double(part.temp)) * 0.04;
		c = std::isnan(c) ? -9999.0 : std::clamp(c, -9999.0, 9999.0);
		part.temp = float(part.temp + c);
		ambient = float(ambient - c);
	}

	// The heat exchange of a conducting particle of a plain type whose eight neighbour
	// entries all hold its type: when the eight particles have it too, all of them take
	// the average, as the full exchange would give; false, with nothing changed, when they
	// do not.
	[[gnu::always_inline]] inline bool ExchangeAmongOwnKind(Simulation &sim, Particle &part, int t,
		const NeighbourRows &rows, int bx, int by, bool ambientHeat)
	{
		NeighbourOffsets offsets(rows);
		char *slots = reinterpret_cast<char *>(sim.parts);
		auto neighbour = [&](int n) -> Particle & {
			return *reinterpret_cast<Particle *>(slots + offsets[n]);
		};
		if ((neighbour(0).type ^ t) | (neighbour(1).type ^ t) | (neighbour(2).type ^ t) | (neighbour(3).type ^ t) |
			(neighbour(4).type ^ t) | (neighbour(5).type ^ t) | (neighbour(6).type ^ t) | (neighbour(7).type ^ t))
		{
			return false;
		}
		if (ambientHeat)
		{
			ExchangeWithAir(sim, part, bx, by);
		}
		offsets.Reread();
		// Summed from the particle on, neighbour by neighbour, as the full exchange sums.
		float sum = part.temp + neighbour(0).temp + neighbour(1).temp + neighbour(2).temp + neighbour(3).temp +
			neighbour(4).temp + neighbour(5).temp + neighbour(6).temp + neighbour(7).temp;
		float average = ClampTemperature(sum / 9.0f);
		offsets.Reread();
		part.temp = average;
		neighbour(0).temp = average;
		neighbour(1).temp = average;
		neighbour(2).temp = average;
		neighbour(3).temp = average;
		neighbour(4).temp = average;
		neighbour(5).temp = average;
		neighbour(6).temp = average;
		neighbour(7).temp = average;
		return true;
	}

	// The temperatures that the type's transition points are compared with after an
	// exchange that gave `average`: the point that moves with the pressure of the block
	// sees the average less twice that pressure.
	struct TransitionTemperatures
	{
		float high;
		float low;
	};

	TransitionTemperatures ShiftedTemperatures(const Simulation &sim, const TypeTraits &type, float average, int bx, int by)
	{
		TransitionTemperatures temperatures{ average, average };
		if (type.steps & (STEP_HIGH_UNDER_PRESSURE | STEP_LOW_UNDER_PRESSURE))
		{
			float shifted = average - 2.0f * sim.pressure[by][bx];
			(type.steps & STEP_HIGH_UNDER_PRESSURE ? temperatures.high : temperatures.low) = shifted;
		}
		return temperatures;
	}

	bool CrossesHighPoint(const TypeTraits &type, TransitionTemperatures temperatures)
	{
		return (type.steps & STEP_HIGH_TEMPERATURE) && temperatures.high >= type.highTemperature;
	}

	bool CrossesLowPoint(const TypeTraits &type, TransitionTemperatures temperatures)
	{
		return (type.steps & STEP_LOW_TEMPERATURE) && temperatures.low < type.lowTemperature;
	}

	// Whether the temperature the exchange gave crosses one of the type's transition
	// points.
	bool CrossesTransition(const Simulation &sim, const TypeTraits &type, float average, int bx, int by)
	{
		if (!(type.steps & (STEP_HIGH_TEMPERATURE | STEP_LOW_TEMPERATURE)))
		{
			return false;
		}
		TransitionTemperatures temperatures = ShiftedTemperatures(sim, type, average, bx, by);
		return CrossesHighPoint(type, temperatures) || CrossesLowPoint(type, temperatures);
	}

	// The per-particle values that the steps of the update share.
	struct ParticleStep
	{
		Simulation &sim;
		const ElementTable &elements;
		const TypeTraits (&traits)[PT_NUM];
		Particle &part;
		// The record of the particle's current type.
		const Element *record;
		int i;
		int t;
		int x;
		int y;
		int bx;
		int by;
		int emptyNeighbours = 0;
		int otherTypeNeighbours = 0;
		bool transitioned = false;

		const Element &Record() const
		{
			return *record;
		}

		// Takes the type the particle has now.
		void Retype()
		{
			t = part.type;
			record = &elements[t];
		}

		// Changes the particle's type as a transition; false when it was removed.
		bool Transition(int newType)
		{
			if (!newType)
			{
				sim.RemoveParticle(i);
				return false;
			}
			if (sim.ChangeParticleType(i, x, y, newType) || !part.type)
			{
				return false;
			}
			Retype();
			return true;
		}

		// The exchange with the neighbours and the air once the particle conducts, then the
		// temperature transitions; false when it was removed.
		bool Conduct();
		// The temperature transitions after the exchange; false when the particle was
		// removed.
		bool TemperatureTransitions();
		int HighTemperatureTarget(float ch, float pt);
		int LowTemperatureTarget(float ch, float pt);
		bool WallElectricity();
		bool PressureExplosion();
		bool PressureTransition();
	};

	// Hot air raises the pressure of the particle's block and of the blocks below and to
	// the right of it; GAS and NBLE pull it towards 3.5 instead.
	[[gnu::noinline]] void ApplyHotAir(Simulation &sim, int t, float hotAir, int x, int y, int bx, int by)
	{
		bool below = y + CELL < YRES;
		bool right = x + CELL < XRES;
		float *affected[4] = { &sim.pressure[by][bx], below ? &sim.pressure[by + 1][bx] : nullptr,
			right ? &sim.pressure[by][bx + 1] : nullptr, below && right ? &sim.pressure[by + 1][bx + 1] : nullptr };
		bool pullsToward = t == PT_GAS || t == PT_NBLE;
		for (float *value : affected)
		{
			if (!value)
			{
				continue;
			}
			if (!pullsToward)
			{
				*value += hotAir;
			}
			else if (*value < 3.5f)
			{
				*value += (3.5f - *value) * hotAir;
			}
		}
	}

	int ParticleStep::HighTemperatureTarget(float ch, float pt)
	{
		const Element &element = Record();
		int target = element.HighTemperatureTransition;
		if (target != ST)
		{
			return target;
		}
		switch (t)
		{
		case PT_ICEI:
		case PT_SNOW:
		{
			int c = part.ctype;
			if (!(c > 0 && c < PT_NUM && c != t))
			{
				return NT;
			}
			int frozen = elements[c].LowTemperatureTransition;
			bool melts = frozen == PT_ICEI || frozen == PT_SNOW ? pt >= elements[c].LowTemperature : pt >= 273.15f;
			if (!melts)
			{
				return NT;
			}
			part.life = 0;
			part.ctype = 0;
			return c;
		}
		case PT_SLTW:
			return sim.rng.Next() & 3 ? PT_WTRV : PT_SALT;
		case PT_BRMT:
			if (part.ctype == PT_TUNG)
			{
				if (ch < elements[PT_TUNG].HighTemperature)
				{
					return NT;
				}
				part.type = PT_TUNG;
			}
			return PT_LAVA;
		case PT_CRMC:
			return ch >= CeramicMeltingPoint(elements, sim, x, y) ? PT_LAVA : NT;
		case PT_RIME:
			if (part.tmp > 5)
			{
				part.life = int((unsigned(part.tmp) + 5U) * 5U);
				part.tmp = 0;
				return PT_ACID;
			}
			return PT_WATR;
		}
		return NT;
	}

	int ParticleStep::LowTemperatureTarget(float ch, float pt)
	{
		int target = Record().LowTemperatureTransition;
		if (target != ST)
		{
			return target;
		}
		if (t == PT_WTRV)
		{
			return pt < 273.0f ? PT_RIME : PT_DSTW;
		}
		if (t != PT_LAVA)
		{
			return NT;
		}
		int c = part.ctype;
		if (!IsValidEnabled(elements, c) || c == PT_LAVA)
		{
			return pt < 973.0f ? PT_STNE : NT;
		}
		auto generalRule = [&]() {
			const Element &solid = elements[c];
			if (solid.HighTemperatureTransition == PT_LAVA || c == PT_HEAC)
			{
				return pt < solid.HighTemperature;
			}
			return pt < 973.0f;
		};
		bool solidifies;
		switch (c)
		{
		case PT_THRM:
			solidifies = pt < elements[PT_BMTL].HighTemperature && generalRule();
			break;
		case PT_VIBR:
		case PT_BVBR:
			solidifies = pt < 273.15f && generalRule();
			break;
		case PT_TUNG:
			solidifies = pt < elements[PT_TUNG].HighTemperature;
			break;
		case PT_CRMC:
			solidifies = ch < CeramicMeltingPoint(elements, sim, x, y);
			break;
		default:
			solidifies = generalRule();
			break;
		}
		if (!solidifies)
		{
			return NT;
		}
		part.ctype = 0;
		if (c == PT_THRM)
		{
			part.tmp = 0;
			return PT_BMTL;
		}
		if (c == PT_PLUT)
		{
			part.tmp = 0;
			return PT_LAVA;
		}
		return c;
	}

	// The liquid's upward temperature swap with the cell that the reversed gravity points
	// to: a cooler particle of the same type there trades temperatures with it. `above` is
	// the map entry of (x, y - 1).
	void SwapTemperatureUpwards(Simulation &sim, Particle &part, int t, int x, int y, bool plainGravity, int above)
	{
		int r;
		if (plainGravity)
		{
			// The reversed gravity (0, -2) points straight up.
			r = above;
		}
		else
		{
			Vec2<float> h = sim.GravityAt(x, y, -2.0f, -2.0f);
			int tx = std::clamp(CellCoordinate(float(x) + h.x), x - 1, x + 1);
			int ty = std::clamp(CellCoordinate(float(y) + h.y), y - 1, y + 1);
			if (tx == x && ty == y)
			{
				return;
			}
			r = sim.pmap[ty][tx];
		}
		// t is never 0: an entry of type t is a particle.
		if (TYP(r) == t)
		{
			Particle &other = sim.parts[unsigned(r) >> PMAPBITS];
			if (other.temp < part.temp)
			{
				std::swap(other.temp, part.temp);
			}
		}
	}

	[[gnu::noinline]] bool ParticleStep::Conduct()
	{
		const Element &element = *record;
		bool ambientHeat = sim.aheat_enable && !(element.Properties & PROP_NOAMBHEAT);
		bool ownRules = HasOwnHeatRules(t);
		if (!ownRules && !otherTypeNeighbours &&
			ExchangeAmongOwnKind(sim, part, t, LoadNeighbourRows(sim, x, y), bx, by, ambientHeat))
		{
			return TemperatureTransitions();
		}
		if (ambientHeat)
		{
			ExchangeWithAir(sim, part, bx, by);
		}

		int neighbours[8];
		GatherNeighbours(sim, x, y, neighbours);
		Particle *participants[8];
		int participantCount = 0;
		int count = 1;
		float sum = part.temp;
		if (IsPipe(t) && part.ctype)
		{
			sum += part.temp;
			count++;
		}
		bool exclusions = HasHeatExclusions(t);
		// The particle conducts (it got past the insulator test above), so a neighbour of its
		// own type conducts too unless that type's conduction depends on the particle.
		bool ownTypeConducts = t != PT_HSWC && !IsPipe(t);
		for (int n = 0; n < 8; n++)
		{
			int r = neighbours[n];
			if (!r)
			{
				continue;
			}
			int nt = TYP(r);
			Particle &neighbour = sim.parts[ID(r)];
			// A neighbour of the same plain type always takes part, once.
			if (!(!ownRules && nt == t && neighbour.type == t))
			{
				bool insulator = !(ownTypeConducts && neighbour.type == t) && IsHeatInsulatorIn(elements, neighbour);
				if (insulator || (exclusions && HeatExcluded(t, part, nt, neighbour)))
				{
					continue;
				}
				if (IsPipe(nt) && neighbour.ctype)
				{
					sum += neighbour.temp;
					count++;
				}
			}
			participants[participantCount++] = &neighbour;
			sum += neighbour.temp;
			count++;
		}
		float average = ClampTemperature(sum / float(count));
		part.temp = average;
		for (int n = 0; n < participantCount; n++)
		{
			participants[n]->temp = average;
		}
		return TemperatureTransitions();
	}

	// The exchange has just set the particle's temperature to the average.
	bool ParticleStep::TemperatureTransitions()
	{
		const TypeTraits &type = traits[t];
		float average = part.temp;
		TransitionTemperatures temperatures = ShiftedTemperatures(sim, type, average, bx, by);
		if ((t == PT_ICEI || t == PT_SNOW) &&
			(!IsValidEnabled(elements, part.ctype) || part.ctype == PT_ICEI || part.ctype == PT_SNOW))
		{
			part.ctype = PT_WATR;
		}

		int newType = NT;
		if (CrossesHighPoint(type, temperatures))
		{
			newType = HighTemperatureTarget(temperatures.high, average);
		}
		else if (CrossesLowPoint(type, temperatures))
		{
			newType = LowTemperatureTarget(temperatures.high, average);
		}
		if (newType != NT)
		{
			if (newType == PT_LAVA || newType == PT_ICEI || newType == PT_SNOW)
			{
				part.ctype = part.type;
			}
			if (!(newType == PT_ICEI && part.ctype == PT_FRZW) && newType != PT_ACID)
			{
				part.life = 0;
			}
			if (newType == PT_FIRE)
			{
				part.tmp = 0;
			}
			if (newType > 0 && newType < PT_NUM && (elements[newType].Properties & TYPE_GAS) &&
				!(elements[part.type].Properties & TYPE_GAS))
			{
				sim.pressure[by][bx] += 0.5f;
			}
			if (!Transition(newType))
			{
				return false;
			}
			if (t == PT_FIRE || t == PT_PLSM || t == PT_HFLM)
			{
				part.life = int(sim.rng() % 50U + 120U);
			}
			if (t == PT_LAVA)
			{
				switch (part.ctype)
				{
				case PT_BRMT:
					part.ctype = PT_BMTL;
					break;
				case PT_SAND:
				case PT_BGLA:
					part.ctype = PT_GLAS;
					break;
				case PT_PQRT:
					part.ctype = PT_QRTZ;
					break;
				case PT_ROCK:
					if (part.tmp2 > 3)
					{
						part.ctype = PT_GLAS;
					}
					break;
				}
			}
			transitioned = true;
		}

		part.temp = ClampTemperature(part.temp);
		if (t == PT_LAVA)
		{
			part.life = int(std::clamp((part.temp - 700.0f) * 0.14285715f, 0.0f, 400.0f));
			if (part.ctype == PT_THRM && part.tmp > 0)
			{
				part.tmp--;
				part.temp = 3500.0f;
			}
			if (part.ctype == PT_PLUT && part.tmp > 0)
			{
				part.tmp--;
				part.temp = MAX_TEMP;
			}
		}
		return true;
	}

	bool ParticleStep::WallElectricity()
	{
		if (!(Record().Properties & PROP_CONDUCTS) && t != PT_SPRK)
		{
			return true;
		}
		// The block beyond the nearest block edge when the cell lies on one; x and y are
		// positive here.
		unsigned cellX = unsigned(x) % CELL;
		unsigned cellY = unsigned(y) % CELL;
		int nbx = bx + (cellX == CELL - 1) - (cellX == 0);
		int nby = by + (cellY == CELL - 1) - (cellY == 0);
		if (nbx < 0 || nby < 0 || nbx >= XCELLS || nby >= YCELLS)
		{
			return true;
		}
		int wall = sim.wallMap[nby][nbx];
		if (t == PT_SPRK)
		{
			if (wall != WL_STASIS && sim.IsConductiveWall(nbx, nby))
			{
				sim.FillWallCharge(nbx, nby);
			}
			return true;
		}
		if (!part.life && sim.elecMap[nby][nbx] == 12 && wall != WL_STASIS)
		{
			int old = t;
			if (sim.ChangeParticleType(i, x, y, PT_SPRK) || !part.type)
			{
				return false;
			}
			if (part.type == PT_SPRK)
			{
				part.life = 4;
				part.ctype = old;
			}
			Retype();
		}
		return true;
	}

	bool ParticleStep::PressureExplosion()
	{
		const Element &element = Record();
		if (!(element.Explosive & 2) || !(sim.pressure[by][bx] > 2.5f))
		{
			return true;
		}
		part.life = int(sim.rng() % 80U + 180U);
		part.temp = ClampTemperature(float(element.Flammable / 2) + elements[PT_FIRE].DefaultProperties.temp);
		if (sim.ChangeParticleType(i, x, y, PT_FIRE) || !part.type)
		{
			return false;
		}
		Retype();
		sim.pressure[by][bx] += 0.25f;
		return true;
	}

	bool ParticleStep::PressureTransition()
	{
		const Element &element = Record();
		int high = element.HighPressureTransition;
		int low = element.LowPressureTransition;
		if (high == NT && low == NT)
		{
			return true;
		}
		float blockPressure = sim.pressure[by][bx];
		float newtonian = std::fabs(sim.gravityOutput.forceX[by][bx]) + std::fabs(sim.gravityOutput.forceY[by][bx]);
		int newType = NT;
		if (high != NT && blockPressure > element.HighPressure)
		{
			newType = high;
			if (high == ST)
			{
				newType = t == PT_BMTL && (blockPressure > 2.5f || (blockPressure > 1.0f && part.tmp == 1)) ? PT_BRMT : NT;
			}
		}
		else if (low != NT && blockPressure < element.LowPressure && newtonian <= element.LowPressure * 0.25f)
		{
			newType = low == ST ? NT : low;
		}
		else if (high != NT && newtonian > element.HighPressure * 0.25f)
		{
			newType = high;
			if (high == ST)
			{
				newType = t == PT_BMTL && (newtonian > 0.625f || (newtonian > 0.25f && part.tmp == 1)) ? PT_BRMT : NT;
			}
		}
		if (newType == NT)
		{
			return true;
		}
		if (newType)
		{
			part.life = 0;
		}
		if (!Transition(newType))
		{
			return false;
		}
		if (t == PT_FIRE)
		{
			part.life = int(sim.rng() % 50U + 120U);
		}
		transitioned = true;
		return true;
	}

	// The wall rules of a particle in a block with a wall; false when the update ends here.
	[[gnu::noinline]] bool PassWall(Simulation &sim, int i, int wall, int x, int y, int bx, int by, int t)
	{
		int charge = sim.elecMap[by][bx];
		if (WallDestroys(sim, wall, x, y, t) && !IsStickmanType(t))
		{
			sim.RemoveParticle(i);
			return false;
		}
		if (wall == WL_STASIS && charge < 8)
		{
			return false;
		}
		if (wall == WL_DETECT && charge < 8)
		{
			sim.FillWallCharge(bx, by);
		}
		return true;
	}

	void UpdateParticle(Simulation &sim, const SimulationCatalog &catalog, const TypeTraits (&traits)[PT_NUM],
		std::uint8_t (*heatBlockMap)[XCELLS], int i)
	{
		const ElementTable &elements = catalog.elements;
		Particle &part = sim.parts[i];
		sim.lastUpdatedID = i;
		int x = RawCellCoordinate(part.x);
		int y = RawCellCoordinate(part.y);
		if (!InLiveArea(x, y))
		{
			sim.RemoveParticle(i);
			return;
		}
		// Inside the live area both coordinates are positive.
		int bx = int(unsigned(x) / CELL);
		int by = int(unsigned(y) / CELL);
		// The block's place in the block maps, which are laid out row by row: one index for
		// all the maps that every particle reads.
		std::size_t block = unsigned(by) * XCELLS + unsigned(bx);
		int t = part.type;
		int wall = (&sim.wallMap[0][0])[block];
		if (wall && !PassWall(sim, i, wall, x, y, bx, by, t))
		{
			return;
		}

		// The air and gravity. The velocity is held in locals: the stores into the air maps
		// could otherwise force it to be read again.
		const TypeTraits *type = &traits[t];
		std::uint32_t steps = type->steps;
		float vx = part.vx;
		float vy = part.vy;
		float &airX = (&sim.velocityX[0][0])[block];
		float &airY = (&sim.velocityY[0][0])[block];
		float newAirX = airX * type->airLoss + type->airDrag * vx;
		float newAirY = airY * type->airLoss + type->airDrag * vy;
		airX = newAirX;
		airY = newAirY;
		if (steps & STEP_HOT_AIR)
		{
			ApplyHotAir(sim, t, type->hotAir, x, y, bx, by);
		}
		if (sim.gravitySolver)
		{
			sim.gravityInput.mass[by][bx] += type->newtonianGravity;
		}
		bool plainGravity = sim.HasPlainGravity();
		Vec2<float> gravity = type->fall;
		if ((steps & STEP_FALLS) && !plainGravity)
		{
			gravity = sim.GravityAt(x, y, type->gravity, type->newtonianGravity);
		}
		if (!((steps & STEP_SPONGE) && (part.flags & FLAG_MOVABLE)))
		{
			vx *= type->loss;
			vy *= type->loss;
		}
		vx = newAirX * type->advection + gravity.x + vx;
		vy = newAirY * type->advection + gravity.y + vy;
		if (steps & STEP_DIFFUSES)
		{
			vx += (sim.rng.Uniform01() * 2.0f - 1.0f) * type->diffusion;
			vy += (sim.rng.Uniform01() * 2.0f - 1.0f) * type->diffusion;
		}
		part.vx = vx;
		part.vy = vy;

		NeighbourRows rows = LoadNeighbourRows(sim, x, y);
		int emptyNeighbours;
		int otherTypeNeighbours;
		CountNeighbours(rows, t, emptyNeighbours, otherTypeNeighbours);

		// The type may change on the way; the rarer steps run on a ParticleStep made from
		// the current state, which they hand back.
		int current = t;
		bool transitioned = false;
		auto run = [&](bool (ParticleStep::*method)()) {
			ParticleStep step{ sim, elements, traits, part, &elements[current], i, current, x, y, bx, by,
				emptyNeighbours, otherTypeNeighbours, transitioned };
			bool alive = (step.*method)();
			if (step.t != current)
			{
				current = step.t;
				steps = traits[current].steps;
			}
			transitioned = step.transitioned;
			return alive;
		};

		if (!sim.legacyEnable)
		{
			// Heat: the liquid's swap upwards, then the draw whether the particle conducts
			// this frame.
			// GEL scales its convection and conduction by its water content; both are
			// steps with their own bits, so the plain types never work it out.
			auto gelScale = [&part, t] {
				return t == PT_GEL ? float(part.tmp) * 2.55f : 1.0f;
			};
			if ((steps & STEP_LIQUID) && (t != PT_GEL || float(sim.rng() % 255U + 1U) < gelScale()))
			{
				SwapTemperatureUpwards(sim, part, t, x, y, plainGravity, rows.Above());
			}
			int k = type->heatConduct;
			if (k == OWN_HEAT_RULES)
			{
				k = IsHeatInsulatorIn(elements, part) ? NEVER_CONDUCTS : FloatToInt(float(elements[t].HeatConduct) * gelScale(), -1);
			}
			if (!(k >= 0 && sim.rng.Next() % 250U < std::uint64_t(k)))
			{
				std::uint8_t &heatBlock = (&heatBlockMap[0][0])[block];
				if (!(heatBlock & HEAT_BLOCKED))
				{
					heatBlock++;
				}
				part.temp = ClampTemperature(part.temp);
			}
			else if ((steps & STEP_PLAIN_HEAT) && !otherTypeNeighbours && ExchangeAmongOwnKind(sim, part, t, rows, bx, by, sim.aheat_enable && !(steps & STEP_NO_AMBIENT_HEAT)))
			{
				if (CrossesTransition(sim, *type, part.temp, bx, by) && !run(&ParticleStep::TemperatureTransitions))
				{
					return;
				}
			}
			else if (!run(&ParticleStep::Conduct))
			{
				return;
			}
		}
		// The rarer steps of the types that take any of them; each may change the type, and
		// the next one looks at the new type: from here on `steps` are those of `current`.
		constexpr std::uint32_t rareSteps =
			STEP_LIFE | STEP_WALL_ELECTRICITY | STEP_PRESSURE_EXPLOSION | STEP_PRESSURE_TRANSITION;
		if (steps & rareSteps)
		{
			if (steps & STEP_LIFE)
			{
				part.temp = ClampTemperature(part.temp - 50.0f);
			}
			if (steps & STEP_WALL_ELECTRICITY)
			{
				// A conductor is sparked only by a charged wall block at its nearest block edge
				// while it has no life left; sparks charge the walls they touch.
				bool sparkable = false;
				if (!part.life)
				{
					// The block beyond the nearest block edge, the cell's own block inside: a
					// step in the block maps by the cell's place in its block. Inside the live
					// area that block lies in the grid.
					static_assert(CELL == 4);
					static constexpr auto edgeStep = [] {
						constexpr int shift[CELL] = { -1, 0, 0, 1 };
						std::array<int, CELL * CELL> offsets{};
						for (int cy = 0; cy < CELL; cy++)
						{
							for (int cx = 0; cx < CELL; cx++)
							{
								offsets[cy * CELL + cx] = shift[cy] * XCELLS + shift[cx];
							}
						}
						return offsets;
					}();
					int place = int(unsigned(y) % CELL * CELL + unsigned(x) % CELL);
					sparkable = (&sim.elecMap[0][0] + block)[edgeStep[place]] == 12;
				}
				if ((current == PT_SPRK || sparkable) && !run(&ParticleStep::WallElectricity))
				{
					return;
				}
			}
			if ((steps & STEP_PRESSURE_EXPLOSION) && !run(&ParticleStep::PressureExplosion))
			{
				return;
			}
			if ((steps & STEP_PRESSURE_TRANSITION) && !run(&ParticleStep::PressureTransition))
			{
				return;
			}
		}

		// The neighbours were counted for type t: when the particle still has it and every
		// neighbour holds it too, a quiet callback has nothing to do.
		// A particle that changed type, or that its callback took out of the live area,
		// does not move in this frame.
		bool stays = transitioned;
		if ((steps & STEP_UPDATE) && !((steps & STEP_QUIET_AMONG_OWN_KIND) && current == t && !otherTypeNeighbours))
		{
			if (traits[current].update(&sim, i, x, y, emptyNeighbours, otherTypeNeighbours, sim.parts, sim.pmap))
			{
				return;
			}
			x = CellCoordinate(part.x);
			y = CellCoordinate(part.y);
			stays = stays || !InLiveArea(x, y);
		}
		if (sim.legacyEnable)
		{
			Element::LegacyUpdate(&sim, i, x, y, emptyNeighbours, otherTypeNeighbours, sim.parts, sim.pmap);
		}
		if ((part.vx != 0.0f || part.vy != 0.0f) && !stays && part.type)
		{
			MoveStep::Move(sim, catalog, i, x, y, emptyNeighbours, otherTypeNeighbours, gravity);
		}
	}
}

void Simulation::StepParticles(int start, int end)
{
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	const ElementTable &elements = catalog.elements;
	// The traits are taken once a live slot is found: a pass over free slots needs none.
	int i = start;
	while (i < end && i <= lastActiveIndex && !parts[i].type)
	{
		i++;
	}
	if (i < end && i <= lastActiveIndex)
	{
		TypeTraits traits[PT_NUM];
		TakeTypeTraits(elements, traits);
		// The air field lives as long as the world.
		std::uint8_t (*heatBlockMap)[XCELLS] = airField->heatBlockMap;
		for (; i < end && i <= lastActiveIndex; i++)
		{
			if (parts[i].type)
			{
				UpdateParticle(*this, catalog, traits, heatBlockMap, i);
			}
		}
	}
	if (frameRender)
	{
		frameRender--;
	}
}
