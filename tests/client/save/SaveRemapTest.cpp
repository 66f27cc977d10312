/*
 * Checks how element numbers and particle fields of older saves are turned into current ones. Most
 * tests build a GameSave with Saved and AddTyped and call RemapElementIds on it directly; the rest
 * go through Parse, which does the same translation while reading. Numbers are resolved through
 * the save's palette, or through a fixed numbering chosen by version for saves before 98.0. Types
 * that cannot be resolved become 0 and are collected in missingElements. The final test covers
 * field conversions that depend on the major version.
 */
#include "SaveTestSupport.h"
#include "simulation/ElementNumbers.h"
#include "simulation/LifeRules.h"
#include <functional>
#include <gtest/gtest.h>

using namespace savetest;

namespace
{
	// A record as a reader leaves it before the translation.
	GameSave Saved(SaveVersion version, std::vector<PaletteItem> palette = {})
	{
		// One block is enough, since translation does not depend on position. An empty palette is
		// a case of its own, handled by version.
		GameSave save(Vec2<int>(1, 1));
		save.version = version;
		save.palette = std::move(palette);
		return save;
	}

	// Particles are appended, so the order of calls gives the indices the tests look at. The type
	// may be one that does not exist.
	void AddTyped(GameSave &save, int type, int ctype = 0)
	{
		auto part = MakeParticle(type, 0, 0);
		part.ctype = ctype;
		Add(save, part);
	}
}

TEST(SaveRemapTest, OldSaveWithoutPaletteUsesItsFixedNumbering)
{
	auto save = Saved({ 97, 0 });
	AddTyped(save, PT_DUST);
	// 146 is a gap inside the numbering and 192 lies past its end; both become 0 and are reported.
	// Without a palette there is no name to report, so identifiers stays empty.
	AddTyped(save, 146);
	AddTyped(save, 191);
	AddTyped(save, 192);
	save.RemapElementIds();
	EXPECT_EQ(save.particles[0].type, PT_DUST);
	EXPECT_EQ(save.particles[1].type, 0);
	EXPECT_EQ(save.particles[2].type, 191);
	EXPECT_EQ(save.particles[3].type, 0) << "191 types existed at 96.0";
	EXPECT_EQ(save.missingElements.ids, (std::set<int>{ 146, 192 }));
	EXPECT_TRUE(save.missingElements.identifiers.empty());
}

TEST(SaveRemapTest, FixedNumberingRows)
{
	struct Case
	{
		SaveVersion version;
		int type;
		bool known;
	};
	// The row that counts is the last one not newer than the save. Rows do not simply grow: 160 is
	// known at 78.1 but 145 is unknown at 79.0, so the lookup may not fall back on an earlier,
	// longer row. The change at 81.7 shows that the minor version matters too.
	const Case cases[] = {
		{ { 50, 0 }, 143, true }, // before the first row: the first row counts
		{ { 50, 0 }, 144, false },
		{ { 78, 1 }, 160, true },
		{ { 78, 1 }, 161, false },
		{ { 79, 0 }, 144, true },
		{ { 79, 0 }, 145, false },
		{ { 81, 7 }, 161, true },
		{ { 81, 6 }, 161, false },
		{ { 97, 9 }, 191, true },
	};
	for (auto &c : cases)
	{
		auto save = Saved(c.version);
		AddTyped(save, c.type);
		save.RemapElementIds();
		EXPECT_EQ(save.particles[0].type, c.known ? c.type : 0) << c.version.major << "." << c.version.minor << " type " << c.type;
	}
}

TEST(SaveRemapTest, NewSaveWithoutPaletteKnowsNothing)
{
	// The fixed numbering still serves 97.9 but ends before 98.0. From there on a save has to
	// bring a palette, and even DUST is lost without one.
	auto save = Saved({ 98, 0 });
	AddTyped(save, PT_DUST);
	AddTyped(save, PT_WATR);
	AddTyped(save, 0);
	save.RemapElementIds();
	EXPECT_EQ(save.particles[0].type, 0);
	EXPECT_EQ(save.particles[1].type, 0);
	EXPECT_EQ(save.missingElements.ids, (std::set<int>{ PT_DUST, PT_WATR })) << "type 0 is never reported";
}

TEST(SaveRemapTest, PaletteTranslatesNumbers)
{
	// A number goes through the palette to a name and from there to today's number: 300 becomes
	// PT_DUST. 301 has a name no element carries, so it is reported by number and name; 7 has no
	// entry and is reported by number alone. 302 is used by no particle and is not reported.
	auto save = Saved({ 99, 3 }, { { "DEFAULT_PT_WATR", 5 }, { "DEFAULT_PT_DUST", 300 }, { "MOD_PT_THING", 301 }, { "MOD_PT_UNUSED", 302 } });
	AddTyped(save, 5);
	AddTyped(save, 300);
	AddTyped(save, 301);
	AddTyped(save, 7);
	save.RemapElementIds();
	EXPECT_EQ(save.particles[0].type, PT_WATR);
	EXPECT_EQ(save.particles[1].type, PT_DUST);
	EXPECT_EQ(save.particles[2].type, 0);
	EXPECT_EQ(save.particles[3].type, 0);
	EXPECT_EQ(save.missingElements.ids, (std::set<int>{ 7, 301 }));
	EXPECT_EQ(save.missingElements.identifiers, (std::map<ByteString, int>{ { "MOD_PT_THING", 301 } }));
	EXPECT_EQ(save.palette.size(), 4u) << "the palette stays as it was read";
}

TEST(SaveRemapTest, IdentifierReplacementsOfOlderSaves)
{
	struct Case
	{
		const char *identifier;
		SaveVersion version;
		int expected;
	};
	// The version limits are inclusive: TUGN is still renamed at 87.1 and no longer at 87.2, where
	// the unknown name leads to type 0.
	const Case cases[] = {
		{ "DEFAULT_PT_TUGN", { 87, 1 }, PT_TUNG },
		{ "DEFAULT_PT_TUGN", { 87, 2 }, 0 },
		{ "DEFAULT_PT_REPL", { 90, 1 }, PT_RPEL },
		{ "DEFAULT_PT_E180", { 92, 0 }, PT_HEAC },
		{ "DEFAULT_PT_E181", { 91, 9 }, PT_SAWD },
		{ "DEFAULT_PT_E182", { 92, 1 }, 0 },
		{ "DEFAULT_PT_RAYT", { 93, 3 }, PT_LDTC },
	};
	for (auto &c : cases)
	{
		auto save = Saved(c.version, { { c.identifier, 100 }, { c.identifier, 101 } });
		// Has to run before RemapElementIds, which looks the names up. Renaming afterwards would
		// come too late for the particles.
		save.ReplacePaletteIdentifiers();
		AddTyped(save, 100);
		AddTyped(save, 101);
		save.RemapElementIds();
		EXPECT_EQ(save.particles[0].type, c.expected) << c.identifier << " " << c.version.major << "." << c.version.minor;
		EXPECT_EQ(save.particles[1].type, 0) << "only the first entry is renamed";
	}
}

TEST(SaveRemapTest, CarriedTypesMoveToNineBits)
{
	// pmapbits 8: type 2 with extra data 3 at bit 8 becomes extra data at bit 9.
	auto save = Saved({ 99, 3 }, { { "DEFAULT_PT_WATR", 2 } });
	// 0x0302 splits into type 0x02 and extra data 0x03. Moved up one bit the extra data is 3 << 9
	// = 0x0600, with the translated type below it.
	save.pmapbits = 8;
	AddTyped(save, PT_CLNE, 0x0302);
	AddTyped(save, PT_CLNE, 0x0300);
	AddTyped(save, PT_DUST, 0x0302);
	// The particles' own types need entries as well. Without them CLNE and DUST would be unknown,
	// become 0 and show up in missingElements.
	save.palette.push_back({ "DEFAULT_PT_CLNE", PT_CLNE });
	save.palette.push_back({ "DEFAULT_PT_DUST", PT_DUST });
	save.RemapElementIds();
	EXPECT_EQ(save.particles[0].ctype, 0x0600 | PT_WATR);
	EXPECT_EQ(save.particles[1].ctype, 0x0600) << "rewritten even when the type part is 0";
	EXPECT_EQ(save.particles[2].ctype, 0x0302) << "DUST carries no type";
	// The field keeps the width the save was read with, although the ctype values now use nine
	// bits.
	EXPECT_EQ(save.pmapbits, 8);
	EXPECT_TRUE(save.missingElements.ids.empty());
}

TEST(SaveRemapTest, PmapbitsEightStaysInTheRecord)
{
	GameSave save(Vec2<int>(1, 1));
	auto clone = MakeParticle(PT_CLNE, 0, 0);
	// A ctype with nothing above the type bits looks the same at a width of 8 and 9, so it must
	// come back unchanged.
	clone.ctype = PT_WATR;
	Add(save, clone);
	auto read = Parse(save.Serialise().second);
	EXPECT_EQ(read->pmapbits, 8);
	EXPECT_EQ(read->particles[0].ctype, PT_WATR);
	BsonIterator pmapbits;
	// Writes the record a second time to see that the width read from the first save is passed on.
	auto document = Document(read->Serialise().second);
	ASSERT_TRUE(Find(document, "pmapbits", pmapbits));
	EXPECT_EQ(pmapbits.IntValue(), 8);
}

TEST(SaveRemapTest, SomeTypesKeepUnknownCarriedTypesUpTo982)
{
	for (auto version : { SaveVersion(98, 2), SaveVersion(98, 3) })
	{
		auto save = Saved(version, { { "DEFAULT_PT_ICEI", PT_ICEI }, { "DEFAULT_PT_CLNE", PT_CLNE } });
		AddTyped(save, PT_ICEI, 150);
		AddTyped(save, PT_CLNE, 150);
		save.RemapElementIds();
		bool kept = version == SaveVersion(98, 2);
		// ICEI may keep an unknown carried type up to and including 98.2, while CLNE loses it in
		// both versions. 150 is reported either way, even where it is kept.
		EXPECT_EQ(save.particles[0].ctype, kept ? 150 : 0);
		EXPECT_EQ(save.particles[1].ctype, 0);
		EXPECT_EQ(save.missingElements.ids, std::set<int>{ 150 });
	}
}

TEST(SaveRemapTest, OutOfRangeTypesStay)
{
	auto save = Saved({ 99, 3 });
	// Neither 600 nor -4 fits the nine type bits, which end at 511. Such types are left alone and
	// not reported, unlike unknown ones within the range.
	AddTyped(save, 600);
	AddTyped(save, -4);
	save.RemapElementIds();
	EXPECT_EQ(save.particles[0].type, 600);
	EXPECT_EQ(save.particles[1].type, -4);
	EXPECT_TRUE(save.missingElements.ids.empty());
}

TEST(SaveRemapTest, Version97ReadWithoutPalette)
{
	DocumentWriter document;
	document.Particles(1, 1, { { 0, { PT_DUST, 0, 0, 0 } }, { 1, { 146, 0, 0, 0 } } });
	// Same rule as in the first test, but reached through the reader: Parse has already applied
	// the translation when it returns.
	auto save = Parse(document.Save({ .major = 97 }));
	ASSERT_EQ(save->particleCount, 2);
	EXPECT_EQ(save->particles[0].type, PT_DUST);
	EXPECT_EQ(save->particles[1].type, 0);
	EXPECT_EQ(save->missingElements.ids, std::set<int>{ 146 });
	EXPECT_TRUE(save->missingElements.identifiers.empty());
}

TEST(SaveRemapTest, BadPmapbitsIsRefused)
{
	// A width of 0 leaves no room for a type, and shifting a 32-bit value by 32 or by -1 is
	// undefined in C++.
	for (int bits : { 0, 32, -1 })
	{
		DocumentWriter document;
		document.Int("pmapbits", bits);
		auto outcome = ParseError(document.Save());
		EXPECT_EQ(outcome.code, 1);
		EXPECT_EQ(outcome.message, "Invalid element type bit width: " + std::to_string(bits));
	}
}

// Particles of older major versions are rewritten into today's meaning.
TEST(SaveRemapTest, OlderParticleConversions)
{
	struct Case
	{
		const char *name;
		int major;
		std::vector<unsigned char> record;
		// Each conversion touches different fields, so a case brings its own checks for the
		// particle that was read.
		std::function<void(const Particle &)> check;
	};
	// type, descriptor, temperature byte 0, then the fields the descriptor announces.
	const std::vector<Case> cases = {
		{ "BOMB with tmp 1 at 80", 80, { PT_BOMB, 0x28, 0, 0, 1, 9 }, [](const Particle &p) {
			EXPECT_EQ(p.type, PT_EMBR); EXPECT_EQ(p.tmp, 0); EXPECT_EQ(p.ctype, 0); } },
		{ "BOMB with tmp 1 at 81", 81, { PT_BOMB, 0x08, 0, 0, 1 }, [](const Particle &p) {
			EXPECT_EQ(p.type, PT_BOMB); EXPECT_EQ(p.tmp, 1); } },
		{ "burning DUST at 80", 80, { PT_DUST, 0x0A, 0x04, 0, 5, 2, 3 }, [](const Particle &p) {
			// 0x0A and 0x04 announce life 5, tmp 2 and tmp2 3. tmp2 moves to bits 16 and up of the
			// new ctype, tmp to bits 8 and up.
			EXPECT_EQ(p.type, PT_EMBR); EXPECT_EQ(p.ctype, 3 << 16 | 2 << 8); EXPECT_EQ(p.tmp, 1); } },
		{ "FIRW spark at 80", 80, { PT_FIRW, 0x08, 0, 0, 4 }, [](const Particle &p) {
			EXPECT_EQ(p.type, PT_EMBR); EXPECT_EQ(p.ctype, 0xFF00FF); EXPECT_EQ(p.tmp, 1); } },
		{ "FIRW past the table at 80", 80, { PT_FIRW, 0x08, 0, 0, 250 }, [](const Particle &p) {
			EXPECT_EQ(p.type, PT_EMBR); EXPECT_EQ(p.ctype >> 16, 0xFF); EXPECT_EQ(p.ctype & 0xFF, 0); } },
		{ "PSTN at 86", 86, { PT_PSTN, 0x20, 0, 0, 1 }, [](const Particle &p) {
			// The old ctype 1 becomes life, and the stored 294.15 is replaced by 283.15.
			EXPECT_EQ(p.life, 1); EXPECT_FLOAT_EQ(p.temp, 283.15f); } },
		{ "PSTN at 90", 90, { PT_PSTN, 0x20, 0, 0, 1 }, [](const Particle &p) {
			// By 90 ctype no longer moves to life, but the temperature is still replaced. At 91
			// the stored one is kept.
			EXPECT_EQ(p.life, 0); EXPECT_FLOAT_EQ(p.temp, 283.15f); } },
		{ "PSTN at 91", 91, { PT_PSTN, 0x00, 0, 0 }, [](const Particle &p) { EXPECT_FLOAT_EQ(p.temp, 294.15f); } },
		{ "FILT at 88", 88, { PT_FILT, 0x28, 0, 0, 9, 5 }, [](const Particle &p) { EXPECT_EQ(p.tmp, 6); EXPECT_EQ(p.ctype, 0); } },
		{ "QRTZ at 88", 88, { PT_QRTZ, 0x28, 0, 0, 7, 5 }, [](const Particle &p) {
			// Both values move over by one field, tmp to tmp2 and ctype to tmp, so tmp has to be
			// copied before it is overwritten.
			EXPECT_EQ(p.tmp2, 7); EXPECT_EQ(p.tmp, 5); EXPECT_EQ(p.ctype, 0); } },
		{ "PHOT at 89", 89, { PT_PHOT, 0, 0, 0 }, [](const Particle &p) { EXPECT_EQ(p.flags, FLAG_PHOTDECO); } },
		{ "VINE at 90", 90, { PT_VINE, 0, 0, 0 }, [](const Particle &p) { EXPECT_EQ(p.tmp, 1); } },
		{ "DLAY at 90", 90, { PT_DLAY, 0, 0, 10 }, [](const Particle &p) { EXPECT_FLOAT_EQ(p.temp, 303.15f); } },
		// ctype gains the old field at bit 8, which the remap of a save with 8 type bits then
		// moves to bit 9.
		{ "CRAY at 90", 90, { PT_CRAY, 0x20, 0x04, 0, 1, 2 }, [](const Particle &p) { EXPECT_EQ(p.ctype, 2 << 9 | 1); EXPECT_EQ(p.tmp2, 0); } },
		{ "CONV at 90", 90, { PT_CONV, 0x28, 0, 0, 3, 1 }, [](const Particle &p) { EXPECT_EQ(p.ctype, 3 << 9 | 1); EXPECT_EQ(p.tmp, 0); } },
		{ "PIPE at 92", 92, { PT_PIPE, 0x20, 0, 0, 1 }, [](const Particle &p) { EXPECT_EQ(p.tmp, 0x20000); EXPECT_EQ(p.ctype, 0); } },
		{ "PIPE with ctype 3 at 92", 92, { PT_PIPE, 0x28, 0, 0, 7, 3 }, [](const Particle &p) { EXPECT_EQ(p.tmp, 7 | 2 << 18); EXPECT_EQ(p.ctype, 7); } },
		{ "PUMP at 92", 92, { PT_PUMP, 0x08, 0, 0, 1 }, [](const Particle &p) { EXPECT_EQ(p.tmp, 0); } },
		{ "TSNS at 93", 93, { PT_TSNS, 0x08, 0, 0, 1 }, [](const Particle &p) { EXPECT_EQ(p.tmp, 1); } },
		{ "LIFE at 95", 95, { PT_LIFE, 0x28, 0, 0, 4, 0 }, [](const Particle &p) {
			// The old tmp of 4 has to move to tmp2 because tmp now holds the second colour. ctype
			// 0 selects the first built-in rule, which supplies both colours.
			EXPECT_EQ(p.tmp2, 4);
			EXPECT_EQ(p.dcolour, builtinGol[0].colour1.Pack());
			EXPECT_EQ(p.tmp, int(builtinGol[0].colour2.Pack())); } },
		{ "GLAS tmp3 sign", 99, { PT_GLAS, 0x00, 0x20, 0, 0xFE, 0xFF, 0, 0 }, [](const Particle &p) { EXPECT_EQ(p.tmp3, -2); } },
	};
	for (auto &c : cases)
	{
		DocumentWriter document;
		document.Particles(1, 1, { { 0, c.record } });
		auto save = Parse(document.Save({ .major = c.major }));
		// The checks inside the lambdas do not name their case; the trace adds it to their
		// failures.
		SCOPED_TRACE(c.name);
		// Has to stop the round here, since the checks below read particle 0.
		ASSERT_EQ(save->particleCount, 1);
		c.check(save->particles[0]);
	}
}
