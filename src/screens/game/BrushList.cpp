/*
 * Builds the list of brushes and switches between them while carrying the radius over. Build puts
 * the three fixed shapes first and appends what LoadBrushFiles returns, so picture brushes start
 * at index 3. Both Build and SetBrushID read the old radius before changing anything and set it on
 * the new current brush last.
 */
#include "screens/game/BrushList.h"
#include "platform/system/Platform.h"
#include "screens/game/BrushShapes.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iostream>

namespace
{
	// A picture of 4,096 by 4,096 cells, ten times the widest brush the tools draw (401).
	constexpr std::uint64_t maxBrushFileBytes = std::uint64_t(16) << 20;
}

std::vector<std::unique_ptr<Brush>> LoadBrushFiles(const ByteString &folder)
{
	std::vector<ByteString> names;
	for (auto &name : Platform::DirectoryList(folder))
	{
		if (name.ToLower().ends_with(".ptb"))
		{
			names.push_back(name);
		}
	}
	// Brush indices follow this order, so it must not depend on how the directory is listed.
	std::sort(names.begin(), names.end());
	std::vector<std::unique_ptr<Brush>> loaded;
	for (auto &name : names)
	{
		std::vector<char> data;
		if (Platform::ReadRegularFile(data, folder + "/" + name, maxBrushFileBytes) != Platform::ReadOutcome::read)
		{
			std::cout << "Brushes: Skipping " << name << ". Could not open" << std::endl;
			continue;
		}
		// A file of 81 bytes gives side 9 and passes; one of 80 gives 8, and 64 differs from 80,
		// so it is skipped.
		auto side = std::size_t(std::sqrt(double(data.size())));
		if (side * side != data.size())
		{
			std::cout << "Brushes: Skipping " << name << ". Invalid bitmap size" << std::endl;
			continue;
		}
		std::vector<unsigned char> picture(data.begin(), data.end());
		loaded.push_back(std::make_unique<BitmapBrush>(Vec2<int>(int(side), int(side)), picture));
	}
	return loaded;
}

void BrushList::Build(bool perfectCircle, ByteString folder)
{
	// Read before the clear, which destroys the brush that Current() refers to.
	Vec2<int> radius = brushes.empty() ? Vec2<int>(4, 4) : Current().GetRadius();
	brushes.clear();
	brushes.push_back(std::make_unique<EllipseBrush>(perfectCircle));
	brushes.push_back(std::make_unique<RectangleBrush>());
	brushes.push_back(std::make_unique<TriangleBrush>());
	for (auto &brush : LoadBrushFiles(folder))
	{
		brushes.push_back(std::move(brush));
	}
	if (currentBrush < 0 || currentBrush >= int(brushes.size()))
	{
		currentBrush = 0;
	}
	Current().SetRadius(radius);
}

void BrushList::SetBrushID(int index)
{
	if (brushes.empty())
	{
		return;
	}
	Vec2<int> radius = Current().GetRadius();
	// The sign is extended to 64 bits first. With 3 brushes, -1 becomes 2^64 - 1, which 3 divides,
	// so it selects 0.
	auto pattern = std::uint64_t(std::int64_t(index));
	currentBrush = int(pattern % brushes.size());
	Current().SetRadius(radius);
}
