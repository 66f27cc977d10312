// The particle pass: each particle's look from its element, changed by the render, colour
// and decoration settings and the highlight query, then drawn in every surviving pixel mode
// and poured into the fire layer.
#include "graphics/ElementGraphicsContext.h"
#include "graphics/Renderer.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include <algorithm>
#include <cmath>
#include <cstring>

namespace
{
	bool IsStickmanType(int type)
	{
		return type == PT_STKM || type == PT_STKM2 || type == PT_FIGH;
	}

	int Clamp255(int value)
	{
		return std::clamp(value, 0, 255);
	}

	// Fire modes and glow become blur where the look is simplified to show a value.
	void SimplifyPixelMode(int &pm)
	{
		// At most one branch applies. A mode with fire or glow bits gains blur and keeps its add
		// and blend bits.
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

	// Copies the bytes, which avoids alignment and aliasing trouble. Field has to be the type the
	// offset really holds; nothing here checks it.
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
		// Offset 0 stands for the type. The value packs a type in the low PMAPBITS bits and a
		// ctype above them; an upper part of 0 matches whatever the ctype is.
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

	// Shifts the colour from 800 degrees below HighTemperature on and holds the shift steady above
	// it. With HighTemperature 1200 and that temperature reached, c = 800 and v is about 1.257, so
	// red rises by 214. Results may leave 0 to 255; RenderParticles clamps them later.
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

// Replaces switched-off modes by simpler ones. The order lets a fallback fall further: FIRE_ADD
// becomes glow, and if glow is off too, blend. The final mask applies to fallbacks as well, so the
// result can be 0.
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
	// gridSize must not be 0, or the remainders below divide by zero; RenderParticles checks it.
	// With 4 pixel cells a gridSize of 2 draws lines every 8 pixels.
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

// Takes each particle through fixed stages: look from cache or element, hot glow, mode mask,
// colour mode, decoration, shading, clamping and highlight, then DrawParticle. Each stage works on
// the result of the one before, so moving one changes the picture.
void Renderer::RenderParticles()
{
	SimulationCatalog &catalog = SimulationCatalog::Ref();
	// One number is drawn from rng here and seeds the context's own generator, so random draws
	// made through the context do not advance rng.
	std::uint64_t seed = std::uint32_t(rng.Next());
	ElementGraphicsContext context{ this, sim, RNG({ seed, seed }), { nullptr, nullptr } };
	// Sparks and flares of the whole pass share this budget; once it is spent, later particles get
	// no rays.
	rayBudget = RayBudgetPerPass;
	if (settings.gridSize)
	{
		DrawGrid();
	}
	highlightCount = 0;
	// The cache holds the looks of the live world's own types; copies and previews only read it.
	bool fillCache = sim->useScriptCallbacks;
	std::uint32_t renderMode = settings.renderMode;
	std::uint32_t colourMode = settings.colourMode;
	// Decoration applies only if no colour mode besides the gradient is on, and not at level 0.
	bool decorations = !(colourMode & ~COLOUR_GRAD) && settings.decorationLevel != 0;
	for (int i = 0; i <= sim->lastActiveIndex; i++)
	{
		const Particle &part = sim->parts[i];
		int t = part.type;
		if (t < 1 || t >= PT_NUM)
		{
			continue;
		}
		int nx = int(part.x + 0.5f);
		int ny = int(part.y + 0.5f);
		if (nx < 0 || nx >= XRES || ny < 0 || ny >= YRES)
		{
			continue;
		}
		const Element &element = catalog.elements[t];
		// A particle under an entry in the photon map is skipped, unless it is energy itself or a
		// stickman.
		if (TYP(sim->photons[ny][nx]) && !(element.Properties & TYPE_ENERGY) && !IsStickmanType(t))
		{
			continue;
		}

		ParticleLook look;
		look.nx = nx;
		look.ny = ny;
		look.matched = false;
		GraphicsCacheEntry &cached = catalog.graphicsCache[t];
		if (cached.isReady)
		{
			look.pixelMode = cached.pixelMode;
			look.cola = cached.colA;
			look.colr = cached.colR;
			look.colg = cached.colG;
			look.colb = cached.colB;
			look.firea = cached.fireA;
			look.firer = cached.fireR;
			look.fireg = cached.fireG;
			look.fireb = cached.fireB;
		}
		else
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
			// Under COLOUR_BASC the graphics function is not called and nothing is cached;
			// otherwise the plain look would be kept for the type after the mode is switched off.
			if (!(colourMode & COLOUR_BASC))
			{
				int typeOnly = 1;
				if (element.Graphics)
				{
					typeOnly = element.Graphics(context, &part, nx, ny, look.pixelMode, look.cola, look.colr, look.colg, look.colb, look.firea, look.firer, look.fireg, look.fireb);
				}
				if (typeOnly && fillCache)
				{
					// Stored before glow, mask and colour modes change the look, since those
					// depend on the single particle or on settings.
					cached = { 1, look.pixelMode, look.cola, look.colr, look.colg, look.colb, look.firea, look.firer, look.fireg, look.fireb };
				}
			}
		}
		AddHotGlow(element, part, look.colr, look.colg, look.colb);
		int &pm = look.pixelMode;
		// From here on a bit such as NO_DECO or DECO_FIRE counts only if renderMode has it too.
		pm = MaskPixelMode(pm, renderMode);

		if (colourMode & COLOUR_HEAT)
		{
			RGB heat = HeatGradientColour(part.temp, heatMin, heatMax);
			look.colr = look.firer = heat.red;
			look.colg = look.fireg = heat.green;
			look.colb = look.fireb = heat.blue;
			look.cola = 255;
			look.firea = 255;
			SimplifyPixelMode(pm);
		}
		else if (colourMode & COLOUR_LIFE)
		{
			// The root widens the bands as life grows: 100 gives level 10 and grey 52. Values
			// under 5, negative ones included, are used directly and do not reach the root.
			int level = part.life >= 5 ? int(std::sqrt(double(part.life))) : part.life;
			int grey = int(std::sin(float(level) * 0.4f) * 100.0f + 128.0f);
			look.colr = look.colg = look.colb = grey;
			look.cola = 255;
			SimplifyPixelMode(pm);
		}
		else if (colourMode & COLOUR_BASC)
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
			// Level 2 keeps just decoration that is nearly opaque and nearly black, rounded to
			// pure black; the rest is dropped through alpha 0.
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
					// deca 127 gives a = b = 128, so a decoration red of 200 over 100 becomes 150.
					look.colr = (decr * a + look.colr * b) >> 8;
					look.colg = (decg * a + look.colg * b) >> 8;
					look.colb = (decb * a + look.colb * b) >> 8;
				}
				// Independent of NO_DECO: fire can be tinted while the body keeps its colour.
				if (pm & DECO_FIRE)
				{
					look.firer = (look.firer * b + decr * a) >> 8;
					look.fireg = (look.fireg * b + decg * a) >> 8;
					look.fireb = (look.fireb * b + decb * a) >> 8;
				}
			}
		}

		if (colourMode & COLOUR_GRAD)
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

		// Hot glow and shading can push values out of range, while AddFire counts on 0 to 255 when
		// it stores bytes.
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
			// Only particles that got this far are counted, so one outside the world or hidden
			// under a photon is missing from highlightCount.
			if (MatchesQuery(*settings.highlightQuery, part))
			{
				look.matched = true;
				look.colr = look.firer = 255;
				look.colg = look.fireg = 0;
				look.colb = look.fireb = 0;
				highlightCount++;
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

		DrawParticle(i, part, look, context);
	}
}

// Carries out the mode bits left in the look, in a fixed order where later blocks draw over
// earlier ones, and ends by handing the look to AddFire. RenderParticles has checked that nx and
// ny lie in the world, which the direct frame writes need.
void Renderer::DrawParticle(int i, const Particle &part, ParticleLook &look, ElementGraphicsContext &context)
{
	int pm = look.pixelMode;
	int nx = look.nx;
	int ny = look.ny;
	if ((pm & EFFECT_LINES) && part.type == PT_SOAP && (part.ctype & 3) == 3 && part.tmp >= 0 && part.tmp < MAX_PARTS)
	{
		const Particle &next = sim->parts[part.tmp];
		frame.BlendLine({ nx, ny }, { int(next.x + 0.5f), int(next.y + 0.5f) }, look.Colour(look.cola));
	}
	if ((pm & PSPEC_STICKMAN) && !DrawStickman(part, look))
	{
		return;
	}
	if (pm & PMODE_FLAT)
	{
		frame(nx, ny) = look.Colour(0) & 0xFFFFFF;
	}
	if (pm & PMODE_BLEND)
	{
		frame.BlendPixel({ nx, ny }, look.Colour(look.cola));
	}
	if (pm & PMODE_ADD)
	{
		frame.AddPixel({ nx, ny }, look.Colour(look.cola));
	}
	if (pm & PMODE_BLOB)
	{
		frame(nx, ny) = look.Colour(0) & 0xFFFFFF;
		std::uint32_t side = look.Colour(223);
		std::uint32_t corner = look.Colour(112);
		frame.BlendPixel({ nx + 1, ny }, side);
		frame.BlendPixel({ nx - 1, ny }, side);
		frame.BlendPixel({ nx, ny + 1 }, side);
		frame.BlendPixel({ nx, ny - 1 }, side);
		frame.BlendPixel({ nx + 1, ny - 1 }, corner);
		frame.BlendPixel({ nx - 1, ny - 1 }, corner);
		frame.BlendPixel({ nx + 1, ny + 1 }, corner);
		frame.BlendPixel({ nx - 1, ny + 1 }, corner);
	}
	if (pm & PMODE_GLOW)
	{
		frame.AddPixel({ nx, ny }, look.Colour(look.cola * 192 / 255));
		std::uint32_t near = look.Colour(look.cola * 96 / 255);
		frame.AddPixel({ nx + 1, ny }, near);
		frame.AddPixel({ nx - 1, ny }, near);
		frame.AddPixel({ nx, ny + 1 }, near);
		frame.AddPixel({ nx, ny - 1 }, near);
		std::uint32_t far = look.Colour(look.cola * 5 / 255);
		for (int d = 1; d <= 5; d++)
		{
			frame.AddPixel({ nx, ny - d }, far);
			frame.AddPixel({ nx, ny + d }, far);
			frame.AddPixel({ nx - d, ny }, far);
			frame.AddPixel({ nx + d, ny }, far);
			// The limit on the sum trims the corners of the square: offsets 5 and 2 are drawn, 5
			// and 3 are not.
			for (int e = 1; e <= 5 && d + e <= 7; e++)
			{
				frame.AddPixel({ nx + d, ny - e }, far);
				frame.AddPixel({ nx - d, ny + e }, far);
				frame.AddPixel({ nx + d, ny + e }, far);
				frame.AddPixel({ nx - d, ny - e }, far);
			}
		}
	}
	if (pm & PMODE_BLUR)
	{
		for (int x = nx - 3; x <= nx + 3; x++)
		{
			for (int y = ny - 3; y <= ny + 3; y++)
			{
				int d = std::abs(x - nx) + std::abs(y - ny);
				if (d <= 1)
				{
					frame.BlendPixel({ x, y }, look.Colour(30));
				}
				if (d >= 1 && d <= 3)
				{
					frame.BlendPixel({ x, y }, look.Colour(20));
				}
				if (d == 2)
				{
					frame.BlendPixel({ x, y }, look.Colour(10));
				}
			}
		}
	}
	if (pm & PMODE_SPARK)
	{
		std::uint32_t r = context.rng();
		float v = float(r % 20) + float(std::int64_t(part.life) * 4);
		if (v > 0.5f)
		{
			for (int k = 0; rayBudget > 0; k++)
			{
				int n = int(v);
				std::uint32_t colour = RGBA(std::min(255, n * look.colr / 255), std::min(255, n * look.colg / 255), std::min(255, n * look.colb / 255), 255).Pack();
				frame.AddPixel({ nx + k, ny }, colour);
				frame.AddPixel({ nx - k, ny }, colour);
				frame.AddPixel({ nx, ny + k }, colour);
				frame.AddPixel({ nx, ny - k }, colour);
				rayBudget--;
				v *= 0.6666667f;
				if (v <= 0.5f)
				{
					break;
				}
			}
		}
	}
	if (pm & PMODE_FLARE)
	{
		DrawFlare(nx, ny, part, look, context, 0.8333333f);
	}
	if (pm & PMODE_LFLARE)
	{
		DrawFlare(nx, ny, part, look, context, 0.990099f);
	}
	if (pm & EFFECT_GRAVIN)
	{
		DrawOrbit(nx, ny, part, look, PT_PRTI);
	}
	if (pm & EFFECT_GRAVOUT)
	{
		DrawOrbit(nx, ny, part, look, PT_PRTO);
	}
	if ((pm & EFFECT_DBGLINES) && !(settings.displayMode & DISPLAY_PERS))
	{
		DrawDebugLines(i, nx, ny, part);
	}
	AddFire(nx, ny, look);
}

// Blends a core whose alpha falls from centre to side to corner, then adds four rays that fade by
// the given factor. Speed 5 and jitter 5 give a brightness of 90, so the centre is capped at 255,
// sides get 180 and corners 90.
void Renderer::DrawFlare(int nx, int ny, const Particle &part, const ParticleLook &look, ElementGraphicsContext &context, float fade)
{
	std::uint32_t r = context.rng();
	float speed = std::fabs(part.vx) + std::fabs(part.vy);
	float jitter = float(r % 20);
	float brightness = speed * 17.0f + jitter;
	frame.BlendPixel({ nx, ny }, look.Colour(int(std::min(brightness * 4.0f, 255.0f))));
	std::uint32_t side = look.Colour(int(std::min(speed * 34.0f + 2.0f * jitter, 255.0f)));
	frame.BlendPixel({ nx + 1, ny }, side);
	frame.BlendPixel({ nx - 1, ny }, side);
	frame.BlendPixel({ nx, ny + 1 }, side);
	frame.BlendPixel({ nx, ny - 1 }, side);
	std::uint32_t corner = look.Colour(int(std::min(brightness, 255.0f)));
	frame.BlendPixel({ nx + 1, ny - 1 }, corner);
	frame.BlendPixel({ nx - 1, ny - 1 }, corner);
	frame.BlendPixel({ nx + 1, ny + 1 }, corner);
	frame.BlendPixel({ nx - 1, ny + 1 }, corner);
	float c = std::min(brightness, 255.0f);
	for (int k = 1; c > 0.5f && rayBudget > 0; k++)
	{
		std::uint32_t colour = look.Colour(int(c));
		frame.AddPixel({ nx + k, ny }, colour);
		frame.AddPixel({ nx - k, ny }, colour);
		frame.AddPixel({ nx, ny + k }, colour);
		frame.AddPixel({ nx, ny - k }, colour);
		rayBudget--;
		c *= fade;
	}
}

void Renderer::DrawOrbit(int nx, int ny, const Particle &part, const ParticleLook &look, int hiddenBy)
{
	for (int r = 0; r < 4; r++)
	{
		int distance = int(std::uint32_t(part.life) >> (8 * r) & 0xFF);
		int angle = int(std::uint32_t(part.ctype) >> (8 * r) & 0xFF);
		float d = float(distance) * 0.0625f;
		float a = float(angle) * 0.024609145f;
		int x = nx + int(std::cos(a) * d);
		int y = ny + int(std::sin(a) * d);
		// The bounds test must come first, as pmap is indexed with the same point. Points over a
		// particle of type hiddenBy are left out.
		if (x > 0 && x < XRES && y > 0 && y < YRES && TYP(sim->pmap[y][x]) != hiddenBy)
		{
			frame.AddPixel({ x, y }, look.Colour(255 - distance));
		}
	}
}

// Works only in debug mode and for the particle under the mouse. PT_PRTI is linked to PT_PRTO and
// the reverse, other types to their own type, where both temperatures fall in the same channel.
void Renderer::DrawDebugLines(int i, int nx, int ny, const Particle &part)
{
	if (!settings.debugMode || nx != settings.mousePosition.x || ny != settings.mousePosition.y)
	{
		return;
	}
	int entry = sim->pmap[ny][nx];
	if (!entry || ID(entry) != i)
	{
		return;
	}
	int partner = part.type == PT_PRTI ? PT_PRTO : part.type == PT_PRTO ? PT_PRTI : part.type;
	auto channel = [](float temp) {
		return int((temp - 73.15f) * 0.01f + 1.0f);
	};
	int own = channel(part.temp);
	for (int j = 0; j <= sim->lastActiveIndex; j++)
	{
		const Particle &other = sim->parts[j];
		if (other.type == partner && channel(other.temp) == own)
		{
			frame.XorLine({ nx, ny }, { int(other.x + 0.5f), int(other.y + 0.5f) });
		}
	}
}

// Pours the look's fire colour into the air cell holding the particle, in up to three steps that
// share f. The divisions can bring f to 0: firea 1 becomes 0 in the FIRE_BLEND step, and the later
// steps are then skipped.
void Renderer::AddFire(int nx, int ny, const ParticleLook &look)
{
	int f = look.firea;
	if (!f)
	{
		return;
	}
	int pm = look.pixelMode;
	int row = ny / CELL;
	int column = nx / CELL;
	std::uint8_t *maps[3] = { &fireR[row][column], &fireG[row][column], &fireB[row][column] };
	int channels[3] = { look.firer, look.fireg, look.fireb };
	auto blend = [&](int strength) {
		// The weights sum to 255 but the shift divides by 256, so the result fits the byte: 200
		// mixed with 255 at strength 127 gives 226.
		for (int k = 0; k < 3; k++)
		{
			*maps[k] = std::uint8_t((*maps[k] * (255 - strength) + strength * channels[k]) >> 8);
		}
	};
	if (pm & FIRE_BLEND)
	{
		f /= 2;
		blend(f);
	}
	if (f && (pm & FIRE_ADD))
	{
		f /= 8;
		for (int k = 0; k < 3; k++)
		{
			int v = std::min(255, ((f * channels[k]) >> 8) + *maps[k]);
			*maps[k] = std::uint8_t(v);
			channels[k] = v;
		}
	}
	if (f && (pm & FIRE_SPARK))
	{
		f /= 4;
		blend(f);
	}
}
