// Drawing one particle whose look is final, in every pixel mode it keeps, and pouring its
// fire colour into the fire layer. What depends on the order of particles (the generator,
// the ray budget and the fire layer) is done in order; the pixels of particles that reach
// beyond their own are drawn afterwards on the worker pool in bands of rows, each band
// drawing its rows' share of every particle in particle order, so that every pixel sees
// the same operations in the same order as when the particles are drawn one by one.
#include "graphics/renderer/ElementGraphicsContext.h"
#include "simulation/ParticleMath.h"
#include "graphics/renderer/Renderer.h"
#include "common/WorkerPool.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>
#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace
{
	constexpr float sparkFade = 0.6666667f;
	constexpr float flareFade = 0.8333333f;
	constexpr float longFlareFade = 0.990099f;

	// How far each ray kind reaches: the steps its rays take before they fade or the budget
	// runs out, taken from the budget.
	int SparkSteps(float v, int &budget)
	{
		int steps = 0;
		if (v > 0.5f)
		{
			while (budget > 0)
			{
				steps++;
				budget--;
				v *= sparkFade;
				if (v <= 0.5f)
				{
					break;
				}
			}
		}
		return steps;
	}

	// The additive glow of radius 5 through add(x, y, colour).
	template<class Look, class Add>
	void DrawGlow(const Look &look, Add add)
	{
		int nx = look.nx;
		int ny = look.ny;
		add(nx, ny, look.Colour(look.cola * 192 / 255));
		std::uint32_t near = look.Colour(look.cola * 96 / 255);
		add(nx + 1, ny, near);
		add(nx - 1, ny, near);
		add(nx, ny + 1, near);
		add(nx, ny - 1, near);
		std::uint32_t far = look.Colour(look.cola * 5 / 255);
		for (int d = 1; d <= 5; d++)
		{
			add(nx, ny - d, far);
			add(nx, ny + d, far);
			add(nx - d, ny, far);
			add(nx + d, ny, far);
			for (int e = 1; e <= 5 && d + e <= 7; e++)
			{
				add(nx + d, ny - e, far);
				add(nx - d, ny + e, far);
				add(nx + d, ny + e, far);
				add(nx - d, ny - e, far);
			}
		}
	}

	// The blended diamond of radius 3 through blend(x, y, colour).
	template<class Look, class Blend>
	void DrawBlur(const Look &look, Blend blend)
	{
		int nx = look.nx;
		int ny = look.ny;
		std::uint32_t inner = look.Colour(30);
		std::uint32_t middle = look.Colour(20);
		std::uint32_t outer = look.Colour(10);
		for (int x = nx - 3; x <= nx + 3; x++)
		{
			for (int y = ny - 3; y <= ny + 3; y++)
			{
				int d = std::abs(x - nx) + std::abs(y - ny);
				if (d <= 1)
				{
					blend(x, y, inner);
				}
				if (d >= 1 && d <= 3)
				{
					blend(x, y, middle);
				}
				if (d == 2)
				{
					blend(x, y, outer);
				}
			}
		}
	}

#ifdef __SSE2__
	// The glow and the blur row by row, four or two pixels at a time, for a particle whose
	// sprite lies between the frame's side edges; rows outside the band are left out. Each
	// pixel sees the operations of the point by point drawing above in the same order with
	// the same rounding: the glow's adds are limited to 255 per channel, so the two adds a
	// direct neighbour gets are one add of their sum; a blend with alpha 0 leaves every
	// channel as it was, so the lanes a pass or the sprite does not cover take alpha 0. Lanes
	// past a row's end stay within the row and keep their value, top byte included.
	constexpr int glowRadius = 5;
	constexpr int blurRadius = 3;
	// The columns a row of either sprite touches, its end lanes included, lie within this
	// distance of the particle.
	constexpr int rowReach = 7;

	// The glow's half width in a row |dy| away: the axis point and the diagonal points
	// with d + e <= 7.
	constexpr int glowHalfWidth[glowRadius + 1] = { 5, 5, 5, 4, 3, 2 };

	// Per half width 2..5 and group of four lanes from the row's left end: all ones in the
	// lanes the row touches, and the bits those lanes keep (the additive operation clears
	// the top byte).
	struct GlowLanes
	{
		__m128i touched[glowRadius + 1][3];
		__m128i keep[glowRadius + 1][3];

		GlowLanes()
		{
			for (int m = 2; m <= glowRadius; m++)
			{
				for (int group = 0; group < 3; group++)
				{
					alignas(16) std::uint32_t lanes[4];
					alignas(16) std::uint32_t keeps[4];
					for (int lane = 0; lane < 4; lane++)
					{
						bool inRow = group * 4 + lane < 2 * m + 1;
						lanes[lane] = inRow ? 0xFFFFFFFFU : 0U;
						keeps[lane] = inRow ? 0x00FFFFFFU : 0xFFFFFFFFU;
					}
					touched[m][group] = _mm_load_si128(reinterpret_cast<const __m128i *>(lanes));
					keep[m][group] = _mm_load_si128(reinterpret_cast<const __m128i *>(keeps));
				}
			}
		}
	};

	const GlowLanes glowLanes;

	// The channels of the colour times alpha / 255, as the additive operation takes them.
	template<class Look>
	Pixel AddAmount(const Look &look, int alpha)
	{
		return PixelRGB(look.colr * alpha / 255, look.colg * alpha / 255, look.colb * alpha / 255);
	}

	template<class Look>
	void AddGlowRows(RendererFrameBand &target, const Look &look)
	{
		int nx = look.nx;
		int ny = look.ny;
		Pixel centre = AddAmount(look, look.cola * 192 / 255);
		Pixel far = AddAmount(look, look.cola * 5 / 255);
		// Each channel of the sum stays below 256.
		Pixel near = AddAmount(look, look.cola * 96 / 255) + far;
		__m128i farLanes = _mm_set1_epi32(int(far));
		// The middle group (lanes dx -1..2) of the row through the particle and of the rows
		// next to it.
		__m128i middleRow = _mm_set_epi32(int(far), int(near), int(centre), int(near));
		__m128i besideRow = _mm_set_epi32(int(far), int(far), int(near), int(far));
		// Unrolled, each row's width and special lanes are constants.
#pragma GCC unroll 11
		for (int dy = -glowRadius; dy <= glowRadius; dy++)
		{
			int y = ny + dy;
			if (!target.HasRow(y))
			{
				continue;
			}
			int m = glowHalfWidth[std::abs(dy)];
			Pixel *row = &target(nx - m, y);
			int groups = m >= 4 ? 3 : 2;
#pragma GCC unroll 3
			for (int group = 0; group < groups; group++)
			{
				__m128i add = _mm_and_si128(farLanes, glowLanes.touched[m][group]);
				if (group == 1 && dy == 0)
				{
					add = middleRow;
				}
				else if (group == 1 && (dy == 1 || dy == -1))
				{
					add = besideRow;
				}
				auto *at = reinterpret_cast<__m128i *>(row + 4 * group);
				__m128i pixels = _mm_adds_epu8(_mm_loadu_si128(at), add);
				_mm_storeu_si128(at, _mm_and_si128(pixels, glowLanes.keep[m][group]));
			}
		}
	}

	// Per row of the blur (dy + 3), pair of pixels from the row's left end and pass: the
	// alpha of each channel lane and 255 less it, and the bits the pair keeps (the blend
	// clears the top byte). The first pass blends the points within distance 1 at 30 and
	// the others at 20, the second those at distance 1 at 20 and those at distance 2 at 10:
	// the order in which the point by point drawing blends them.
	struct BlurLanes
	{
		__m128i alpha[2 * blurRadius + 1][4][2];
		__m128i rest[2 * blurRadius + 1][4][2];
		__m128i keep[2 * blurRadius + 1][4];

		BlurLanes()
		{
			for (int dy = -blurRadius; dy <= blurRadius; dy++)
			{
				int m = blurRadius - std::abs(dy);
				for (int pair = 0; pair < 4; pair++)
				{
					alignas(16) std::uint16_t alphas[2][8];
					alignas(16) std::uint16_t rests[2][8];
					alignas(16) std::uint32_t keeps[4] = { 0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU, 0xFFFFFFFFU };
					for (int half = 0; half < 2; half++)
					{
						int dx = -m + 2 * pair + half;
						int d = std::abs(dx) + std::abs(dy);
						bool inRow = dx <= m;
						int first = !inRow ? 0 : d <= 1 ? 30 : 20;
						int second = !inRow ? 0 : d == 1 ? 20 : d == 2 ? 10 : 0;
						if (inRow)
						{
							keeps[half] = 0x00FFFFFFU;
						}
						for (int channel = 0; channel < 4; channel++)
						{
							alphas[0][half * 4 + channel] = std::uint16_t(first);
							alphas[1][half * 4 + channel] = std::uint16_t(second);
							rests[0][half * 4 + channel] = std::uint16_t(255 - first);
							rests[1][half * 4 + channel] = std::uint16_t(255 - second);
						}
					}
					for (int pass = 0; pass < 2; pass++)
					{
						alpha[dy + blurRadius][pair][pass] = _mm_load_si128(reinterpret_cast<const __m128i *>(alphas[pass]));
						rest[dy + blurRadius][pair][pass] = _mm_load_si128(reinterpret_cast<const __m128i *>(rests[pass]));
					}
					keep[dy + blurRadius][pair] = _mm_load_si128(reinterpret_cast<const __m128i *>(keeps));
				}
			}
		}
	};

	const BlurLanes blurLanes;

	template<class Look>
	void BlendBlurRows(RendererFrameBand &target, const Look &look)
	{
		int nx = look.nx;
		int ny = look.ny;
		const __m128i zero = _mm_setzero_si128();
		// Both pixels' channels in the order of the pixel's bytes, the top one 0.
		__m128i colour = _mm_set_epi16(0, std::int16_t(look.colr), std::int16_t(look.colg), std::int16_t(look.colb), 0,
			std::int16_t(look.colr), std::int16_t(look.colg), std::int16_t(look.colb));
		// x / 255 for 0 <= x <= 255 * 255, as the blend divides.
		const __m128i reciprocal = _mm_set1_epi16(std::int16_t(0x8081));
		auto blend = [&](__m128i channels, int row, int pair, int pass) {
			__m128i sum = _mm_add_epi16(_mm_mullo_epi16(channels, blurLanes.rest[row][pair][pass]),
				_mm_mullo_epi16(colour, blurLanes.alpha[row][pair][pass]));
			return _mm_srli_epi16(_mm_mulhi_epu16(sum, reciprocal), 7);
		};
#pragma GCC unroll 7
		for (int dy = -blurRadius; dy <= blurRadius; dy++)
		{
			int y = ny + dy;
			if (!target.HasRow(y))
			{
				continue;
			}
			int m = blurRadius - std::abs(dy);
			int row = dy + blurRadius;
			Pixel *pixels = &target(nx - m, y);
			// The rows three away take one blend a point.
			bool twoPasses = m > 0;
#pragma GCC unroll 4
			for (int pair = 0; pair <= m; pair++)
			{
				auto *at = reinterpret_cast<__m128i *>(pixels + 2 * pair);
				__m128i channels = _mm_unpacklo_epi8(_mm_loadl_epi64(at), zero);
				channels = blend(channels, row, pair, 0);
				if (twoPasses)
				{
					channels = blend(channels, row, pair, 1);
				}
				__m128i packed = _mm_and_si128(_mm_packus_epi16(channels, zero), blurLanes.keep[row][pair]);
				_mm_storel_epi64(at, packed);
			}
		}
	}
#endif

	float FlareBrightness(const Particle &part, int jitter)
	{
		float speed = std::fabs(part.vx) + std::fabs(part.vy);
		return speed * 17.0f + float(jitter);
	}

	int FlareSteps(float brightness, float fade, int &budget)
	{
		int steps = 0;
		for (float c = std::min(brightness, 255.0f); c > 0.5f && budget > 0; c *= fade)
		{
			steps++;
			budget--;
		}
		return steps;
	}
}

const Stickman *Renderer::StickmanFigure(const Particle &part) const
{
	switch (part.type)
	{
	case PT_STKM:
		return &sim->stickman1;
	case PT_STKM2:
		return &sim->stickman2;
	case PT_FIGH:
		// tmp is the fighter slot; any other value names no figure.
		if (part.tmp >= 0 && part.tmp < MAX_FIGHTERS)
		{
			return &sim->fighters[part.tmp];
		}
		break;
	}
	return nullptr;
}

bool Renderer::DrawsDebugLines(int i, const ParticleLook &look) const
{
	if (!(look.pixelMode & EFFECT_DBGLINES) || (settings.displayMode & DISPLAY_PERS) || !settings.debugMode ||
		look.nx != settings.mousePosition.x || look.ny != settings.mousePosition.y)
	{
		return false;
	}
	int entry = sim->pmap[look.ny][look.nx];
	return entry && ID(entry) == i;
}

void Renderer::PlanParticle(int i, const Particle &part, ParticleLook &look, ElementGraphicsContext &context)
{
	if ((look.pixelMode & PSPEC_STICKMAN) && !StickmanFigure(part))
	{
		return;
	}
	PaintRecord record = MakeRecord(i, part, look);
	TakeRays(record, part, context);
	Emit(record);
	AddFire(record.nx, record.ny, record.pixelMode, record.fire);
}

void Renderer::TakeRays(PaintRecord &record, const Particle &part, ElementGraphicsContext &context)
{
	int pm = record.pixelMode;
	int reach = record.reach;
	if (pm & PMODE_SPARK)
	{
		std::uint32_t r = context.rng();
		record.sparkStart = float(r % 20) + float(std::int64_t(part.life) * 4);
		record.sparkSteps = std::uint16_t(SparkSteps(record.sparkStart, rayBudget));
		reach = std::max(reach, int(record.sparkSteps));
	}
	if (pm & PMODE_FLARE)
	{
		record.flareJitter = std::uint8_t(std::uint32_t(context.rng()) % 20);
		record.flareSteps = std::uint16_t(FlareSteps(FlareBrightness(part, record.flareJitter), flareFade, rayBudget));
		reach = std::max({ reach, 1, int(record.flareSteps) });
	}
	if (pm & PMODE_LFLARE)
	{
		record.longFlareJitter = std::uint8_t(std::uint32_t(context.rng()) % 20);
		record.longFlareSteps = std::uint16_t(FlareSteps(FlareBrightness(part, record.longFlareJitter), longFlareFade, rayBudget));
		reach = std::max({ reach, 1, int(record.longFlareSteps) });
	}
	// A record that may touch any row stays so.
	if (record.reach >= 0)
	{
		record.reach = std::int16_t(reach);
	}
}

Renderer::PaintRecord Renderer::MakeRecord(int i, const Particle &part, const ParticleLook &look) const
{
	int pm = look.pixelMode;
	PaintRecord record{ i, std::int16_t(look.nx), std::int16_t(look.ny), pm, PixelRGB(look.colr, look.colg, look.colb),
		std::uint8_t(look.cola), look.matched, 0, 0, 0.0f, 0, 0, 0, 0,
		{ std::uint8_t(look.firea), std::uint8_t(look.firer), std::uint8_t(look.fireg), std::uint8_t(look.fireb) } };
	int reach = 0;
	if (pm & PMODE_BLOB)
	{
		reach = 1;
	}
	if (pm & PMODE_BLUR)
	{
		reach = 3;
	}
	if (pm & PMODE_GLOW)
	{
		reach = 5;
	}
	if (pm & (EFFECT_GRAVIN | EFFECT_GRAVOUT))
	{
		// Orbit points lie at most 255 / 16 pixels away.
		reach = std::max(reach, 16);
	}
	bool line = (pm & EFFECT_LINES) && part.type == PT_SOAP && (part.ctype & 3) == 3 && part.tmp >= 0 && part.tmp < MAX_PARTS;
	if (line || (pm & PSPEC_STICKMAN) || DrawsDebugLines(i, look))
	{
		reach = -1;
	}
	record.reach = std::int16_t(reach);
	return record;
}

void Renderer::Emit(const PaintRecord &record)
{
	if (!recording && (record.reach == 0 || !paintInBands))
	{
		RendererFrameBand whole(frame, 0, RendererFrame::Height);
		PaintParticle(whole, record);
		return;
	}
	recording = true;
	Record(record);
}

void Renderer::Record(const PaintRecord &record)
{
	auto number = std::uint32_t(paintRecords.size());
	paintRecords.push_back(record);
	int reach = record.reach;
	int first = reach < 0 ? 0 : std::max(0, record.ny - reach) / BandRows;
	int last = reach < 0 ? BandCount - 1 : std::min(RendererFrame::Height - 1, record.ny + reach) / BandRows;
	for (int band = first; band <= last; band++)
	{
		bandRecords[band].push_back(number);
	}
}

void Renderer::PaintRecords()
{
	if (!recording)
	{
		return;
	}
	WorkerPool::ForEach(BandCount, [this](int band) {
		RendererFrameBand target(frame, band * BandRows, std::min(RendererFrame::Height, (band + 1) * BandRows));
		for (std::uint32_t number : bandRecords[band])
		{
			PaintParticle(target, paintRecords[number]);
		}
	});
}

void Renderer::PaintParticle(RendererFrameBand &target, const PaintRecord &record)
{
	int pm = record.pixelMode;
	int nx = record.nx;
	int ny = record.ny;
	ParticleLook look{};
	look.nx = nx;
	look.ny = ny;
	look.pixelMode = pm;
	look.cola = record.cola;
	look.colr = int(PixelR(record.rgb));
	look.colg = int(PixelG(record.rgb));
	look.colb = int(PixelB(record.rgb));
	look.matched = record.matched;
	// Only some modes need the particle itself.
	const Particle &part = sim->parts[record.index];
	if ((pm & EFFECT_LINES) && part.type == PT_SOAP && (part.ctype & 3) == 3 && part.tmp >= 0 && part.tmp < MAX_PARTS)
	{
		const Particle &next = sim->parts[part.tmp];
		target.BlendLine({ nx, ny }, { CellCoordinate(next.x), CellCoordinate(next.y) }, look.Colour(look.cola));
	}
	if (pm & PSPEC_STICKMAN)
	{
		DrawStickmanFigure(target, part, look, *StickmanFigure(part));
	}
	if (pm & PMODE_FLAT)
	{
		target.DrawPixel({ nx, ny }, record.rgb);
	}
	if (pm & PMODE_BLEND)
	{
		target.BlendPixel({ nx, ny }, look.Colour(look.cola));
	}
	if (pm & PMODE_ADD)
	{
		target.AddPixel({ nx, ny }, look.Colour(look.cola));
	}
	if (pm & PMODE_BLOB)
	{
		target.DrawPixel({ nx, ny }, record.rgb);
		BlendNeighbours(target, { nx, ny }, record.rgb, 223, 112);
	}
	if (pm & PMODE_GLOW)
	{
#ifdef __SSE2__
		if (RendererFrameBand::HasColumns(nx, rowReach))
		{
			AddGlowRows(target, look);
		}
		else
#endif
		{
			DrawGlow(look, [&target](int x, int y, std::uint32_t colour) {
				target.AddPixel({ x, y }, colour);
			});
		}
	}
	if (pm & PMODE_BLUR)
	{
#ifdef __SSE2__
		if (RendererFrameBand::HasColumns(nx, rowReach))
		{
			BlendBlurRows(target, look);
		}
		else
#endif
		{
			DrawBlur(look, [&target](int x, int y, std::uint32_t colour) {
				target.BlendPixel({ x, y }, colour);
			});
		}
	}
	if (pm & PMODE_SPARK)
	{
		float v = record.sparkStart;
		for (int k = 0; k < record.sparkSteps; k++)
		{
			int n = int(v);
			std::uint32_t colour = RGBA(std::min(255, n * look.colr / 255), std::min(255, n * look.colg / 255), std::min(255, n * look.colb / 255), 255).Pack();
			target.AddPixel({ nx + k, ny }, colour);
			target.AddPixel({ nx - k, ny }, colour);
			target.AddPixel({ nx, ny + k }, colour);
			target.AddPixel({ nx, ny - k }, colour);
			v *= sparkFade;
		}
	}
	if (pm & PMODE_FLARE)
	{
		DrawFlare(target, part, look, record.flareJitter, record.flareSteps, flareFade);
	}
	if (pm & PMODE_LFLARE)
	{
		DrawFlare(target, part, look, record.longFlareJitter, record.longFlareSteps, longFlareFade);
	}
	if (pm & EFFECT_GRAVIN)
	{
		DrawOrbit(target, part, look, PT_PRTI);
	}
	if (pm & EFFECT_GRAVOUT)
	{
		DrawOrbit(target, part, look, PT_PRTO);
	}
	if (DrawsDebugLines(record.index, look))
	{
		DrawDebugLines(target, nx, ny, part);
	}
}

void Renderer::DrawFlare(RendererFrameBand &target, const Particle &part, const ParticleLook &look, int jitter, int steps, float fade)
{
	int nx = look.nx;
	int ny = look.ny;
	float speed = std::fabs(part.vx) + std::fabs(part.vy);
	float brightness = FlareBrightness(part, jitter);
	target.BlendPixel({ nx, ny }, look.Colour(int(std::min(brightness * 4.0f, 255.0f))));
	BlendNeighbours(target, { nx, ny }, look.Colour(0), int(std::min(speed * 34.0f + 2.0f * float(jitter), 255.0f)), int(std::min(brightness, 255.0f)));
	float c = std::min(brightness, 255.0f);
	for (int k = 1; k <= steps; k++)
	{
		std::uint32_t colour = look.Colour(int(c));
		target.AddPixel({ nx + k, ny }, colour);
		target.AddPixel({ nx - k, ny }, colour);
		target.AddPixel({ nx, ny + k }, colour);
		target.AddPixel({ nx, ny - k }, colour);
		c *= fade;
	}
}

void Renderer::DrawOrbit(RendererFrameBand &target, const Particle &part, const ParticleLook &look, int hiddenBy)
{
	for (int r = 0; r < 4; r++)
	{
		int distance = int(std::uint32_t(part.life) >> (8 * r) & 0xFF);
		int angle = int(std::uint32_t(part.ctype) >> (8 * r) & 0xFF);
		float d = float(distance) * 0.0625f;
		float a = float(angle) * 0.024609145f;
		int x = look.nx + int(std::cos(a) * d);
		int y = look.ny + int(std::sin(a) * d);
		if (x > 0 && x < XRES && y > 0 && y < YRES && TYP(sim->pmap[y][x]) != hiddenBy)
		{
			target.AddPixel({ x, y }, look.Colour(255 - distance));
		}
	}
}

void Renderer::DrawDebugLines(RendererFrameBand &target, int nx, int ny, const Particle &part)
{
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
			target.XorLine({ nx, ny }, { CellCoordinate(other.x), CellCoordinate(other.y) });
		}
	}
}

void Renderer::AddFire(int nx, int ny, int pixelMode, const std::uint8_t (&fire)[4])
{
	int f = fire[0];
	if (!f)
	{
		return;
	}
	int pm = pixelMode;
	int row = ny / CELL;
	int column = nx / CELL;
	std::uint8_t *maps[3] = { &fireR[row][column], &fireG[row][column], &fireB[row][column] };
	int channels[3] = { fire[1], fire[2], fire[3] };	auto blend = [&](int strength) {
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
