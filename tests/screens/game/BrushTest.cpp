/*
 * Checks the brush shapes and the loading and choosing of brushes by comparing the cells they
 * produce with small hand-drawn pictures or cell counts. The shape tests work in memory: they set
 * a radius, which gives a bitmap of 2r + 1 cells along each axis, and then read the bitmap,
 * outline or centred view. The file tests write .ptb files into a temporary folder and pass it to
 * the loader or to a brush list. There the order of calls matters, since a list picks up changes
 * in the folder when it is built again.
 */
#include "screens/game/BrushList.h"
#include "screens/game/BrushShapes.h"
#include "common/ChildProcess.h"
#include <gtest/gtest.h>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace
{
	// The bitmap as rows of '#' (set) and '.' (unset).
	std::vector<std::string> Picture(const Brush::Bitmap &bitmap)
	{
		std::vector<std::string> rows;
		for (int y = 0; y < bitmap.height; y++)
		{
			std::string row;
			for (int x = 0; x < bitmap.width; x++)
			{
				// Any nonzero byte counts as set, so a faint 100 looks the same as 255; tests that
				// care about the stored value read the cell itself.
				row += bitmap(x, y) ? '#' : '.';
			}
			rows.push_back(row);
		}
		return rows;
	}

	int SetCells(const Brush::Bitmap &bitmap)
	{
		// Counts over the whole plane, so a total says nothing about where the cells lie.
		return int(std::count_if(bitmap.items.begin(), bitmap.items.end(), [](unsigned char cell) {
			return cell != 0;
		}));
	}

	// A folder of its own under the system's temporary directory, removed afterwards.
	class BrushFolder : public ::testing::Test
	{
	protected:
		// The process id keeps test programs running side by side apart. Tests within one process
		// share the path, so they rely on SetUp and TearDown to start empty.
		std::filesystem::path folder = std::filesystem::temp_directory_path() / ("vorlix-brushes-" + std::to_string(getpid()));

		void SetUp() override
		{
			// Clears what a run that ended before TearDown may have left under the same id; a
			// missing folder is no error here.
			std::filesystem::remove_all(folder);
			std::filesystem::create_directories(folder);
		}

		void TearDown() override
		{
			std::filesystem::remove_all(folder);
		}

		void Write(const std::string &name, const std::vector<unsigned char> &bytes)
		{
			// Opening creates the file even when there are no bytes to write, which is how the
			// tests get an empty one.
			std::ofstream file(folder / name, std::ios::binary);
			file.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
		}

		ByteString Folder() const
		{
			return folder.string();
		}
	};
}

TEST(BrushShapeTest, RadiusZeroIsOneCellForEveryShape)
{
	EllipseBrush ellipse(false);
	EllipseBrush circle(true);
	RectangleBrush rectangle;
	TriangleBrush triangle;
	for (Brush *brush : std::initializer_list<Brush *>{ &ellipse, &circle, &rectangle, &triangle })
	{
		brush->SetRadius({ 0, 0 });
		EXPECT_EQ(Picture(brush->GetBitmap()), std::vector<std::string>{ "#" });
		EXPECT_EQ(Picture(brush->GetOutline()), std::vector<std::string>{ "#" });
	}
}

TEST(BrushShapeTest, Ellipses)
{
	EllipseBrush plain(false);
	plain.SetRadius({ 1, 1 });
	EXPECT_EQ(SetCells(plain.GetBitmap()), 5);
	EllipseBrush circle(true);
	circle.SetRadius({ 1, 1 });
	// The circle flag changes the result even at equal radii: all 3 by 3 cells are set, where the
	// plain ellipse leaves the four corners out.
	EXPECT_EQ(SetCells(circle.GetBitmap()), 9);

	plain.SetRadius({ 3, 2 });
	EXPECT_EQ(Picture(plain.GetBitmap()), (std::vector<std::string>{
		"...#...",
		".#####.",
		"#######",
		".#####.",
		"...#...",
	}));
	EXPECT_EQ(Picture(plain.GetOutline()), (std::vector<std::string>{
		"...#...",
		".##.##.",
		"#.....#",
		".##.##.",
		"...#...",
	}));
	// A zero horizontal radius is the whole column.
	plain.SetRadius({ 0, 3 });
	EXPECT_EQ(SetCells(plain.GetBitmap()), 7);
	plain.SetRadius({ 3, 0 });
	EXPECT_EQ(Picture(plain.GetBitmap()), std::vector<std::string>{ "#######" });
}

TEST(BrushShapeTest, RectangleAndTriangle)
{
	RectangleBrush rectangle;
	rectangle.SetRadius({ 2, 1 });
	EXPECT_EQ(SetCells(rectangle.GetBitmap()), 15);
	// The outline is one cell thick: 5 by 3 is 15 cells, less the inner 3 by 1.
	EXPECT_EQ(SetCells(rectangle.GetOutline()), 12);

	TriangleBrush triangle;
	triangle.SetRadius({ 2, 2 });
	EXPECT_EQ(Picture(triangle.GetBitmap()), (std::vector<std::string>{
		"..#..",
		"..#..",
		".###.",
		".###.",
		"#####",
	}));
	triangle.SetRadius({ 3, 0 });
	EXPECT_EQ(Picture(triangle.GetBitmap()), std::vector<std::string>{ "#######" });
}

TEST(BrushShapeTest, RadiusIsClampedAndAdjusted)
{
	RectangleBrush brush;
	brush.SetRadius({ 250, -3 });
	// Each axis is clamped by itself to 0 through 200, so the bitmap is 2 * 200 + 1 cells wide and
	// one high.
	EXPECT_EQ(brush.GetRadius(), Vec2<int>(200, 0));
	EXPECT_EQ(brush.GetBitmap().width, 401);
	EXPECT_EQ(brush.GetBitmap().height, 1);

	struct Case
	{
		Vec2<int> from;
		int delta;
		bool logarithmic, keepX, keepY;
		Vec2<int> expected;
	};
	// The logarithmic rows fit a step of delta times a fifth of the radius, rounded down but at
	// least 1: 12 grows by 2, 3 by 1, and 199 shrinks by 5 * 39 to 4. The other rows add delta as
	// it is, a keep flag holds its axis still, and the last row stops at the upper limit.
	const Case cases[] = {
		{ { 12, 3 }, 1, true, false, false, { 14, 4 } },
		{ { 12, 3 }, -1, false, false, false, { 11, 2 } },
		{ { 12, 3 }, 5, false, true, false, { 12, 8 } },
		{ { 12, 3 }, 5, false, false, true, { 17, 3 } },
		{ { 12, 3 }, 5, false, true, true, { 12, 3 } },
		{ { 0, 199 }, -5, true, false, false, { 0, 4 } },
		{ { 199, 0 }, 2, false, false, false, { 200, 2 } },
	};
	for (const Case &c : cases)
	{
		brush.SetRadius(c.from);
		brush.AdjustSize(c.delta, c.logarithmic, c.keepX, c.keepY);
		EXPECT_EQ(brush.GetRadius(), c.expected) << c.from.x << ", " << c.from.y << " by " << c.delta;
		// The bitmap has to be rebuilt along with the radius, not left at the size set before the
		// adjustment.
		EXPECT_EQ(brush.GetBitmap().width, 2 * c.expected.x + 1);
	}
}

TEST(BrushShapeTest, ClonesCarryTheShape)
{
	EllipseBrush circle(true);
	circle.SetRadius({ 3, 5 });
	auto copy = circle.Clone();
	EXPECT_EQ(copy->GetRadius(), Vec2<int>(3, 5));
	EXPECT_EQ(Picture(copy->GetBitmap()), Picture(circle.GetBitmap()));
	// The cast to a reference throws if the copy is of another class, so this checks the type as
	// well as the flag.
	EXPECT_TRUE(dynamic_cast<EllipseBrush &>(*copy).IsPerfectCircle());

	// A picture's copy waits for its radius; until then it draws nothing.
	BitmapBrush picture({ 3, 3 }, std::vector<unsigned char>(9, 255));
	picture.SetRadius({ 1, 1 });
	auto pictureCopy = picture.Clone();
	EXPECT_EQ(pictureCopy->GetRadius(), Vec2<int>(0, 0));
	EXPECT_TRUE(pictureCopy->GetBitmap().items.empty());
	BrushBitmap view = pictureCopy->GetBrushBitmap();
	EXPECT_EQ(view.rx, 0);
	// With no cells behind the view, even the centre must answer false rather than be looked up.
	EXPECT_FALSE(view.Contains(0, 0));
	pictureCopy->SetRadius({ 1, 1 });
	EXPECT_EQ(SetCells(pictureCopy->GetBitmap()), 9);
}

TEST(BrushShapeTest, GetBrushBitmapIsTheBitmapAroundTheCentre)
{
	TriangleBrush triangle;
	triangle.SetRadius({ 2, 2 });
	BrushBitmap view = triangle.GetBrushBitmap();
	EXPECT_EQ(view.rx, 2);
	EXPECT_EQ(view.ry, 2);
	// Offsets count from the centre with y downwards: (0, -2) is the tip in the top row, (-1, -2)
	// the empty cell beside it, and (-2, 2) the left end of the base.
	EXPECT_TRUE(view.Contains(0, -2));
	EXPECT_FALSE(view.Contains(-1, -2));
	EXPECT_TRUE(view.Contains(-2, 2));
}

TEST(BrushShapeTest, PictureAtItsOwnSizeAndResampled)
{
	// 4 by 4 bytes: the plane is 5 by 5 with a zero column and row added.
	std::vector<unsigned char> bytes = {
		0, 200, 200, 0,
		200, 255, 255, 200,
		200, 255, 255, 200,
		0, 100, 100, 0,
	};
	BitmapBrush picture({ 4, 4 }, bytes);
	// A brush is 2r + 1 cells wide, so an even side has no matching radius until it is made odd.
	EXPECT_EQ(picture.GetOriginalSize(), Vec2<int>(5, 5));
	picture.SetRadius({ 2, 2 });
	// Drawn as stored: raw bytes, and 100 counts as set.
	EXPECT_EQ(picture.GetBitmap()(1, 0), 200);
	EXPECT_EQ(picture.GetBitmap()(1, 3), 100);
	EXPECT_EQ(picture.GetBitmap()(4, 4), 0);
	EXPECT_EQ(Picture(picture.GetBitmap()), (std::vector<std::string>{
		".##..",
		"####.",
		"####.",
		".##..",
		".....",
	}));
	// Resampled from the top-left corner, bilinearly; a cell is set above 128, so the
	// row of 100 fades out.
	picture.SetRadius({ 5, 5 });
	// Cell x reads the source at x * 5 / 11. In the top row x = 1 falls at 0.45 and gives about
	// 91, unset; x = 2 falls at 0.91 and gives about 182, set.
	EXPECT_EQ(Picture(picture.GetBitmap()), (std::vector<std::string>{
		"..####.....",
		".#####.....",
		"########...",
		"########...",
		"########...",
		"#######....",
		"..###......",
		"...........",
		"...........",
		"...........",
		"...........",
	}));
}

TEST_F(BrushFolder, FilesOfTheWrongSizeAreSkipped)
{
	// The side is the square root of the file size: 16 bytes make 4 by 4, padded to 5, and 9 make
	// 3 by 3, while 15 is no square. The extension matches in either case.
	Write("b.ptb", std::vector<unsigned char>(16, 255));
	Write("a.PTB", std::vector<unsigned char>(9, 255));
	Write("bad.ptb", std::vector<unsigned char>(15, 255));
	Write("empty.ptb", {});
	Write("other.txt", std::vector<unsigned char>(4, 255));
	std::filesystem::create_directories(folder / "folder.ptb");
	testing::internal::CaptureStdout();
	testing::internal::CaptureStderr();
	auto brushes = LoadBrushFiles(Folder());
	std::string out = testing::internal::GetCapturedStdout();
	// The text is not needed, but the call is what ends the capture.
	testing::internal::GetCapturedStderr();
	EXPECT_NE(out.find("Brushes: Skipping bad.ptb. Invalid bitmap size\n"), std::string::npos);
	EXPECT_NE(out.find("Brushes: Skipping folder.ptb. Could not open\n"), std::string::npos);
	// In name order: a.PTB, b.ptb, empty.ptb.
	ASSERT_EQ(brushes.size(), 3U);
	EXPECT_EQ(dynamic_cast<BitmapBrush &>(*brushes[0]).GetOriginalSize(), Vec2<int>(3, 3));
	EXPECT_EQ(dynamic_cast<BitmapBrush &>(*brushes[1]).GetOriginalSize(), Vec2<int>(5, 5));
	// An empty file is a single unset cell.
	brushes[2]->SetRadius({ 0, 0 });
	EXPECT_EQ(Picture(brushes[2]->GetBitmap()), std::vector<std::string>{ "." });
}

// A brush file that is no regular file, or larger than a picture of 4,096 by 4,096 cells
// (here a sparse square of 4,097), is skipped at once without being read. In a child under
// a deadline and a memory ceiling: a list that waited on the FIFO or read the device for
// ever fails instead of hanging.
TEST_F(BrushFolder, FilesThatCannotBeReadAreSkippedAtOnce)
{
	// Opening a FIFO for reading normally blocks until a writer appears, and none ever does here.
	ASSERT_EQ(mkfifo((folder / "a.ptb").c_str(), 0600), 0);
	std::filesystem::create_symlink("/dev/zero", folder / "b.ptb");
	Write("c.ptb", {});
	// The size is a perfect square, so only the upper limit can turn this file away.
	std::filesystem::resize_file(folder / "c.ptb", 4097 * 4097);
	Write("d.ptb", std::vector<unsigned char>(4, 255));
	auto child = FinishInChild([this] {
#if !defined(__SANITIZE_ADDRESS__) && !defined(__SANITIZE_THREAD__)
		// One gibibyte of address space. Sanitizers reserve far more than that for themselves, so
		// the ceiling is left out under them.
		rlimit memory{ rlim_t(1) << 30, rlim_t(1) << 30 };
		setrlimit(RLIMIT_AS, &memory);
#endif
		// Sends standard output to where standard error goes, before loading starts, so that the
		// skip messages can be found in the child's printed text.
		dup2(2, 1);
		auto brushes = LoadBrushFiles(Folder());
		std::cout.flush();
		// The count travels back as the exit code; 1 means that only d.ptb, a valid 2 by 2
		// picture, was loaded.
		return int(brushes.size());
	});
	ASSERT_TRUE(child.finished) << "the brush list did not come back: " << child.printed;
	EXPECT_EQ(child.exitCode, 1);
	for (auto name : { "a.ptb", "b.ptb", "c.ptb" })
	{
		EXPECT_NE(child.printed.find(std::string("Brushes: Skipping ") + name + ". Could not open\n"), std::string::npos) << child.printed;
	}
}

TEST_F(BrushFolder, TheRadiusTravelsWithTheSelection)
{
	Write("one.ptb", std::vector<unsigned char>(9, 255));
	Write("two.ptb", std::vector<unsigned char>(25, 255));
	BrushList list;
	list.Build(false, Folder());
	// Three built-in shapes come first, then the two files in name order, so index 4 below is
	// two.ptb.
	ASSERT_EQ(list.Brushes().size(), 5U);
	EXPECT_EQ(list.CurrentIndex(), 0);
	EXPECT_EQ(list.Current().GetRadius(), Vec2<int>(4, 4));
	EXPECT_NE(dynamic_cast<EllipseBrush *>(&list.Current()), nullptr);

	list.Current().SetRadius({ 7, 3 });
	list.SetBrushID(4);
	EXPECT_EQ(list.Current().GetRadius(), Vec2<int>(7, 3));
	EXPECT_EQ(list.Current().GetBitmap().width, 15);

	// The selected picture is gone after a rebuild: back to the ellipse, same radius.
	std::filesystem::remove(folder / "one.ptb");
	std::filesystem::remove(folder / "two.ptb");
	// The first argument decides whether the ellipse is a perfect circle, as the cast below
	// confirms.
	list.Build(true, Folder());
	ASSERT_EQ(list.Brushes().size(), 3U);
	EXPECT_EQ(list.CurrentIndex(), 0);
	EXPECT_EQ(list.Current().GetRadius(), Vec2<int>(7, 3));
	EXPECT_TRUE(dynamic_cast<EllipseBrush &>(list.Current()).IsPerfectCircle());

	// Out-of-range indexes wrap as unsigned numbers modulo the brush count: with three brushes -1
	// lands on 0 and 5 on 2, and with four, after the last rebuild, -1 lands on 3.
	list.SetBrushID(-1);
	EXPECT_EQ(list.CurrentIndex(), 0);
	list.SetBrushID(5);
	EXPECT_EQ(list.CurrentIndex(), 2);
	EXPECT_EQ(list.Current().GetRadius(), Vec2<int>(7, 3));
	Write("three.ptb", std::vector<unsigned char>(1, 255));
	list.Build(false, Folder());
	list.SetBrushID(-1);
	EXPECT_EQ(list.CurrentIndex(), 3);
}
