/*
 * Checks small value types and a singleton base with hand-worked numbers. The geometry tests fix
 * matrix order, half-open rectangle edges and truncating conversion, and the colour test fixes the
 * byte order of packed values. Service exists to exercise the singleton's lifetime, including the
 * assertion against a second instance. The last test covers the name table for user elevations.
 */
#include "common/ExplicitSingleton.h"
#include "common/Mat2.h"
#include "common/RGB.h"
#include "common/Rect.h"
#include "common/UserElevation.h"
#include <gtest/gtest.h>

namespace
{
	TEST(Mat2Test, ProductAppliesTheRightFactorFirst)
	{
		constexpr Mat2<int> quarterTurn{ 0, -1, 1, 0 };
		constexpr Mat2<int> mirror{ -1, 0, 0, 1 };
		Vec2<int> point{ 3, -2 };
		// Row by row: 0 * 3 + -1 * -2 = 2 and 1 * 3 + 0 * -2 = 3.
		EXPECT_EQ(quarterTurn * point, (Vec2<int>{ 2, 3 }));
		EXPECT_EQ((quarterTurn * mirror) * point, quarterTurn * (mirror * point));
		EXPECT_NE(quarterTurn * mirror, mirror * quarterTurn);
		EXPECT_EQ(quarterTurn * quarterTurn * quarterTurn * quarterTurn, Mat2<int>::Identity());
	}

	TEST(RectTest, EdgesAreExclusive)
	{
		Rect rect(2, 3, 4, 5);
		EXPECT_TRUE(rect.Contains({ 2, 3 }));
		// Start 2, 3 plus size 4, 5 ends at 6, 8, so 5, 7 is the last cell inside.
		EXPECT_TRUE(rect.Contains({ 5, 7 }));
		EXPECT_FALSE(rect.Contains({ 6, 7 }));
		EXPECT_FALSE(rect.Contains({ 5, 8 }));
		EXPECT_FALSE(rect.Contains({ 1, 3 }));
		EXPECT_EQ(rect.End(), (Vec2<int>{ 6, 8 }));
	}

	TEST(RectTest, IntersectClampsToEmpty)
	{
		EXPECT_EQ(Rect(0, 0, 10, 10).Intersect(Rect(5, -5, 10, 10)), Rect(5, 0, 5, 5));
		// With no overlap the corner is the larger of the two starts, and the negative size
		// becomes 0.
		EXPECT_EQ(Rect(0, 0, 10, 10).Intersect(Rect(20, 30, 5, 5)), Rect(20, 30, 0, 0));
		EXPECT_FALSE(Rect(0, 0, 10, 10).Intersects(Rect(10, 0, 5, 5)));
		EXPECT_TRUE(Rect(0, 0, 10, 10).Intersects(Rect(9, 9, 5, 5)));
	}

	TEST(RectTest, OriginRectOfACellSize)
	{
		constexpr int cell = 4;
		EXPECT_TRUE((Vec2{ cell, cell }.OriginRect().Contains(Vec2{ 3, 3 })));
		EXPECT_FALSE((Vec2{ cell, cell }.OriginRect().Contains(Vec2{ -1, 0 })));
		EXPECT_FALSE((Vec2{ cell, cell }.OriginRect().Contains(Vec2{ 0, 4 })));
	}

	TEST(Vec2Test, ArithmeticAndConversion)
	{
		Vec2<int> a{ 3, -4 };
		EXPECT_EQ(a + Vec2<int>(1, 1), (Vec2<int>{ 4, -3 }));
		EXPECT_EQ(a - Vec2<int>(1, 1), (Vec2<int>{ 2, -5 }));
		EXPECT_EQ(a * 2, (Vec2<int>{ 6, -8 }));
		EXPECT_EQ(-a, (Vec2<int>{ -3, 4 }));
		// Truncates towards zero; rounding down would give -2.
		EXPECT_EQ(Vec2<int>(Vec2<float>(1.9f, -1.9f)), (Vec2<int>{ 1, -1 }));
	}

	TEST(ColourTest, PackingIsAlphaRedGreenBlue)
	{
		EXPECT_EQ(RGB(0x11, 0x22, 0x33).Pack(), 0x00112233u);
		EXPECT_EQ(RGBA(0x11, 0x22, 0x33).Pack(), 0xFF112233u);
		EXPECT_EQ(RGBA(0x11, 0x22, 0x33, 0x80).Pack(), 0x80112233u);
		EXPECT_EQ(RGBA::Unpack(0x80112233u), RGBA(0x11, 0x22, 0x33, 0x80));
		// The top byte FF is dropped, as RGB has no alpha.
		EXPECT_EQ(RGB::Unpack(0xFF445566u), RGB(0x44, 0x55, 0x66));
		EXPECT_EQ(RGB(1, 2, 3).WithAlpha(4).NoAlpha(), RGB(1, 2, 3));
	}

	class Service : public ExplicitSingleton<Service>
	{
	public:
		int value = 7;
	};

	TEST(ExplicitSingletonTest, InstanceLivesWithTheObject)
	{
		EXPECT_FALSE(Service::Exists());
		{
			Service service;
			EXPECT_EQ(&Service::Ref(), &service);
			EXPECT_EQ(Service::Ref().value, 7);
		}
		EXPECT_FALSE(Service::Exists());
		Service again;
		EXPECT_EQ(&Service::Ref(), &again);
	}

	TEST(ExplicitSingletonDeathTest, SecondInstanceFailsTheAssertion)
	{
		// The block runs in a child process, so first never registers in this one; the pattern is
		// matched against the child's error output.
		EXPECT_DEATH(
			{
				Service first;
				Service second;
			},
			"!instance");
	}

	TEST(UserElevationTest, NamesBothWays)
	{
		EXPECT_EQ(userElevationNames[0].name, "Admin");
		EXPECT_EQ(userElevationNames[3].elevation, UserElevation::None);
		EXPECT_EQ(UserElevationToName(UserElevation::HalfMod), "HalfMod");
		// Unknown values and names fall back to None; name matching is case-sensitive.
		EXPECT_EQ(UserElevationToName(UserElevation(9)), "None");
		EXPECT_EQ(UserElevationFromName("Mod"), UserElevation::Mod);
		EXPECT_EQ(UserElevationFromName("mod"), UserElevation::None);
		EXPECT_EQ(UserElevationFromName(""), UserElevation::None);
	}
}
