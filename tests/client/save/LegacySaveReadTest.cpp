/*
 * Builds saves in the older layout with LegacySaveWriter, reads them back and compares the
 * resulting fields or the exception. Input enters at three depths: a whole compressed file through
 * the GameSave constructor, the same bytes through ReadLegacy without format detection, or an
 * uncompressed body through ReadLegacyBody. The expected values are kept in tables of stored input
 * against converted output, since the meaning of a byte depends on the version in the header.
 * Tests that cut a body must call Body() first, because that call fills the writer's section
 * offsets.
 */
#include "LegacySaveWriter.h"
#include "SaveTestSupport.h"
#include "client/save/GameSaveLegacy.h"
#include "graphics/renderer/Renderer.h"
#include "simulation/Element.h"
#include "simulation/ElementNumbers.h"
#include "simulation/LifeRules.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/SimulationConfig.h"
#include <gtest/gtest.h>
#include <string>

using legacytest::LegacySaveWriter;
using legacytest::Section;
using legacytest::StoredParticle;
using legacytest::StoredSign;

namespace
{
	// Builds the file from the writer's current fields, so later changes to the writer do not
	// affect the returned save. Captured output is dropped on success and on failure alike.
	std::unique_ptr<GameSave> Read(const LegacySaveWriter &writer)
	{
		// The reader prints a failure before it throws it; the exception fails the test.
		testing::internal::CaptureStdout();
		try
		{
			auto save = std::make_unique<GameSave>(writer.File());
			testing::internal::GetCapturedStdout();
			return save;
		}
		catch (...)
		{
			// The capture has to end on this path too: gtest allows one stdout capture at a time,
			// and an open one would abort the next call of Read.
			testing::internal::GetCapturedStdout();
			throw;
		}
	}

	LegacySaveWriter Writer(int version, bool psv = true)
	{
		LegacySaveWriter writer;
		writer.version = version;
		writer.psv = psv;
		return writer;
	}

	// The one particle of a one-block save of that version.
	Particle ReadOne(int version, StoredParticle stored, bool psv = true)
	{
		// The writer's defaults give one block of 4 by 4 pixels, and a stored particle without a
		// position lies at (0, 0), so one entry is enough for a valid body.
		auto writer = Writer(version, psv);
		writer.particles = { stored };
		auto save = Read(writer);
		EXPECT_EQ(save->particleCount, 1);
		// Returned by value, because the save that owns the particle is destroyed when this
		// function ends.
		return save->particles[0];
	}

	// Hands the bytes straight to ReadLegacy on an empty save, which makes the legacy reader's own
	// checks visible where format detection would have answered first. Success gives the message
	// "no error" and leaves the code at its initial value.
	savetest::ParseOutcome ReadLegacyError(const std::vector<char> &data)
	{
		savetest::ParseOutcome outcome;
		try
		{
			GameSave save(Vec2<int>(0, 0));
			save.ReadLegacy(data);
			outcome.message = "no error";
		}
		catch (const ParseException &e)
		{
			outcome.code = e.code;
			outcome.message = e.what();
		}
		return outcome;
	}

	// The number is part of the message text that the tests pin, so it is passed in as an expected
	// value and must match what the reader puts in its exception.
	std::string NotEnoughData(int line)
	{
		return "Not enough data at line " + std::to_string(line) + " in \"../src/client/GameSave\"";
	}
}

// Each row spoils one property of an otherwise usable file and pins both code and message. The
// accepted rows mark the other side of a limit, such as version 97 against 98.
TEST(LegacySaveReadTest, HeaderErrors)
{
	struct Case
	{
		const char *name;
		std::vector<char> data;
		int code;
		std::string message;
	};
	// Applies one change to a fresh version 50 writer, so no row inherits a setting from another.
	auto with = [](auto change) {
		auto writer = Writer(50);
		change(writer);
		return writer.File();
	};
	// Not a bzip2 stream behind the header: a check that runs after decompression would
	// report status 3 instead.
	auto garbage = [](int cellSize, int width, uint32_t stated) {
		auto writer = Writer(50);
		writer.cellSize = cellSize;
		writer.width = width;
		// File writes a 12-byte header before the compressed data. Cutting to 12 keeps just that
		// header, and growing to 64 adds 52 bytes of 'x' where the stream should start.
		auto file = writer.File(stated);
		file.resize(12);
		file.resize(64, 'x');
		return file;
	};
	// A 4 by 2 save needs eight wall bytes and gets seven. Wrap states the size as 7, so
	// decompression succeeds and the shortage is found by the wall check.
	auto shortWalls = Writer(50);
	shortWalls.width = 4;
	shortWalls.height = 2;
	std::vector<unsigned char> sevenBytes(7, 0);
	// The limits are taken one step beyond: 209715201 is 200 * 1024 * 1024 + 1, and 154 and 97
	// exceed the 153 by 96 blocks of a full world. Version 255 and size 0x80000000 have their top
	// bit set, so reading them as signed values would make them negative and let them slip under
	// an upper limit.
	const Case cases[] = {
		{ "version 98", with([](LegacySaveWriter &w) { w.version = 98; }), 2, "Save from newer version" },
		{ "version 255", with([](LegacySaveWriter &w) { w.version = 255; }), 2, "Save from newer version" },
		{ "version 97", with([](LegacySaveWriter &w) { w.version = 97; }), 0, "no error" },
		{ "cell size 5", garbage(5, 1, 100), 3, "Save too large" },
		{ "width 154", garbage(4, 154, 100), 3, "Save too large" },
		{ "height 97", with([](LegacySaveWriter &w) { w.height = 97; }), 3, "Save too large" },
		{ "stated size 0x80000000", garbage(4, 1, 0x80000000u), 3, "Save data too large" },
		{ "stated size above 200 MiB", garbage(4, 1, 209715201u), 3, "Save data too large" },
		{ "not a bzip2 stream", garbage(4, 1, 100), 1, "Cannot decompress: status 3" },
		{ "body longer than stated", with([](LegacySaveWriter &w) { w.particles = { { .type = PT_DUST } }; }), 0, "no error" },
		{ "walls cut short", shortWalls.Wrap(sevenBytes), 1, "Save data corrupt (missing data)" },
	};
	for (auto &c : cases)
	{
		auto outcome = savetest::ParseError(c.data);
		EXPECT_EQ(outcome.code, c.code) << c.name;
		EXPECT_EQ(outcome.message, c.message) << c.name;
	}
	// The stated size is the room the decompressor gets. This body has 29 bytes: 1 for the wall,
	// 16 for types and 12 for the particle. Stating 28 must fail, while stating exactly 29 must
	// pass.
	auto stated = Writer(50);
	stated.particles = { { .type = PT_DUST } };
	auto body = stated.Body();
	EXPECT_EQ(savetest::ParseError(stated.File(uint32_t(body.size() - 1))).message, "Cannot decompress: status 2");
	EXPECT_EQ(savetest::ParseError(stated.File(uint32_t(body.size()))).message, "no error");
}

TEST(LegacySaveReadTest, FifteenBytesAreNoData)
{
	// A 12-byte header and three more bytes, one short of the 16 that the legacy reader asks for.
	std::vector<char> fifteen = { 'P', 'S', 'v', 0, 50, 4, 1, 1, 1, 0, 0, 0, 0, 0, 0 };
	// The format detection answers before the legacy reader sees it.
	EXPECT_EQ(savetest::ParseError(fifteen).message, "No data");
	auto outcome = ReadLegacyError(fifteen);
	EXPECT_EQ(outcome.message, "No save data");
	EXPECT_EQ(outcome.code, ParseException::CorruptData);
	// With 16 bytes the length check passes. What fails afterwards is left open here, so the test
	// only rules out the length message.
	fifteen.push_back(0);
	EXPECT_NE(ReadLegacyError(fifteen).message, "No save data");
	// The length is still sufficient, so this answer comes from the signature check.
	fifteen[0] = 'A';
	EXPECT_EQ(ReadLegacyError(fifteen).message, "Unknown format");
}

// Ends the body one byte before the end of a chosen section and expects the message belonging to
// that section. Walls are absent from the table because they have a message of their own, tested
// in HeaderErrors.
TEST(LegacySaveReadTest, EverySectionIsCheckedAgainstTheBody)
{
	struct Case
	{
		int version;
		bool psv;
		Section section;
		int line;
	};
	// Version 60 stores life as a word and version 40 as a byte, and the two report different
	// numbers. Temperature also changes from word to byte between these rows, yet both widths
	// report 1768.
	const Case cases[] = {
		{ 60, true, Section::fanX, 1547 },
		{ 60, true, Section::fanY, 1557 },
		{ 60, true, Section::types, 1569 },
		{ 60, true, Section::velocity, 1604 },
		{ 60, true, Section::life, 1621 },
		{ 40, false, Section::life, 1632 },
		{ 60, true, Section::tmp, 1647 },
		{ 60, true, Section::tmp2, 1678 },
		{ 60, true, Section::decoAlpha, 1694 },
		{ 60, true, Section::decoRed, 1712 },
		{ 60, true, Section::decoGreen, 1730 },
		{ 60, true, Section::decoBlue, 1748 },
		{ 60, true, Section::temperature, 1768 },
		{ 40, false, Section::temperature, 1768 },
		{ 60, true, Section::ctype, 1810 },
	};
	for (auto &c : cases)
	{
		auto writer = Writer(c.version, c.psv);
		// Wall code 4 is a fan, which gives both fan sections a byte. PBCN supplies the tmp2 byte,
		// and CLNE carries a ctype, so no section in the table is empty.
		writer.walls[{ 0, 0 }] = 4;
		writer.particles = { { .x = 1, .type = PT_PBCN }, { .x = 2, .type = PT_CLNE } };
		// Must come before the offsets are used, since Body() records them while it writes.
		auto body = writer.Body();
		// The map is ordered like the enum, which is body order, so the next entry is the
		// following section. For fanX, walls start at 0, fanX at 1 and fanY at 2, so the body is
		// cut to a single byte. An empty section would share its start with its successor, and the
		// loop steps past such entries.
		auto next = std::next(writer.offsets.find(c.section));
		while (next->second == writer.offsets[c.section])
		{
			next++;
		}
		// The section without its last byte, the body ending there.
		body.resize(next->second - 1);
		// Wrap states the size of the shortened body, so decompression succeeds and the section
		// check is what fails.
		auto outcome = savetest::ParseError(writer.Wrap(body));
		EXPECT_EQ(outcome.message, NotEnoughData(c.line)) << c.line << " version " << c.version;
		EXPECT_EQ(outcome.code, ParseException::CorruptData) << c.line;
	}
}

TEST(LegacySaveReadTest, SignSectionsAreCheckedAgainstTheBody)
{
	auto writer = Writer(60);
	writer.signs = { { 1, 2, 0, "abc" }, { 3, 4, 1, "defg" } };
	auto body = writer.Body();
	// Skips the count byte, the first sign's 6-byte head and its three letters, which lands on the
	// second sign's head.
	size_t second = writer.offsets[Section::signs] + 1 + 6 + 3;
	// The first cut leaves five of the six head bytes. The second leaves the whole head but three
	// of the four letters of "defg".
	const std::pair<size_t, int> cuts[] = {
		{ second + 5, 1966 },
		{ second + 6 + 3, 1984 },
	};
	for (auto [size, line] : cuts)
	{
		auto cut = body;
		cut.resize(size);
		EXPECT_EQ(savetest::ParseError(writer.Wrap(cut)).message, NotEnoughData(line));
	}
	EXPECT_EQ(savetest::ParseError(writer.Wrap(body)).message, "no error");
}

// Any prefix of a body with every section either reads or fails with a message; no read
// reaches past the end (the sanitizer builds check the bytes themselves).
TEST(LegacySaveReadTest, EveryPrefixOfABodyReadsOrFails)
{
	// These versions differ in layout: 30 has no temperatures and byte-sized life, 44 adds words
	// for life and tmp, 60 adds decoration and tmp2, and 97 also stores tmp2 for TRON.
	for (int version : { 30, 44, 60, 97 })
	{
		auto writer = Writer(version);
		writer.width = 2;
		// Code 127 is a fan block from version 44 on, so the fan sections hold one byte each at
		// version 30 and two each afterwards.
		writer.walls = { { { 0, 0 }, 4 }, { { 1, 0 }, 127 } };
		writer.particles = { { .x = 1, .type = PT_PBCN }, { .x = 2, .type = PT_CLNE }, { .x = 5, .type = PT_TRON }, { .x = 6, .type = PT_DUST } };
		writer.signs = { { 1, 2, 0, "abc" } };
		auto body = writer.Body();
		for (size_t size = 0; size <= body.size(); size++)
		{
			// A fresh save for each length keeps a partly filled one from influencing the next
			// attempt.
			GameSave save(Vec2<int>(0, 0));
			LegacyHeader header{ version, true, true, 2, 1 };
			try
			{
				// Passing the length apart from the buffer avoids compressing each prefix. The
				// bytes beyond size still exist in the vector.
				ReadLegacyBody(save, header, body.data(), size);
				// A read may succeed at two lengths: where the signs would begin, because that
				// section is optional, and at the full body.
				EXPECT_TRUE(size == writer.offsets[Section::signs] || size == body.size()) << version << " " << size;
			}
			catch (const ParseException &e)
			{
				EXPECT_EQ(e.code, ParseException::CorruptData);
			}
		}
	}
}

TEST(LegacySaveReadTest, TheBodyReaderRefusesAreasBeyondTheWorld)
{
	// Far more bytes than a strip of 154 or 97 blocks needs, so a refusal cannot be due to missing
	// data. The size check is needed here as well because this entry point bypasses the file
	// header.
	std::vector<unsigned char> body(200000, 0);
	GameSave save(Vec2<int>(0, 0));
	// The two upper limits are exceeded by one block each. The negative width would turn into a
	// huge value if it were converted to an unsigned size.
	for (auto [width, height] : { std::pair{ 154, 1 }, std::pair{ 1, 97 }, std::pair{ -1, 1 } })
	{
		try
		{
			ReadLegacyBody(save, { 60, true, true, width, height }, body.data(), body.size());
			ADD_FAILURE() << width << "x" << height << " was read";
		}
		catch (const ParseException &e)
		{
			EXPECT_EQ(e.code, ParseException::BadSize);
			EXPECT_STREQ(e.what(), "Save too large");
		}
	}
}

// Checks the wall code conversion together with the position in the fan sections. A reader that
// takes a fan byte for the wrong block shifts the bytes of the block after it.
TEST(LegacySaveReadTest, WallCodesAndFanBytes)
{
	struct Case
	{
		int version;
		int stored;
		int wall;
		bool fan;
	};
	// The same byte can change meaning: 127 gives no wall at version 30 but a fan at 44, and 131
	// gives nothing at 30 but WL_WALL at 44. Code 255 at version 44 becomes a fan without having
	// fan bytes, so its velocity stays zero.
	const Case cases[] = {
		{ 30, 1, WL_WALL, false },
		{ 30, 2, WL_DESTROYALL, false },
		{ 30, 4, WL_FAN, true },
		{ 30, 8, WL_WALLELEC, false },
		{ 30, 9, WL_ALLOWAIR, false },
		{ 30, 18, WL_STASIS, false },
		{ 30, 19, 0, false },
		{ 30, 127, 0, false },
		{ 30, 131, 0, false },
		{ 44, 4, WL_FAN, true },
		{ 44, 122, WL_WALLELEC, false },
		{ 44, 125, WL_STREAM, false },
		{ 44, 126, 0, false },
		{ 44, 127, WL_FAN, true },
		{ 44, 255, WL_FAN, false },
		{ 44, 128, WL_ALLOWLIQUID, false },
		{ 44, 130, 0, false },
		{ 44, 131, WL_WALL, false },
		{ 44, 135, WL_EHOLE, false },
		{ 44, 140, WL_ALLOWGAS, false },
		{ 44, 145, WL_ALLOWENERGY, false },
		{ 44, 141, 0, false },
		{ 97, 142, WL_GRAV, false },
	};
	for (auto &c : cases)
	{
		// The block under test, then a fan block whose bytes follow its own.
		auto writer = Writer(c.version);
		writer.width = 2;
		writer.walls = { { { 0, 0 }, c.stored }, { { 1, 0 }, 4 } };
		// A fan byte means (stored - 127) / 64. So 191 gives 1.0, 95 gives -0.5, 63 gives -1.0 and
		// 143 gives 0.25. The writer leaves out the first block's bytes when its code is not a fan
		// block for that version.
		writer.fanX = { { { 0, 0 }, 127 + 64 }, { { 1, 0 }, 127 - 32 } };
		writer.fanY = { { { 0, 0 }, 127 - 64 }, { { 1, 0 }, 127 + 16 } };
		auto save = Read(writer);
		EXPECT_EQ(save->wallMap(0, 0), c.wall) << c.version << " " << c.stored;
		EXPECT_EQ(save->wallMap(1, 0), WL_FAN);
		EXPECT_EQ(save->fanVelocityX(0, 0), c.fan ? 1.0f : 0.0f) << c.version << " " << c.stored;
		EXPECT_EQ(save->fanVelocityY(0, 0), c.fan ? -1.0f : 0.0f) << c.version << " " << c.stored;
		EXPECT_EQ(save->fanVelocityX(1, 0), -0.5f) << c.version << " " << c.stored;
		EXPECT_EQ(save->fanVelocityY(1, 0), 0.25f) << c.version << " " << c.stored;
	}
}

TEST(LegacySaveReadTest, OptionByte)
{
	struct Case
	{
		int version;
		int options;
		bool legacy;
		bool paused;
		int gravityMode;
		int airMode;
		bool gravity;
	};
	// Bit 0 is legacy mode, bit 1 paused, bits 2 and 3 gravity mode, bits 4 to 6 air mode and bit
	// 7 gravity. In 0b0110'1110 that gives 0, 1, 3, 6 and 0. The rows also show bits being ignored
	// by older versions: 44 ignores the modes and 48 ignores bit 7. Version 33 gives legacy mode
	// even with a zero byte.
	const Case cases[] = {
		{ 33, 0, true, false, 0, 0, false },
		{ 40, 0, false, false, 0, 0, false },
		{ 40, 1, true, false, 0, 0, false },
		{ 44, 0xFF, true, true, 0, 0, false },
		{ 46, 0b0110'1110, false, true, 3, 6, false },
		{ 48, 0xFF, true, true, 3, 7, false },
		{ 49, 0x80, false, false, 0, 0, true },
	};
	for (auto &c : cases)
	{
		auto writer = Writer(c.version);
		writer.options = c.options;
		auto save = Read(writer);
		EXPECT_EQ(save->legacyEnable, c.legacy) << c.version << " " << c.options;
		EXPECT_EQ(save->paused, c.paused) << c.version << " " << c.options;
		EXPECT_EQ(save->gravityMode, c.gravityMode) << c.version << " " << c.options;
		EXPECT_EQ(save->airMode, c.airMode) << c.version << " " << c.options;
		EXPECT_EQ(save->gravityEnable, c.gravity) << c.version << " " << c.options;
		EXPECT_EQ(save->version, SaveVersion(uint64_t(c.version), 0));
		EXPECT_EQ(save->blockSize, Vec2<int>(1, 1));
	}
}

TEST(LegacySaveReadTest, Temperatures)
{
	// Taken from the element table, so the rows without a stored temperature follow the type's
	// default if it changes.
	float dustDefault = GetElements()[PT_DUST].DefaultProperties.temp;
	struct Case
	{
		const char *name;
		int version;
		bool psv;
		int options;
		int type;
		int stored;
		float kelvin;
	};
	// The width depends on format and version: "PSv" 40 still stores a byte, while "PSv" 50 stores
	// a word, and 0x012C is 300. The same byte 255 reads as 3773 at version 40 and as 9999 at 44.
	// Option value 2 drops the section below version 44, so the type's default remains.
	const Case cases[] = {
		{ "fuC 44 byte 255", 44, false, 0, PT_DUST, 255, 9999.0f },
		{ "fuC 40 byte 255", 40, false, 0, PT_DUST, 255, 3773.0f },
		{ "PSv 40 byte 255", 40, true, 0, PT_DUST, 255, 3773.0f },
		{ "PSv 50 PUMP 01 2C", 50, true, 0, PT_PUMP, 0x012C, 300.15f },
		{ "PSv 50 DUST 01 2C", 50, true, 0, PT_DUST, 0x012C, 300.0f },
		{ "version 33 has none", 33, true, 0, PT_DUST, 0, dustDefault },
		{ "option 2 has none", 40, true, 2, PT_DUST, 0, dustDefault },
	};
	for (auto &c : cases)
	{
		auto writer = Writer(c.version, c.psv);
		writer.options = c.options;
		writer.particles = { { .type = c.type, .temperature = c.stored } };
		auto save = Read(writer);
		EXPECT_NEAR(save->particles[0].temp, c.kelvin, 0.01f) << c.name;
	}
	// Exactly the float nearest the stored kelvin plus 0.15.
	EXPECT_EQ(ReadOne(50, { .type = PT_PUMP, .temperature = 0x012C }).temp, 300.15f);
	// The option byte 2 keeps the empty save's legacy mode.
	auto writer = Writer(40);
	writer.options = 2;
	EXPECT_FALSE(Read(writer)->legacyEnable);
}

// Uses a different value in each byte of the wide fields, so swapped bytes or exchanged colour
// passes show up.
TEST(LegacySaveReadTest, ParticleFields)
{
	auto writer = Writer(60);
	writer.width = 2;
	writer.height = 2;
	// The particles are listed against pixel order; the writer sorts them. Velocity is (stored -
	// 127) / 16, so 159 gives 2.0 and 111 gives -1.0. The tmp value 0xBEEF has its top bit set and
	// must stay positive.
	writer.particles = {
		{ .x = 7, .y = 7, .type = PT_WATR, .vx = 127 + 32, .vy = 127 - 16, .life = 0x1234, .tmp = 0xBEEF, .decoration = 0x80FF4020, .temperature = 500 },
		{ .x = 3, .y = 0, .type = PT_PBCN, .tmp2 = 9, .ctype = PT_WATR },
	};
	auto save = Read(writer);
	ASSERT_EQ(save->particleCount, 2);
	// Pixel order: the row above first.
	auto &beacon = save->particles[0];
	EXPECT_EQ(beacon.type, PT_PBCN);
	EXPECT_EQ(beacon.x, 3.0f);
	EXPECT_EQ(beacon.tmp2, 9);
	EXPECT_EQ(beacon.ctype, PT_WATR);
	auto &dust = save->particles[1];
	EXPECT_EQ(dust.type, PT_WATR);
	EXPECT_EQ(dust.x, 7.0f);
	EXPECT_EQ(dust.y, 7.0f);
	EXPECT_EQ(dust.vx, 2.0f);
	EXPECT_EQ(dust.vy, -1.0f);
	EXPECT_EQ(dust.life, 0x1234);
	EXPECT_EQ(dust.tmp, 0xBEEF);
	EXPECT_EQ(dust.dcolour, 0x80FF4020u);
	EXPECT_EQ(dust.temp, 500.0f);

	// Below version 44 life is a single byte in units of four, so 50 becomes 200.
	EXPECT_EQ(ReadOne(40, { .type = PT_DUST, .life = 50 }, false).life, 200);
	// TRON keeps a tmp2 byte from version 77 on.
	EXPECT_EQ(ReadOne(77, { .type = PT_TRON, .tmp2 = 5 }).tmp2, 5);
	// At version 76 the writer omits the TRON byte, so the 5 never reaches the file and the field
	// stays zero.
	EXPECT_EQ(ReadOne(76, { .type = PT_TRON, .tmp2 = 5 }).tmp2, 0);
}

TEST(LegacySaveReadTest, NewParticlesTakeTheirTypesStartingFields)
{
	struct Case
	{
		int version;
		int type;
		int ctype;
		int tmp;
		unsigned flags;
	};
	// Version 40 has no tmp section, so the 50 of COAL and FUSE comes from the type itself. The
	// PHOT rows differ in version alone: 40 sets FLAG_PHOTDECO and 90 does not.
	const Case cases[] = {
		{ 40, PT_COAL, 0, 50, 0 },
		{ 40, PT_FUSE, 0, 50, 0 },
		{ 40, PT_PHOT, 0x3FFFFFFF, 0, FLAG_PHOTDECO },
		{ 90, PT_PHOT, 0x3FFFFFFF, 0, 0 },
		{ 40, PT_BIZRG, 0x47FFFF, 0, 0 },
		{ 40, PT_SOAP, 0, 0, 0 },
	};
	for (auto &c : cases)
	{
		auto part = ReadOne(c.version, { .type = c.type });
		EXPECT_EQ(part.ctype, c.ctype) << c.type;
		EXPECT_EQ(part.tmp, c.tmp) << c.type;
		EXPECT_EQ(part.flags, c.flags) << c.type << " version " << c.version;
	}
}

TEST(LegacySaveReadTest, GameOfLifeConversions)
{
	auto &row2 = builtinGol[2];
	// Stored type 80 is row 2's automaton.
	auto life = ReadOne(50, { .type = 80, .tmp = 7 });
	// Both colours of the row are written into the particle, the first into dcolour and the second
	// into tmp. The stored tmp would be overwritten, so it moves to tmp2.
	EXPECT_EQ(life.type, PT_LIFE);
	EXPECT_EQ(life.ctype, 2);
	EXPECT_EQ(life.dcolour, row2.colour1.Pack());
	EXPECT_EQ(life.tmp, int(row2.colour2.Pack()));
	EXPECT_EQ(life.tmp2, 7);

	// A decorated automaton keeps its decoration.
	EXPECT_EQ(ReadOne(50, { .type = 80, .decoration = 0xFF102030 }).dcolour, 0xFF102030u);
	// Rows 19 to 23 come from 142 to 146; 141 was no automaton.
	EXPECT_EQ(ReadOne(50, { .type = 146 }).ctype, 23);
	EXPECT_EQ(ReadOne(50, { .type = 141 }).type, 141);
	// A zero tmp of an automaton of rows 0 to 18 becomes 1, before it moves to tmp2.
	EXPECT_EQ(ReadOne(50, { .type = 80 }).tmp2, 1);
	EXPECT_EQ(ReadOne(50, { .type = 142 }).tmp2, 0);
	// From version 51 LIFE keeps a ctype byte.
	auto stored = ReadOne(51, { .type = PT_LIFE, .tmp = 3, .ctype = 5 });
	// The stored ctype picks the row directly, while colours and tmp are still rearranged as for
	// the older types.
	EXPECT_EQ(stored.ctype, 5);
	EXPECT_EQ(stored.tmp2, 3);
	EXPECT_EQ(stored.tmp, int(builtinGol[5].colour2.Pack()));

	// Clones of an automaton clone LIFE of its row.
	auto clone = ReadOne(50, { .type = PT_CLNE, .ctype = 80 });
	// The clone needs two fields for its target: ctype names LIFE and tmp holds the row. Version
	// 52 leaves the stored 80 as it is.
	EXPECT_EQ(clone.ctype, PT_LIFE);
	EXPECT_EQ(clone.tmp, 2);
	EXPECT_EQ(ReadOne(52, { .type = PT_CLNE, .ctype = 80 }).ctype, 80);

	// Versions 51 and 52 kept a beacon's tmp2 in tmp.
	auto beacon = ReadOne(52, { .type = PT_PBCN, .tmp = 4 });
	// The value is moved, not copied: tmp must end at zero.
	EXPECT_EQ(beacon.tmp2, 4);
	EXPECT_EQ(beacon.tmp, 0);
}

TEST(LegacySaveReadTest, OlderParticleConversions)
{
	// Has to run before the table below, whose FIRW row reads fireworksGradient while it is being
	// initialised.
	Renderer::BuildColourTables();
	struct Case
	{
		const char *name;
		int version;
		StoredParticle stored;
		int type;
		int life;
		int ctype;
		int tmp;
		int tmp2;
	};
	// Most conversions depend on version and on field values. LCRY at 60 splits by life: 12 is
	// reduced to 10 with tmp 3, 5 stays with tmp 1, and 0 stays off; at 67 life is just copied to
	// tmp2. CONV packs its tmp of 2 above the ctype, shifted by PMAPBITS, and clears tmp. Stored
	// type 127 at version 47 becomes DMND only when its life is zero.
	const Case cases[] = {
		{ "LCRY 67 keeps life in tmp2", 67, { .type = PT_LCRY, .life = 7 }, PT_LCRY, 7, 0, 0, 7 },
		{ "LCRY on", 60, { .type = PT_LCRY, .life = 12 }, PT_LCRY, 10, 0, 3, 10 },
		{ "LCRY off", 60, { .type = PT_LCRY, .life = 0 }, PT_LCRY, 0, 0, 0, 0 },
		{ "LCRY between", 60, { .type = PT_LCRY, .life = 5 }, PT_LCRY, 5, 0, 1, 0 },
		{ "BOMB tmp 1", 80, { .type = PT_BOMB, .tmp = 1 }, PT_EMBR, 0, 0, 0, 0 },
		{ "DUST with life", 80, { .type = PT_DUST, .life = 3, .tmp = 2 }, PT_EMBR, 3, 0x200, 1, 0 },
		{ "DUST at 81", 81, { .type = PT_DUST, .life = 3 }, PT_DUST, 3, 0, 0, 0 },
		{ "FIRW tmp 5", 80, { .type = PT_FIRW, .tmp = 5 }, PT_EMBR, 0, int(Renderer::fireworksGradient[1].Pack()), 1, 0 },
		{ "FILT", 88, { .type = PT_FILT, .tmp = 9 }, PT_FILT, 0, 0, 6, 0 },
		{ "QRTZ", 88, { .type = PT_QRTZ, .tmp = 9 }, PT_QRTZ, 0, 0, 0, 9 },
		{ "VINE", 90, { .type = PT_VINE }, PT_VINE, 0, 0, 1, 0 },
		{ "CONV", 90, { .type = PT_CONV, .tmp = 2, .ctype = PT_DUST }, PT_CONV, 0, PT_DUST | 2 << PMAPBITS, 0, 0 },
		{ "PIPE with ctype 1", 92, { .type = PT_PIPE, .ctype = 1 }, PT_PIPE, 0, 0, 0x20000, 0 },
		{ "PUMP", 92, { .type = PT_PUMP, .tmp = 4 }, PT_PUMP, 0, 0, 0, 0 },
		{ "stored 147 before 48", 47, { .type = 147 }, PT_DMND, 0, 0, 0, 0 },
		{ "stored 127 without life before 48", 47, { .type = 127 }, PT_DMND, 0, 0, 0, 0 },
		{ "stored 127 with life before 48", 47, { .type = 127, .life = 1 }, 127, 1, 0, 0, 0 },
	};
	for (auto &c : cases)
	{
		auto part = ReadOne(c.version, c.stored);
		EXPECT_EQ(part.type, c.type) << c.name;
		EXPECT_EQ(part.life, c.version >= 44 ? c.life : c.life * 4) << c.name;
		EXPECT_EQ(part.ctype, c.ctype) << c.name;
		EXPECT_EQ(part.tmp, c.tmp) << c.name;
		EXPECT_EQ(part.tmp2, c.tmp2) << c.name;
	}
	EXPECT_EQ(ReadOne(47, { .type = 147 }).dcolour, 0xFF000000u);
	// The flag follows from movement: 130 is a velocity of 3 / 16, while the default 127 means
	// standing still and leaves the flags at zero.
	auto sponge = ReadOne(78, { .type = PT_SPNG, .vx = 130 });
	EXPECT_EQ(sponge.flags, FLAG_MOVABLE);
	EXPECT_EQ(ReadOne(78, { .type = PT_SPNG }).flags, 0u);
}

TEST(LegacySaveReadTest, TypesAreNumberedAsTheirVersionDid)
{
	auto writer = Writer(50);
	writer.particles = { { .x = 0, .type = PT_WIRE }, { .x = 1, .type = 145 }, { .x = 2, .type = 170 } };
	// The version takes effect when the file is built, so this body is written and read as version
	// 60.
	writer.version = 60;
	auto save = Read(writer);
	EXPECT_EQ(save->particles[0].type, PT_WIRE);
	// Unavailable types keep their place in the particle list with type 0, so later particles do
	// not move up. Their stored numbers are collected in missingElements.
	EXPECT_EQ(save->particles[1].type, 0);
	EXPECT_EQ(save->particles[2].type, 0);
	EXPECT_EQ(save->missingElements.ids, (std::set<int>{ 145, 170 }));
}

TEST(LegacySaveReadTest, Signs)
{
	// With "ABCD" this makes 254 bytes, and "E" is the 255th. The filler is dropped as
	// unprintable, so the letters that survive show where the text was cut.
	std::string unprintable(250, '\x01');
	std::string sixty(60, 'a');
	// Marks the 45th character, the last one kept, so a cut that is off by one loses the 'b' or
	// gains an 'a'.
	sixty[44] = 'b';
	auto writer = Writer(60);
	// Positions 300 and 600 need both bytes, stored low byte first: 300 is 0x2C, then 0x01. The
	// explicit length of 8 keeps the zero byte inside the text. A sign consisting of just "{t}"
	// gains a label, while the same token followed by other words does not.
	writer.signs = {
		{ 300, 2, 1, "{t}" },
		{ 5, 600, 3, "{p}" },
		{ 7, 8, 0, sixty },
		{ 1, 1, 2, unprintable + "ABCD" + "E" },
		{ 2, 2, 0, "x\ny\rz\xC3\xA9" },
		{ 3, 3, 0, std::string("cut\0here", 8) },
		{ 4, 4, 0, "{t} and more" },
	};
	auto save = Read(writer);
	ASSERT_EQ(save->signs.size(), 7u);
	EXPECT_EQ(save->signs[0].text, "Temp: {t}");
	EXPECT_EQ(save->signs[0].x, 300);
	EXPECT_EQ(save->signs[0].y, 2);
	EXPECT_EQ(save->signs[0].ju, 1);
	EXPECT_EQ(save->signs[1].text, "Pressure: {p}");
	EXPECT_EQ(save->signs[1].y, 600);
	EXPECT_EQ(save->signs[1].ju, 3);
	EXPECT_EQ(save->signs[2].text, StringFromUtf8(sixty.substr(0, 45)));
	// The 255th byte lies beyond the 254 that are kept, yet it is consumed.
	EXPECT_EQ(save->signs[3].text, "ABCD");
	EXPECT_EQ(save->signs[3].ju, 2);
	// Line breaks become spaces and the two bytes outside ASCII vanish. This sign also shows that
	// the overlong one before it was consumed to its end.
	EXPECT_EQ(save->signs[4].text, "x y z");
	EXPECT_EQ(save->signs[5].text, "cut");
	EXPECT_EQ(save->signs[6].text, "{t} and more");
}

TEST(LegacySaveReadTest, SixteenSignsAreKept)
{
	auto writer = Writer(60);
	for (int i = 0; i < 20; i++)
	{
		writer.signs.push_back({ i, i, 0, "sign " + std::to_string(i) });
	}
	auto save = Read(writer);
	// The first 16 of the 20 are kept in stored order, and the surplus is dropped without an
	// error.
	ASSERT_EQ(save->signs.size(), 16u);
	EXPECT_EQ(save->signs[15].text, "sign 15");
	EXPECT_EQ(save->signs[15].x, 15);
}

TEST(LegacySaveReadTest, TheSignSectionIsOptional)
{
	auto writer = Writer(60);
	writer.particles = { { .type = PT_CLNE, .ctype = PT_WATR } };
	auto body = writer.Body();
	// Establishes that the body really ends after the ctype byte, without even a count of signs.
	// The last read below adds a count of zero, which must give the same empty list.
	ASSERT_EQ(writer.offsets[Section::signs], body.size());
	auto save = Read(writer);
	EXPECT_EQ(save->particles[0].ctype, PT_WATR);
	EXPECT_TRUE(save->signs.empty());
	writer.writeSignCount = true;
	EXPECT_TRUE(Read(writer)->signs.empty());
}

TEST(LegacySaveReadTest, AFullWorldReads)
{
	auto writer = Writer(97);
	// 153 does not fit a signed byte, so a reader that treats the header byte as signed would see
	// a negative width.
	writer.width = 153;
	writer.height = 96;
	// Fills 128 rows of 612 pixels, 78336 particles in all. Starting at 2 with steps of 3 makes
	// the last row 383, so the bottom right pixel of the world is occupied.
	for (int y = 2; y < 384; y += 3)
	{
		for (int x = 0; x < 612; x++)
		{
			writer.particles.push_back({ .x = x, .y = y, .type = PT_DUST, .temperature = 300 });
		}
	}
	// The last block of the map, matching the last pixel: both ends of the index range are reached
	// in one read.
	writer.walls[{ 152, 95 }] = 131;
	auto save = Read(writer);
	EXPECT_EQ(save->blockSize, Vec2<int>(153, 96));
	EXPECT_EQ(save->particleCount, int(writer.particles.size()));
	auto &last = save->particles[size_t(save->particleCount - 1)];
	EXPECT_EQ(last.x, 611.0f);
	EXPECT_EQ(last.y, 383.0f);
	EXPECT_EQ(save->wallMap(152, 95), WL_WALL);
}
