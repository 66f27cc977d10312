/*
 * Checks the top-level structure of a saved document: which keys are written and in what order,
 * which minimum version is declared, and how settings, palettes and signs are read. Tests of the
 * writer fill a GameSave, call Serialise and look into the result with Document, Find or Keys.
 * Tests of the reader build a document key by key with DocumentWriter, including repeated and
 * mistyped members that the writer would not produce, and pass it to Parse. Messages on stdout and
 * stderr are part of what is checked, so several tests capture a stream around the call.
 */
#include "SaveTestSupport.h"
#include "simulation/ElementNumbers.h"
#include <gtest/gtest.h>
#include <functional>

using namespace savetest;

namespace
{
	// Lists the top-level keys in stored order and keeps repeats, so a comparison catches a moved
	// or doubled key as well as a missing one. Nested members are not entered.
	std::vector<std::string> Keys(const std::vector<char> &document)
	{
		ScopedThrowingHandler handler;
		std::vector<std::string> keys;
		BsonIterator iterator(document.data(), document.size());
		while (iterator.Next())
		{
			keys.push_back(iterator.Key());
		}
		return keys;
	}

	// Builds a particle at the origin and lets a case alter just the fields its rule depends on;
	// without a change function the particle keeps the values MakeParticle gave it.
	Particle With(int type, std::function<void(Particle &)> change = nullptr)
	{
		auto part = MakeParticle(type, 0, 0);
		if (change)
		{
			change(part);
		}
		return part;
	}
}

TEST(SaveDocumentTest, KeysInOrder)
{
	GameSave save(Vec2<int>(2, 2));
	// The settings from here on switch on the optional parts of the document. The empty save
	// further down has none of them, and comparing the two lists shows which keys are conditional.
	save.gravityMode = 3;
	save.ambientAirTemp = 300.0f;
	save.stkm.fan1 = true;
	Add(save, MakeParticle(PT_SOAP, 0, 0));
	save.wallMap(0, 0) = 5;
	save.hasPressure = true;
	save.hasAmbientHeat = true;
	save.aheatEnable = true;
	save.ensureDeterminism = true;
	save.gravityEnable = true;
	save.signs.emplace_back(String("x"), 1, 1, 0);
	save.authors["title"] = "t";
	auto keys = Keys(Document(save.Serialise().second));
	EXPECT_EQ(keys, (std::vector<std::string>{ "origin", "customGravityX", "customGravityY", "minimumVersion",
		"waterEEnabled", "legacyEnable", "gravityEnable", "aheat_enable", "paused", "gravityMode", "airMode",
		"ambientAirTemp", "edgeMode", "stkm", "pmapbits", "parts", "palette", "partsPos", "wallMap", "fanMap",
		"pressMap", "vxMap", "vyMap", "ambientMap", "soapLinks", "blockAir", "ensureDeterminism", "frameCount",
		"rngState", "gravity", "signs", "authors" }));

	// With nothing set, the maps, particles, palette, signs and authors are left out altogether
	// instead of being written empty.
	GameSave empty(Vec2<int>(2, 2));
	EXPECT_EQ(Keys(Document(empty.Serialise().second)), (std::vector<std::string>{ "origin", "minimumVersion",
		"waterEEnabled", "legacyEnable", "gravityEnable", "aheat_enable", "paused", "gravityMode", "airMode",
		"edgeMode", "pmapbits", "blockAir" }));
}

TEST(SaveDocumentTest, OriginNamesThisBuild)
{
	GameSave save(Vec2<int>(1, 1));
	BsonIterator origin;
	auto document = Document(save.Serialise().second);
	ASSERT_TRUE(Find(document, "origin", origin));
	ScopedThrowingHandler handler;
	auto members = origin.Subiterator();
	std::map<std::string, std::string> values;
	while (int type = members.Next())
	{
		// Numbers are turned into text so that string and integer members fit in one map and can
		// be compared at once.
		values[members.Key()] = type == BSON_STRING ? std::string(members.StringValue()) : std::to_string(members.IntValue());
	}
	// These values are fixed by the build configuration, so a change of version, platform or mod
	// id has to be matched here.
	EXPECT_EQ(values, (std::map<std::string, std::string>{ { "majorVersion", "99" }, { "minorVersion", "3" }, { "buildNum", "8" },
		{ "modId", "8" }, { "releaseType", "R" }, { "platform", "LIN64" }, { "ident", "X86_64-LINUX-GCC" } }));
}

// The written "minimumVersion" for one particle (or wall, or sign) of each rule.
TEST(SaveDocumentTest, MinimumVersionRules)
{
	struct Case
	{
		const char *name;
		std::function<void(GameSave &)> setup;
		SaveVersion expected;
	};
	// The particle is captured by value because the setup function runs later, in the loop, when
	// the argument is long gone.
	auto particle = [](Particle part) {
		return [part](GameSave &save) {
			Add(save, part);
		};
	};
	// The baseline is 90.2, and a feature raises it only when the save really uses it. The 16-bit
	// limit counts for tmp3 and tmp4 together, so 0x10000 in tmp4 alone asks for 97.0 while 0xFFFF
	// in tmp3 does not. LSNS needs 92.0 by itself but 95.0 with tmp 3. A placeholder inside the
	// label of a link sign does not count, nor does a sign at x = 4, which lies outside a save
	// four pixels wide.
	const Case cases[] = {
		{ "nothing", [](GameSave &) {}, { 90, 2 } },
		{ "DUST", particle(With(PT_DUST)), { 90, 2 } },
		{ "stasis wall", [](GameSave &s) { s.wallMap(0, 0) = 18; }, { 94, 0 } },
		{ "tmp3 in 32 bits", particle(With(PT_DUST, [](Particle &p) { p.tmp4 = 0x10000; })), { 97, 0 } },
		{ "tmp3 in 16 bits", particle(With(PT_DUST, [](Particle &p) { p.tmp3 = 0xFFFF; })), { 90, 2 } },
		{ "RPEL with ctype", particle(With(PT_RPEL, [](Particle &p) { p.ctype = 1; })), { 91, 4 } },
		{ "RPEL without ctype", particle(With(PT_RPEL)), { 90, 2 } },
		{ "NWHL with tmp", particle(With(PT_NWHL, [](Particle &p) { p.tmp = 1; })), { 91, 5 } },
		{ "HEAC", particle(With(PT_HEAC)), { 92, 0 } },
		{ "RFGL", particle(With(PT_RFGL)), { 92, 0 } },
		{ "LSNS", particle(With(PT_LSNS)), { 92, 0 } },
		{ "LSNS with tmp 3", particle(With(PT_LSNS, [](Particle &p) { p.tmp = 3; })), { 95, 0 } },
		{ "FRAY with tmp", particle(With(PT_FRAY, [](Particle &p) { p.tmp = 2; })), { 92, 0 } },
		{ "INVIS with tmp", particle(With(PT_INVIS, [](Particle &p) { p.tmp = 2; })), { 92, 0 } },
		{ "PIPE", particle(With(PT_PIPE)), { 93, 0 } },
		{ "PPIP", particle(With(PT_PPIP)), { 93, 0 } },
		{ "TSNS with tmp 1", particle(With(PT_TSNS, [](Particle &p) { p.tmp = 1; })), { 93, 0 } },
		{ "PSNS with tmp 2", particle(With(PT_PSNS, [](Particle &p) { p.tmp = 2; })), { 94, 0 } },
		{ "HSWC with tmp 1", particle(With(PT_HSWC, [](Particle &p) { p.tmp = 1; })), { 93, 0 } },
		{ "PUMP with tmp 2", particle(With(PT_PUMP, [](Particle &p) { p.tmp = 2; })), { 90, 2 } },
		{ "carried type above 255 names no element and is cleared", particle(With(PT_CLNE, [](Particle &p) { p.ctype = 300; })), { 90, 2 } },
		{ "LDTC", particle(With(PT_LDTC)), { 94, 0 } },
		{ "LIFE", particle(With(PT_LIFE)), { 96, 0 } },
		{ "GLAS", particle(With(PT_GLAS)), { 97, 0 } },
		{ "TUNG", particle(With(PT_TUNG)), { 97, 0 } },
		{ "CONV with tmp2", particle(With(PT_CONV, [](Particle &p) { p.tmp2 = 1; })), { 97, 0 } },
		{ "RSST", particle(With(PT_RSST)), { 98, 0 } },
		{ "RSSS", particle(With(PT_RSSS)), { 98, 0 } },
		{ "ETRD with tmp2", particle(With(PT_ETRD, [](Particle &p) { p.tmp2 = 1; })), { 98, 0 } },
		{ "sign with {t}", [](GameSave &s) { s.signs.emplace_back(String("at {t}"), 1, 1, 0); }, { 95, 0 } },
		{ "sign with {aheat}", [](GameSave &s) { s.signs.emplace_back(String("{aheat}"), 1, 1, 0); }, { 95, 0 } },
		{ "sign with {type}", [](GameSave &s) { s.signs.emplace_back(String("{type}"), 1, 1, 0); }, { 95, 0 } },
		{ "sign with {x}", [](GameSave &s) { s.signs.emplace_back(String("{x}"), 1, 1, 0); }, { 90, 2 } },
		{ "link sign with a label", [](GameSave &s) { s.signs.emplace_back(String("{b|{t}}"), 1, 1, 0); }, { 90, 2 } },
		{ "placeholder sign outside", [](GameSave &s) { s.signs.emplace_back(String("{t}"), 4, 1, 0); }, { 90, 2 } },
		{ "custom gravity", [](GameSave &s) { s.gravityMode = 3; }, { 97, 0 } },
		{ "ambient air temperature", [](GameSave &s) { s.ambientAirTemp = 300.0f; }, { 90, 2 } },
		{ "determinism", [](GameSave &s) { s.ensureDeterminism = true; }, { 90, 2 } },
	};
	for (auto &c : cases)
	{
		// A fresh save for each case keeps one rule's requirement from hiding the next one's.
		GameSave save(Vec2<int>(1, 1));
		c.setup(save);
		auto [newer, bytes] = save.Serialise();
		ASSERT_FALSE(bytes.empty()) << c.name;
		EXPECT_EQ(MinimumVersion(Document(bytes)), c.expected) << c.name;
		// Every rule stays at or below the latest release.
		EXPECT_FALSE(newer) << c.name;
	}
}

TEST(SaveDocumentTest, CarriedExtraBitsAreKept)
{
	// The bits above the carried type are the element's own data and travel unchanged in a
	// record that keeps its types in 9 bits, as captured ones do.
	GameSave save(Vec2<int>(1, 1));
	save.pmapbits = 9;
	// The shift binds tighter than the bitwise or, so ctype holds PT_DUST in its low 9 bits and
	// 0x100 above them. Read with another width, the same number would split differently, which is
	// why pmapbits is set first.
	Add(save, With(PT_CLNE, [](Particle &p) { p.ctype = PT_DUST | 0x100 << 9; }));
	auto read = Parse(save.Serialise().second);
	EXPECT_EQ(read->particles[0].ctype, PT_DUST | 0x100 << 9);
	// The extra bits are not taken for part of a carried type, so they do not raise the required
	// version.
	EXPECT_EQ(MinimumVersion(Document(save.Serialise().second)), SaveVersion(90, 2));
}

TEST(SaveDocumentTest, RepeatedKeysAndMismatchedTypes)
{
	DocumentWriter document;
	// When a key with a valid type is repeated, the last one wins: 2 here, and -1.5 for
	// customGravityX below.
	document.Int("gravityMode", 1);
	document.Int("gravityMode", 2);
	// A value of the wrong type is reported and skipped, and the field keeps its default: airMode
	// stays 0, and loading goes on.
	document.builder.AppendString("airMode", "four");
	document.builder.AppendBool("edgeMode", 1);
	document.builder.AppendInt("paused", 1);
	document.builder.AppendDouble("customGravityX", 2.5);
	document.builder.AppendDouble("customGravityX", -1.5);
	// The two halves of the random state may also come as separate longs. They fill rngState but
	// leave hasRngState false, whereas the binary form in DeterminismKeys sets it.
	document.builder.AppendLong("rngState0", 11);
	document.builder.AppendLong("rngState1", 12);
	document.builder.AppendInt("frameCount", 5);
	document.builder.AppendInt("rngState", 5);
	document.builder.AppendString("origin", "nowhere");
	document.builder.StartArray("palette");
	document.builder.AppendInt("DEFAULT_PT_WATR", 7);
	document.builder.FinishObject();
	// The second palette replaces the first one instead of adding to it, so WATR is gone from the
	// result. The SAND entry has a string for its number and is skipped without a message.
	document.builder.StartArray("palette");
	document.builder.AppendInt("DEFAULT_PT_DUST", 1);
	document.builder.AppendString("DEFAULT_PT_SAND", "x");
	document.builder.FinishObject();
	document.Binary("wallMap", { 8 });
	document.Binary("wallMap", { 9 });
	// An empty map is rejected, so it must not switch on hasPressure.
	document.Binary("pressMap", {});
	document.builder.StartObject("stkm");
	document.builder.AppendBool("fan1", 1);
	document.builder.AppendInt("fan2", 1);
	document.builder.StartArray("fanFigh");
	document.builder.AppendInt("num", 4);
	// Inside fanFigh an item of the wrong type is passed over silently, which leaves the list with
	// just the 4.
	document.builder.AppendString("num", "5");
	document.builder.FinishObject();
	document.builder.FinishObject();
	testing::internal::CaptureStderr();
	auto save = Parse(document.Save());
	auto diagnostics = testing::internal::GetCapturedStderr();
	// Messages come in document order. For binary members each number is followed by the outcome
	// of its check in brackets: the empty pressMap has type 5 and subtype 128 as required, but its
	// length of 0 fails. The integer rngState fails already on its type, 16.
	EXPECT_EQ(diagnostics,
		"Wrong type for origin\n"
		"Wrong type for airMode\n"
		"Wrong type for edgeMode\n"
		"Wrong type for paused\n"
		"Wrong type for frameCount\n"
		"Invalid datatype for rngState: 16[0] 0[0] 0[0]\n"
		"Invalid datatype for pressMap: 5[1] 128[1] 0[0]\n"
		"Wrong type for fan2\n");
	EXPECT_EQ(save->gravityMode, 2);
	EXPECT_EQ(save->airMode, 0);
	EXPECT_EQ(save->customGravityX, -1.5f);
	EXPECT_EQ(save->rngState, (std::pair<uint64_t, uint64_t>{ 11, 12 }));
	EXPECT_FALSE(save->hasRngState);
	EXPECT_EQ(save->palette, (std::vector<PaletteItem>{ { "DEFAULT_PT_DUST", 1 } }));
	EXPECT_EQ(save->wallMap(0, 0), 9);
	EXPECT_FALSE(save->hasPressure);
	EXPECT_TRUE(save->stkm.fan1);
	EXPECT_FALSE(save->stkm.fan2);
	EXPECT_EQ(save->stkm.fanFigh, std::vector<unsigned int>{ 4 });
}

TEST(SaveDocumentTest, DeterminismKeys)
{
	GameSave save(Vec2<int>(1, 1));
	save.ensureDeterminism = true;
	save.frameCount = 77;
	// The second half has just its top byte set, so the expected bytes show that both halves are
	// stored low byte first: 1 leads the first eight bytes and 2 ends the last eight.
	save.rngState = { 1, 0x0200000000000000ULL };
	auto [newer, bytes] = save.Serialise();
	EXPECT_FALSE(newer) << "98.0 is below the latest release";
	auto document = Document(bytes);
	EXPECT_EQ(Binary(document, "rngState"), (std::vector<unsigned char>{ 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2 }));
	auto read = Parse(bytes);
	EXPECT_TRUE(read->ensureDeterminism);
	EXPECT_TRUE(read->hasRngState);
	EXPECT_EQ(read->frameCount, 77u);
	EXPECT_EQ(read->rngState, save.rngState);
}

TEST(SaveDocumentTest, AmbientMapNeedsAmbientHeatEnabled)
{
	GameSave save(Vec2<int>(1, 1));
	save.hasAmbientHeat = true;
	// Having ambient heat data is not enough; the map is left out until the simulation setting is
	// on as well. The same save is then written again with nothing else changed.
	EXPECT_FALSE(Has(Document(save.Serialise().second), "ambientMap"));
	save.aheatEnable = true;
	EXPECT_TRUE(Has(Document(save.Serialise().second), "ambientMap"));
}

TEST(SaveDocumentTest, SignsAreCleanedCutAndLimited)
{
	// Builds a document with one sign per text and parses it as a save of the given major version.
	// Stderr is captured and dropped because the stray members added here cause messages that this
	// test does not examine.
	auto withSigns = [](int major, std::vector<std::string> texts) {
		DocumentWriter document;
		document.builder.StartArray("signs");
		for (auto &text : texts)
		{
			document.builder.StartObject("sign");
			document.builder.AppendString("text", text.c_str());
			document.builder.AppendInt("x", 3);
			document.builder.AppendInt("y", 4);
			document.builder.AppendInt("justification", 2);
			document.builder.AppendInt("colour", 2);
			document.builder.FinishObject();
		}
		// Neither an item under another name nor an integer called "sign" may become a sign, so
		// the sizes checked below count the texts alone.
		document.builder.AppendInt("other", 1);
		document.builder.AppendInt("sign", 1);
		document.builder.FinishObject();
		testing::internal::CaptureStderr();
		auto save = Parse(document.Save({ .major = major }));
		testing::internal::GetCapturedStderr();
		return save;
	};

	// The literal is split because a hex escape takes in all hex digits that follow it, and b, d
	// and e are such digits.
	auto cleaned = withSigns(99, { "a\x0F\x01\x02\x03" "b\nc\x7F" "d\xC3\xA9" "e", std::string(60, 'x') });
	ASSERT_EQ(cleaned->signs.size(), 2u);
	// The colour code 0x0F goes together with its three bytes, the line break becomes a space, and
	// 0x7F and the non-ASCII letter are removed.
	EXPECT_EQ(cleaned->signs[0].text, String("ab cde"));
	EXPECT_EQ(cleaned->signs[0].x, 3);
	EXPECT_EQ(cleaned->signs[0].y, 4);
	EXPECT_EQ(cleaned->signs[0].ju, 2);
	// Sixty characters are cut to the limit of 45.
	EXPECT_EQ(cleaned->signs[1].text, String(45, U'x'));

	std::vector<std::string> twenty;
	for (int i = 0; i < 20; i++)
	{
		twenty.push_back("s" + std::to_string(i));
	}
	auto limited = withSigns(99, twenty);
	// The first sixteen signs are kept in order and the other four are dropped; the save still
	// loads.
	ASSERT_EQ(limited->signs.size(), 16u);
	EXPECT_EQ(limited->signs[15].text, String("s15"));

	// Parses signs written by version 94 with the given minor number, to find the exact point
	// where the old meaning of a placeholder ends.
	auto placeholders = [](int minor) {
		DocumentWriter document;
		document.OriginMinor(minor);
		document.builder.StartArray("signs");
		for (auto text : { "{t}", "{p}", " {t}" })
		{
			document.builder.StartObject("sign");
			document.builder.AppendString("text", text);
			document.builder.FinishObject();
		}
		document.builder.FinishObject();
		return Parse(document.Save({ .major = 94 }));
	};
	auto older = placeholders(1);
	// Up to 94.1 a bare placeholder gets its label added on reading. The whole text has to match,
	// so the one with a leading space stays as it was, and from 94.2 on nothing is added.
	EXPECT_EQ(older->signs[0].text, String("Temp: {t}"));
	EXPECT_EQ(older->signs[1].text, String("Pressure: {p}"));
	EXPECT_EQ(older->signs[2].text, String(" {t}"));
	EXPECT_EQ(placeholders(2)->signs[0].text, String("{t}"));
}

TEST(SaveDocumentTest, UnknownSignMembersArePrinted)
{
	DocumentWriter document;
	document.builder.StartArray("signs");
	document.builder.StartObject("sign");
	document.builder.AppendInt("text", 1);
	document.builder.AppendInt("colour", 2);
	document.builder.FinishObject();
	document.builder.AppendInt("sign", 3);
	document.builder.FinishObject();
	testing::internal::CaptureStderr();
	auto save = Parse(document.Save());
	// A known member name with the wrong type is reported as an unknown property, so the integer
	// text leaves an empty sign behind. The integer "sign" item is refused as a whole and adds
	// none.
	EXPECT_EQ(testing::internal::GetCapturedStderr(), "Unknown sign property text\nUnknown sign property colour\nWrong type for sign\n");
	ASSERT_EQ(save->signs.size(), 1u);
	EXPECT_TRUE(save->signs[0].text.empty());
}

TEST(SaveDocumentTest, OnlySignsWithTextInsideAreWritten)
{
	// Two blocks by one make 8 by 4 pixels, so (7, 3) is the last position inside, while x = 8, y
	// = 4 and x = -1 are each just outside. The sign with empty text is left out although its
	// position is valid.
	GameSave save(Vec2<int>(2, 1));
	save.signs.emplace_back(String("in"), 7, 3, 0);
	save.signs.emplace_back(String("right"), 8, 0, 0);
	save.signs.emplace_back(String("below"), 0, 4, 0);
	save.signs.emplace_back(String("left"), -1, 0, 0);
	save.signs.emplace_back(String(""), 1, 1, 0);
	save.signs.emplace_back(String("corner"), 0, 0, 0);
	auto read = Parse(save.Serialise().second);
	ASSERT_EQ(read->signs.size(), 2u);
	EXPECT_EQ(read->signs[0].text, String("in"));
	EXPECT_EQ(read->signs[1].text, String("corner"));
}

TEST(SaveDocumentTest, UnencodableSignTextFailsTheWrite)
{
	GameSave save(Vec2<int>(1, 1));
	String text;
	// 0x110000 is one past the last Unicode code point, so it has no UTF-8 form.
	text.push_back(char32_t(0x110000));
	save.signs.emplace_back(text, 0, 0, 0);
	testing::internal::CaptureStdout();
	auto [newer, bytes] = save.Serialise();
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Sign text cannot be encoded\n");
	// A failed write is signalled by empty data and not by an exception, so callers have to test
	// for it.
	EXPECT_TRUE(bytes.empty());
}

TEST(SaveDocumentTest, InvalidUtf8InAuthorsFailsTheWrite)
{
	GameSave save(Vec2<int>(1, 1));
	// The bytes C0 80 are an overlong encoding of the zero character, which UTF-8 forbids.
	save.authors["title"] = "\xC0\x80";
	testing::internal::CaptureStdout();
	EXPECT_TRUE(save.Serialise().second.empty());
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error building bson data\n");

	// An invalid key fails along another path than an invalid value and prints a different
	// message, but the caller sees the same empty result.
	GameSave badKey(Vec2<int>(1, 1));
	badKey.authors["\xC0\x80"] = "title";
	testing::internal::CaptureStdout();
	EXPECT_TRUE(badKey.Serialise().second.empty());
	EXPECT_EQ(testing::internal::GetCapturedStdout(), "BSON error when parsing save: BSON error.\n");
}
