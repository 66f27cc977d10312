/*
 * Stores a tool's description and gives every operation an empty body, so a derived tool overrides
 * just the ones it supports. GetTexture is the one method here with work to do.
 */
#include "simulation/tools/Tool.h"
#include "graphics/VideoBuffer.h"
#include <utility>

Tool::Tool(int id, String name, String description, RGB colour, ByteString identifier, IconGeneratorFunc textureGen, bool blocky) :
	textureGen(textureGen), id(id), name(std::move(name)), description(std::move(description)),
	identifier(std::move(identifier)), colour(colour), blocky(blocky)
{
}

void Tool::Click(Simulation &, const Brush &, Vec2<int>)
{
}

void Tool::Draw(Simulation &, const Brush &, Vec2<int>)
{
}

void Tool::DrawLine(Simulation &, const Brush &, Vec2<int>, Vec2<int>, bool)
{
}

void Tool::DrawRect(Simulation &, const Brush &, Vec2<int>, Vec2<int>)
{
}

void Tool::DrawFill(Simulation &, const Brush &, Vec2<int>)
{
}

void Tool::Drag(Simulation &, const Brush &, Vec2<int>, Vec2<int>)
{
}

void Tool::Select(int)
{
}

std::unique_ptr<VideoBuffer> Tool::GetTexture(Vec2<int> size) const
{
	// textureGen defaults to null in the constructor, so it is tested before the call.
	if (!textureGen)
	{
		return nullptr;
	}
	// Passing the id lets several tools share one generator.
	return textureGen(id, size);
}
