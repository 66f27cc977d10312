// Drawing one particle whose look is final, in every pixel mode it keeps, and pouring its
// fire colour into the fire layer.
#include "graphics/ElementGraphicsContext.h"
#include "simulation/ParticleMath.h"
#include "graphics/Renderer.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Simulation.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

// The mode bits are independent, so one particle may go through several blocks, and their order
// counts: the blob block replaces the centre pixel that earlier ones wrote. nx and ny must lie in
// the world, since the direct frame and fire map accesses are unchecked.
void Renderer::DrawParticle(int i, const Particle &part, ParticleLook &look, ElementGraphicsContext &context)
{
	int pm = look.pixelMode;
	int nx = look.nx;
	int ny = look.ny;
	// tmp is used as an index into parts, so its range is checked first.
	if ((pm & EFFECT_LINES) && part.type == PT_SOAP && (part.ctype & 3) == 3 && part.tmp >= 0 && part.tmp < MAX_PARTS)
	{
		const Particle &next = sim->parts[part.tmp];
		frame.BlendLine({ nx, ny }, { CellCoordinate(next.x), CellCoordinate(next.y) }, look.Colour(look.cola));
	}
	// A false result ends the particle here, without its later modes or its fire.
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
		BlendNeighbours({ nx, ny }, look.Colour(0), 223, 112);
	}
	if (pm & PMODE_GLOW)
	{
		// With cola 255 the alphas are 192, 96 and 5. The four pixels next to the centre get both
		// near and far.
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
				// The tests on the step distance overlap: distance 1 is blended at 30 and again at
				// 20, distance 2 at 20 and then 10, distance 3 at 20 alone.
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
		// life is widened to 64 bits before the multiplication so that a large value cannot
		// overflow int.
		float v = float(r % 20) + float(std::int64_t(part.life) * 4);
		if (v > 0.5f)
		{
			// Starts at k = 0, so the centre is added to four times. v = 12 shrinks by a third
			// each round and gives eight rounds before it falls to 0.5 or less.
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

// A speed of 2 and jitter of 10 give a brightness of 44: alpha 176 in the centre, and rays that
// start at 44. They last 25 rounds at the fade 0.8333333 but about 450 at 0.990099, paid from the
// same rayBudget that sparks use.
void Renderer::DrawFlare(int nx, int ny, const Particle &part, const ParticleLook &look, ElementGraphicsContext &context, float fade)
{
	std::uint32_t r = context.rng();
	float speed = std::fabs(part.vx) + std::fabs(part.vy);
	float jitter = float(r % 20);
	float brightness = speed * 17.0f + jitter;
	frame.BlendPixel({ nx, ny }, look.Colour(int(std::min(brightness * 4.0f, 255.0f))));
	BlendNeighbours({ nx, ny }, look.Colour(0), int(std::min(speed * 34.0f + 2.0f * jitter, 255.0f)), int(std::min(brightness, 255.0f)));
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
		// Byte r of life is a distance in sixteenths of a pixel and the same byte of ctype an
		// angle; a distance of 64 gives 4 pixels and alpha 191.
		int distance = int(std::uint32_t(part.life) >> (8 * r) & 0xFF);
		int angle = int(std::uint32_t(part.ctype) >> (8 * r) & 0xFF);
		float d = float(distance) * 0.0625f;
		float a = float(angle) * 0.024609145f;
		int x = nx + int(std::cos(a) * d);
		int y = ny + int(std::sin(a) * d);
		if (x > 0 && x < XRES && y > 0 && y < YRES && TYP(sim->pmap[y][x]) != hiddenBy)
		{
			frame.AddPixel({ x, y }, look.Colour(255 - distance));
		}
	}
}

void Renderer::DrawDebugLines(int i, int nx, int ny, const Particle &part)
{
	if (!settings.debugMode || nx != settings.mousePosition.x || ny != settings.mousePosition.y)
	{
		return;
	}
	int entry = sim->pmap[ny][nx];
	// Of several particles on the pixel, only the one recorded in pmap draws lines.
	if (!entry || ID(entry) != i)
	{
		return;
	}
	int partner = part.type == PT_PRTI ? PT_PRTO : part.type == PT_PRTO ? PT_PRTI : part.type;
	auto channel = [](float temp) {
		// Bands of 100 degrees: 295.15 gives 3.22 and so channel 3.
		return int((temp - 73.15f) * 0.01f + 1.0f);
	};
	int own = channel(part.temp);
	for (int j = 0; j <= sim->lastActiveIndex; j++)
	{
		const Particle &other = sim->parts[j];
		if (other.type == partner && channel(other.temp) == own)
		{
			frame.XorLine({ nx, ny }, { CellCoordinate(other.x), CellCoordinate(other.y) });
		}
	}
}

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
		for (int k = 0; k < 3; k++)
		{
			*maps[k] = std::uint8_t((*maps[k] * (255 - strength) + strength * channels[k]) >> 8);
		}
	};
	if (pm & FIRE_BLEND)
	{
		// f shrinks from block to block: 255 becomes 127 here, then 15 for FIRE_ADD and 3 for
		// FIRE_SPARK if those bits are set too.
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
			// A following FIRE_SPARK then mixes towards the value just stored.
			channels[k] = v;
		}
	}
	if (f && (pm & FIRE_SPARK))
	{
		f /= 4;
		blend(f);
	}
}
