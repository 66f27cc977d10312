// Which thread may draw the fault screen: the one that owns the window, and no other.
#include "StartUpTestSupport.h"
#include <csignal>
#include <cstdio>
#include <thread>

namespace
{
	Graphics *faultPicture = nullptr;

	// Runs in the quick exit that ends the fault screen, so it tells how the screen left
	// the picture: only the drawing path tints it.
	void ReportPicture()
	{
		std::fputs((faultPicture->Data()[0] & 0xFFFFFF) == 0 ? "picture untouched\n" : "picture tinted\n", stderr);
	}

	// For the child of a death test: the window and handlers of the fault tests, a probe of
	// the picture at the quick exit, and a quit request that closes the fault screen at once
	// where it is shown.
	void PrepareFault(const ByteString &directory)
	{
		faultPicture = startup_test::OpenWindowForFaults(directory);
		std::at_quick_exit(ReportPicture);
		SDL_Event quit{};
		quit.type = SDL_QUIT;
		SDL_PushEvent(&quit);
	}

	class FaultScreenThreadDeathTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			GTEST_FLAG_SET(death_test_style, "fast");
		}

		TestDirectory directory;
	};

	TEST_F(FaultScreenThreadDeathTest, OnlyTheWindowsThreadTintsThePicture)
	{
		auto path = directory.Path();
		EXPECT_EXIT({
			PrepareFault(path);
			std::thread([] { std::raise(SIGSEGV); }).join();
		}, ::testing::ExitedWithCode(255), "ERROR - Details: Memory read/write error\n(.|\n)*picture untouched\n");
		EXPECT_EXIT({
			PrepareFault(path);
			std::raise(SIGSEGV);
		}, ::testing::ExitedWithCode(255), "ERROR - Details: Memory read/write error\n(.|\n)*picture tinted\n");
	}
}
