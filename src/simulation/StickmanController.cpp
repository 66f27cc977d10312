/*
 * Moves a stick figure through one step: its head is a particle, while its knees and feet are
 * points in a Stickman record. The controller applies temperature, pressure and gravity, moves the
 * legs, obeys the command bits, scans the surroundings and pulls the joints back to length.
 * Accelerations written after the leg movement wait in the record for the next step. Portals,
 * deadly contacts and the like can remove the head midway, and the controller then returns 1.
 */
#include "simulation/StickmanController.h"
#include "simulation/ParticleMath.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/elements/PortalStore.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace
{
	// Leg point k (0 knee 1, 1 foot 1, 2 knee 2, 3 foot 2) as current and previous position.
	struct LegPoint
	{
		float &x;
		float &y;
		float &previousX;
		float &previousY;
		float &ax;
		float &ay;
	};

	// The result refers into the record, so writing to it, or to a copy of it, changes the figure.
	// Point 2 uses legPoints 8 to 11 and legAccelerations 4 and 5.
	LegPoint Point(Stickman &figure, int k)
	{
		float *p = &figure.legPoints[4 * k];
		float *a = &figure.legAccelerations[2 * k];
		return { p[0], p[1], p[2], p[3], a[0], a[1] };
	}

	// A coordinate truncated toward zero; no cell (far outside the world) when it has none.
	int Truncate(float value)
	{
		return FloatToInt(value, -1000000);
	}

	bool InWorld(int x, int y)
	{
		return x >= 0 && y >= 0 && x < XRES && y < YRES;
	}

	// Whether the point's integer cell lies in the world and the head's type cannot enter it.
	bool Blocks(const Simulation *sim, int type, float px, float py)
	{
		int cx = Truncate(px);
		int cy = Truncate(py);
		return InWorld(cx, cy) && sim->EvaluateMove(type, cx, cy) == CANMOVE_BOUNCE;
	}

	void PickUp(Stickman &figure, const ElementTable &elements, int t)
	{
		const Element &element = elements[t];
		// With rocket boots on plasma is ignored, as the boots' own exhaust would otherwise
		// replace the held element.
		bool plasmaProof = figure.rocketBoots && t == PT_PLSM;
		if ((element.Falldown || (element.Properties & (TYPE_LIQUID | TYPE_GAS | TYPE_ENERGY)) || t == PT_LOLZ || t == PT_LOVE) &&
			!plasmaProof)
		{
			figure.element = t;
			figure.fan = false;
		}
		if (t == PT_LIGH || t == PT_TESC)
		{
			figure.element = PT_LIGH;
			figure.fan = false;
		}
	}

	// Rocket exhaust at a point's integer cell (one row lower with dy 1).
	void Exhaust(Simulation *sim, const Particle &head, float px, float py, int dy, float vx, float vy, int life)
	{
		int j = sim->CreateParticle(-1, Truncate(px), WrappingAdd(Truncate(py), dy), PT_PLSM, -1);
		if (j < 0)
		{
			return;
		}
		sim->parts[j].vx = head.vx + vx;
		sim->parts[j].vy = head.vy + vy;
		sim->parts[j].life = WrappingAdd(sim->parts[j].life, life);
	}

	void HandUse(Simulation *sim, Stickman &figure, int i, int x, int y, float gx, float gy, float dx, float dy)
	{
		const ElementTable &elements = SimulationCatalog::Ref().elements;
		Particle &head = sim->parts[i];
		int previous = figure.previousCommand;
		int s = 0;
		// s is 1 facing right, -1 facing left and 0 when neither or both bits are set. Facing
		// right from x 100, y 50, the hand is at x 103, y 49 or 47.
		if ((previous & 2) && !(previous & 1))
		{
			s = 1;
		}
		else if ((previous & 1) && !(previous & 2))
		{
			s = -1;
		}
		int hx = x + 3 * s;
		int hy = y - 1 - 2 * sim->rng.Between(0, 1) - (previous == 0 ? 3 : 0);

		if (InWorld(hx, hy) && (elements[TYP(sim->pmap[hy][hx])].Properties & TYPE_SOLID))
		{
			sim->CreateParticle(-1, hx, hy, PT_SPRK, -1);
			figure.frameCount = 0;
			return;
		}
		if (figure.fan)
		{
			for (int j = -4; j <= 4; j++)
			{
				for (int k = -4; k <= 4; k++)
				{
					int ax = hx + 3 * s + j;
					int ay = hy + k;
					int bx = ax / CELL;
					int by = ay / CELL;
					auto blow = [sim](int cx, int cy) {
						if (cx >= 0 && cy >= 0 && cx < XCELLS && cy < YCELLS)
						{
							sim->pressure[cy][cx] += 0.03f;
						}
					};
					bool below = ay + 4 < YRES;
					bool right = ax + 4 < XRES;
					blow(bx, by);
					if (below)
					{
						blow(bx, by + 1);
					}
					if (right)
					{
						blow(bx + 1, by);
					}
					if (below && right)
					{
						blow(bx + 1, by + 1);
					}
				}
			}
			return;
		}
		if (figure.element == PT_LIGH && figure.frameCount < 30)
		{
			return;
		}
		int np = sim->CreateParticle(-1, hx, hy, figure.element, -1);
		if (np < 0)
		{
			return;
		}
		Particle &shot = sim->parts[np];
		if (figure.element == PT_PHOT)
		{
			int v = std::abs(sim->rng.Between(-1, 1)) * 3;
			if (!v)
			{
				sim->RemoveParticle(np);
			}
			else
			{
				shot.vy = 0.0f;
				shot.vx = float((previous & 3) ? v * s : v);
			}
		}
		else if (figure.element == PT_LIGH)
		{
			int angle;
			// With gravity straight down the angle is 0, and facing left turns it to 180. A random
			// 300 facing left becomes 480, then 120.
			if (gx != 0.0f || gy != 0.0f)
			{
				angle = FloatToInt(std::atan2(dx, dy) * 57.29578f);
			}
			else
			{
				angle = sim->rng.Between(0, 359);
			}
			if (previous & 1)
			{
				angle += 180;
			}
			if (angle > 360)
			{
				angle -= 360;
			}
			if (angle < 0)
			{
				angle += 360;
			}
			shot.tmp = angle;
			shot.life = sim->rng.Between(0, 7) + 14;
			shot.tmp2 = 1;
			shot.temp = float(shot.life * 100 * 0.4);
		}
		else
		{
			shot.vx += float(5 * s) * dy;
			shot.vy -= float(5 * s) * dx;
			head.vx -= float(elements[figure.element].Weight) * shot.vx * 0.001f;
		}
		figure.frameCount = 0;
	}

	// Pulls two points towards the rest distance whose square is rest.
	void Spread(Stickman &figure, int a, int b, float gx, float gy)
	{
		LegPoint p = Point(figure, a);
		LegPoint q = Point(figure, b);
		float ex = p.x - q.x;
		float ey = p.y - q.y;
		// Points less than 4 apart are pushed in opposite directions across gravity, which takes
		// effect in the next leg movement. Without gravity there is no such direction, and the
		// length would be a zero divisor.
		if (ex * ex + ey * ey < 16.0f && (gx != 0.0f || gy != 0.0f))
		{
			float length = std::sqrt(gx * gx + gy * gy);
			p.ax += 0.2f * gy / length;
			p.ay -= 0.2f * gx / length;
			q.ax -= 0.2f * gy / length;
			q.ay += 0.2f * gx / length;
		}
	}
}

// The low byte picks the record and higher bits are ignored: 0x105 gives slot 5, while slots 100
// to 255 give null.
Stickman *FighterRecord(Simulation *sim, int tmp)
{
	int slot = tmp & 0xFF;
	return slot < MAX_FIGHTERS ? &sim->fighters[slot] : nullptr;
}

int StickmanController(Stickman &figure, Simulation *sim, int i, int x, int y, int, int, Particle *parts, int (*pmap)[XRES])
{
	const ElementTable &elements = SimulationCatalog::Ref().elements;
	Particle &head = parts[i];
	int headType = head.type;

	if (!figure.fan)
	{
		int c = head.ctype;
		if (c > 0 && c < PT_NUM && elements[c].Enabled)
		{
			PickUp(figure, elements, c);
		}
	}
	figure.frameCount++;

	// Below 243 K the cold costs 1 life a step. From there up the body warms by 1 K a step, so 300
	// K reaches 310 K in ten steps and the warming ends.
	if (head.temp < 243.0f)
	{
		head.life = WrappingAdd(head.life, -1);
	}
	else if (head.temp < 309.6f)
	{
		head.temp += 1.0f;
	}

	// The negated comparison also kills at a NaN pressure. The fan spares the figure from
	// pressure, not from running out of life.
	if (head.life < 1 || (!(sim->pressure[y / CELL][x / CELL] < 4.5f) && !figure.fan))
	{
		KillStickman(sim, figure, i);
		return 1;
	}

	float gx = 0.0f;
	float gy = 1.0f;
	switch (sim->gravityMode)
	{
	case GRAV_OFF:
		gy = 0.0f;
		break;
	case GRAV_RADIAL:
	{
		// Points towards the centre with a length near 1: 100 to the right of it gives a gx of
		// about -1. At the centre itself the 0.01 avoids dividing zero by zero.
		float ox = head.x - float(XRES / 2);
		float oy = head.y - float(YRES / 2);
		float d = std::sqrt(ox * ox + oy * oy);
		gx = ox / (0.01f - d);
		gy = oy / (0.01f - d);
		break;
	}
	case GRAV_CUSTOM:
		gx = sim->customGravityX;
		gy = sim->customGravityY;
		break;
	}
	{
		int bx = Truncate(head.x) / CELL;
		int by = Truncate(head.y) / CELL;
		if (bx >= 0 && by >= 0 && bx < XCELLS && by < YCELLS)
		{
			gx += sim->gravityOutput.forceX[by][bx];
			gy += sim->gravityOutput.forceY[by][bx];
		}
	}

	float dx;
	float dy;
	float rocketHead;
	float rocketFeet;
	// dx and dy form the unit vector for down. Without gravity it points against the head's
	// motion, so that upward rocket thrust, which runs opposite to it, speeds the head up along
	// its path.
	if (std::max(std::fabs(gx), std::fabs(gy)) >= 0.001f)
	{
		float length = std::sqrt(gx * gx + gy * gy);
		dx = gx / length;
		dy = gy / length;
		rocketHead = 0.3f;
		rocketFeet = 0.45f;
	}
	else
	{
		if (std::max(std::fabs(head.vx), std::fabs(head.vy)) >= 0.001f)
		{
			float length = std::sqrt(head.vx * head.vx + head.vy * head.vy);
			dx = -head.vx / length;
			dy = -head.vy / length;
		}
		else
		{
			dx = 0.0f;
			dy = 1.0f;
		}
		rocketHead = 0.35f;
		rocketFeet = 0.15f;
	}

	head.vx -= gx * 0.9f;
	head.vy -= gy * 0.9f;

	for (int k = 0; k < 4; k++)
	{
		LegPoint p = Point(figure, k);
		bool foot = k == 1 || k == 3;
		float ax = p.ax + (foot ? gx : 0.0f);
		float ay = p.ay + (foot ? gy : 0.0f);
		// Verlet step: the speed is the difference between current and previous position. From 10
		// with previous 9 and no acceleration a point goes to 11.
		float nx = 2.0f * p.x - p.previousX + ax * 0.81f;
		float ny = 2.0f * p.y - p.previousY + ay * 0.81f;
		p.previousX = p.x;
		p.previousY = p.y;
		p.x = nx;
		p.y = ny;
	}
	std::fill(std::begin(figure.legAccelerations), std::end(figure.legAccelerations), 0.0f);

	LegPoint knee1 = Point(figure, 0);
	LegPoint foot1 = Point(figure, 1);
	LegPoint knee2 = Point(figure, 2);
	LegPoint foot2 = Point(figure, 3);
	// A reference point beside the middle between the feet. With gravity 1 downward and feet at x
	// 10 and 16 it lies at 12, so the right foot is farther away and steps when walking left, the
	// left foot when walking right.
	float sideX = (foot1.x + foot2.x) / 2.0f - gy;
	float sideY = (foot1.y + foot2.y) / 2.0f + gx;
	auto squared = [sideX, sideY](const LegPoint &p) {
		double ex = p.x - sideX;
		double ey = p.y - sideY;
		return float(ex * ex + ey * ey);
	};
	float d1 = squared(foot1);
	float d2 = squared(foot2);
	int command = figure.command;

	if (command & 1)
	{
		LegPoint walking = d1 > d2 ? foot1 : foot2;
		// A step needs the foot to press against something: with gravity down, walking left gives
		// it 3 to the left and 3 up.
		if (Blocks(sim, headType, walking.x, walking.y))
		{
			knee1.ax = -dy;
			knee1.ay = dx;
			walking.ax = -3.0f * dy - 3.0f * dx;
			walking.ay = 3.0f * dx - 3.0f * dy;
		}
		else if (figure.rocketBoots)
		{
			head.vx -= 0.35f * dy;
			head.vy += 0.35f * dx;
			for (LegPoint *f : { &foot1, &foot2 })
			{
				f->ax -= 0.15f * dy;
				f->ay += 0.15f * dx;
			}
			Exhaust(sim, head, foot1.x, foot1.y, 0, 25.0f * dy, -25.0f * dx, 30);
			if (!(command & 2))
			{
				Exhaust(sim, head, foot2.x, foot2.y, 0, 25.0f * dy, -25.0f * dx, 30);
			}
		}
	}
	if (command & 2)
	{
		LegPoint walking = d1 < d2 ? foot1 : foot2;
		if (Blocks(sim, headType, walking.x, walking.y))
		{
			knee1.ax = dy;
			knee1.ay = -dx;
			walking.ax = 3.0f * dy - 3.0f * dx;
			walking.ay = -3.0f * dx - 3.0f * dy;
		}
		else if (figure.rocketBoots)
		{
			head.vx += 0.35f * dy;
			head.vy -= 0.35f * dx;
			for (LegPoint *f : { &foot1, &foot2 })
			{
				f->ax += 0.15f * dy;
				f->ay -= 0.15f * dx;
			}
			if (!(command & 1))
			{
				Exhaust(sim, head, foot1.x, foot1.y, 0, -25.0f * dy, 25.0f * dx, 30);
			}
			Exhaust(sim, head, foot2.x, foot2.y, 0, -25.0f * dy, 25.0f * dx, 30);
		}
	}
	// Both directions together act as a brake. It comes after both branches, whose foot thrust it
	// cancels, and before the upward thrust, which still counts.
	if (figure.rocketBoots && (command & 3) == 3)
	{
		head.vx *= 0.5f;
		head.vy *= 0.5f;
		foot1.ax = foot1.ay = foot2.ax = foot2.ay = 0.0f;
	}
	if (command & 4)
	{
		if (figure.rocketBoots)
		{
			head.vx -= dx * rocketHead;
			head.vy -= dy * rocketHead;
			for (LegPoint *f : { &foot1, &foot2 })
			{
				f->ax -= dx * rocketFeet;
				f->ay -= dy * rocketFeet;
			}
			for (LegPoint *f : { &foot1, &foot2 })
			{
				Exhaust(sim, head, f->x, f->y, 1, 30.0f * dx, 30.0f * dy, 10);
			}
		}
		else if (Blocks(sim, headType, foot1.x, foot1.y) || Blocks(sim, headType, foot2.x, foot2.y))
		{
			head.vx -= 4.0f * dx;
			head.vy -= 4.0f * dy;
			for (LegPoint *f : { &foot1, &foot2 })
			{
				f->ax -= dx;
				f->ay -= dy;
			}
		}
	}

	for (LegPoint *f : { &foot1, &foot2 })
	{
		int bx = Truncate(f->x + 0.5f) / CELL;
		int by = Truncate(f->y + 0.5f) / CELL;
		if (bx >= 0 && by >= 0 && bx < XCELLS && by < YCELLS && sim->wallMap[by][bx] == WL_DETECT)
		{
			sim->FillWallCharge(bx, by);
		}
	}

	for (int rx = -2; rx <= 2; rx++)
	{
		for (int ry = -2; ry <= 2; ry++)
		{
			int cx = x + rx;
			int cy = y + ry;
			if ((!rx && !ry) || cx < 0 || cx >= XRES || cy < 1 || cy >= YRES)
			{
				continue;
			}
			int r = pmap[cy][cx];
			if (!r)
			{
				r = sim->photons[cy][cx];
			}
			int wall = sim->wallMap[cy / CELL][cx / CELL];
			if (!r && !wall)
			{
				continue;
			}
			int t = TYP(r);
			// Elements are taken in scan order, so the last suitable neighbour wins. PickUp runs
			// before the wall check, so a fan wall in the same cell turns the fan on again.
			PickUp(figure, elements, t);
			if (t == PT_PLNT && head.life <= 99)
			{
				head.life = std::min(head.life + 5, 100);
				sim->RemoveParticle(ID(r));
			}
			if (t == PT_NEUT)
			{
				if (head.life > 100)
				{
					head.life = int(head.life * 0.9);
				}
				else
				{
					// Up to 100 the loss grows as life falls: 100 drops to 99, but 60 drops to 39
					// and 20 to -21.
					head.life -= (102 - head.life) / 2;
				}
				sim->RemoveParticle(ID(r));
			}
			if (wall == WL_FAN)
			{
				figure.fan = true;
			}
			else if (wall == WL_EHOLE)
			{
				figure.rocketBoots = false;
			}
			else if (wall == WL_GRAV)
			{
				figure.rocketBoots = true;
			}
			if (t == PT_PRTI)
			{
				StickmanInteract(sim, figure, i, cx, cy);
			}
			// The portal may have taken the head, and then its slot must not be used further.
			if (!head.type)
			{
				return 1;
			}
		}
	}

	if (command & 8)
	{
		HandUse(sim, figure, i, x, y, gx, gy, dx, dy);
	}

	// Brings each knee and foot towards 5 apart without a square root: q is 0 at 5 and negative
	// beyond. With the knee at 0 and the foot at 10, q is -0.3, the foot moves to 7 and the knee,
	// measured from there, to 2.1.
	for (auto [knee, foot] : { std::pair{ knee1, foot1 }, std::pair{ knee2, foot2 } })
	{
		double ex = knee.x - foot.x;
		double ey = knee.y - foot.y;
		double q = 25.0 / (ex * ex + ey * ey + 25.0) - 0.5;
		foot.x = float(foot.x - q * (knee.x - foot.x));
		foot.y = float(foot.y - q * (knee.y - foot.y));
		knee.x = float(knee.x + q * (knee.x - foot.x));
		knee.y = float(knee.y + q * (knee.y - foot.y));
	}
	// The same for 6 between knee and head, but the head answers through its velocity. A knee 12
	// below it adds 3.6 to vy and itself moves up to 8.4 below.
	for (LegPoint *knee : { &knee1, &knee2 })
	{
		double ex = knee->x - head.x;
		double ey = knee->y - head.y;
		double q = 36.0 / (ex * ex + ey * ey + 36.0) - 0.5;
		head.vx = float(head.vx - q * (knee->x - head.x));
		head.vy = float(head.vy - q * (knee->y - head.y));
		knee->x = float(knee->x + q * (knee->x - head.x));
		knee->y = float(knee->y + q * (knee->y - head.y));
	}
	for (LegPoint *foot : { &foot1, &foot2 })
	{
		if (Blocks(sim, headType, foot->x, foot->y))
		{
			foot->x = foot->previousX;
			foot->y = foot->previousY;
		}
	}
	Spread(figure, 1, 3, gx, gy);
	Spread(figure, 0, 2, gx, gy);

	// Each foot touches its rounded cell and the one at its truncated y: y 20.7 gives rows 21 and
	// 20, while 20.2 gives row 20 twice, so that cell acts twice.
	StickmanInteract(sim, figure, i, Truncate(foot1.x + 0.5f), Truncate(foot1.y + 0.5f));
	StickmanInteract(sim, figure, i, Truncate(foot2.x + 0.5f), Truncate(foot2.y + 0.5f));
	StickmanInteract(sim, figure, i, Truncate(foot1.x + 0.5f), Truncate(foot1.y));
	StickmanInteract(sim, figure, i, Truncate(foot2.x + 0.5f), Truncate(foot2.y));

	if (!head.type)
	{
		return 1;
	}
	head.ctype = figure.element;
	return 0;
}

void StickmanInteract(Simulation *sim, Stickman &figure, int i, int x, int y)
{
	if (!InWorld(x, y) || !sim->parts[i].type || !sim->pmap[y][x])
	{
		return;
	}
	const ElementTable &elements = SimulationCatalog::Ref().elements;
	Particle &head = sim->parts[i];
	int r = sim->pmap[y][x];
	int t = TYP(r);
	Particle &p = sim->parts[ID(r)];
	int damage = 0;

	if (t == PT_SPRK && figure.element != PT_LIGH)
	{
		damage = sim->rng.Between(32, 51);
	}
	bool conducting = elements[t].HeatConduct && (t != PT_HSWC || p.life == 10) &&
		(!(t == PT_PIPE || t == PT_PPIP) || (p.tmp & 1));
	bool hurtsByHeat = (figure.element != PT_LIGH && p.temp >= 323.0f) || p.temp <= 243.0f;
	if (conducting && hurtsByHeat && !(figure.rocketBoots && t == PT_PLSM))
	{
		// Index 3 is the y of foot 1, which kicks up whichever foot made contact.
		figure.legAccelerations[3] -= 1.0f;
		damage += 2;
	}
	if (elements[t].Properties & PROP_DEADLY)
	{
		damage += t == PT_ACID ? 5 : 1;
	}
	if (elements[t].Properties & PROP_RADIOACTIVE)
	{
		damage += 1;
	}
	if (damage > 0)
	{
		// Damage equal to life leaves 0, which the controller's life check turns into death at the
		// next step.
		if (head.life < damage)
		{
			KillStickman(sim, figure, i);
			return;
		}
		head.life -= damage;
	}

	if (t == PT_PRTI)
	{
		p.tmp = PortalChannel(p.temp);
		// Without a free place the head stays where it is. The copy is made before the removal
		// gives up the slot.
		if (Particle *place = FreePortalPlace(sim, p.tmp, 1))
		{
			*place = head;
			sim->RemoveParticle(i);
			figure.spawned = 1;
			if (place->type == PT_FIGH)
			{
				sim->fighterCount++;
			}
		}
		return;
	}
	if ((t == PT_BHOL || t == PT_NBHL) && head.type)
	{
		if (!sim->legacyEnable)
		{
			p.temp = ClampTemperature(p.temp + head.temp * 0.5f);
		}
		sim->RemoveParticle(i);
	}
	if ((t == PT_VOID || (t == PT_PVOD && p.life == 10)) && head.type)
	{
		// A ctype of 0 takes every head. Otherwise the low bit of tmp inverts the match: clear
		// takes only that type, set takes only the others.
		if (!p.ctype || (p.ctype == head.type) != bool(p.tmp & 1))
		{
			sim->RemoveParticle(i);
		}
	}
}

void KillStickman(Simulation *sim, Stickman &figure, int i)
{
	const Particle &head = sim->parts[i];
	int px = CellCoordinate(head.x);
	int py = CellCoordinate(head.y);
	// The four runs of four cells form the rim of a 5 by 5 square around the head, each cell once.
	for (int n = 0; n < 4; n++)
	{
		sim->CreateParticle(-1, px - 2 + n, py - 2, figure.element, -1);
		sim->CreateParticle(-1, px - 1 + n, py + 2, figure.element, -1);
		sim->CreateParticle(-1, px - 2, py - 1 + n, figure.element, -1);
		sim->CreateParticle(-1, px + 2, py - 2 + n, figure.element, -1);
	}
	sim->RemoveParticle(i);
}

void ResetStickmanLegs(Simulation *sim, Stickman &figure, int i)
{
	const Particle &part = sim->parts[i];
	float px = float(CellCoordinate(part.x));
	float py = float(CellCoordinate(part.y));
	const float offsets[4][2] = { { -1.0f, 6.0f }, { -3.0f, 12.0f }, { 1.0f, 6.0f }, { 3.0f, 12.0f } };
	for (int k = 0; k < 4; k++)
	{
		LegPoint p = Point(figure, k);
		// Equal current and previous positions start the legs at rest. For a head at 100, 50, foot
		// 1 lands at 97, 62.
		p.x = p.previousX = px + offsets[k][0];
		p.y = p.previousY = py + offsets[k][1];
	}
	std::fill(std::begin(figure.legAccelerations), std::end(figure.legAccelerations), 0.0f);
	figure.command = 0;
	figure.previousCommand = 0;
	figure.spawned = 0;
	figure.frameCount = 0;
	figure.rocketBoots = false;
	figure.fan = false;
}

int Element_STKM_Graphics(ElementGraphicsContext &, const Particle *, int, int, int &pixel_mode, int &cola, int &colr, int &colg, int &colb, int &, int &, int &, int &)
{
	pixel_mode = PSPEC_STICKMAN;
	cola = 0;
	colr = 0;
	colg = 0;
	colb = 0;
	return 1;
}
