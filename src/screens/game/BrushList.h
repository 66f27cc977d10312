// The game screen's brushes: the three built-in shapes, then one per picture file, with
// the current one. The radius travels with the selection, so the size survives a change
// of shape and a rebuild.
#pragma once
#include "common/String.h"
#include "simulation/tools/Brush.h"
#include <memory>
#include <vector>

class BrushList
{
public:
	// Replaces every brush: an ellipse (perfect circle or not), a rectangle, a triangle,
	// then one brush per ".ptb" file of the folder in name order. The current brush keeps
	// its radius ((4, 4) on the first build) and falls back to the ellipse when its index
	// is gone. Unreadable and non-square files are skipped with a line on standard output.
	void Build(bool perfectCircle, ByteString folder = "Brushes");
	// The index is taken modulo the number of brushes, as an unsigned 64-bit pattern (so -1
	// with 4 brushes is 3); the new brush takes the radius of the old.
	void SetBrushID(int index);

	Brush &Current() const
	{
		return *brushes[currentBrush];
	}

	int CurrentIndex() const
	{
		return currentBrush;
	}

	const std::vector<std::unique_ptr<Brush>> &Brushes() const
	{
		return brushes;
	}

	// Scripts may replace a brush of the list; they rebuild its bitmaps themselves.
	std::vector<std::unique_ptr<Brush>> &Brushes()
	{
		return brushes;
	}

	bool Empty() const
	{
		return brushes.empty();
	}

private:
	std::vector<std::unique_ptr<Brush>> brushes;
	int currentBrush = 0;
};

// The picture brushes of the folder: files whose name ends in ".ptb" in any case, each a
// square of N by N bytes.
std::vector<std::unique_ptr<Brush>> LoadBrushFiles(const ByteString &folder);
