// Every element together in one world (each stickman once), stepped and drawn for a while:
// run under the sanitizer build this finds stray reads and writes and undefined arithmetic
// in the callbacks; twice from one seed it must give the same world.
#include "ElementTestSupport.h"
#include "graphics/renderer/RenderSettings.h"
#include "graphics/renderer/Renderer.h"

class AllElementsTest : public ElementTest
{
protected:
	// Blocks of 4 by 4 cells of every type in rows, with some fields set so that the rarer
	// paths run: charged coils and pipes, bolts, hot fireworks, portal pairs, filters of
	// every mode, soap chains, live wire and a primed explosive, spent singularities, loaded
	// and excited exotic matter, growing quartz, hot mercury, wet gel, heavy holes and
	// light cycles of every direction.
	void BuildScene()
	{
		int x = 12;
		int y = 20;
		for (int t : PlacedTypes())
		{
			for (int dx = 0; dx < 4; dx++)
			{
				for (int dy = 0; dy < 4; dy++)
				{
					int i = sim->CreateParticle(-3, x + dx, y + dy, t, 8);
					if (i < 0)
					{
						continue;
					}
					Particle &part = sim->parts[i];
					switch (t)
					{
					case PT_PIPE:
						part.ctype = PT_WATR;
						part.tmp = int(0x40000U | (dx == 0 ? 0x1U : 0U));
						part.life = dy;
						break;
					case PT_TESC:
						part.tmp = 300;
						break;
					case PT_FWRK:
						part.temp = 3000.0f;
						part.ctype = dy == 0 ? 1 : 0;
						break;
					case PT_WARP:
						part.tmp2 = 3000;
						break;
					case PT_BIZR:
						part.dcolour = 0xFF20A040;
						break;
					case PT_PUMP:
						part.life = 10;
						part.tmp = dx & 1;
						break;
					case PT_INVIS:
						part.tmp = dx * 3 - 2;
						break;
					case PT_FILT:
						part.tmp = dx * 4 + dy;
						break;
					case PT_SOAP:
						part.ctype = 7;
						part.tmp = i + 1;
						part.tmp2 = i - 1;
						break;
					case PT_WIRE:
						part.ctype = dx == dy ? 1 : 0;
						break;
					case PT_BANG:
						part.tmp = dx == 0 ? 1 : 0;
						break;
					case PT_C5:
						part.ctype = 0x3FFFFFFF;
						part.tmp = 0x01000100;
						break;
					case PT_PPIP:
						part.ctype = PT_DUST;
						part.tmp = int(0x40000U | (dx == 0 ? 0xE0000001U : 0U));
						break;
					case PT_DTEC:
					case PT_TSNS:
					case PT_LSNS:
					case PT_VSNS:
					case PT_PSNS:
						part.tmp = dx;
						part.tmp2 = dy * 12;
						part.ctype = PT_DUST;
						break;
					case PT_LDTC:
						part.tmp2 = dx * 4 + dy;
						part.life = dy;
						break;
					case PT_PSTN:
						part.tmp = dy;
						part.tmp2 = dx;
						part.temp = 300.0f;
						break;
					case PT_FRME:
						part.tmp = dx & 1;
						break;
					case PT_CRAY:
					case PT_DRAY:
						part.ctype = dy ? PT_DUST : 0;
						part.tmp = dx;
						part.tmp2 = dy;
						break;
					case PT_ARAY:
					case PT_PBCN:
					case PT_GPMP:
						part.life = dy == 0 ? 10 : 0;
						break;
					case PT_VIBR:
						part.life = dy == 0 ? 3 + dx * 5 : 0;
						part.tmp = 900;
						break;
					case PT_LITH:
						part.ctype = dy == 0 ? 100 : dx * 20;
						part.life = dy == 1 ? 1002 : 0;
						break;
					case PT_PROT:
						part.tmp = dy == 0 ? 300 * (dx + 1) : 0;
						break;
					case PT_VIRS:
						part.tmp3 = dy == 0 ? 3 : 0;
						part.tmp2 = dx == 0 ? PT_WOOD : 0;
						break;
					case PT_FIGH:
						part.tmp = dy == 3 && dx == 3 ? 257 : part.tmp;
						break;
					case PT_SING:
						part.life = dy == 0 ? 0 : part.life;
						part.tmp = dx * 20;
						break;
					case PT_EXOT:
						part.tmp2 = dx == 0 ? 7000 : dx * 300;
						part.life = dy == 0 ? 1500 : 1000;
						part.ctype = dy == 3 ? PT_PROT : 0;
						break;
					case PT_QRTZ:
					case PT_PQRT:
						part.tmp = dx;
						break;
					case PT_MERC:
						part.temp = dy == 0 ? 3000.0f : 200.0f;
						part.tmp = dx * 30;
						break;
					case PT_GEL:
						part.tmp = dx * 30;
						break;
					case PT_NBHL:
					case PT_NWHL:
						part.tmp = dx * 5000;
						break;
					case PT_TRON:
						part.tmp = (dx * 90) << 7 | dy << 5 | 1 | (dx == 3 ? 65536 : 0);
						part.tmp2 = 4 + dx;
						break;
					case PT_H2:
						part.temp = dy == 0 ? 3000.0f : 300.0f;
						break;
					case PT_SHLD2:
					case PT_SHLD3:
					case PT_SHLD4:
						part.life = dy;
						break;
					}
				}
			}
			x += 10;
			if (x > XRES - 20)
			{
				x = 12;
				y += 24;
			}
		}
		sim->CreateParticle(-1, 300, 300, PT_STKM, -1);
		sim->stickman1.element = PT_LIGH;
		sim->stickman1.command = 4 | 8 | 2;
		sim->stickman1.previousCommand = 2;
		sim->stickman1.rocketBoots = true;
		sim->CreateParticle(-1, 340, 300, PT_STKM2, -1);
		sim->stickman2.element = PT_WATR;
		sim->stickman2.command = 1 | 8;
		sim->stickman2.previousCommand = 1;
		// Squeezed hot hydrogen fuses; a shield beside a sparked wire grows.
		for (int bx = 0; bx < XCELLS; bx++)
		{
			sim->pressure[70][bx] = 60.0f;
		}
		for (int k = 0; k < 4; k++)
		{
			sim->CreateParticle(-3, 200 + k, 281, PT_H2, -1);
			sim->CreateParticle(-3, 400 + k, 360, PT_METL, -1);
			sim->CreateParticle(-3, 400 + k, 359, PT_SHLD1, -1);
		}
		for (int i = 0; i <= sim->lastActiveIndex; i++)
		{
			if (sim->parts[i].type == PT_H2 && CellCoordinate(sim->parts[i].y) == 281)
			{
				sim->parts[i].temp = 4000.0f;
			}
		}
		sim->CreateParticle(-1, 400, 360, PT_SPRK, -1);
		for (int k = 0; k < 6; k++)
		{
			sim->CreateParticle(-3, 40 + k, 340, PT_PRTI, -1);
			sim->CreateParticle(-3, 40 + k, 341, PT_DUST, -1);
			sim->CreateParticle(-3, 500 + k, 340, PT_PRTO, -1);
		}
		for (int bx = 20; bx < 40; bx++)
		{
			sim->pressure[90][bx] = -40.0f;
			sim->pressure[91][bx] = 30.0f;
		}
		// A sparked semiconductor beside EMP, with metal, a switch and a transmitter in reach
		// of the pulse.
		for (int k = 0; k < 6; k++)
		{
			sim->CreateParticle(-3, 300 + k, 360, PT_PSCN, -1);
		}
		sim->CreateParticle(-3, 306, 360, PT_EMP, -1);
		sim->CreateParticle(-3, 300, 361, PT_METL, -1);
		sim->CreateParticle(-3, 301, 361, PT_SWCH, -1);
		sim->CreateParticle(-3, 302, 361, PT_WIFI, -1);
		sim->CreateParticle(-1, 300, 360, PT_SPRK, -1);
		// A sparked semiconductor under a piston with a frame, both rays, a force emitter
		// and a linear detector.
		for (int k = 0; k < 12; k++)
		{
			sim->CreateParticle(-3, 400 + k, 360, PT_PSCN, -1);
		}
		for (int y = 356; y <= 359; y++)
		{
			sim->CreateParticle(-3, 401, y, y >= 358 ? PT_PSTN : PT_FRME, -1);
			sim->CreateParticle(-3, 402, y, y >= 358 ? PT_DUST : PT_FRME, -1);
		}
		sim->parts[sim->CreateParticle(-3, 404, 359, PT_CRAY, -1)].ctype = PT_DUST;
		sim->parts[sim->CreateParticle(-3, 406, 359, PT_DRAY, -1)].tmp = 2;
		sim->CreateParticle(-3, 406, 358, PT_DUST, -1);
		sim->CreateParticle(-3, 408, 359, PT_FRAY, -1);
		sim->CreateParticle(-3, 410, 359, PT_LDTC, -1);
		sim->CreateParticle(-3, 410, 355, PT_DUST, -1);
		sim->CreateParticle(-1, 400, 360, PT_SPRK, -1);
		sim->aheat_enable = 1;
	}

	// The first half, the second half up to WIRE and the devices after it; the second
	// stickman stands apart, as the first does.
	static std::vector<int> PlacedTypes()
	{
		std::vector<int> types;
		for (int t = 1; t <= 116; t++)
		{
			types.push_back(t);
		}
		for (int t = PT_SPAWN2; t <= PT_WIRE; t++)
		{
			if (t != 146 && t != PT_STKM2)
			{
				types.push_back(t);
			}
		}
		for (int t = PT_GBMB; t <= PT_RSSS; t++)
		{
			types.push_back(t);
		}
		return types;
	}

	std::uint64_t RunScene(int frames, bool draw)
	{
		sim->ClearAll();
		sim->gravityMode = GRAV_VERTICAL;
		sim->rng.SetState({ 0xC0FFEEULL, 614 });
		BuildScene();
		Renderer renderer;
		renderer.rng.SetState({ 5, 614 });
		RenderSettings settings;
		for (int k = 0; k < frames; k++)
		{
			if (k == frames / 2)
			{
				sim->gravityMode = GRAV_RADIAL;
				sim->stickman1.command = 1 | 4;
				sim->stickman2.command = 2 | 4;
			}
			Frames(1);
			if (draw)
			{
				settings.renderMode = k % 2 ? RENDER_DEFAULT : RENDER_FIRE | RENDER_EFFE;
				DrawSimulationFrame(renderer, settings, *sim);
			}
		}
		return WorldHash(*sim);
	}
};

TEST_F(AllElementsTest, EveryElementStepsAndDraws)
{
	std::uint64_t first = RunScene(40, true);
	EXPECT_GT(CountLive(), 0);
	for (int t : PlacedTypes())
	{
		EXPECT_TRUE(catalog.elements[t].Enabled) << t;
	}
	std::uint64_t second = RunScene(40, false);
	EXPECT_EQ(first, second) << "drawing changes nothing, and one seed gives one world";
}
