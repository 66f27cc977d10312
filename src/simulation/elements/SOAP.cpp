#include "simulation/ElementCommon.h"
#include "graphics/renderer/RenderSettings.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PipeAndSoapHooks.h"
#include <array>
#include <cstdint>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

ELEMENT_NUMBER(SOAP, 149)

static int Element_SOAP_Update(UPDATE_FUNC_ARGS);
static int Element_SOAP_Graphics(GRAPHICS_FUNC_ARGS);
static void Element_SOAP_ChangeType(Simulation *sim, int i, int x, int y, int from, int to);
static void DetachSoap(Simulation *sim, int i);

void Element::Element_SOAP()
{
	Identifier = "DEFAULT_PT_SOAP";
	Name = "SOAP";
	Colour = 0xF5F5DC;
	MenuVisible = 1;
	MenuSection = SC_LIQUID;
	Enabled = 1;

	Advection = 0.6f;
	AirDrag = 0.01f;
	AirLoss = 0.98f;
	Loss = 0.95f;
	Gravity = 0.1f;
	Falldown = 2;
	Hardness = 20;
	Weight = 35;
	HeatConduct = 29;
	Description = "Soap. Creates bubbles, washes off deco color, and cures virus.";

	Properties = TYPE_LIQUID | PROP_NEUTPENETRATE | PROP_LIFE_DEC;

	Update = &Element_SOAP_Update;
	Graphics = &Element_SOAP_Graphics;
	OrderFreeGraphics = &Element_SOAP_Graphics;
	ChangeType = &Element_SOAP_ChangeType;

	Element_SOAP_Detach = &DetachSoap;

	DefaultProperties.temp = 293.15f;
	DefaultProperties.tmp = -1;
	DefaultProperties.tmp2 = -1;
}

void (*Element_SOAP_Detach)(Simulation *sim, int i) = nullptr;

// ctype holds the link bits: bubble (the particle may link), forward (tmp is the next
// particle of the chain) and backward (tmp2 is the previous one). Links come in pairs: A's
// forward link to B goes with B's backward link to A. A closed loop, a bubble, is made of
// particles with all three bits.
namespace
{
	constexpr int bubbleBit = 1;
	constexpr int forwardBit = 2;
	constexpr int backwardBit = 4;
	constexpr int linkBits = forwardBit | backwardBit;
	constexpr int looped = bubbleBit | linkBits;

	// Link fields may hold anything a save or a script put there: -1 when unset.
	bool ValidIndex(int index)
	{
		return unsigned(index) < unsigned(MAX_PARTS);
	}

	bool IsSoap(const Simulation *sim, int index)
	{
		return ValidIndex(index) && sim->parts[index].type == PT_SOAP;
	}

	// Soap washes the decoration off everything else around it: the scans of the update
	// call this for every particle within two cells that is not soap.
	void FadeDecoration(Particle &part)
	{
		std::uint32_t deco = part.dcolour;
		if (!deco)
		{
			return;
		}
		std::uint32_t faded = 0;
		for (int shift = 0; shift < 32; shift += 8)
		{
			faded |= std::uint32_t(float(deco >> shift & 0xFF) * 0.85f) << shift;
		}
		part.dcolour = faded;
	}

	// Whether every particle of the 5x5 block around (x, y), the centre included, is soap:
	// then the scans that wash other matter have nothing to do. Soap mostly lies among soap,
	// and this test costs a fraction of a scan.
	bool OnlySoapAround(const Simulation *sim, int x, int y)
	{
#ifdef __SSE2__
		const __m128i mask = _mm_set1_epi32(PMAPMASK);
		const __m128i soap = _mm_set1_epi32(PT_SOAP);
		const __m128i zero = _mm_setzero_si128();
		__m128i fine = _mm_set1_epi32(-1);
		int last = 0;
		for (int ry = -2; ry <= 2; ry++)
		{
			const int *row = &sim->pmap[y + ry][x - 2];
			__m128i cells = _mm_loadu_si128(reinterpret_cast<const __m128i *>(row));
			__m128i ok = _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(cells, mask), soap), _mm_cmpeq_epi32(cells, zero));
			fine = _mm_and_si128(fine, ok);
			last |= row[4] && TYP(row[4]) != PT_SOAP;
		}
		return _mm_movemask_epi8(fine) == 0xFFFF && !last;
#else
		for (int ry = -2; ry <= 2; ry++)
		{
			for (int rx = -2; rx <= 2; rx++)
			{
				int r = sim->pmap[y + ry][x + rx];
				if (r && TYP(r) != PT_SOAP)
				{
					return false;
				}
			}
		}
		return true;
#endif
	}

	// The scan of soap that links nothing this update.
	void FadeAround(Simulation *sim, int x, int y)
	{
		if (OnlySoapAround(sim, x, y))
		{
			return;
		}
		for (int rx = -2; rx <= 2; rx++)
		{
			for (int ry = -2; ry <= 2; ry++)
			{
				int r = sim->pmap[y + ry][x + rx];
				if (r && TYP(r) != PT_SOAP && (rx || ry))
				{
					FadeDecoration(sim->parts[ID(r)]);
				}
			}
		}
	}

	// Soap below this temperature is frozen: its links neither break nor damp it.
	constexpr float frozenBelow = 248.15f;

	// The springs of a chain pull linked particles to a distance of about three cells and
	// next-but-one particles of a loop to about nine, which keeps a bubble round. Only
	// soap is pulled: a link left over in a slot another particle now uses moves nothing.
	void PullSprings(Simulation *sim, Particle &self)
	{
		if (!(self.ctype & forwardBit) || !IsSoap(sim, self.tmp))
		{
			return;
		}
		Particle *parts = sim->parts;
		Particle &next = parts[self.tmp];
		float dx = self.x - next.x;
		float dy = self.y - next.y;
		float pull = float(9.0 / (double(dx) * dx + double(dy) * dy + 9.0) - 0.5);
		next.vx -= pull * dx;
		next.vy -= pull * dy;
		self.vx += pull * dx;
		self.vy += pull * dy;
		if ((next.ctype & (bubbleBit | forwardBit)) != (bubbleBit | forwardBit) || !IsSoap(sim, next.tmp))
		{
			return;
		}
		const Particle &between = parts[next.tmp];
		if ((between.ctype & (bubbleBit | forwardBit)) != (bubbleBit | forwardBit) || !IsSoap(sim, between.tmp))
		{
			return;
		}
		Particle &beyond = parts[between.tmp];
		float ex = beyond.x - next.x;
		float ey = beyond.y - next.y;
		float farPull = float(81.0 / (double(ex) * ex + double(ey) * ey + 81.0) - 0.5);
		next.vx -= farPull * ex * 0.5f;
		next.vy -= farPull * ey * 0.5f;
		beyond.vx += farPull * ex * 0.5f;
		beyond.vy += farPull * ey * 0.5f;
	}

	// An open chain end loses its neighbour in the chain; a particle that is not part of a
	// loop leaves bubble mode, and a loop of two falls apart.
	void BreakOpenEnds(Simulation *sim, int i)
	{
		Particle *parts = sim->parts;
		int links = parts[i].ctype & linkBits;
		if (links && links != linkBits)
		{
			int j = i;
			while (IsSoap(sim, j) && (parts[j].ctype & linkBits) && (parts[j].ctype & linkBits) != linkBits)
			{
				if (parts[j].ctype & forwardBit)
				{
					if (!IsSoap(sim, parts[j].tmp))
					{
						break;
					}
					j = parts[j].tmp;
					DetachSoap(sim, j);
				}
				if (parts[j].ctype & backwardBit)
				{
					if (!IsSoap(sim, parts[j].tmp2))
					{
						break;
					}
					j = parts[j].tmp2;
					DetachSoap(sim, j);
				}
			}
		}
		Particle &self = parts[i];
		if ((self.ctype & linkBits) != linkBits)
		{
			self.ctype = 0;
		}
		else if (ValidIndex(self.tmp) && (parts[self.tmp].ctype & linkBits) == linkBits && parts[self.tmp].tmp == i)
		{
			DetachSoap(sim, i);
		}
	}

	// The 24 cells of the 5x5 block in the order of the link scans: rx outer, ry inner, the
	// centre left out; offset is the cell's distance in pmap entries from the centre.
	struct BlockCell
	{
		int rx;
		int ry;
		int offset;
	};

	constexpr std::array<BlockCell, 24> blockCells = [] {
		std::array<BlockCell, 24> cells{};
		int k = 0;
		for (int rx = -2; rx <= 2; rx++)
		{
			for (int ry = -2; ry <= 2; ry++)
			{
				if (rx || ry)
				{
					cells[k++] = { rx, ry, ry * XRES + rx };
				}
			}
		}
		return cells;
	}();

	// A particle without a forward link links to the free bubble soap around it; the last
	// one found becomes its next particle. The scan washes the other particles it passes
	// (the wash touches only their decoration, so it may share the link scan).
	void LinkForward(Simulation *sim, int i, int x, int y)
	{
		Particle *parts = sim->parts;
		const int *centre = &sim->pmap[y][x];
		for (const BlockCell &cell : blockCells)
		{
			int r = centre[cell.offset];
			if (!r)
			{
				continue;
			}
			Particle &other = parts[ID(r)];
			if (TYP(r) != PT_SOAP)
			{
				FadeDecoration(other);
			}
			else if ((other.ctype & bubbleBit) && !(other.ctype & backwardBit))
			{
				parts[i].ctype |= forwardBit;
				parts[i].tmp = ID(r);
				other.ctype |= backwardBit;
				other.tmp2 = i;
			}
		}
	}

	// Whether any cell of the 5x5 block around (x, y) has a wall. Five cells in a row lie in
	// at most two air cells, those of the first and the last cell.
	bool WallsAround(const Simulation *sim, int x, int y)
	{
		int top = (y - 2) / CELL;
		int bottom = (y + 2) / CELL;
		int left = (x - 2) / CELL;
		int right = (x + 2) / CELL;
		return sim->wallMap[top][left] || sim->wallMap[top][right] || sim->wallMap[bottom][left] || sim->wallMap[bottom][right];
	}

	// A linked particle breaks on walls and on matter other than gas and glass unless it is
	// frozen, takes free bubble soap into its chain and joins other loops to its own. It
	// washes what it passes, as LinkForward does. Frozen soap pays no heed to walls, and
	// neither does soap with no wall around it: checkWalls is whether the scan looks.
	//
	// Nearly every cell holds looped soap that the scan joins, so the scan keeps the forward
	// link in tmp, written back before anything reads it from the particle (DetachSoap) and
	// at the end, and remembers whether that link is soap (no particle changes type here).
	// The backward link is always read from the particle.
	template <bool checkWalls>
	void GrowChainScan(Simulation *sim, int i, int x, int y, bool thawed)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		Particle *parts = sim->parts;
		Particle &self = parts[i];
		const int *centre = &sim->pmap[y][x];
		int tmp = self.tmp;
		bool tmpIsSoap = IsSoap(sim, tmp);
		auto detach = [&]() {
			self.tmp = tmp;
			DetachSoap(sim, i);
		};
		for (const BlockCell &cell : blockCells)
		{
			int r = centre[cell.offset];
			bool wall = checkWalls && sim->wallMap[(y + cell.ry) / CELL][(x + cell.rx) / CELL];
			int type = TYP(r);
			if (type != PT_SOAP)
			{
				if (!r)
				{
					if (wall)
					{
						detach();
					}
					continue;
				}
				FadeDecoration(parts[ID(r)]);
				if (thawed && (wall || (type != PT_GLAS && !(elements[type].Properties & TYPE_GAS))))
				{
					detach();
				}
				continue;
			}
			if (wall)
			{
				detach();
				continue;
			}
			int j = ID(r);
			Particle &other = parts[j];
			int links = other.ctype;
			if (links == looped)
			{
				if (j == tmp || j == self.tmp2)
				{
					continue;
				}
				int back = other.tmp2;
				if (tmpIsSoap)
				{
					parts[tmp].tmp2 = back;
				}
				if (IsSoap(sim, back))
				{
					parts[back].tmp = tmp;
				}
				other.tmp2 = i;
				tmp = j;
				tmpIsSoap = other.type == PT_SOAP;
			}
			else if (links == bubbleBit)
			{
				int old = tmp;
				bool oldIsSoap = tmpIsSoap;
				tmp = j;
				tmpIsSoap = other.type == PT_SOAP;
				if (oldIsSoap)
				{
					parts[old].tmp2 = j;
				}
				other.tmp2 = i;
				other.tmp = old;
				other.ctype = looped;
			}
		}
		self.tmp = tmp;
	}

	// Asks the cache for both cache lines a particle record may span. Always inlined, as is
	// FetchAhead: the compiler takes a function that only prefetches for one without effect
	// and drops the calls.
	[[gnu::always_inline]] inline void FetchRecord(const Particle *parts, int index)
	{
		const char *record = reinterpret_cast<const char *>(&parts[index]);
		__builtin_prefetch(record);
		__builtin_prefetch(record + sizeof(Particle) - 1);
	}

	// Once bubbles have joined and split a while, links lead anywhere in the bath, and the
	// update of linked soap mostly waits for the records they lead to. Slots are updated in
	// order, and soap slots mostly lie along rows, so the soap of the slots a few further on
	// mostly lies a few columns further on. This fetches the records its update will wait
	// for: its own next particle, which the loop test and the scan read; the backward
	// neighbours of the particles its scan first meets, in the column two cells beyond it,
	// which the scan splices in; and the neighbour next-but-one of the bottom particle of
	// that column, the last one the scan splices in, which its springs pull. That last
	// record is found through a record fetched some updates before. Reads only: nothing
	// changes.
	[[gnu::always_inline]] inline void FetchAhead(const Simulation *sim, int i, int x, int y)
	{
		constexpr int ahead = 8;
		const Particle *parts = sim->parts;
		if (i + ahead < MAX_PARTS && ValidIndex(parts[i + ahead].tmp))
		{
			FetchRecord(parts, parts[i + ahead].tmp);
		}
		if (x + 2 + ahead < XRES)
		{
			for (int ry = -2; ry <= 2; ry++)
			{
				int r = sim->pmap[y + ry][x + 2 + ahead];
				if (TYP(r) != PT_SOAP)
				{
					continue;
				}
				const Particle &part = parts[ID(r)];
				if (ValidIndex(part.tmp2))
				{
					FetchRecord(parts, part.tmp2);
				}
				if (ry == 2 && ValidIndex(part.tmp))
				{
					FetchRecord(parts, part.tmp);
				}
			}
		}
		int r = x + 2 + ahead / 2 < XRES ? sim->pmap[y + 2][x + 2 + ahead / 2] : 0;
		if (TYP(r) == PT_SOAP)
		{
			int between = parts[ID(r)].tmp;
			if (ValidIndex(between) && ValidIndex(parts[between].tmp))
			{
				FetchRecord(parts, parts[between].tmp);
			}
		}
	}

	void GrowChain(Simulation *sim, int i, int x, int y)
	{
		bool thawed = sim->parts[i].temp > frozenBelow;
		if (thawed && WallsAround(sim, x, y))
		{
			GrowChainScan<true>(sim, i, x, y, thawed);
		}
		else
		{
			GrowChainScan<false>(sim, i, x, y, thawed);
		}
	}
}

static void DetachSoap(Simulation *sim, int i)
{
	Particle *parts = sim->parts;
	if ((parts[i].ctype & forwardBit) && IsSoap(sim, parts[i].tmp))
	{
		parts[parts[i].tmp].ctype &= ~backwardBit;
	}
	if ((parts[i].ctype & backwardBit) && IsSoap(sim, parts[i].tmp2))
	{
		parts[parts[i].tmp2].ctype &= ~forwardBit;
	}
	parts[i].ctype = 0;
}

// Removal and conversion unlink the particle, so that no chain keeps a link to it.
static void Element_SOAP_ChangeType(Simulation *sim, int i, int, int, int from, int to)
{
	if (from == PT_SOAP && to != PT_SOAP)
	{
		DetachSoap(sim, i);
	}
}

// Air pressure puts free soap into bubble mode for a grace period of ten frames; bubble
// soap links into chains and loops held by springs. Free soap drags oil along. Both wash
// the decoration off what lies around them, except when a bubble particle drops its links.
static int Element_SOAP_Update(Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	Particle &self = parts[i];
	if (!(self.ctype & bubbleBit))
	{
		float pressure = sim->pressure[y / CELL][x / CELL];
		if (!(pressure <= 0.5f && pressure >= -0.5f))
		{
			self.ctype = bubbleBit;
			self.life = 10;
		}
		if (OnlySoapAround(sim, x, y))
		{
			return 0;
		}
		for (int rx = -2; rx <= 2; rx++)
		{
			for (int ry = -2; ry <= 2; ry++)
			{
				int r = pmap[y + ry][x + rx];
				if (!r || TYP(r) == PT_SOAP || (!rx && !ry))
				{
					continue;
				}
				Particle &other = parts[ID(r)];
				if (TYP(r) == PT_OIL)
				{
					Vec2<float> gravity = sim->GravityAt(x, y, SimulationCatalog::Ref().elements[PT_SOAP].Gravity, 1.0f);
					float vx = (self.vx - gravity.x) * 0.25f + other.vx * 0.5f;
					float vy = (self.vy - gravity.y) * 0.25f + other.vy * 0.5f;
					other.vx = self.vx = vx;
					other.vy = self.vy = vy;
				}
				FadeDecoration(other);
			}
		}
		return 0;
	}
	FetchAhead(sim, i, x, y);
	if (!ValidIndex(self.tmp) || !ValidIndex(self.tmp2))
	{
		self.ctype = 0;
		self.tmp = 0;
		self.tmp2 = 0;
		return 0;
	}
	if (self.temp > frozenBelow)
	{
		if (self.life <= 0)
		{
			BreakOpenEnds(sim, i);
		}
		self.vy = (self.vy - 0.1f) * 0.5f;
		self.vx *= 0.5f;
	}
	if (!(self.ctype & forwardBit))
	{
		LinkForward(sim, i, x, y);
	}
	else if (self.life <= 0)
	{
		GrowChain(sim, i, x, y);
	}
	else
	{
		FadeAround(sim, x, y);
	}
	PullSprings(sim, self);
	return 0;
}

static int Element_SOAP_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &, int &, int &, int &, int &, int &, int &, int &)
{
	pixel_mode |= EFFECT_LINES | PMODE_BLUR;
	return 1;
}
