// The golden picture lives in tests/data/simulation; when a change of it is intended, run
// this suite with VORLIX_REGENERATE_GOLDENS=1 (which writes the picture instead of
// comparing) and look at the picture before committing it.
#include "SaveWorldSupport.h"
#include "graphics/GoldenPictureSupport.h"
#include "graphics/renderer/Renderer.h"
#include "graphics/VideoBuffer.h"
#include "simulation/ElementHooks.h"
#include "simulation/SavePreviewRenderer.h"
#include <string>
#include <thread>

using savetest::Add;
using savetest::MakeParticle;

namespace
{
	class SavePreviewRendererTest : public SaveWorldTest
	{
	protected:
		std::unique_ptr<SavePreviewRenderer> previews = std::make_unique<SavePreviewRenderer>();
	};

	// A pile of dust on a wall ledge, a pool of water, a cloud of gas, a decorated row,
	// radioactive grains and a sign.
	std::unique_ptr<GameSave> SceneSave()
	{
		auto save = std::make_unique<GameSave>(Vec2<int>(30, 20));
		save->version = currentVersion;
		for (int x = 8; x < 40; x++)
		{
			for (int y = 40 + std::abs(x - 24) / 2; y < 56; y++)
			{
				Add(*save, MakeParticle(PT_DUST, float(x), float(y)));
			}
		}
		for (int x = 50; x < 90; x++)
		{
			for (int y = 48; y < 56; y++)
			{
				Add(*save, MakeParticle(PT_WATR, float(x), float(y)));
			}
		}
		for (int k = 0; k < 40; k++)
		{
			Add(*save, MakeParticle(PT_GAS, float(60 + (k * 7) % 40), float(10 + (k * 3) % 20)));
		}
		for (int k = 0; k < 16; k++)
		{
			auto diamond = MakeParticle(PT_DMND, float(20 + k), 66.0f);
			diamond.dcolour = 0xFF000000 | std::uint32_t(k * 16) << 16 | 0x40A0;
			Add(*save, diamond);
		}
		for (int k = 0; k < 6; k++)
		{
			Add(*save, MakeParticle(PT_URAN, float(100 + 2 * k), float(30 + (k % 3) * 4)));
		}
		for (int x = 1; x < 11; x++)
		{
			save->wallMap(x, 14) = WL_WALL;
		}
		save->wallMap(20, 16) = WL_FAN;
		save->signs.emplace_back(String("Preview"), 8, 12, JUSTMODE_LEFT);
		return save;
	}

	bool SamePicture(const VideoBuffer &a, const VideoBuffer &b)
	{
		return a.Size() == b.Size() && std::equal(a.Data(), a.Data() + a.Size().x * a.Size().y, b.Data());
	}

	// The sum of every channel of every pixel.
	long Brightness(const VideoBuffer &picture)
	{
		long sum = 0;
		for (int k = 0; k < picture.Size().x * picture.Size().y; k++)
		{
			Pixel pixel = picture.Data()[k];
			sum += long(pixel >> 16 & 0xFF) + long(pixel >> 8 & 0xFF) + long(pixel & 0xFF);
		}
		return sum;
	}
}

TEST_F(SavePreviewRendererTest, PictureHasFourPixelsPerBlock)
{
	GameSave save(Vec2<int>(10, 5));
	auto picture = previews->Render(save, false, RenderSettings{});
	ASSERT_TRUE(picture);
	EXPECT_EQ(picture->Size(), Vec2<int>(40, 20));

	GameSave whole(Vec2<int>(XCELLS, YCELLS));
	EXPECT_EQ(previews->Render(whole, false, RenderSettings{})->Size(), Vec2<int>(XRES, YRES));
}

TEST_F(SavePreviewRendererTest, ShowsTheSaveAsTheGoldenPicture)
{
	auto picture = previews->Render(*SceneSave(), false, RenderSettings{});
	std::string path = std::string(VORLIX_TEST_DATA_DIR) + "/simulation/save_preview.png";
	CheckGoldenPicture(*picture, path, "save_preview");
}

TEST_F(SavePreviewRendererTest, EachPreviewStartsFromAnEmptyWorldAndFireLayer)
{
	auto scene = SceneSave();
	auto first = previews->Render(*scene, true, RenderSettings{});
	// A different save in between leaves nothing behind.
	GameSave other(Vec2<int>(30, 20));
	for (int x = 0; x < 120; x++)
	{
		Add(other, MakeParticle(PT_GAS, float(x), 5.0f));
	}
	previews->Render(other, true, RenderSettings{});
	auto second = previews->Render(*scene, true, RenderSettings{});
	EXPECT_TRUE(SamePicture(*first, *second));
}

TEST_F(SavePreviewRendererTest, FireWarmUpBuildsTheGlow)
{
	GameSave save(Vec2<int>(10, 10));
	for (int k = 0; k < 10; k++)
	{
		Add(save, MakeParticle(PT_GAS, float(16 + k), 20.0f));
	}
	auto cold = previews->Render(save, false, RenderSettings{});
	auto warm = previews->Render(save, true, RenderSettings{});
	// The gas draws only into the fire layer: one pass of it without the warm-up, which
	// builds it up over sixteen.
	EXPECT_GT(Brightness(*cold), 0);
	EXPECT_GT(Brightness(*warm), Brightness(*cold) * 3 / 2);
}

TEST_F(SavePreviewRendererTest, PreviewsFromTwoThreadsWhileTheGameDraws)
{
	auto scene = SceneSave();
	GameSave small(Vec2<int>(10, 10));
	for (int k = 0; k < 30; k++)
	{
		Add(small, MakeParticle(PT_WATR, float(5 + k), 20.0f));
	}
	auto sceneReference = previews->Render(*scene, true, RenderSettings{});
	auto smallReference = previews->Render(small, false, RenderSettings{});
	catalog.graphicsCache.fill(GraphicsCacheEntry{});

	// The game's own world, drawn on this thread meanwhile.
	Place(PT_DUST, 100, 100);
	sim->RebuildFreeList(false);
	sim->useScriptCallbacks = true;
	auto gameRenderer = std::make_unique<Renderer>();
	int gameParticles = sim->partCount;

	constexpr int rounds = 4;
	bool sceneSame[rounds] = {};
	bool smallSame[rounds] = {};
	std::thread first([&] {
		for (int k = 0; k < rounds; k++)
		{
			sceneSame[k] = SamePicture(*previews->Render(*scene, true, RenderSettings{}), *sceneReference);
		}
	});
	std::thread second([&] {
		for (int k = 0; k < rounds; k++)
		{
			smallSame[k] = SamePicture(*previews->Render(small, false, RenderSettings{}), *smallReference);
		}
	});
	for (int k = 0; k < rounds; k++)
	{
		DrawSimulationFrame(*gameRenderer, RenderSettings{}, *sim);
	}
	first.join();
	second.join();
	for (int k = 0; k < rounds; k++)
	{
		EXPECT_TRUE(sceneSame[k]) << k;
		EXPECT_TRUE(smallSame[k]) << k;
	}
	// The game's world is as it was; only its own draws filled the cache.
	EXPECT_EQ(sim->partCount, gameParticles);
	EXPECT_FALSE(sim->pipeTriggerPending);
	EXPECT_TRUE(catalog.graphicsCache[PT_DUST].isReady);
	EXPECT_FALSE(catalog.graphicsCache[PT_WATR].isReady);
}
