#include "simulation/SnapshotDelta.h"
#include "simulation/Snapshot.h"
#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace
{
	template<typename Item>
	Item Load(const unsigned char *bytes, std::size_t index)
	{
		Item item;
		std::memcpy(&item, bytes + index * sizeof(Item), sizeof(Item));
		return item;
	}

	// Runs of items whose bits differ. Most of a world stays the same from one undo step to
	// the next, so stretches of equal blocks are passed over with memcmp.
	template<typename Item>
	void Diff(HunkList<Item> &list, const unsigned char *older, const unsigned char *newer, std::size_t count)
	{
		constexpr std::size_t block = 256 / sizeof(Item);
		std::size_t i = 0;
		while (i < count)
		{
			if (i % block == 0 && i + block <= count && !std::memcmp(older + i * sizeof(Item), newer + i * sizeof(Item), block * sizeof(Item)))
			{
				i += block;
				continue;
			}
			if (Load<Item>(older, i) == Load<Item>(newer, i))
			{
				i++;
				continue;
			}
			typename HunkList<Item>::Hunk hunk{ std::uint32_t(i), 0 };
			while (i < count)
			{
				Item olderItem = Load<Item>(older, i);
				Item newerItem = Load<Item>(newer, i);
				if (olderItem == newerItem)
				{
					break;
				}
				list.pairs.push_back({ olderItem, newerItem });
				hunk.count++;
				i++;
			}
			list.hunks.push_back(hunk);
		}
	}

	// The lists grow while the maps are walked, then give back their spare room: a delta
	// stays in the undo history for many steps, and the doubling growth would otherwise
	// keep up to twice its pairs and hunks.
	template<typename Item, typename Record, typename Allocator>
	void DiffMap(HunkList<Item> &list, const std::vector<Record, Allocator> &older, const std::vector<Record, Allocator> &newer)
	{
		static_assert(sizeof(Record) % sizeof(Item) == 0);
		std::size_t count = std::min(older.size(), newer.size()) * (sizeof(Record) / sizeof(Item));
		Diff(list, reinterpret_cast<const unsigned char *>(older.data()), reinterpret_cast<const unsigned char *>(newer.data()), count);
		list.hunks.shrink_to_fit();
		list.pairs.shrink_to_fit();
	}

	// Writes one side of every pair into the map.
	template<typename Item, typename Record, typename Allocator>
	void Patch(const HunkList<Item> &list, std::vector<Record, Allocator> &map, bool newerSide)
	{
		std::size_t size = map.size() * (sizeof(Record) / sizeof(Item));
		auto *bytes = reinterpret_cast<unsigned char *>(map.data());
		auto pair = list.pairs.begin();
		for (auto &hunk : list.hunks)
		{
			if (std::size_t(hunk.offset) + hunk.count > size)
			{
				throw std::out_of_range("snapshot delta does not fit the snapshot");
			}
			for (std::uint32_t k = 0; k < hunk.count; k++, ++pair)
			{
				const Item &item = newerSide ? pair->newer : pair->older;
				std::memcpy(bytes + (std::size_t(hunk.offset) + k) * sizeof(Item), &item, sizeof(Item));
			}
		}
	}

	// Every map of a snapshot with the hunk list that covers it.
	template<typename Delta, typename Visit>
	void VisitMaps(Delta &delta, Visit visit)
	{
		visit(delta.pressure, &Snapshot::pressure);
		visit(delta.velocityX, &Snapshot::velocityX);
		visit(delta.velocityY, &Snapshot::velocityY);
		visit(delta.ambientHeat, &Snapshot::ambientHeat);
		visit(delta.gravityMass, &Snapshot::gravityMass);
		visit(delta.gravityMask, &Snapshot::gravityMask);
		visit(delta.gravityForceX, &Snapshot::gravityForceX);
		visit(delta.gravityForceY, &Snapshot::gravityForceY);
		visit(delta.wallMap, &Snapshot::wallMap);
		visit(delta.elecMap, &Snapshot::elecMap);
		visit(delta.airBlockMap, &Snapshot::airBlockMap);
		visit(delta.heatBlockMap, &Snapshot::heatBlockMap);
		visit(delta.fanVelocityX, &Snapshot::fanVelocityX);
		visit(delta.fanVelocityY, &Snapshot::fanVelocityY);
		visit(delta.wireless, &Snapshot::wireless);
		visit(delta.portalParticles, &Snapshot::portalParticles);
		visit(delta.stickmen, &Snapshot::stickmen);
		visit(delta.particlesCommon, &Snapshot::particles);
	}

	bool SameSigns(const std::vector<Sign> &older, const std::vector<Sign> &newer)
	{
		return std::equal(older.begin(), older.end(), newer.begin(), newer.end(), [](const Sign &a, const Sign &b) {
			return a.x == b.x && a.y == b.y && a.ju == b.ju && a.text == b.text;
		});
	}

	// The values that are stored whole: both sides are kept when they differ.
	template<typename Value>
	void KeepBothSides(bool differ, const Value &older, const Value &newer, bool &changed, Value &olderSide, Value &newerSide)
	{
		if (differ)
		{
			changed = true;
			olderSide = older;
			newerSide = newer;
		}
	}

	template<typename Value>
	void TakeSide(bool changed, Value &target, const Value &olderSide, const Value &newerSide, bool toNewer)
	{
		if (changed)
		{
			target = toNewer ? newerSide : olderSide;
		}
	}

	// Takes one side of the delta over a copy of the other snapshot.
	std::unique_ptr<Snapshot> Apply(const SnapshotDelta &delta, const Snapshot &from, bool toNewer)
	{
		auto result = std::make_unique<Snapshot>(from);
		VisitMaps(delta, [&](const auto &hunks, auto member) {
			Patch(hunks, (*result).*member, toNewer);
		});
		TakeSide(delta.signsChanged, result->signs, delta.olderSigns, delta.newerSigns, toNewer);
		TakeSide(delta.authorsChanged, result->authors, delta.olderAuthors, delta.newerAuthors, toNewer);
		TakeSide(delta.frameCountChanged, result->frameCount, delta.olderFrameCount, delta.newerFrameCount, toNewer);
		TakeSide(delta.rngStateChanged, result->rngState, delta.olderRngState, delta.newerRngState, toNewer);
		const auto &dropped = toNewer ? delta.olderOnlyParticles : delta.newerOnlyParticles;
		const auto &added = toNewer ? delta.newerOnlyParticles : delta.olderOnlyParticles;
		if (dropped.size() > result->particles.size())
		{
			throw std::out_of_range("snapshot delta does not fit the snapshot");
		}
		result->particles.resize(result->particles.size() - dropped.size());
		result->particles.insert(result->particles.end(), added.begin(), added.end());
		return result;
	}
}

std::unique_ptr<SnapshotDelta> SnapshotDelta::FromSnapshots(const Snapshot &older, const Snapshot &newer)
{
	auto delta = std::make_unique<SnapshotDelta>();
	VisitMaps(*delta, [&](auto &hunks, auto member) {
		DiffMap(hunks, older.*member, newer.*member);
	});
	KeepBothSides(!SameSigns(older.signs, newer.signs), older.signs, newer.signs, delta->signsChanged, delta->olderSigns, delta->newerSigns);
	KeepBothSides(older.authors != newer.authors, older.authors, newer.authors, delta->authorsChanged, delta->olderAuthors, delta->newerAuthors);
	KeepBothSides(older.frameCount != newer.frameCount, older.frameCount, newer.frameCount, delta->frameCountChanged, delta->olderFrameCount, delta->newerFrameCount);
	KeepBothSides(older.rngState != newer.rngState, older.rngState, newer.rngState, delta->rngStateChanged, delta->olderRngState, delta->newerRngState);
	std::size_t common = std::min(older.particles.size(), newer.particles.size());
	delta->olderOnlyParticles.assign(older.particles.begin() + common, older.particles.end());
	delta->newerOnlyParticles.assign(newer.particles.begin() + common, newer.particles.end());
	return delta;
}

std::unique_ptr<Snapshot> SnapshotDelta::Forward(const Snapshot &older) const
{
	return Apply(*this, older, true);
}

std::unique_ptr<Snapshot> SnapshotDelta::Restore(const Snapshot &newer) const
{
	return Apply(*this, newer, false);
}
