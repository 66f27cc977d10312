/*
 * Fixes the binary encoding of particles and block maps, byte by byte where the layout matters and
 * by value where precision is lost. Each test fills a small GameSave, and then PartsOf or Binary
 * exposes the stored bytes, or ReadBack and Parse show what a loader gets. The tables of cases sit
 * on the edges of the encoding: where a field changes width, is clamped, wraps or is left out. The
 * later tests deal with data that depends on several particles, namely their order, soap links and
 * the palette.
 */
#include "SaveTestSupport.h"
#include "simulation/ElementNumbers.h"
#include <gtest/gtest.h>
#include <functional>

using namespace savetest;

namespace
{
	using Bytes = std::vector<unsigned char>;

	// A one-block save holding the particle, with the pressure maps when asked.
	GameSave OneParticle(const Particle &part, bool hasPressure = false)
	{
		GameSave save(Vec2<int>(1, 1));
		save.hasPressure = hasPressure;
		Add(save, part);
		return save;
	}

	// Stops at the written bytes without parsing them, so an error that writer and reader share
	// cannot cancel itself out.
	Bytes PartsOf(const GameSave &save)
	{
		auto bytes = save.Serialise().second;
		EXPECT_FALSE(bytes.empty());
		return Binary(Document(bytes), "parts");
	}

	// Also checks that exactly one particle survived, since a lost one would leave nothing to
	// compare.
	Particle ReadBack(const GameSave &save)
	{
		auto read = Parse(save.Serialise().second);
		EXPECT_EQ(read->particleCount, 1);
		return read->particles[0];
	}

	// Starts from a DUST particle at the origin so that a record holds little beyond the changed
	// field. The change may replace the type too, as the QRTZ and GLAS cases do.
	Particle Dust(std::function<void(Particle &)> change)
	{
		auto part = MakeParticle(PT_DUST, 0, 0);
		change(part);
		return part;
	}
}

// The bytes of single records: type, descriptor (low byte first), then the fields.
TEST(SaveEncodingTest, RecordBytes)
{
	struct Case
	{
		const char *name;
		Particle part;
		Bytes record;
	};
	// Temperature takes one signed byte counting degrees from 294.15, or two bytes with descriptor
	// bit 0x01 once the difference reaches 127; 421.14 still rounds into the byte. Life is clamped
	// to 0 through 65535. The upper half of tmp is stored high byte first, unlike the lower:
	// 0x12345678 gives 78 56 12 34. For tmp3 = 70000 the 0x01 after the temperature is a third
	// descriptor byte, followed by the low halves of tmp3 and tmp4 and then the high halves.
	const Case cases[] = {
		{ "294.15 K", Dust([](Particle &) {}), { 1, 0x00, 0x00, 0 } },
		{ "421.15 K: 16-bit form", Dust([](Particle &p) { p.temp = 421.15f; }), { 1, 0x01, 0x00, 0xA5, 0x01 } },
		{ "421.14 K: byte 127", Dust([](Particle &p) { p.temp = 421.14f; }), { 1, 0x00, 0x00, 127 } },
		{ "167.16 K: byte -127", Dust([](Particle &p) { p.temp = 167.16f; }), { 1, 0x00, 0x00, 0x81 } },
		{ "0 K", Dust([](Particle &p) { p.temp = 0.0f; }), { 1, 0x01, 0x00, 0x00, 0x00 } },
		{ "life 70000", Dust([](Particle &p) { p.life = 70000; }), { 1, 0x06, 0x00, 0, 0xFF, 0xFF } },
		{ "life -5", Dust([](Particle &p) { p.life = -5; }), { 1, 0x02, 0x00, 0, 0 } },
		{ "life 0x1234", Dust([](Particle &p) { p.life = 0x1234; }), { 1, 0x06, 0x00, 0, 0x34, 0x12 } },
		{ "tmp 0x12345678", Dust([](Particle &p) { p.tmp = 0x12345678; }), { 1, 0x18, 0x10, 0, 0x78, 0x56, 0x12, 0x34 } },
		{ "tmp 0x10000", Dust([](Particle &p) { p.tmp = 0x10000; }), { 1, 0x18, 0x10, 0, 0x00, 0x00, 0x00, 0x01 } },
		{ "ctype 0x1FF", Dust([](Particle &p) { p.ctype = 0x1FF; }), { 1, 0x20, 0x02, 0, 0xFF, 0x00, 0x00, 0x01 } },
		{ "deco", Dust([](Particle &p) { p.dcolour = 0x80112233; }), { 1, 0x40, 0x00, 0, 0x80, 0x11, 0x22, 0x33 } },
		{ "deco of alpha 0 on DUST", Dust([](Particle &p) { p.dcolour = 0x00FF0000; }), { 1, 0x00, 0x00, 0 } },
		{ "vx 100", Dust([](Particle &p) { p.vx = 100.0f; }), { 1, 0x80, 0x00, 0, 0xFF } },
		{ "vy -100", Dust([](Particle &p) { p.vy = -100.0f; }), { 1, 0x00, 0x01, 0, 0x00 } },
		{ "vx 0.0005", Dust([](Particle &p) { p.vx = 0.0005f; }), { 1, 0x00, 0x00, 0 } },
		{ "tmp2 0x12345", Dust([](Particle &p) { p.tmp2 = 0x12345; }), { 1, 0x00, 0x0C, 0, 0x45, 0x23 } },
		{ "tmp3 and tmp4 in 16 bits", Dust([](Particle &p) { p.tmp3 = 0x1234; p.tmp4 = 2; }), { 1, 0x00, 0x20, 0, 0x34, 0x12, 0x02, 0x00 } },
		{ "tmp3 70000: 32 bits", Dust([](Particle &p) { p.tmp3 = 70000; }),
			{ 1, 0x00, 0xA0, 0, 0x01, 0x70, 0x11, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00 } },
	};
	for (auto &c : cases)
	{
		EXPECT_EQ(PartsOf(OneParticle(c.part)), c.record) << c.name;
	}
}

TEST(SaveEncodingTest, LifeKeepsDecorationOfAlphaZero)
{
	auto part = MakeParticle(PT_LIFE, 0, 0);
	part.dcolour = 0x00FF0000;
	// The same colour on DUST is dropped in the table above. Here descriptor bit 0x40 is set even
	// though alpha is 0.
	EXPECT_EQ(PartsOf(OneParticle(part)), (Bytes{ PT_LIFE, 0x40, 0x00, 0, 0x00, 0xFF, 0x00, 0x00 }));
}

// What a field reads back as after one trip through the format.
TEST(SaveEncodingTest, ReadBackValues)
{
	struct Case
	{
		const char *name;
		Particle part;
		// Switches on the pressure maps for the case, because what comes back in tmp3 and tmp4 can
		// depend on them.
		bool hasPressure;
		std::function<void(const Particle &)> check;
	};
	// A velocity byte b reads as (b - 127) / 16, so the range is -7.9375 to 8, and 0.1 becomes 2 /
	// 16 = 0.125. On QRTZ with pressure tmp3 comes back as a signed 16-bit number: 70000 - 65536 =
	// 4464, and 0xFFFF is -1. GLAS without pressure loses both fields.
	const Case cases[] = {
		{ "421.14 K", Dust([](Particle &p) { p.temp = 421.14f; }), false, [](const Particle &p) { EXPECT_FLOAT_EQ(p.temp, 421.15f); } },
		{ "167.16 K", Dust([](Particle &p) { p.temp = 167.16f; }), false, [](const Particle &p) { EXPECT_FLOAT_EQ(p.temp, 167.15f); } },
		{ "1000.6 K", Dust([](Particle &p) { p.temp = 1000.6f; }), false, [](const Particle &p) { EXPECT_EQ(p.temp, 1001.0f); } },
		{ "life 70000", Dust([](Particle &p) { p.life = 70000; }), false, [](const Particle &p) { EXPECT_EQ(p.life, 65535); } },
		{ "life -5", Dust([](Particle &p) { p.life = -5; }), false, [](const Particle &p) { EXPECT_EQ(p.life, 0); } },
		{ "life 0x12345", Dust([](Particle &p) { p.life = 0x12345; }), false, [](const Particle &p) { EXPECT_EQ(p.life, 65535); } },
		{ "vx 100", Dust([](Particle &p) { p.vx = 100.0f; }), false, [](const Particle &p) { EXPECT_EQ(p.vx, 8.0f); } },
		{ "vx -100", Dust([](Particle &p) { p.vx = -100.0f; }), false, [](const Particle &p) { EXPECT_EQ(p.vx, -7.9375f); } },
		{ "vy 0.1 to 1/16", Dust([](Particle &p) { p.vy = 0.1f; }), false, [](const Particle &p) { EXPECT_EQ(p.vy, 0.125f); } },
		{ "tmp2 upper half dropped", Dust([](Particle &p) { p.tmp2 = 0x12345; }), false, [](const Particle &p) { EXPECT_EQ(p.tmp2, 0x2345); } },
		{ "negative tmp", Dust([](Particle &p) { p.tmp = -2; }), false, [](const Particle &p) { EXPECT_EQ(p.tmp, -2); } },
		{ "negative ctype", Dust([](Particle &p) { p.ctype = -7; }), false, [](const Particle &p) { EXPECT_EQ(p.ctype, -7); } },
		{ "tmp3 70000 on DUST", Dust([](Particle &p) { p.tmp3 = 70000; }), false, [](const Particle &p) { EXPECT_EQ(p.tmp3, 70000); } },
		{ "tmp3 70000 on QRTZ with pressure", Dust([](Particle &p) { p.type = PT_QRTZ; p.tmp3 = 70000; }), true,
			[](const Particle &p) { EXPECT_EQ(p.tmp3, 4464); } },
		{ "tmp3 0xFFFF on QRTZ", Dust([](Particle &p) { p.type = PT_QRTZ; p.tmp3 = 0xFFFF; }), true, [](const Particle &p) { EXPECT_EQ(p.tmp3, -1); } },
		{ "tmp3 on GLAS without pressure", Dust([](Particle &p) { p.type = PT_GLAS; p.tmp3 = 5; p.tmp4 = 6; }), false,
			[](const Particle &p) { EXPECT_EQ(p.tmp3, 0); EXPECT_EQ(p.tmp4, 0); } },
		{ "position snaps to the nearest pixel", Dust([](Particle &p) { p.x = 2.49f; p.y = 1.5f; }), false,
			[](const Particle &p) { EXPECT_EQ(p.x, 2.0f); EXPECT_EQ(p.y, 2.0f); } },
	};
	for (auto &c : cases)
	{
		SCOPED_TRACE(c.name);
		c.check(ReadBack(OneParticle(c.part, c.hasPressure)));
	}
}

TEST(SaveEncodingTest, BlockMapValues)
{
	GameSave save(Vec2<int>(2, 1));
	save.hasPressure = true;
	save.hasAmbientHeat = true;
	save.aheatEnable = true;
	save.pressure(0, 0) = 300.0f;
	save.pressure(1, 0) = -300.0f;
	save.velocityX(0, 0) = 1.0f / 256;
	save.ambientHeat(0, 0) = 300.5f;
	save.ambientHeat(1, 0) = 70000.0f;
	save.wallMap(1, 0) = 5;
	save.fanVelocityX(1, 0) = 10.0f;
	save.fanVelocityY(1, 0) = -0.5f;
	auto bytes = save.Serialise().second;
	auto document = Document(bytes);
	// Pressure is clamped to 255 either way and stored as (p + 256) * 128, low byte first: 511 *
	// 128 = 65408 and 1 * 128 = 128.
	EXPECT_EQ(Binary(document, "pressMap"), (Bytes{ 0x80, 0xFF, 0x80, 0x00 })) << "65,408 and 128";
	// Ambient heat is rounded but not clamped, so a value above 65535 wraps: 70000 becomes 4464.
	EXPECT_EQ(Binary(document, "ambientMap"), (Bytes{ 0x2D, 0x01, 0x70, 0x11 })) << "301, and the low 16 bits of 70000";
	// A fan speed v is stored as v * 64 + 127 and limited to a byte: 10 stops at 255, which reads
	// back as 2, and -0.5 gives 95.
	EXPECT_EQ(Binary(document, "fanMap"), (Bytes{ 255, 95 }));
	EXPECT_EQ(Binary(document, "wallMap"), (Bytes{ 0, 5 }));

	auto read = Parse(bytes);
	EXPECT_EQ(read->pressure(0, 0), 255.0f);
	EXPECT_EQ(read->pressure(1, 0), -255.0f);
	EXPECT_EQ(read->velocityX(0, 0), 0.0f) << "to 1/128";
	EXPECT_EQ(read->ambientHeat(0, 0), 301.0f);
	EXPECT_EQ(read->fanVelocityX(1, 0), 2.0f);
	EXPECT_EQ(read->fanVelocityY(1, 0), -0.5f);
}

TEST(SaveEncodingTest, ParticlesOfOnePixelKeepTheirOrder)
{
	GameSave save(Vec2<int>(1, 1));
	// Written in pixel order, within a pixel in index order.
	Add(save, MakeParticle(PT_WATR, 3, 3));
	Add(save, MakeParticle(PT_DUST, 1, 0));
	Add(save, MakeParticle(PT_STNE, 1, 0));
	auto read = Parse(save.Serialise().second);
	ASSERT_EQ(read->particleCount, 3);
	EXPECT_EQ(read->particles[0].type, PT_DUST);
	EXPECT_EQ(read->particles[1].type, PT_STNE);
	EXPECT_EQ(read->particles[2].type, PT_WATR);
	auto positions = Binary(Document(save.Serialise().second), "partsPos");
	// The 4 by 4 pixels take three bytes each for their particle count, with the low byte last.
	// Pixel 1 holds two particles and pixel 15 holds one.
	ASSERT_EQ(positions.size(), 48u);
	EXPECT_EQ(positions[1 * 3 + 2], 2);
	EXPECT_EQ(positions[15 * 3 + 2], 1);
}

TEST(SaveEncodingTest, ParticlesOutsideTheRectangleAreNotWritten)
{
	GameSave save(Vec2<int>(1, 1));
	// Positions are rounded before the bounds check: 3.6 becomes 4 and -1.6 becomes -2, both
	// outside 0 to 3, while 3.4 becomes 3 and stays in.
	Add(save, MakeParticle(PT_DUST, 3.6f, 0));
	Add(save, MakeParticle(PT_DUST, -1.6f, 0));
	Add(save, MakeParticle(PT_DUST, 3.4f, 3.4f));
	auto read = Parse(save.Serialise().second);
	ASSERT_EQ(read->particleCount, 1);
	EXPECT_EQ(read->particles[0].x, 3.0f);
}

TEST(SaveEncodingTest, SoapLinks)
{
	GameSave save(Vec2<int>(2, 1));
	// In ctype, bit 2 marks a forward link with its target in tmp, and bit 4 a backward link with
	// its target in tmp2.
	auto soap = [&](float x, int ctype, int tmp, int tmp2) {
		auto part = MakeParticle(PT_SOAP, x, 0);
		part.ctype = ctype;
		part.tmp = tmp;
		part.tmp2 = tmp2;
		Add(save, part);
	};
	soap(0, 2, 1, 0);      // forward to 1
	soap(1, 6, 5, 0);      // forward to a slot that is not written, back to 0
	soap(2, 4, 0, 1);      // no forward link
	soap(3, 2, 999999, 0); // a link out of range
	auto bytes = save.Serialise().second;
	// Each soap has three bytes holding its forward target plus one, so that 0 can mean no link.
	// The first one links to particle 1 and stores 2; targets that do not exist store 0.
	EXPECT_EQ(Binary(Document(bytes), "soapLinks"), (Bytes{ 0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
	auto read = Parse(bytes);
	ASSERT_EQ(read->particleCount, 4);
	auto &p = read->particles;
	EXPECT_EQ(p[0].ctype, 2);
	EXPECT_EQ(p[0].tmp, 1);
	// The backward link is rebuilt from the forward link of particle 0, and the broken forward bit
	// is gone.
	EXPECT_EQ(p[1].ctype, 4);
	EXPECT_EQ(p[1].tmp2, 0);
	EXPECT_EQ(p[2].ctype, 0) << "saved link bits are cleared; links come from soapLinks only";
	EXPECT_EQ(p[3].ctype, 0);
	EXPECT_EQ(p[3].tmp, 999999 & 0xFFFFFF);
}

TEST(SaveEncodingTest, CarriedTypesJoinThePaletteOrAreCleared)
{
	GameSave save(Vec2<int>(1, 1));
	auto clone = MakeParticle(PT_CLNE, 0, 0);
	// With 9 type bits, the low part is the carried element and the 3 above it is the element's
	// own data.
	clone.ctype = PT_WATR | 3 << 9;
	Add(save, clone);
	auto missing = MakeParticle(PT_CLNE, 1, 0);
	missing.ctype = 146 | 1 << 9; // no element has number 146
	Add(save, missing);
	auto notCarried = MakeParticle(PT_DUST, 2, 0);
	notCarried.ctype = PT_SAND;
	Add(save, notCarried);
	save.pmapbits = 9;
	auto bytes = save.Serialise().second;

	BsonIterator palette;
	auto document = Document(bytes);
	ASSERT_TRUE(Find(document, "palette", palette));
	std::vector<std::pair<std::string, int>> entries;
	{
		ScopedThrowingHandler handler;
		auto items = palette.Subiterator();
		while (items.Next())
		{
			entries.emplace_back(items.Key(), items.IntValue());
		}
	}
	// Entries follow element numbers and not the order of adding, as CLNE was added first. SAND is
	// absent because the ctype of DUST does not count as a carried type.
	EXPECT_EQ(entries, (std::vector<std::pair<std::string, int>>{ { "DEFAULT_PT_DUST", PT_DUST }, { "DEFAULT_PT_WATR", PT_WATR }, { "DEFAULT_PT_CLNE", PT_CLNE } }));

	auto read = Parse(bytes);
	EXPECT_EQ(read->particles[0].ctype, PT_WATR | 3 << 9);
	// Just the unknown type is cleared, and the bit above it stays. Since the clearing happens on
	// writing, the reader finds no missing element to report.
	EXPECT_EQ(read->particles[1].ctype, 1 << 9);
	EXPECT_EQ(read->particles[2].ctype, PT_SAND);
	EXPECT_TRUE(read->missingElements.ids.empty());
}
