// Icons of the interface tools that have a picture of their own.
#pragma once
#include "common/Vec2.h"
#include <memory>

class VideoBuffer;

std::unique_ptr<VideoBuffer> SampleToolIcon(int toolId, Vec2<int> size);
std::unique_ptr<VideoBuffer> SignToolIcon(int toolId, Vec2<int> size);
