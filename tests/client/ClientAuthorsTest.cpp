/*
 * Checks how the client combines author records, and that start-up clears a pending update flag.
 * Records are written as JSON text, parsed, passed to the client and compared as values. Merging
 * changes the client's own record, while WriteAuthorsInto changes a record the caller supplies.
 */
#include "ClientTestSupport.h"

namespace
{
	// A parse error marks the test as failed and prints the text, but does not stop it.
	Json::Value Parse(const char *text)
	{
		Json::Value value;
		Json::Reader reader;
		EXPECT_TRUE(reader.parse(text, value)) << text;
		return value;
	}

	class ClientAuthorsTest : public ClientTest
	{
	protected:
		void SetUp() override
		{
			// The base fixture is set up before Start is called.
			ClientTest::SetUp();
			Start("{}");
		}
	};

	// The JSON texts of one merge: the client's record before, the record merged into it, and the
	// record afterwards.
	struct MergeCase
	{
		const char *name;
		const char *current;
		const char *merged;
		const char *expected;
	};

	// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
	// MergeCase; failures then show the case name.
	void PrintTo(const MergeCase &mergeCase, std::ostream *out)
	{
		*out << mergeCase.name;
	}

	// Adds the parameter to the existing fixture, so each case runs its SetUp and starts afresh.
	class ClientMergeTest : public ClientAuthorsTest, public testing::WithParamInterface<MergeCase>
	{
	};
}

TEST_P(ClientMergeTest, MergesAsTheRecordsSay)
{
	auto &merge = GetParam();
	client->SetAuthorInfo(Parse(merge.current));
	client->MergeAuthorInfo(Parse(merge.merged));
	EXPECT_EQ(client->GetAuthorInfo(), Parse(merge.expected)) << client->GetAuthorInfo().toStyledString();
}

// The cases turn on whether both records name the same user. If so, only missing links are added:
// 5 merged with 5 and 6 gives 5 and 6. If not, the merged record becomes a link itself. A link
// equal to the whole current record ends the walk, so the 8 after it is not added. Names become
// test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(Merges, ClientMergeTest, testing::Values(
	MergeCase{ "EmptyRecordChangesNothing", R"({"username":"a"})", "{}", R"({"username":"a"})" },
	MergeCase{ "TextCountsAsEmpty", R"({"username":"a"})", R"("text")", R"({"username":"a"})" },
	MergeCase{ "IntoNothingCopies", "null", R"({"username":"b","id":3})", R"({"username":"b","id":3})" },
	MergeCase{ "OnlyLinkIsTheCurrentRecord", R"({"username":"a","id":1})", R"({"username":"a","links":[{"username":"a","id":1}]})", R"({"username":"a","id":1})" },
	MergeCase{ "ItselfChangesNothing", R"({"username":"a","id":1})", R"({"username":"a","id":1})", R"({"username":"a","id":1})" },
	MergeCase{ "OtherUserBecomesOneLink", R"({"username":"a","id":1})", R"({"username":"b","id":2})",
		R"({"username":"a","id":1,"links":[{"username":"b","id":2}]})" },
	MergeCase{ "SameUserAddsTheLinksNotYetThere", R"({"username":"a","links":[{"id":5}]})", R"({"username":"a","links":[{"id":5},{"id":6}]})",
		R"({"username":"a","links":[{"id":5},{"id":6}]})" },
	MergeCase{ "LinkEqualToTheWholeRecordStopsTheWalk", R"({"username":"a","links":[{"id":5}]})",
		R"({"username":"a","links":[{"id":5},{"username":"a","links":[{"id":5}]},{"id":8}]})", R"({"username":"a","links":[{"id":5}]})" },
	// Records come from files: "links" that is no array counts as none, and is replaced by
	// an array when something is appended, instead of making the merge throw.
	MergeCase{ "CurrentLinksThatAreNoArray", R"({"username":"a","links":"crafted"})", R"({"username":"b","id":2})",
		R"({"username":"a","links":[{"username":"b","id":2}]})" },
	MergeCase{ "MergedLinksThatAreNoArray", R"({"username":"a","id":1})", R"({"username":"a","links":{"x":1}})", R"({"username":"a","id":1})" },
	MergeCase{ "CurrentRecordThatIsAnArray", R"([1,2])", R"({"username":"b"})", R"({"links":[{"username":"b"}]})" }),
	[](const testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });

TEST_F(ClientAuthorsTest, WritesTheWorldsRecordIntoANewOne)
{
	struct Case
	{
		const char *current;
		const char *target;
		const char *expected;
	};
	const Case cases[] = {
		// The same user: the links are copied, replacing the target's.
		{ R"({"username":"a","links":[{"id":5}]})", R"({"username":"a","links":[{"id":9}]})", R"({"username":"a","links":[{"id":5}]})" },
		// Another user: the whole record becomes a link.
		{ R"({"username":"a","id":1})", R"({"username":"b"})", R"({"username":"b","links":[{"username":"a","id":1}]})" },
		// No current record: the target keeps its own links.
		{ "null", R"({"username":"b","links":[{"id":9}]})", R"({"username":"b","links":[{"id":9}]})" },
		// A target whose "links" is no array gets one.
		{ R"({"username":"a","id":1})", R"({"username":"b","links":7})", R"({"username":"b","links":[{"username":"a","id":1}]})" },
	};
	for (auto &c : cases)
	{
		// One client serves all rows, so each row first replaces the record left by the row
		// before.
		client->SetAuthorInfo(Parse(c.current));
		auto target = Parse(c.target);
		// Changes target in place, which is why each row parses its own.
		client->WriteAuthorsInto(target);
		EXPECT_EQ(target, Parse(c.expected)) << c.current << " into " << c.target;
	}
}

TEST_F(ClientAuthorsTest, InitializeFinishesAPendingUpdateOnce)
{
	// Must be set before initialising, which is the step expected to clear it.
	prefs->SetBool("version.update", true);
	InitializeOffline();
	// Asks with true as the fallback, so a merely missing setting would not pass; false has to be
	// stored.
	EXPECT_FALSE(prefs->GetBool("version.update", true));
}
