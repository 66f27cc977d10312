// The particle pass: each particle's look from its element, changed by the render, colour
// and decoration settings and the highlight query, then handed to the drawing.
#include "graphics/renderer/ElementGraphicsContext.h"
#include "common/WorkerPool.h"
#include "simulation/ParticleMath.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <variant>

namespace
{
	int Clamp255(int value)
	{
		return std::clamp(value, 0, 255);
	}

	// Fire modes and glow become blur where the look is simplified to show a value.
	void SimplifyPixelMode(int &pm)
	{
		if (pm & (FIREMODE | PMODE_GLOW))
		{
			pm &= ~(FIREMODE | PMODE_GLOW);
			pm |= PMODE_BLUR;
		}
		else if ((pm & (PMODE_ADD | PMODE_BLEND)) == (PMODE_ADD | PMODE_BLEND))
		{
			pm &= ~(PMODE_ADD | PMODE_BLEND);
			pm |= PMODE_FLAT;
		}
		else if (!pm)
		{
			pm = PMODE_FLAT;
		}
	}

	template<typename Field>
	Field ReadField(const Particle &part, std::size_t offset)
	{
		Field value;
		std::memcpy(&value, reinterpret_cast<const unsigned char *>(&part) + offset, sizeof(value));
		return value;
	}

	// Throws std::bad_variant_access when the value's kind does not fit the property.
	bool MatchesQuery(const HighlightQuery &query, const Particle &part)
	{
		const StructProperty &property = query.property;
		if (property.Offset == 0)
		{
			int value = std::get<int>(query.value);
			if (part.type != (value & PMAPMASK))
			{
				return false;
			}
			return !(value >> PMAPBITS) || part.ctype == value >> PMAPBITS;
		}
		switch (property.Type)
		{
		case StructProperty::ParticleType:
		case StructProperty::Integer:
			return ReadField<int>(part, property.Offset) == std::get<int>(query.value);
		case StructProperty::Unsigned:
			return ReadField<unsigned int>(part, property.Offset) == std::get<unsigned int>(query.value);
		case StructProperty::Float:
			return ReadField<float>(part, property.Offset) == std::get<float>(query.value);
		default:
			return false;
		}
	}

	void AddHotGlow(const Element &element, const Particle &part, int &colr, int &colg, int &colb)
	{
		float high = element.HighTemperature;
		if (!(element.Properties & PROP_HOT_GLOW) || !(part.temp > high - 800.0f))
		{
			return;
		}
		constexpr double pi = 3.141592653589793;
		double q = 3.1415 / double(2.0f * high - (high - 800.0f));
		int c = part.temp > high ? 800 : int(part.temp - (high - 800.0f));
		double v = c * q;
		colr += int(std::sin(v) * 226);
		colg += int(std::sin(v * 4.55 + pi) * 34);
		colb += int(std::sin(v * 2.22 + pi) * 64);
	}
}

int Renderer::MaskPixelMode(int pm, std::uint32_t renderMode)
{
	if ((pm & FIRE_ADD) && !(renderMode & FIRE_ADD))
	{
		pm |= PMODE_GLOW;
	}
	if ((pm & FIRE_BLEND) && !(renderMode & FIRE_BLEND))
	{
		pm |= PMODE_BLUR;
	}
	if ((pm & PMODE_BLUR) && !(renderMode & PMODE_BLUR))
	{
		pm |= PMODE_FLAT;
	}
	if ((pm & PMODE_GLOW) && !(renderMode & PMODE_GLOW))
	{
		pm |= PMODE_BLEND;
	}
	if (renderMode & PMODE_BLOB)
	{
		pm |= PMODE_BLOB;
	}
	return int(std::uint32_t(pm) & renderMode);
}

void Renderer::DrawGrid()
{
	int step = CELL * settings.gridSize;
	std::uint32_t colour = RGBA(100, 100, 100, 80).Pack();
	for (int y = 0; y < YRES; y++)
	{
		for (int x = 0; x < XRES; x++)
		{
			if (y % step == 0 || x % step == 0)
			{
				frame(x, y) = BlendPixelValue(frame(x, y), colour);
			}
		}
	}
}

std::uint8_t Renderer::ClassifyFlatLook(int type)
{
	const GraphicsCacheEntry &cached = SimulationCatalog::Ref().graphicsCache[type];
	const Element &element = SimulationCatalog::Ref().elements[type];
	if ((element.Properties & PROP_HOT_GLOW) || Clamp255(cached.fireA) || (MaskPixelMode(cached.pixelMode, settings.renderMode) & ~OPTIONS) != PMODE_FLAT)
	{
		return 2;
	}
	flatLook[type] = PixelRGB(Clamp255(cached.colR), Clamp255(cached.colG), Clamp255(cached.colB));
	return 1;
}

// Inlined: it runs once per particle in the walk.
[[gnu::always_inline]] inline void Renderer::FinishLook(const Element &element, const Particle &part, ParticleLook &look) const
{
	bool decorations = !(settings.colourMode & ~COLOUR_GRAD) && settings.decorationLevel != 0;
	AddHotGlow(element, part, look.colr, look.colg, look.colb);
	int &pm = look.pixelMode;
	pm = MaskPixelMode(pm, settings.renderMode);

	if (settings.colourMode & COLOUR_HEAT)
	{
		RGB heat = HeatGradientColour(part.temp, heatMin, heatMax);
		look.colr = look.firer = heat.red;
		look.colg = look.fireg = heat.green;
		look.colb = look.fireb = heat.blue;
		look.cola = 255;
		look.firea = 255;
		SimplifyPixelMode(pm);
	}
	else if (settings.colourMode & COLOUR_LIFE)
	{
		int level = part.life >= 5 ? int(std::sqrt(double(part.life))) : part.life;
		int grey = int(std::sin(float(level) * 0.4f) * 100.0f + 128.0f);
		look.colr = look.colg = look.colb = grey;
		look.cola = 255;
		SimplifyPixelMode(pm);
	}
	else if (settings.colourMode & COLOUR_BASC)
	{
		look.colr = element.Colour.Red;
		look.colg = element.Colour.Green;
		look.colb = element.Colour.Blue;
		pm = PMODE_FLAT;
	}

	if (decorations)
	{
		int deca = part.dcolour >> 24 & 0xFF;
		int decr = part.dcolour >> 16 & 0xFF;
		int decg = part.dcolour >> 8 & 0xFF;
		int decb = part.dcolour & 0xFF;
		if (settings.decorationLevel == 2)
		{
			if (deca >= 250 && decr <= 5 && decg <= 5 && decb <= 5)
			{
				deca = 255;
				decr = decg = decb = 0;
			}
			else
			{
				deca = 0;
			}
		}
		if (deca)
		{
			// Alpha 255 replaces the colour: a = 256, b = 0.
			int a = deca + 1;
			int b = 256 - a;
			if (!(pm & NO_DECO))
			{
				look.colr = (decr * a + look.colr * b) >> 8;
				look.colg = (decg * a + look.colg * b) >> 8;
				look.colb = (decb * a + look.colb * b) >> 8;
			}
			if (pm & DECO_FIRE)
			{
				look.firer = (look.firer * b + decr * a) >> 8;
				look.fireg = (look.fireg * b + decg * a) >> 8;
				look.fireb = (look.fireb * b + decb * a) >> 8;
			}
		}
	}

	if (settings.colourMode & COLOUR_GRAD)
	{
		float shade = std::sin(float(int(part.temp - 40.0f)) * 0.05f) * 16.0f;
		look.colr = int(float(look.colr) + shade);
		look.colg = int(float(look.colg) + shade);
		look.colb = int(float(look.colb) + shade);
		if (pm & (FIREMODE | PMODE_GLOW))
		{
			pm &= ~(FIREMODE | PMODE_GLOW);
			pm |= PMODE_BLUR;
		}
	}

	look.colr = Clamp255(look.colr);
	look.colg = Clamp255(look.colg);
	look.colb = Clamp255(look.colb);
	look.cola = Clamp255(look.cola);
	look.firer = Clamp255(look.firer);
	look.fireg = Clamp255(look.fireg);
	look.fireb = Clamp255(look.fireb);
	look.firea = Clamp255(look.firea);

	if (settings.highlightQuery)
	{
		if (MatchesQuery(*settings.highlightQuery, part))
		{
			look.matched = true;
			look.colr = look.firer = 255;
			look.colg = look.fireg = 0;
			look.colb = look.fireb = 0;
		}
		else
		{
			look.colr /= 10;
			look.colg /= 10;
			look.colb /= 10;
			look.firer /= 5;
			look.fireg /= 5;
			look.fireb /= 5;
		}
	}
}

Renderer::ParticleLook Renderer::CachedLook(int nx, int ny, const GraphicsCacheEntry &cached)
{
	return { nx, ny, cached.pixelMode, cached.colA, cached.colR, cached.colG, cached.colB, cached.fireA, cached.fireR, cached.fireG, cached.fireB, false };
}

[[gnu::always_inline]] inline bool Renderer::UncachedLook(const Element &element, const Particle &part, ParticleLook &look, ElementGraphicsContext &context) const
{
	look.pixelMode = PMODE_FLAT;
	look.cola = 255;
	look.colr = element.Colour.Red;
	look.colg = element.Colour.Green;
	look.colb = element.Colour.Blue;
	look.firea = 0;
	look.firer = 0;
	look.fireg = 0;
	look.fireb = 0;
	if (settings.colourMode & COLOUR_BASC)
	{
		return false;
	}
	if (!element.Graphics)
	{
		return true;
	}
	return element.Graphics(context, &part, look.nx, look.ny, look.pixelMode, look.cola, look.colr, look.colg, look.colb, look.firea, look.firer, look.fireg, look.fireb) != 0;
}

// What one particle pass holds fixed, and what its walks share.
struct Renderer::ParticlePass
{
	ElementGraphicsContext context;
	// The cache holds the looks of the live world's own types; copies and previews only read it.
	bool fillCache;
	bool decorations;
	// Without colour modes and highlighting, a type-only opaque look that is not decorated is
	// just its pixel.
	bool plainPass;
	// Whether the walk has filled the cache of a type the pool worked out by its callback.
	bool cacheFilled;
};

std::uint8_t Renderer::LookOnPool(int i, const bool *cachedAtStart, const ParticlePass &pass, ElementGraphicsContext &context)
{
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	const Particle &part = sim->parts[i];
	int nx, ny;
	if (!Selected(part, nx, ny))
	{
		return slotSkipped;
	}
	int t = part.type;
	const Element &element = catalog.elements[t];
	ParticleLook look = CachedLook(nx, ny, catalog.graphicsCache[t]);
	if (cachedAtStart[t])
	{
		if (pass.plainPass && flatLookState[t] == 1 && (!(part.dcolour >> 24) || !pass.decorations))
		{
			slotPixels[std::size_t(i)] = std::uint32_t(ny * RendererFrame::Width + nx);
			slotColours[std::size_t(i)] = flatLook[t];
			return slotPlain;
		}
	}
	else if (!element.GraphicsOrderFree() || (UncachedLook(element, part, look, context) && pass.fillCache))
	{
		// The callback may draw from the pass's generator or depend on the order, or the look
		// fills the cache, which the walk does in particle order.
		return slotInOrder;
	}
	FinishLook(element, part, look);
	// Sparks and flares draw from the pass's generator and budget, in particle order.
	if (look.pixelMode & (PMODE_SPARK | PMODE_FLARE | PMODE_LFLARE))
	{
		return slotInOrder;
	}
	// A figure without its record draws nothing, but a match still counts.
	if ((look.pixelMode & PSPEC_STICKMAN) && !StickmanFigure(part))
	{
		return look.matched ? slotInOrder : slotSkipped;
	}
	// An opaque pixel alone that pours nothing into the fire layer.
	if ((look.pixelMode & (PMODE | EFFECT)) == PMODE_FLAT && (!look.firea || !(look.pixelMode & FIREMODE)) && !look.matched)
	{
		slotPixels[std::size_t(i)] = std::uint32_t(ny * RendererFrame::Width + nx);
		slotColours[std::size_t(i)] = PixelRGB(look.colr, look.colg, look.colb);
		return slotFlat;
	}
	slotRecords[std::size_t(i)] = MakeRecord(i, part, look);
	return slotFinal;
}

// Inlined: it runs once per particle in the walk.
[[gnu::always_inline]] inline bool Renderer::Selected(const Particle &part, int &nx, int &ny) const
{
	int t = part.type;
	if (t < 1 || t >= PT_NUM)
	{
		return false;
	}
	nx = CellCoordinate(part.x);
	ny = CellCoordinate(part.y);
	if (nx < 0 || nx >= XRES || ny < 0 || ny >= YRES)
	{
		return false;
	}
	// An energy particle hides what lies under it.
	const Element &element = SimulationCatalog::Ref().elements[t];
	return !(TYP(sim->photons[ny][nx]) && !(element.Properties & TYPE_ENERGY) && !IsStickmanType(t));
}

[[gnu::always_inline]] inline bool Renderer::DrawnFlat(int type, const Particle &part, bool decorations)
{
	std::uint8_t &flat = flatLookState[type];
	if (!flat)
	{
		flat = ClassifyFlatLook(type);
	}
	return flat == 1 && (!(part.dcolour >> 24) || !decorations);
}

// Out of line: inlined, it would crowd the walk's loop, whose plain pixels are most of its work.
[[gnu::noinline]] void Renderer::DrawInOrder(int i, const Particle &part, int nx, int ny, ParticlePass &pass)
{
	SimulationCatalog &catalog = SimulationCatalog::Ref();
	int t = part.type;
	const Element &element = catalog.elements[t];
	GraphicsCacheEntry &cached = catalog.graphicsCache[t];
	if (pass.plainPass && cached.isReady && DrawnFlat(t, part, pass.decorations))
	{
		if (recording)
		{
			Record({ i, std::int16_t(nx), std::int16_t(ny), PMODE_FLAT, flatLook[t], 255, false, 0, 0, 0.0f, 0, 0, 0, 0, { 0, 0, 0, 0 } });
		}
		else
		{
			frame(nx, ny) = flatLook[t];
		}
		return;
	}

	ParticleLook look = CachedLook(nx, ny, cached);
	if (!cached.isReady)
	{
		bool orderFree = element.GraphicsOrderFree();
		if (UncachedLook(element, part, look, pass.context) && pass.fillCache)
		{
			cached = { 1, look.pixelMode, look.cola, look.colr, look.colg, look.colb, look.firea, look.firer, look.fireg, look.fireb };
			pass.cacheFilled = true;
		}
		spreadableLooks += orderFree;
	}
	else
	{
		spreadableLooks++;
	}
	FinishLook(element, part, look);
	highlightCount += look.matched;
	// An opaque pixel alone, drawn at once while nothing is recorded.
	if (!recording && (look.pixelMode & (PMODE | EFFECT)) == PMODE_FLAT)
	{
		frame(nx, ny) = PixelRGB(look.colr, look.colg, look.colb);
		if (look.firea)
		{
			AddFire(nx, ny, look.pixelMode, { std::uint8_t(look.firea), std::uint8_t(look.firer), std::uint8_t(look.fireg), std::uint8_t(look.fireb) });
		}
		return;
	}
	PlanParticle(i, part, look, pass.context);
}

void Renderer::WalkInOrder(int count, ParticlePass &pass)
{
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	bool plainPass = pass.plainPass;
	bool decorations = pass.decorations;
	for (int i = 0; i < count; i++)
	{
		const Particle &part = sim->parts[i];
		int nx, ny;
		if (!Selected(part, nx, ny))
		{
			continue;
		}
		int t = part.type;
		if (!recording && plainPass && catalog.graphicsCache[t].isReady && DrawnFlat(t, part, decorations))
		{
			frame(nx, ny) = flatLook[t];
			continue;
		}
		DrawInOrder(i, part, nx, ny, pass);
	}
}

void Renderer::WalkAfterPool(int count, const bool *cachedAtStart, ParticlePass &pass)
{
	const SimulationCatalog &catalog = SimulationCatalog::Ref();
	for (int i = 0; i < count; i++)
	{
		std::uint8_t slotState = slotStates[std::size_t(i)];
		if (slotState == slotSkipped)
		{
			continue;
		}
		// The look of a callback the pool called is the cached one once the walk has filled
		// the type's cache.
		if (pass.cacheFilled && slotState != slotInOrder)
		{
			const Particle &part = sim->parts[i];
			if (!cachedAtStart[part.type] && catalog.graphicsCache[part.type].isReady)
			{
				DrawInOrder(i, part, CellCoordinate(part.x), CellCoordinate(part.y), pass);
				continue;
			}
		}
		if (slotState == slotFlat || slotState == slotPlain)
		{
			spreadableLooks += slotState == slotFlat;
			std::uint32_t pixel = slotPixels[std::size_t(i)];
			if (recording)
			{
				Record({ i, std::int16_t(pixel % RendererFrame::Width), std::int16_t(pixel / RendererFrame::Width), PMODE_FLAT,
					slotColours[std::size_t(i)], 255, false, 0, 0, 0.0f, 0, 0, 0, 0, { 0, 0, 0, 0 } });
			}
			else
			{
				frame.Data()[pixel] = slotColours[std::size_t(i)];
			}
			continue;
		}
		if (slotState == slotFinal)
		{
			spreadableLooks++;
			const PaintRecord &record = slotRecords[std::size_t(i)];
			highlightCount += record.matched;
			Emit(record);
			AddFire(record.nx, record.ny, record.pixelMode, record.fire);
			continue;
		}
		const Particle &part = sim->parts[i];
		DrawInOrder(i, part, CellCoordinate(part.x), CellCoordinate(part.y), pass);
	}
}

void Renderer::RenderParticles()
{
	SimulationCatalog &catalog = SimulationCatalog::Ref();
	std::uint64_t seed = std::uint32_t(rng.Next());
	rayBudget = RayBudgetPerPass;
	if (settings.gridSize)
	{
		DrawGrid();
	}
	highlightCount = 0;
	std::uint32_t colourMode = settings.colourMode;
	ParticlePass pass{ { this, sim, RNG({ seed, seed }), { nullptr, nullptr } }, sim->useScriptCallbacks,
		!(colourMode & ~COLOUR_GRAD) && settings.decorationLevel != 0, colourMode == COLOUR_DEFAULT && !settings.highlightQuery, false };
	recording = false;
	paintInBands = WorkerPool::Workers() > 1;
	paintRecords.clear();
	for (auto &records : bandRecords)
	{
		records.clear();
	}
	int count = sim->lastActiveIndex + 1;
	if (count <= 0)
	{
		return;
	}

	// First, on the worker pool: the looks that depend on nothing but the particle, those of
	// the types whose cached look stands for the whole pass and those of order-free
	// callbacks. During the pass the world, the element records and the settings stay as
	// they are (script callbacks run as graphics events on an unchanging world), so these
	// looks are what the walk would work out. Everything that depends on the order of
	// particles (other callbacks, which may draw from the generator, filling the cache,
	// sparks and flares) is left for the walk in order below. This pays only when the last
	// pass worked out many such looks beyond a plain pixel; otherwise the walk does all.
	bool spread = WorkerPool::Workers() > 1 && spreadableLooks >= minSpreadLooks;
	spreadableLooks = 0;
	bool cachedAtStart[PT_NUM];
	std::memset(flatLookState, 0, sizeof(flatLookState));
	if (spread)
	{
		for (int t = 0; t < PT_NUM; t++)
		{
			cachedAtStart[t] = catalog.graphicsCache[t].isReady;
			if (pass.plainPass && cachedAtStart[t])
			{
				flatLookState[t] = ClassifyFlatLook(t);
			}
		}
		if (slotStates.size() < std::size_t(count))
		{
			slotStates.resize(std::size_t(count));
			slotRecords.resize(std::size_t(count));
			slotPixels.resize(std::size_t(count));
			slotColours.resize(std::size_t(count));
		}
		constexpr int slotsPerPart = 4096;
		int parts = (count + slotsPerPart - 1) / slotsPerPart;
		WorkerPool::ForEach(parts, [&](int piece) {
			ElementGraphicsContext pieceContext = pass.context;
			int end = std::min(count, (piece + 1) * slotsPerPart);
			for (int i = piece * slotsPerPart; i < end; i++)
			{
				std::uint8_t &slotState = slotStates[std::size_t(i)];
				// A highlight value of the wrong kind throws where the walk reaches it.
				try
				{
					slotState = LookOnPool(i, cachedAtStart, pass, pieceContext);
				}
				catch (const std::bad_variant_access &)
				{
					slotState = slotInOrder;
				}
			}
		});
	}

	// A highlight value of the wrong kind throws out of the pass: the particles before it
	// are drawn all the same.
	try
	{
		if (spread)
		{
			WalkAfterPool(count, cachedAtStart, pass);
		}
		else
		{
			WalkInOrder(count, pass);
		}
	}
	catch (...)
	{
		PaintRecords();
		throw;
	}
	PaintRecords();
}
