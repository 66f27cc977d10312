// Turning an area of the world into a save, and placing a save into the world.
#include "client/save/GameSave.h"
#include "simulation/ParticleMath.h"
#include "client/save/SaveFormat.h"
#include "simulation/AirField.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/StickmanHooks.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace
{
	// The cell a particle occupies.
	Vec2<int> ParticleCell(const Particle &part)
	{
		return { CellCoordinate(part.x), CellCoordinate(part.y) };
	}

	// Saves of these versions stored a stickman's fan as a special held element.
	bool HeldFanOfOlderSave(SaveVersion version, int ctype)
	{
		return (version < SaveVersions::highTypes && ctype == 256) || (version < SaveVersions::stickmanFanAs256 && ctype == 236);
	}

	bool ListsSlot(const std::vector<unsigned int> &slots, int slot)
	{
		return slot >= 0 && std::find(slots.begin(), slots.end(), unsigned(slot)) != slots.end();
	}

	// Rewrites the link of a SOAP particle held in (ctype bit, index field) through
	// newIndex, which gives -1 for targets that did not come along; such a link is cut.
	template<class NewIndex>
	void RelinkSoap(Particle &part, int linkBit, int Particle::*field, NewIndex newIndex)
	{
		if (!(part.ctype & linkBit))
		{
			return;
		}
		int target = newIndex(part.*field);
		if (target >= 0)
		{
			part.*field = target;
		}
		else
		{
			part.*field = 0;
			part.ctype &= ~linkBit;
		}
	}

	template<class NewIndex>
	void RelinkSoap(Particle &part, NewIndex newIndex)
	{
		RelinkSoap(part, soapLinkForward, &Particle::tmp, newIndex);
		RelinkSoap(part, soapLinkBackward, &Particle::tmp2, newIndex);
	}

	// visit(save x, save y, world x, world y) for every block of a save whose top left
	// block lies at worldOrigin, as far as the world's block maps reach; rows outer.
	template<class Visit>
	void ForEachBlock(Vec2<int> saveSize, Vec2<int> worldOrigin, Visit visit)
	{
		for (int y = 0; y < saveSize.y; y++)
		{
			int wy = worldOrigin.y + y;
			if (wy < 0 || wy >= YCELLS)
			{
				continue;
			}
			for (int x = 0; x < saveSize.x; x++)
			{
				int wx = worldOrigin.x + x;
				if (wx >= 0 && wx < XCELLS)
				{
					visit(x, y, wx, wy);
				}
			}
		}
	}
}

std::unique_ptr<GameSave> Simulation::CaptureSave(bool includePressure, Rect area)
{
	area = area.Intersect(Rect(0, 0, XRES, YRES));
	Vec2<int> origin = { area.x / CELL, area.y / CELL };
	Vec2<int> size = { 0, 0 };
	if (!area.Empty())
	{
		size = { (area.x + area.w - 1) / CELL - origin.x + 1, (area.y + area.h - 1) / CELL - origin.y + 1 };
	}
	auto save = std::make_unique<GameSave>(size);
	// The record is in this program's terms: no conversion of older versions applies.
	save->version = currentVersion;
	save->frameCount = frameCount;
	auto rngState = rng.GetState();
	save->rngState = { rngState[0], rngState[1] };
	Vec2<int> shift = origin * -CELL;

	auto &elements = SimulationCatalog::Ref().elements;
	// Slot -> position in the save's list, -1 for slots that were not taken.
	std::vector<int> savedIndex(MAX_PARTS, -1);
	bool hasSoap = false;
	for (int i = 0; i < MAX_PARTS && save->particleCount < MAX_PARTS; i++)
	{
		const Particle &part = parts[i];
		if (!part.type || !area.Contains(ParticleCell(part)))
		{
			continue;
		}
		if (part.type < 0 || part.type >= PT_NUM || !elements[part.type].Enabled)
		{
			continue;
		}
		savedIndex[i] = save->particleCount;
		Particle &saved = save->particles[size_t(save->particleCount++)];
		saved = part;
		saved.x += float(shift.x);
		saved.y += float(shift.y);
		hasSoap = hasSoap || part.type == PT_SOAP;
	}
	if (hasSoap)
	{
		auto newIndex = [&savedIndex](int slot) {
			return slot >= 0 && slot < MAX_PARTS ? savedIndex[size_t(slot)] : -1;
		};
		for (int n = 0; n < save->particleCount; n++)
		{
			Particle &saved = save->particles[size_t(n)];
			if (saved.type == PT_SOAP)
			{
				RelinkSoap(saved, newIndex);
			}
		}
	}

	for (int i = 0; i < int(signs.size()) && i < MAX_SIGNS && int(save->signs.size()) < MAX_SIGNS; i++)
	{
		const Sign &sign = signs[size_t(i)];
		if (!sign.text.empty() && area.Contains({ sign.x, sign.y }))
		{
			Sign copy = sign;
			copy.x += shift.x;
			copy.y += shift.y;
			save->signs.push_back(copy);
		}
	}

	// Determinism needs the air as it is, so it comes along even without includePressure.
	bool airMaps = includePressure || ensureDeterminism;
	bool gravityOn = bool(gravitySolver);
	ForEachBlock(size, origin, [&](int x, int y, int wx, int wy) {
		if (wallMap[wy][wx])
		{
			save->wallMap(x, y) = wallMap[wy][wx];
			save->fanVelocityX(x, y) = fanVelocityX[wy][wx];
			save->fanVelocityY(x, y) = fanVelocityY[wy][wx];
		}
		if (airMaps)
		{
			save->pressure(x, y) = pressure[wy][wx];
			save->velocityX(x, y) = velocityX[wy][wx];
			save->velocityY(x, y) = velocityY[wy][wx];
			save->ambientHeat(x, y) = ambientHeat[wy][wx];
		}
		if (includePressure)
		{
			save->blockAir(x, y) = airField->airBlockMap[wy][wx];
			save->blockAirHeat(x, y) = airField->heatBlockMap[wy][wx];
		}
		if (gravityOn)
		{
			save->gravityMass(x, y) = gravityInput.mass[wy][wx];
			save->gravityMask(x, y) = gravityInput.mask[wy][wx];
			save->gravityForceX(x, y) = gravityOutput.forceX[wy][wx];
			save->gravityForceY(x, y) = gravityOutput.forceY[wy][wx];
		}
	});
	save->hasBlockAirMaps = includePressure;
	save->hasGravity = gravityOn;
	save->hasPressure = airMaps;
	save->hasAmbientHeat = airMaps;
	save->ensureDeterminism = ensureDeterminism;

	save->stkm.rocketBoots1 = stickman1.rocketBoots;
	save->stkm.fan1 = stickman1.fan;
	save->stkm.rocketBoots2 = stickman2.rocketBoots;
	save->stkm.fan2 = stickman2.fan;
	for (unsigned int slot = 0; slot < MAX_FIGHTERS; slot++)
	{
		if (fighters[slot].rocketBoots)
		{
			save->stkm.rocketBootsFigh.push_back(slot);
		}
		if (fighters[slot].fan)
		{
			save->stkm.fanFigh.push_back(slot);
		}
	}

	save->gravityMode = gravityMode;
	save->customGravityX = customGravityX;
	save->customGravityY = customGravityY;
	save->airMode = airField->airMode;
	save->ambientAirTemp = airField->ambientAirTemp;
	save->edgeMode = edgeMode;
	save->legacyEnable = legacyEnable;
	save->waterEEnabled = waterEEnabled;
	save->gravityEnable = gravityOn;
	save->aheatEnable = aheat_enable;
	save->pmapbits = PMAPBITS;
	return save;
}

void Simulation::PasteSave(const GameSave &save, bool includePressure, Vec2<int> blockOffset)
{
	Vec2<int> offset = blockOffset * CELL;
	RebuildFreeList(false);

	// The existing particles of the paste area, chained per cell. The lists are made only
	// once the area holds a particle: a paste into a cleared world, as every load and
	// preview is, needs neither.
	Rect pasteArea = Rect(offset, save.blockSize * CELL).Intersect(Rect(0, 0, XRES, YRES));
	std::vector<int> cellFirst;
	std::vector<int> nextInCell;
	auto cellOf = [&pasteArea](Vec2<int> cell) {
		return size_t(cell.y - pasteArea.y) * size_t(pasteArea.w) + size_t(cell.x - pasteArea.x);
	};
	for (int i = 0; i <= lastActiveIndex; i++)
	{
		Vec2<int> cell = ParticleCell(parts[i]);
		if (parts[i].type && pasteArea.Contains(cell))
		{
			if (cellFirst.empty())
			{
				cellFirst.assign(size_t(pasteArea.w) * size_t(pasteArea.h), -1);
				nextInCell.assign(MAX_PARTS, -1);
			}
			nextInCell[size_t(i)] = cellFirst[cellOf(cell)];
			cellFirst[cellOf(cell)] = i;
		}
	}

	auto &elements = SimulationCatalog::Ref().elements;
	// Position in the save's list -> new slot, -1 for particles that were not placed.
	int savedCount = std::clamp(save.particleCount, 0, int(save.particles.size()));
	std::vector<int> pastedIndex(size_t(savedCount), -1);
	// Slots filled by this paste, which the removal of what lay under it must spare even
	// when a callback freed a listed slot and the paste took it again.
	std::vector<bool> pastedSlot(MAX_PARTS, false);
	bool hasSoap = false;
	for (int n = 0; n < savedCount; n++)
	{
		const Particle &saved = save.particles[size_t(n)];
		int type = saved.type;
		float fx = saved.x + float(offset.x);
		float fy = saved.y + float(offset.y);
		// Tested as floats first: a position far out (or NaN) has no int cell.
		if (type <= 0 || type >= PT_NUM || !(fx >= -0.5f && fx < XRES - 0.5f && fy >= -0.5f && fy < YRES - 0.5f))
		{
			continue;
		}
		Vec2<int> cell = { int(std::floor(fx + 0.5f)), int(std::floor(fy + 0.5f)) };
		if ((type == PT_STKM && stickman1.spawned) || (type == PT_STKM2 && stickman2.spawned))
		{
			continue;
		}
		if ((type == PT_SPAWN || type == PT_SPAWN2) && elementCount[type])
		{
			continue;
		}
		if (type == PT_FIGH && fighterCount >= MAX_FIGHTERS)
		{
			continue;
		}
		const Element &element = elements[type];
		if (!element.Enabled)
		{
			continue;
		}
		if (element.CreateAllowed && !element.CreateAllowed(this, -3, int(fx + 0.5f), int(fy + 0.5f), type))
		{
			continue;
		}

		if (!cellFirst.empty() && pasteArea.Contains(cell))
		{
			int &first = cellFirst[cellOf(cell)];
			for (int r = first; r != -1; r = nextInCell[size_t(r)])
			{
				if (parts[r].type && !pastedSlot[size_t(r)])
				{
					RemoveParticle(r);
				}
			}
			first = -1;
		}

		int fightersBefore = fighterCount;
		int i = CreateParticle(-3, cell.x, cell.y, type, -1);
		if (i < 0)
		{
			continue;
		}
		// The fighter slot the creation claimed, if its callbacks did.
		int claimedFighter = -1;
		if (type == PT_FIGH && fighterCount == fightersBefore + 1 && parts[i].tmp >= 0 && parts[i].tmp < MAX_FIGHTERS
		    && fighters[parts[i].tmp].spawned)
		{
			claimedFighter = parts[i].tmp;
		}
		pastedSlot[size_t(i)] = true;
		pastedIndex[size_t(n)] = i;
		if (i > lastActiveIndex)
		{
			lastActiveIndex = i;
		}
		Particle &part = parts[i];
		part = saved;
		part.x = fx;
		part.y = fy;

		switch (type)
		{
		case PT_STKM:
		case PT_STKM2:
		{
			Stickman &figure = type == PT_STKM ? stickman1 : stickman2;
			if (ResetStickman)
			{
				ResetStickman(this, figure, i);
			}
			figure.spawned = 1;
			figure.element = PT_DUST;
			figure.rocketBoots = type == PT_STKM ? save.stkm.rocketBoots1 : save.stkm.rocketBoots2;
			figure.fan = HeldFanOfOlderSave(save.version, part.ctype) || (type == PT_STKM ? save.stkm.fan1 : save.stkm.fan2);
			break;
		}
		case PT_SPAWN:
			stickman1.spawnPoint = i;
			break;
		case PT_SPAWN2:
			stickman2.spawnPoint = i;
			break;
		case PT_SOAP:
			hasSoap = true;
			break;
		case PT_FIGH:
		{
			int savedSlot = part.tmp;
			int slot = claimedFighter;
			if (slot < 0 && Element_FIGH_Allocate)
			{
				slot = Element_FIGH_Allocate(this);
			}
			// Also before a removal, which would otherwise free the saved slot, another
			// fighter's by now.
			part.tmp = slot;
			if (slot < 0)
			{
				RemoveParticle(i);
				pastedIndex[size_t(n)] = -1;
				break;
			}
			bool heldFan = HeldFanOfOlderSave(save.version, part.ctype);
			if (heldFan)
			{
				part.ctype = 0;
			}
			Stickman &figure = fighters[slot];
			figure.element = PT_DUST;
			if (ResetStickman)
			{
				ResetStickman(this, figure, i);
			}
			if (part.ctype > 0 && part.ctype < PT_NUM)
			{
				figure.element = part.ctype;
			}
			figure.spawned = 1;
			figure.fan = heldFan || ListsSlot(save.stkm.fanFigh, savedSlot);
			figure.rocketBoots = ListsSlot(save.stkm.rocketBootsFigh, savedSlot);
			break;
		}
		case PT_GLAS:
		case PT_QRTZ:
		case PT_TUNG:
			if (!includePressure)
			{
				part.tmp3 = 0;
			}
			break;
		}
	}

	lastActiveIndex = MAX_PARTS - 1;
	forceStackingCheck = true;
	pipeTriggerPending = true;
	RebuildFreeList(false);

	if (hasSoap)
	{
		auto newIndex = [&pastedIndex](int position) {
			return position >= 0 && position < int(pastedIndex.size()) ? pastedIndex[size_t(position)] : -1;
		};
		for (int n = 0; n < int(pastedIndex.size()); n++)
		{
			int i = pastedIndex[size_t(n)];
			if (i >= 0 && parts[i].type == PT_SOAP)
			{
				RelinkSoap(parts[i], newIndex);
			}
		}
	}

	for (const Sign &sign : save.signs)
	{
		if (signs.size() >= MAX_SIGNS)
		{
			break;
		}
		// In 64 bits: a read save may place a sign anywhere an int reaches.
		std::int64_t x = std::int64_t(sign.x) + offset.x;
		std::int64_t y = std::int64_t(sign.y) + offset.y;
		if (!sign.text.empty() && x >= 0 && x < XRES && y >= 0 && y < YRES)
		{
			Sign copy = sign;
			copy.x = int(x);
			copy.y = int(y);
			signs.push_back(copy);
		}
	}

	bool gravityTaken = false;
	ForEachBlock(save.blockSize, blockOffset, [&](int x, int y, int wx, int wy) {
		if (save.wallMap(x, y))
		{
			wallMap[wy][wx] = save.wallMap(x, y);
			fanVelocityX[wy][wx] = save.fanVelocityX(x, y);
			fanVelocityY[wy][wx] = save.fanVelocityY(x, y);
		}
		if (includePressure)
		{
			if (save.hasPressure)
			{
				pressure[wy][wx] = save.pressure(x, y);
				velocityX[wy][wx] = save.velocityX(x, y);
				velocityY[wy][wx] = save.velocityY(x, y);
			}
			if (save.hasAmbientHeat)
			{
				ambientHeat[wy][wx] = save.ambientHeat(x, y);
			}
			if (save.hasBlockAirMaps)
			{
				airField->airBlockMap[wy][wx] = save.blockAir(x, y);
				airField->heatBlockMap[wy][wx] = save.blockAirHeat(x, y);
			}
		}
		if (save.hasGravity && gravitySolver)
		{
			gravityInput.mass[wy][wx] = save.gravityMass(x, y);
			gravityInput.mask[wy][wx] = save.gravityMask(x, y);
			gravityOutput.forceX[wy][wx] = save.gravityForceX(x, y);
			gravityOutput.forceY[wy][wx] = save.gravityForceY(x, y);
			gravityTaken = true;
		}
	});
	if (gravityTaken)
	{
		gravityInputDirty = true;
		GravityInput input;
		input.mass = gravityInput.mass;
		input.mask = gravityInput.mask;
		GravityOutput output;
		output.forceX = gravityOutput.forceX;
		output.forceY = gravityOutput.forceY;
		SetGravityFields(input, output);
	}
	gravityWallChanged = true;
	if (!save.hasBlockAirMaps)
	{
		airField->EstimateBlockMaps();
	}
}
