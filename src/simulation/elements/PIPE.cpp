/*
 * Carries particles through pipes, one load per pipe. A new pipe lays a brick casing, waits for an
 * opening in it and turns red there; Colour then spreads the colours from pipe to pipe. The colour
 * order gives the flow its direction, as PushStored hands a load back towards the cell the
 * colouring came from. Every phase keeps its state in tmp and life, while ctype, tmp2, tmp3 and
 * tmp4 hold the load. Element_PIPE_Update settles triggers first, then builds, colours or
 * transports, and exchanges particles with the surroundings last.
 */
#include "simulation/ElementCommon.h"
#include "simulation/ElementHooks.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PIPE.h"
#include "simulation/elements/PortalStore.h"
#include "simulation/elements/PipeAndSoapHooks.h"
#include "graphics/renderer/ElementGraphicsContext.h"
#include <algorithm>
#include <cstdint>

ELEMENT_NUMBER(PIPE, 99)

static void StoreInPipe(Simulation *sim, Particle &source, Particle &pipe);

void Element::Element_PIPE()
{
	Identifier = "DEFAULT_PT_PIPE";
	Name = "PIPE";
	Colour = 0x444444;
	MenuVisible = 1;
	MenuSection = SC_FORCE;
	Enabled = 1;

	AirDrag = 0.0f;
	AirLoss = 0.95f;
	Loss = 0.0f;
	Hardness = 0;
	Weight = 100;
	HeatConduct = 251;
	Description = "PIPE, moves particles around. Once the BRCK generates, erase some for the exit. Then the PIPE generates and is usable.";

	Properties = TYPE_SOLID | PROP_LIFE_DEC;
	CarriesTypeIn = 0x4; // ctype: the type of the carried particle
	HighPressure = 10.0f;
	HighPressureTransition = PT_BRMT;

	Update = &Element_PIPE_Update;
	Graphics = &Element_PIPE_Graphics;
	Element_PIPE_StoreParticle = &StoreInPipe;

	// Build does nothing until life has dropped to 10, so a fresh pipe waits fifty steps before
	// its casing appears.
	DefaultProperties.life = 60;
}

namespace
{
	// Bits of a pipe's tmp.
	constexpr std::uint32_t HeatConducting = 0x1;
	constexpr std::uint32_t CarriesDecoration = 0x2;
	constexpr std::uint32_t SingleLine = 0x100;
	// Each direction takes four bits, a flag and then a three-bit index into Element_PIPE_offsets:
	// bits 9 to 12 forward, 13 to 16 backward. Forward index 3 is stored as 0x200 | 0xC00 = 0xE00.
	constexpr std::uint32_t ForwardSet = 0x200;
	constexpr std::uint32_t BackwardSet = 0x2000;
	constexpr std::uint32_t Waiting = 0x20000;
	constexpr std::uint32_t ColourMask = 0xC0000;
	constexpr std::uint32_t Red = 0x40000;
	constexpr std::uint32_t Green = 0x80000;
	constexpr std::uint32_t Blue = 0xC0000;
	constexpr std::uint32_t Reversed = 0x1000000;
	constexpr std::uint32_t Paused = 0x2000000;
	constexpr std::uint32_t TriggerReverse = 0x4000000;
	constexpr std::uint32_t TriggerPause = 0x8000000;
	constexpr std::uint32_t TriggerResume = 0x10000000;
	// Set in flags on a pipe that received a pushed particle later in the particle order.
	constexpr std::uint32_t FlagPushed = 0x10000;

	std::uint32_t Bits(const Particle &part)
	{
		return std::uint32_t(part.tmp);
	}

	void SetBits(Particle &part, std::uint32_t bits)
	{
		part.tmp = int(bits);
	}

	// The colour a pipe gives the waiting pipes it colours: red, blue, green, red again.
	std::uint32_t NextColour(std::uint32_t colour)
	{
		switch (colour)
		{
		case Red:
			return Blue;
		case Blue:
			return Green;
		case Green:
			return Red;
		}
		return 0;
	}

	std::uint32_t PreviousColour(std::uint32_t colour)
	{
		switch (colour)
		{
		case Green:
			return Blue;
		case Red:
			return Green;
		case Blue:
			return Red;
		}
		return 0;
	}

	bool IsPipe(int t)
	{
		return t == PT_PIPE || t == PT_PPIP;
	}

	int StoredType(const Particle &pipe)
	{
		return pipe.ctype & PMAPMASK;
	}

	// The carried particle leaves the pipe into out, which already has its type.
	void Unpack(Particle &pipe, Particle &out)
	{
		const auto &elements = SimulationCatalog::Ref().elements;
		// Undoes the packing of StoreInPipe, where life, tmp and ctype went into tmp2, tmp3 and
		// tmp4. The type must be read before ctype is cleared below.
		out.type = StoredType(pipe);
		out.temp = pipe.temp;
		out.life = pipe.tmp2;
		out.tmp = pipe.tmp3;
		out.ctype = pipe.tmp4;
		// A pipe stores no velocity: energy particles keep the one already in out, others leave at
		// rest.
		if (!(elements[out.type].Properties & TYPE_ENERGY))
		{
			out.vx = 0.0f;
			out.vy = 0.0f;
		}
		out.tmp2 = 0;
		out.dcolour = 0;
		out.flags = 0;
		pipe.ctype = 0;
		if (Bits(pipe) & CarriesDecoration)
		{
			out.dcolour = pipe.dcolour;
			pipe.dcolour = 0;
		}
	}

	// False when no particle could be created at the cell.
	bool Release(Simulation *sim, Particle &pipe, int x, int y)
	{
		// If creation fails the load stays in the pipe, to be tried again in a later update.
		int j = sim->CreateParticle(-1, x, y, StoredType(pipe), -1);
		if (j < 0)
		{
			return false;
		}
		Unpack(pipe, sim->parts[j]);
		return true;
	}

	// The carried particle goes into the store of the portal entrance; false when its row
	// is full.
	bool IntoPortal(Simulation *sim, Particle &pipe, const Particle &portal, int slot)
	{
		Particle *place = FreePortalPlace(sim, std::clamp(portal.tmp, 0, 100), slot);
		if (!place)
		{
			return false;
		}
		Unpack(pipe, *place);
		return true;
	}

	void MoveStored(Particle &from, Particle &to)
	{
		to.ctype = from.ctype;
		from.ctype = 0;
		if (Bits(from) & CarriesDecoration)
		{
			// Paint already on the receiving pipe wins; the load's decoration is then lost, since
			// the source clears its own either way.
			if (!to.dcolour)
			{
				to.dcolour = from.dcolour;
				SetBits(to, Bits(to) | CarriesDecoration);
			}
			from.dcolour = 0;
			SetBits(from, Bits(from) & ~CarriesDecoration);
		}
		// A heat-conducting pipe mixes evenly with its load: 400 arriving in a pipe at 300 gives
		// 350.
		to.temp = Bits(to) & HeatConducting ? (from.temp + to.temp) * 0.5f : from.temp;
		to.tmp2 = from.tmp2;
		to.tmp3 = from.tmp3;
		to.tmp4 = from.tmp4;
	}

	// Whether the particle-map entry is a pipe that may take the carried particle.
	bool Accepts(const Simulation *sim, int r, std::uint32_t excluded)
	{
		if (!r || !IsPipe(TYP(r)))
		{
			return false;
		}
		const Particle &target = sim->parts[ID(r)];
		return (Bits(target) & ColourMask) != excluded && !StoredType(target);
	}

	// Advances the carried particle of pipe p by up to two cells; count is the number of
	// cells it has moved in this push, starter the pipe whose update began it.
	void PushStored(Simulation *sim, int p, int count, int starter)
	{
		Particle &pipe = sim->parts[p];
		std::uint32_t colour = Bits(pipe) & ColourMask;
		// Colours spread red, blue, green away from the opening and loads travel the other way, so
		// the colour that comes next is barred. A blue pipe bars green and may pass its load to
		// red or to another blue pipe.
		std::uint32_t excluded = colour ? NextColour(colour) : Green;
		// The starter pushes with count 0 and the next pipe with 1; the third returns here and
		// keeps the load.
		if (!StoredType(pipe) || count >= 2)
		{
			return;
		}
		int px = int(pipe.x + 0.5f);
		int py = int(pipe.y + 0.5f);
		auto moveInto = [&](int r) {
			MoveStored(pipe, sim->parts[ID(r)]);
			// Pipes with a higher index than the starter still have their own update to come and
			// would push the same load again, so the flag makes them skip one push. With starter
			// 10, a load reaching pipe 20 sets it and one reaching pipe 5 does not.
			if (ID(r) > starter)
			{
				sim->parts[ID(r)].flags |= FlagPushed;
			}
			PushStored(sim, ID(r), count + 1, starter);
		};
		if (Bits(pipe) & ForwardSet)
		{
			int k = (Bits(pipe) >> 10) & 7;
			// The stored index points from the target to this pipe, so 7 - k leads to the target.
			// With k 6, which is (1, 0), entry 1 gives (-1, 0).
			Vec2<int> offset = Element_PIPE_offsets[7 - k];
			int tx = px + offset.x;
			int ty = py + offset.y;
			int r = sim->pmap[ty][tx];
			if (Accepts(sim, r, excluded))
			{
				moveInto(r);
			}
			else if (TYP(r) == PT_PRTI)
			{
				IntoPortal(sim, pipe, sim->parts[ID(r)], count);
			}
			else if (!r)
			{
				Release(sim, pipe, tx, ty);
			}
			return;
		}
		// One draw serves all three attempts with three bits each, so a direction can repeat.
		// Empty cells are passed over here, unlike on the fixed path; Element_PIPE_Update releases
		// into them.
		std::uint32_t v = sim->rng() & 0x7FFFFFFFU;
		for (int attempt = 0; attempt < 3; attempt++)
		{
			Vec2<int> offset = Element_PIPE_offsets[v & 7];
			v >>= 3;
			int r = sim->pmap[py + offset.y][px + offset.x];
			if (Accepts(sim, r, excluded))
			{
				moveInto(r);
				count++;
			}
			else if (TYP(r) == PT_PRTI && IntoPortal(sim, pipe, sim->parts[ID(r)], count))
			{
				count++;
			}
		}
	}

	// Switches, reversal and pause of the powered pipe; the trigger bits are cleared.
	void ApplyTriggers(Simulation *sim, Particle &self, int x, int y)
	{
		std::uint32_t bits = Bits(self);
		bool pauseChanged = false;
		// Resume wins when both marks are set, and pauseChanged stays false for a switch that
		// repeats the current state.
		if (bits & TriggerResume)
		{
			pauseChanged = bits & Paused;
			bits &= ~Paused;
		}
		else if (bits & TriggerPause)
		{
			pauseChanged = !(bits & Paused);
			bits |= Paused;
		}
		if (pauseChanged)
		{
			for (int dx = -2; dx <= 2; dx++)
			{
				for (int dy = -2; dy <= 2; dy++)
				{
					int r = sim->pmap[y + dy][x + dx];
					if (TYP(r) == PT_BRCK)
					{
						// Bricks near the pipe show its state, 1 running and 0 paused, matching
						// the 1 that Build gives new PPIP casing.
						sim->parts[ID(r)].tmp = bits & Paused ? 0 : 1;
					}
				}
			}
		}
		if (bits & TriggerReverse)
		{
			bits ^= Reversed;
			// Exchanging red and blue turns the colour order round while green keeps its place:
			// Red ^ Green is 0x40000 ^ 0x80000 = 0xC0000, which is Blue.
			if ((bits & ColourMask) != Green)
			{
				bits ^= Green;
			}
			if (bits & SingleLine)
			{
				std::uint32_t forward = (bits >> 9) & 0xF;
				std::uint32_t backward = (bits >> 13) & 0xF;
				// Swaps the two direction groups with their flags; the mask covers bits 9 to 16.
				// PushStored reads only the forward group, so this is what turns a single line
				// round.
				bits = (bits & ~0x1FE00U) | backward << 9 | forward << 13;
			}
		}
		SetBits(self, bits & ~(TriggerReverse | TriggerPause | TriggerResume));
	}

	// The phases before colouring: the brick casing, the search for an exit, then red.
	void Build(Simulation *sim, Particle &self, int x, int y)
	{
		int (*pmap)[XRES] = sim->pmap;
		std::uint32_t bits = Bits(self);
		// The filling repeats while life runs from 10 down to 1, so a gap opened in that time is
		// closed again.
		if (!(bits & (Waiting | ColourMask)) && self.life <= 10)
		{
			for (int dx = -2; dx <= 2; dx++)
			{
				for (int dy = -2; dy <= 2; dy++)
				{
					if (pmap[y + dy][x + dx])
					{
						continue;
					}
					int j = sim->CreateParticle(-1, x + dx, y + dy, PT_BRCK, -1);
					if (j >= 0 && self.type == PT_PPIP)
					{
						sim->parts[j].tmp = 1;
					}
				}
			}
			if (self.life <= 1)
			{
				SetBits(self, Bits(self) | Waiting);
			}
			return;
		}
		if (!(bits & Waiting))
		{
			return;
		}
		// life rests at 0 until a neighbouring cell is open, and the 50 then starts the countdown
		// to red. If colour arrives from a neighbour first, Waiting is cleared and this cell does
		// not become another start.
		if (self.life == 0)
		{
			for (Vec2<int> offset : Element_PIPE_offsets)
			{
				int cx = x + offset.x;
				int cy = y + offset.y;
				if (pmap[cy][cx])
				{
					continue;
				}
				int wall = sim->wallMap[cy / CELL][cx / CELL];
				bool closed = wall == WL_WALLELEC || wall == WL_WALL || wall == WL_ALLOWAIR ||
					(wall == WL_EWALL && !sim->elecMap[cy / CELL][cx / CELL]);
				if (!closed)
				{
					self.life = 50;
				}
			}
		}
		else if (self.life == 5)
		{
			bool pipeNeighbour = false;
			for (Vec2<int> offset : Element_PIPE_offsets)
			{
				pipeNeighbour = pipeNeighbour || IsPipe(TYP(pmap[y + offset.y][x + offset.x]));
			}
			if (!pipeNeighbour)
			{
				SetBits(self, bits | SingleLine);
			}
		}
		else if (self.life == 2)
		{
			SetBits(self, (bits & ~(Waiting | ColourMask)) | Red);
			// life has to stand above 3 here, because Element_PIPE_Update calls Colour when it
			// comes down to exactly 3.
			self.life = 6;
		}
	}

	// A coloured cell at life 3 colours its waiting neighbours with the next colour.
	void Colour(Simulation *sim, Particle &self, int x, int y)
	{
		std::uint32_t colour = Bits(self) & ColourMask;
		int counted = 0;
		Particle *last = nullptr;
		bool heatConductor = false;
		for (int k = 0; k < 8; k++)
		{
			Vec2<int> offset = Element_PIPE_offsets[k];
			int r = sim->pmap[y + offset.y][x + offset.x];
			int rt = TYP(r);
			if (rt == PT_HEAC)
			{
				heatConductor = true;
				continue;
			}
			if (!IsPipe(rt))
			{
				continue;
			}
			Particle &neighbour = sim->parts[ID(r)];
			std::uint32_t bits = Bits(neighbour);
			if (bits & Waiting)
			{
				bits = (bits | NextColour(colour)) & ~Waiting;
				neighbour.life = 6;
				if (Bits(self) & SingleLine)
				{
					// Both ends record the link: the neighbour's forward index leads back here
					// through 7 - k, and this pipe's backward index leads to the neighbour after a
					// reversal.
					bits |= ForwardSet | std::uint32_t(k) << 10;
					SetBits(self, Bits(self) | BackwardSet | std::uint32_t(7 - k) << 14);
				}
				SetBits(neighbour, bits);
			}
			else if ((bits & ColourMask) == PreviousColour(colour))
			{
				continue;
			}
			counted++;
			last = &neighbour;
		}
		// Exactly one continuation means there is no fork, so that pipe will write fixed
		// directions when its own turn to colour comes. Without them PushStored picks directions
		// at random.
		if (counted == 1)
		{
			SetBits(*last, Bits(*last) | SingleLine);
		}
		if (heatConductor && Element_PPIP_FloodTrigger)
		{
			Element_PPIP_FloodTrigger(sim, x, y, 180);
		}
	}
}

int Element_PIPE_Update(Simulation *sim, int i, int x, int y, int surround_space, int nt, Particle *parts, int (*pmap)[XRES])
{
	const auto &elements = SimulationCatalog::Ref().elements;
	Particle &self = parts[i];
	if (self.ctype && !elements[StoredType(self)].Enabled)
	{
		self.ctype = 0;
	}
	if (Bits(self) & (TriggerReverse | TriggerPause | TriggerResume))
	{
		ApplyTriggers(sim, self, x, y);
	}
	// Build returns at once for a coloured pipe, so a pause stops its transport, while an
	// uncoloured pipe goes on building even when paused.
	if (!(Bits(self) & ColourMask) || (Bits(self) & Paused))
	{
		Build(sim, self, x, y);
		return 0;
	}
	if (self.life == 3)
	{
		Colour(sim, self, x, y);
		return 0;
	}

	if (self.flags & FlagPushed)
	{
		self.flags &= ~FlagPushed;
	}
	else
	{
		PushStored(sim, i, 0, i);
	}
	if (!nt)
	{
		return 0;
	}
	Vec2<int> offset = Element_PIPE_offsets[sim->rng.Next() & 7];
	int cx = x + offset.x;
	int cy = y + offset.y;
	int e = pmap[cy][cx];
	if (!e)
	{
		e = sim->photons[cy][cx];
	}
	if (surround_space && !e && StoredType(self))
	{
		Release(sim, self, cx, cy);
		return 0;
	}
	if (StoredType(self) || !e)
	{
		return 0;
	}
	int et = TYP(e);
	Particle &other = parts[ID(e)];
	if (IsCarriedType(et))
	{
		// Detaching comes before the removal below, while the index still belongs to the soap.
		if (et == PT_SOAP && Element_SOAP_Detach)
		{
			Element_SOAP_Detach(sim, ID(e));
		}
		StoreInPipe(sim, other, self);
		sim->RemoveParticle(ID(e));
	}
	else if (et == PT_STOR)
	{
		int s = other.tmp;
		// The range test must come first, since s indexes the element table. The load fields are
		// then copied straight across without repacking.
		if (s > 0 && s < PT_NUM && elements[s].Enabled && IsCarriedType(s))
		{
			self.ctype = s;
			other.tmp = 0;
			self.temp = Bits(self) & HeatConducting ? (self.temp + other.temp) * 0.5f : other.temp;
			self.tmp2 = other.tmp2;
			self.tmp3 = other.tmp3;
			self.tmp4 = other.tmp4;
		}
	}
	return 0;
}

// The particle movement stores an energy particle that runs into an empty pipe; the
// source stays where it is.
static void StoreInPipe(Simulation *, Particle &source, Particle &pipe)
{
	pipe.ctype = source.type;
	pipe.temp = Bits(pipe) & HeatConducting ? (source.temp + pipe.temp) * 0.5f : source.temp;
	pipe.tmp2 = source.life;
	pipe.tmp3 = source.tmp;
	pipe.tmp4 = source.ctype;
	if (source.dcolour && !pipe.dcolour)
	{
		pipe.dcolour = source.dcolour;
		SetBits(pipe, Bits(pipe) | CarriesDecoration);
	}
}

int Element_PIPE_Graphics(ElementGraphicsContext &gfctx, const Particle *cpart, int nx, int ny, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &firea, int &firer, int &fireg, int &fireb)
{
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	const auto &elements = catalog.elements;
	int s = StoredType(*cpart);
	if (!s || !elements[s].Enabled)
	{
		switch (Bits(*cpart) & ColourMask)
		{
		case Red:
			colr = 50;
			colg = 1;
			colb = 1;
			break;
		case Green:
			colr = 1;
			colg = 50;
			colb = 1;
			break;
		case Blue:
			colr = 1;
			colg = 1;
			colb = 50;
			break;
		}
		return 0;
	}
	if (IsStickmanType(s))
	{
		return 0;
	}
	const GraphicsCacheEntry &cache = catalog.graphicsCache[s];
	if (cache.isReady)
	{
		pixel_mode = cache.pixelMode;
		cola = cache.colA;
		colr = cache.colR;
		colg = cache.colG;
		colb = cache.colB;
		firea = cache.fireA;
		firer = cache.fireR;
		fireg = cache.fireG;
		fireb = cache.fireB;
		return 0;
	}
	colr = elements[s].Colour.Red;
	colg = elements[s].Colour.Green;
	colb = elements[s].Colour.Blue;
	if (GraphicsFunc graphics = elements[s].Graphics)
	{
		Particle carried{};
		carried.type = s;
		carried.life = cpart->tmp2;
		carried.ctype = cpart->tmp4;
		carried.tmp = cpart->tmp3;
		carried.temp = cpart->temp;
		// The pointers are put back after the call because carried ends with this block and must
		// not stay reachable through the context.
		void *saved[2] = { gfctx.extra[0], gfctx.extra[1] };
		gfctx.extra[0] = const_cast<Particle *>(cpart);
		gfctx.extra[1] = &carried;
		graphics(gfctx, &carried, 0, 0, pixel_mode, cola, colr, colg, colb, firea, firer, fireg, fireb);
		gfctx.extra[0] = saved[0];
		gfctx.extra[1] = saved[1];
		return 0;
	}
	// No look of its own: the default look of the pipe's own element.
	Element::DefaultGraphics(GRAPHICS_FUNC_SUBCALL_ARGS);
	return 0;
}
