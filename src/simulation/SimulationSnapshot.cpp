// Taking and restoring undo snapshots of the world.
#include "simulation/AirField.h"
#include "simulation/Simulation.h"
#include "simulation/Snapshot.h"
#include <algorithm>
#include <cstring>

namespace
{
	// Size cannot be deduced from a pointer, so callers name it; it must not exceed the records
	// that lie in a row behind from.
	template<typename Item, std::size_t Size, typename Allocator>
	void CopyOut(std::vector<Item, Allocator> &to, const Item *from)
	{
		to.assign(from, from + Size);
	}

	template<typename Item, std::size_t Size, typename Allocator>
	void CopyIn(Item *to, const std::vector<Item, Allocator> &from)
	{
		// When the vector is shorter than the target, the records past its end keep what they
		// held; callers that need them cleared must do it first.
		std::copy_n(from.begin(), std::min(from.size(), Size), to);
	}

	// Writes only the records that differ: the portals are mostly empty, and the empty
	// entries of a world whose zero pages went back stay unwritten then.
	template<typename Item, std::size_t Size, typename Allocator>
	void CopyChangedIn(Item *to, const std::vector<Item, Allocator> &from)
	{
		// As in CopyIn, target records beyond the end of the vector are left alone.
		std::size_t count = std::min(from.size(), Size);
		for (std::size_t k = 0; k < count; k++)
		{
			if (std::memcmp(&to[k], &from[k], sizeof(Item)))
			{
				std::memcpy(static_cast<void *>(&to[k]), &from[k], sizeof(Item));
			}
		}
	}

	template<typename Field>
	void CopyField(Stickman &to, const Stickman &from, Field Stickman::*member)
	{
		// Field may be an array type, which plain assignment could not copy; sizeof(Field) then
		// covers the whole array.
		std::memcpy(&(to.*member), &(from.*member), sizeof(Field));
	}

	// Copies the fields alone: the world's records may carry anything in their filler
	// bytes, which the hash and the word-wise deltas would otherwise see.
	void CopyStickman(Stickman &to, const Stickman &from)
	{
		// A field added to the record must be added here too.
		static_assert(sizeof(Stickman) == 120);
		// Must come before the field copies, which it would wipe. It gives the filler bytes a
		// fixed value, so figures with equal fields are equal byte for byte.
		std::memset(static_cast<void *>(&to), 0, sizeof(Stickman));
		CopyField(to, from, &Stickman::command);
		CopyField(to, from, &Stickman::previousCommand);
		CopyField(to, from, &Stickman::element);
		CopyField(to, from, &Stickman::legPoints);
		CopyField(to, from, &Stickman::legAccelerations);
		CopyField(to, from, &Stickman::spawned);
		CopyField(to, from, &Stickman::frameCount);
		CopyField(to, from, &Stickman::rocketBoots);
		CopyField(to, from, &Stickman::fan);
		CopyField(to, from, &Stickman::spawnPoint);
	}

	// The portal and wireless arrays are copied as one flat run from their first element, so these
	// products must match the full dimensions of the arrays.
	constexpr std::size_t portalSlots = std::size_t(CHANNELS) * PORTAL_DIRECTIONS * PORTAL_CAPACITY;
	constexpr std::size_t wirelessSlots = std::size_t(CHANNELS) * 2;
}

std::unique_ptr<Snapshot> Simulation::CreateSnapshot() const
{
	auto snapshot = std::make_unique<Snapshot>();
	CopyOut<float, NCELL>(snapshot->pressure, &pressure[0][0]);
	CopyOut<float, NCELL>(snapshot->velocityX, &velocityX[0][0]);
	CopyOut<float, NCELL>(snapshot->velocityY, &velocityY[0][0]);
	CopyOut<float, NCELL>(snapshot->ambientHeat, &ambientHeat[0][0]);
	CopyOut<std::uint8_t, NCELL>(snapshot->wallMap, &wallMap[0][0]);
	CopyOut<std::uint8_t, NCELL>(snapshot->elecMap, &elecMap[0][0]);
	CopyOut<std::uint8_t, NCELL>(snapshot->airBlockMap, &airField->airBlockMap[0][0]);
	CopyOut<std::uint8_t, NCELL>(snapshot->heatBlockMap, &airField->heatBlockMap[0][0]);
	CopyOut<float, NCELL>(snapshot->fanVelocityX, &fanVelocityX[0][0]);
	CopyOut<float, NCELL>(snapshot->fanVelocityY, &fanVelocityY[0][0]);
	// Slots above lastActiveIndex are not stored, so the length varies with the world; an index of
	// -1 gives an empty list. RestoreSnapshot makes up for the missing tail by clearing the types
	// first.
	snapshot->particles.assign(parts, parts + lastActiveIndex + 1);
	CopyOut<Particle, portalSlots>(snapshot->portalParticles, &portalParticles[0][0][0]);
	CopyOut<std::int32_t, wirelessSlots>(snapshot->wireless, &wireless[0][0]);
	// The fighters come first, then stickman2, then stickman1. RestoreSnapshot finds the two
	// stickmen by counting from the end, so this order must change in both places together.
	snapshot->stickmen.resize(MAX_FIGHTERS + 2);
	for (int i = 0; i < MAX_FIGHTERS; i++)
	{
		CopyStickman(snapshot->stickmen[i], fighters[i]);
	}
	CopyStickman(snapshot->stickmen[MAX_FIGHTERS], stickman2);
	CopyStickman(snapshot->stickmen[MAX_FIGHTERS + 1], stickman1);
	CopyOut<float, NCELL>(snapshot->gravityMass, gravityInput.mass.Data());
	CopyOut<std::uint32_t, NCELL>(snapshot->gravityMask, gravityInput.mask.Data());
	CopyOut<float, NCELL>(snapshot->gravityForceX, gravityOutput.forceX.Data());
	CopyOut<float, NCELL>(snapshot->gravityForceY, gravityOutput.forceY.Data());
	snapshot->signs = signs;
	snapshot->frameCount = frameCount;
	// Kept with the frame counter so that a restored world draws the same random numbers as the
	// one the snapshot was taken from.
	snapshot->rngState = rng.GetState();
	return snapshot;
}

void Simulation::RestoreSnapshot(const Snapshot &snapshot)
{
	// The counts belong to the particles about to be replaced. They are zeroed and flagged for a
	// recount rather than worked out here.
	std::fill(std::begin(elementCount), std::end(elementCount), 0);
	elementRecountPending = true;
	forceStackingCheck = true;

	// The stored list may be shorter than the array. With a list of 100 records, slots from 100 on
	// would otherwise keep their old particles; type 0 marks them free.
	for (Particle &part : parts)
	{
		part.type = 0;
	}
	CopyIn<Particle, MAX_PARTS>(parts, snapshot.particles);

	CopyIn<float, NCELL>(&pressure[0][0], snapshot.pressure);
	CopyIn<float, NCELL>(&velocityX[0][0], snapshot.velocityX);
	CopyIn<float, NCELL>(&velocityY[0][0], snapshot.velocityY);
	CopyIn<float, NCELL>(&ambientHeat[0][0], snapshot.ambientHeat);
	CopyIn<std::uint8_t, NCELL>(&wallMap[0][0], snapshot.wallMap);
	CopyIn<std::uint8_t, NCELL>(&elecMap[0][0], snapshot.elecMap);
	CopyIn<std::uint8_t, NCELL>(&airField->airBlockMap[0][0], snapshot.airBlockMap);
	CopyIn<std::uint8_t, NCELL>(&airField->heatBlockMap[0][0], snapshot.heatBlockMap);
	CopyIn<float, NCELL>(&fanVelocityX[0][0], snapshot.fanVelocityX);
	CopyIn<float, NCELL>(&fanVelocityY[0][0], snapshot.fanVelocityY);
	// Unlike the maps above, records that already match are only read, so their memory pages are
	// not written to.
	CopyChangedIn<Particle, portalSlots>(&portalParticles[0][0][0], snapshot.portalParticles);
	CopyIn<std::int32_t, wirelessSlots>(&wireless[0][0], snapshot.wireless);

	// The last two records are the stickmen, the rest the fighters.
	std::size_t figures = snapshot.stickmen.size();
	// Guards the unsigned subtractions below, which would wrap for fewer than two records; the
	// figures of the world then stay as they are.
	if (figures >= 2)
	{
		// A snapshot with fewer fighter records than MAX_FIGHTERS leaves the remaining fighters
		// untouched, and surplus records are ignored.
		std::size_t fighterRecords = std::min(figures - 2, std::size_t(MAX_FIGHTERS));
		std::copy_n(snapshot.stickmen.begin(), fighterRecords, fighters);
		stickman2 = snapshot.stickmen[figures - 2];
		stickman1 = snapshot.stickmen[figures - 1];
	}

	// Both halves are filled in local copies and handed over in one call, so that masses, mask and
	// forces change together.
	GravityInput input;
	CopyIn<float, NCELL>(input.mass.Data(), snapshot.gravityMass);
	CopyIn<std::uint32_t, NCELL>(input.mask.Data(), snapshot.gravityMask);
	GravityOutput output;
	CopyIn<float, NCELL>(output.forceX.Data(), snapshot.gravityForceX);
	CopyIn<float, NCELL>(output.forceY.Data(), snapshot.gravityForceY);
	SetGravityFields(input, output);

	signs = snapshot.signs;
	frameCount = snapshot.frameCount;
	rng.SetState(snapshot.rngState);

	// The old index says nothing about the restored particles. Setting it to the last slot before
	// the free list is rebuilt puts every restored particle within its range.
	lastActiveIndex = MAX_PARTS - 1;
	RebuildFreeList(false);
}
