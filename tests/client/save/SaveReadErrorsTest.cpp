/*
 * Feeds the save reader damaged, oversized, truncated or too new input and checks the error code
 * and exact message it answers with. Input is either raw bytes, a document from DocumentWriter, or
 * a hand-made document compressed by WrapDocument; ParseError runs the reader on it and returns
 * code 0 with "no error" when parsing succeeds. The later tests use Parse for input that must
 * still load: shortages that are tolerated and wall numbers that are translated. Many inputs miss
 * a limit by one, so a shifted bound shows up as a different message.
 */
#include "SaveTestSupport.h"
#include "client/save/SaveFormat.h"
#include "simulation/SimulationConfig.h"
#include <gtest/gtest.h>
#include <string>

using namespace savetest;

namespace
{
	using Bytes = std::vector<unsigned char>;

	// The string's terminating zero is not copied. Text shorter than size is padded with zeros,
	// and longer text would be cut.
	std::vector<char> Raw(const std::string &text, size_t size)
	{
		std::vector<char> data(text.begin(), text.end());
		data.resize(size, 0);
		return data;
	}

	// The document holds a single setting, so whatever error a case meets comes from the header it
	// passes in or from bytes changed afterwards.
	std::vector<char> ValidSave(Header header = {})
	{
		DocumentWriter document;
		document.Int("gravityMode", 1);
		return document.Save(header);
	}
}

TEST(SaveReadErrorsTest, Recognition)
{
	struct Case
	{
		const char *name;
		std::vector<char> data;
		int code;
		std::string message;
	};
	auto header = [](Header h) {
		return ValidSave(h);
	};
	// Must get past the header checks to reach decompression. Byte 8 belongs to the stated length
	// (bytes 8 to 11, zeroed further down), which has to be non-zero; the zeros that follow are no
	// bzip2 stream.
	std::vector<char> garbage = Raw("OPS1", 64);
	garbage[4] = 99;
	garbage[5] = 4;
	garbage[8] = 10;
	// Length is judged before the magic: 15 bytes give "No data" under both OPS1 and PSv, while 16
	// are enough for the magic to be looked at. 209715201 is 200 * 1024 * 1024 + 1, one byte over
	// the limit.
	const std::vector<Case> cases = {
		{ "15 bytes", Raw("OPS1", 15), 1, "No data" },
		{ "OPS2", Raw("OPS2", 16), 2, "Save format from newer version" },
		{ "unknown magic", Raw("ABC", 16), 1, "Invalid save format" },
		{ "15 bytes of the older format", Raw("PSv", 15), 1, "No data" },
		{ "older format fuC, cell size 0", Raw("fuC", 16), 3, "Save too large" },
		{ "older format PSv, cell size 0", Raw("PSv", 16), 3, "Save too large" },
		{ "cell size 5", header({ .cellSize = 5 }), 3, "Incorrect CELL size" },
		{ "width 154", header({ .width = 154 }), 3, "Save is of invalid size" },
		{ "height 97", header({ .height = 97 }), 3, "Save is of invalid size" },
		{ "stated length 0", header({ .statedSize = 0xFFFFFFFF }), 3, "Save data too large, refusing" },
		{ "stated length above 200 MiB", header({ .statedSize = 209715201 }), 3, "Save data too large, refusing" },
		{ "not a bzip2 stream", garbage, 1, "Cannot decompress: status 3" },
		{ "document longer than stated", header({ .statedSize = 10 }), 1, "Cannot decompress: status 2" },
	};
	for (auto &c : cases)
	{
		// The reader may print diagnostics, which are dropped here. Google Test allows one stderr
		// capture at a time, so it must be closed before the next round opens another.
		testing::internal::CaptureStderr();
		auto outcome = ParseError(c.data);
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(outcome.code, c.code) << c.name;
		EXPECT_EQ(outcome.message, c.message) << c.name;
	}

	auto zero = ValidSave();
	// Clears the stated length directly in the finished bytes; zero is refused with the same
	// message as a length that is too large.
	zero[8] = zero[9] = zero[10] = zero[11] = 0;
	EXPECT_EQ(ParseError(zero).message, "Save data too large, refusing");
	// The size limits are inclusive: 153 by 96 loads, while 154 or 97 in the table above does not.
	EXPECT_EQ(ParseError(header({ .width = 153, .height = 96 })).message, "no error");
}

// The largest save the reader takes is the bound of every save file and save download; a
// valid save with more bytes behind it is refused before anything is decompressed.
TEST(SaveReadErrorsTest, DataLargerThanAnySaveIsRefused)
{
	auto data = ValidSave();
	// Zeros behind the compressed data are tolerated up to exactly maxSaveFileBytes; the single
	// byte pushed afterwards tips it over.
	data.resize(maxSaveFileBytes, 0);
	EXPECT_EQ(ParseError(data).message, "no error");
	data.push_back(0);
	auto outcome = ParseError(data);
	EXPECT_EQ(outcome.code, 3);
	EXPECT_EQ(outcome.message, "Save file too large");
}

TEST(SaveReadErrorsTest, UnknownMagicIsReported)
{
	testing::internal::CaptureStderr();
	ParseError(Raw("ABC", 16));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Got Magic number 'ABC'\n");
}

TEST(SaveReadErrorsTest, DecompressionBombIsRefusedAtTheStatedSize)
{
	// 64 MiB of zeros compress to a few kilobytes; the header claims 1 KiB.
	std::vector<char> huge(64 << 20, 0);
	auto save = WrapDocument(huge.data(), huge.size(), { .statedSize = 1024 });
	// The compressed file is small, so a limit on file size alone would let it through. The stated
	// size has to stop the output.
	EXPECT_LT(save.size(), 100000u);
	auto outcome = ParseError(save);
	EXPECT_EQ(outcome.code, 1);
	EXPECT_EQ(outcome.message, "Cannot decompress: status 2");
}

TEST(SaveReadErrorsTest, NewerMinimumVersion)
{
	struct Case
	{
		std::vector<char> save;
		int code;
		std::string message;
	};
	auto withMinimum = [](int major, int minor) {
		DocumentWriter document;
		document.MinimumVersion(major, minor);
		return document.Save();
	};
	// Built by hand to leave out "minor", which MinimumVersion would write. The absent number
	// counts as 2147483647, so major 99 alone is already too new.
	DocumentWriter majorOnly;
	majorOnly.builder.StartObject("minimumVersion");
	majorOnly.builder.AppendInt("major", 99);
	majorOnly.builder.FinishObject();
	// Major decides before minor. 100.0 is refused although its minor is 0, and -1.5 loads
	// although 5 is above the accepted 3. 99.3 is the newest version that passes.
	const Case cases[] = {
		{ withMinimum(99, 4), 2, "Save from a newer version: Requires version 99.4" },
		{ withMinimum(100, 0), 2, "Save from a newer version: Requires version 100.0" },
		{ majorOnly.Save(), 2, "Save from a newer version: Requires version 99.2147483647" },
		{ withMinimum(99, 3), 0, "no error" },
		{ withMinimum(-1, 5), 0, "no error" },
	};
	for (auto &c : cases)
	{
		auto outcome = ParseError(c.save);
		EXPECT_EQ(outcome.code, c.code) << c.message;
		EXPECT_EQ(outcome.message, c.message);
	}
}

TEST(SaveReadErrorsTest, OriginMinorVersionMarksNewerSaves)
{
	// Unlike a minimum version of 99.4, an origin of 99.4 does not stop the load; it only sets
	// fromNewerVersion. The 99 comes from the header that Save writes by default.
	for (int minor : { 3, 4 })
	{
		DocumentWriter document;
		document.OriginMinor(minor);
		auto save = Parse(document.Save());
		EXPECT_EQ(save->version, SaveVersion(99, uint64_t(minor)));
		EXPECT_EQ(save->fromNewerVersion, minor == 4);
	}
}

TEST(SaveReadErrorsTest, CodecErrorsBecomeParseExceptions)
{
	struct Case
	{
		const char *name;
		Bytes document;
		std::string message;
	};
	// A BSON document is a little-endian length, its elements and a zero byte. The first has 4 + 1
	// + 2 + 1 = 8 bytes and fails only on type 0xFF. The binary claims 0x10 = 16 bytes with one
	// data byte present, and the array's length word starts with 0x40 when just two bytes remain.
	// Keep the leading length equal to the byte count when editing, or another check may fire
	// first.
	const std::vector<Case> cases = {
		{ "unknown type", { 8, 0, 0, 0, 0xFF, 'k', 0, 0 }, "BSON error when parsing save: unknown type: 255" },
		{ "binary past the end", { 14, 0, 0, 0, BSON_BINDATA, 'k', 0, 0x10, 0, 0, 0, 0x80, 1, 0 },
			"BSON error when parsing save: element runs past the end of its document" },
		{ "signs longer than the data", { 13, 0, 0, 0, BSON_ARRAY, 's', 'i', 'g', 'n', 's', 0, 0x40, 0 },
			"BSON error when parsing save: element runs past the end of its document" },
		{ "three bytes", { 1, 2, 3 }, "BSON error when parsing save: document shorter than its length word and terminator" },
	};
	for (auto &c : cases)
	{
		auto outcome = ParseError(WrapDocument(reinterpret_cast<const char *>(c.document.data()), c.document.size()));
		EXPECT_EQ(outcome.code, 1) << c.name;
		EXPECT_EQ(outcome.message, c.message) << c.name;
	}
}

// Binary fields shorter than the save's size, and particle records that end early.
TEST(SaveReadErrorsTest, ShortFields)
{
	struct Case
	{
		const char *name;
		std::vector<char> save;
		std::string message;
	};
	// A 2 by 2 save has four blocks. Three bytes cannot give one to each of them, 7 cannot give
	// two, and 63 cannot give sixteen.
	auto field = [](const char *key, size_t length) {
		DocumentWriter document;
		document.Binary(key, Bytes(length, 0));
		return document.Save({ .width = 2, .height = 2 });
	};
	// One particle in the first pixel of a 1 by 1 save, made of the given record bytes.
	auto record = [](Bytes bytes) {
		DocumentWriter document;
		document.Particles(1, 1, { { 0, bytes } });
		return document.Save();
	};
	// Records start with the type and two descriptor bytes, low one first, and stop inside the
	// named field. In "high halves", 0xA0 is 0x80 | 0x20: a third descriptor byte and the
	// tmp3/tmp4 pair. After temperature 0 comes that third byte, 1, then four bytes of low halves,
	// and then 1, 2, 3 where four are needed. { 1, 0, 0, 0 } is a complete record, so the 9 in the
	// last case is left over.
	const std::vector<Case> cases = {
		{ "wallMap", field("wallMap", 3), "Not enough wall data" },
		{ "pressMap", field("pressMap", 7), "Not enough pressure data" },
		{ "vxMap", field("vxMap", 7), "Not enough vx data" },
		{ "vyMap", field("vyMap", 7), "Not enough vy data" },
		{ "ambientMap", field("ambientMap", 7), "Not enough ambient heat data" },
		{ "blockAir", field("blockAir", 7), "Not enough block air data" },
		{ "gravity", field("gravity", 63), "Not enough gravity data" },
		{ "three-byte record", record({ 1, 0, 0 }), "Ran past particle data buffer" },
		{ "type high byte, then no temperature", record({ 1, 0x00, 0x40, 1 }), "Ran past particle data buffer while loading temperature" },
		{ "16-bit temperature cut", record({ 1, 0x01, 0x00, 0x10 }), "Ran past particle data buffer while loading temperature" },
		{ "third descriptor byte", record({ 1, 0x00, 0x80, 0 }), "Ran past particle data buffer while loading third byte of field descriptor" },
		{ "life", record({ 1, 0x02, 0x00, 0 }), "Ran past particle data buffer while loading life" },
		{ "life high byte", record({ 1, 0x06, 0x00, 0, 1 }), "Ran past particle data buffer while loading life" },
		{ "tmp", record({ 1, 0x08, 0x00, 0 }), "Ran past particle data buffer while loading tmp" },
		{ "tmp upper bytes", record({ 1, 0x18, 0x10, 0, 1, 2, 3 }), "Ran past particle data buffer while loading tmp" },
		{ "ctype", record({ 1, 0x20, 0x00, 0 }), "Ran past particle data buffer while loading ctype" },
		{ "ctype upper bytes", record({ 1, 0x20, 0x02, 0, 1, 2 }), "Ran past particle data buffer while loading ctype" },
		{ "deco", record({ 1, 0x40, 0x00, 0, 1, 2, 3 }), "Ran past particle data buffer while loading deco" },
		{ "vx", record({ 1, 0x80, 0x00, 0 }), "Ran past particle data buffer while loading vx" },
		{ "vy", record({ 1, 0x00, 0x01, 0 }), "Ran past particle data buffer while loading vy" },
		{ "tmp2", record({ 1, 0x00, 0x04, 0 }), "Ran past particle data buffer while loading tmp2" },
		{ "tmp3 and tmp4", record({ 1, 0x00, 0x20, 0, 1, 2, 3 }), "Ran past particle data buffer while loading tmp3 and tmp4" },
		{ "high halves", record({ 1, 0x00, 0xA0, 0, 1, 0, 0, 0, 0, 1, 2, 3 }), "Ran past particle data buffer while loading high halves of tmp3 and tmp4" },
		{ "bytes left over", record({ 1, 0, 0, 0, 9 }), "Didn't reach end of particle data buffer" },
	};
	for (auto &c : cases)
	{
		testing::internal::CaptureStderr();
		auto outcome = ParseError(c.save);
		testing::internal::GetCapturedStderr();
		EXPECT_EQ(outcome.code, 1) << c.name;
		EXPECT_EQ(outcome.message, c.message) << c.name;
	}
}

TEST(SaveReadErrorsTest, ParticlePositionsAndCounts)
{
	{
		DocumentWriter document;
		document.Binary("parts", Bytes{ 1, 0, 0, 0 });
		// One block covers 4 by 4 pixels with a three-byte count for each, 48 bytes in all; 47 is
		// one short.
		document.Binary("partsPos", Bytes(47, 0));
		EXPECT_EQ(ParseError(document.Save()).message, "Not enough particle position data");
	}
	{
		// More particles than the world holds, each a minimal record.
		Bytes positions(48, 0);
		uint32_t count = MAX_PARTS + 1;
		// Counts are stored high byte first. All particles sit in the first pixel, and parts holds
		// a full record for each, so running out of data cannot be the error.
		positions[0] = static_cast<unsigned char>(count >> 16);
		positions[1] = static_cast<unsigned char>(count >> 8);
		positions[2] = static_cast<unsigned char>(count);
		Bytes parts;
		for (uint32_t i = 0; i < count; i++)
		{
			parts.insert(parts.end(), { 1, 0, 0, 0 });
		}
		DocumentWriter document;
		document.Binary("parts", parts);
		document.Binary("partsPos", positions);
		EXPECT_EQ(ParseError(document.Save()).message, "Too many particles");
	}
	{
		// "parts" without "partsPos" reads no particles and says nothing.
		DocumentWriter document;
		document.Binary("parts", Bytes{ 1, 0, 0, 0 });
		testing::internal::CaptureStderr();
		auto save = Parse(document.Save());
		EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
		EXPECT_EQ(save->particleCount, 0);
	}
}

TEST(SaveReadErrorsTest, FanDataShortageOnlyPrints)
{
	DocumentWriter document;
	// Stored row by row: 127 lands at (1, 0) and 255 at (0, 1), and both are converted to fan wall
	// 5. That makes three fans with data for one, hence two messages.
	document.Binary("wallMap", Bytes{ 5, 127, 255, 8 });
	document.Binary("fanMap", Bytes{ 191, 63 });
	testing::internal::CaptureStderr();
	auto save = Parse(document.Save({ .width = 2, .height = 2 }));
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Not enough fan data\nNot enough fan data\n");
	// Column order: (0, 0), (0, 1), (1, 0), (1, 1); only the first fan gets data.
	EXPECT_EQ(save->wallMap(0, 0), 5);
	// A fan byte is an offset from 127 in steps of 1/64: (191 - 127) / 64 = 1 and (63 - 127) / 64
	// = -1.
	EXPECT_EQ(save->fanVelocityX(0, 0), 1.0f);
	EXPECT_EQ(save->fanVelocityY(0, 0), -1.0f);
	EXPECT_EQ(save->wallMap(0, 1), 5);
	EXPECT_EQ(save->fanVelocityX(0, 1), 0.0f);
	EXPECT_EQ(save->wallMap(1, 0), 5);
	EXPECT_EQ(save->wallMap(1, 1), 8);
}

TEST(SaveReadErrorsTest, WallConversions)
{
	// Pairs of stored number and expected wall. Old numbers map onto 1 to 15, 18 is kept as it is,
	// and numbers without a meaning, such as 19 or 126, become 0.
	const std::pair<unsigned char, unsigned char> cases[] = {
		{ 122, 1 }, { 123, 2 }, { 124, 3 }, { 125, 4 }, { 127, 5 }, { 255, 5 }, { 128, 6 }, { 129, 7 }, { 130, 0 },
		{ 131, 8 }, { 132, 9 }, { 133, 10 }, { 134, 11 }, { 135, 12 }, { 140, 13 }, { 142, 14 }, { 145, 15 },
		{ 18, 18 }, { 0, 0 }, { 7, 7 }, { 19, 0 }, { 126, 0 }, { 200, 0 },
	};
	Bytes walls;
	for (auto &c : cases)
	{
		walls.push_back(c.first);
	}
	DocumentWriter document;
	document.Binary("wallMap", walls);
	// The walls form one row as wide as the table, so column i belongs to cases[i]. The table
	// cannot outgrow the 153 blocks the reader accepts.
	auto save = Parse(document.Save({ .width = int(walls.size()), .height = 1 }));
	for (size_t i = 0; i < walls.size(); i++)
	{
		EXPECT_EQ(save->wallMap(int64_t(i), 0), cases[i].second) << int(cases[i].first);
	}
}
