/*
 * Checks how arguments become a key-to-value map and how a save link splits into its fields. A
 * table of cases goes through ParseCommandLine and is compared as a whole map, so a stray entry
 * fails as much as a lost one. Separate tests cover the message for a missing value, the words
 * that count as true, and the results and error texts of ParseSaveLink.
 */
#include "platform/CommandLine.h"
#include <gtest/gtest.h>
#include <vector>

namespace
{
	struct ParseCase
	{
		const char *name;
		std::vector<ByteString> arguments;
		CommandLineArguments expected;
	};

	// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
	// ParseCase; without it a failure would show the parameter as raw bytes.
	void PrintTo(const ParseCase &c, std::ostream *os)
	{
		*os << c.name;
	}

	class CommandLineParse : public ::testing::TestWithParam<ParseCase>
	{
	};

	TEST_P(CommandLineParse, GivesTheMap)
	{
		auto &param = GetParam();
		EXPECT_EQ(ParseCommandLine(param.arguments), param.expected);
	}

	INSTANTIATE_TEST_SUITE_P(Rules, CommandLineParse, ::testing::Values(
		ParseCase{ "Colon", { "scale:2" }, { { "scale", "2" } } },
		ParseCase{ "Equals", { "scale=3" }, { { "scale", "3" } } },
		ParseCase{ "ColonBeforeEquals", { "proxy=http://a:1" }, { { "proxy=http", "//a:1" } } },
		ParseCase{ "BareKey", { "kiosk" }, { { "kiosk", "" } } },
		ParseCase{ "EmptyValue", { "proxy:" }, { { "proxy", "" } } },
		ParseCase{ "FirstOccurrenceWins", { "scale:2", "scale:3", "scale=4" }, { { "scale", "2" } } },
		ParseCase{ "KeysAreCaseSensitive", { "Scale:2", "scale:3" }, { { "Scale", "2" }, { "scale", "3" } } },
		ParseCase{ "FollowingValues", { "open", "a b.cps", "ddir", "/tmp/x", "vlxsave", "vlxsave:1" },
			{ { "open", "a b.cps" }, { "ddir", "/tmp/x" }, { "vlxsave", "vlxsave:1" } } },
		ParseCase{ "FollowingValueIsTakenAsIs", { "ddir", "scale:9" }, { { "ddir", "scale:9" } } },
		ParseCase{ "FileLinkDecoded", { "file:///home/u/my%20save+1.cps" }, { { "open", "/home/u/my save 1.cps" } } },
		ParseCase{ "FileLinkDoesNotReplaceOpen", { "open", "first.cps", "file:///second.cps", "open:third.cps" }, { { "open", "first.cps" } } },
		ParseCase{ "SaveLinkTakenWhole", { "vlxsave:1234@5#x=y" }, { { "vlxsave", "vlxsave:1234@5#x=y" } } },
		// A link is one argument and never more than a link, whatever it carries.
		ParseCase{ "LinkCannotCarryOptions", { "vlxsave:1 scale:5 kiosk proxy=http://evil" }, { { "vlxsave", "vlxsave:1 scale:5 kiosk proxy=http://evil" } } },
		ParseCase{ "UpperCaseSchemeIsStillALink", { "VLXSAVE:scale:5" }, { { "vlxsave", "VLXSAVE:scale:5" } } },
		ParseCase{ "FileLinkCannotCarryOptions", { "file:///tmp/a%20cafile:%2Fevil%20capath=x" }, { { "open", "/tmp/a cafile:/evil capath=x" } } }
	), [](const ::testing::TestParamInfo<ParseCase> &info) {
		// Test names must be unique and hold only letters, digits and underscores, so a new case's
		// name has to follow that too.
		return std::string(info.param.name);
	});

	TEST(CommandLineTest, MissingFollowingValueIsReported)
	{
		// "ddir" stands last, so no argument is left for it to take; its key stays out of the map,
		// unlike a bare "kiosk", which is stored with an empty value.
		std::vector<ByteString> arguments = { "scale:2", "ddir" };
		::testing::internal::CaptureStderr();
		auto parsed = ParseCommandLine(arguments);
		EXPECT_EQ(::testing::internal::GetCapturedStderr(), "no value provided for command line parameter ddir\n");
		EXPECT_EQ(parsed, (CommandLineArguments{ { "scale", "2" } }));
		EXPECT_FALSE(GetArgument(parsed, "ddir"));
		EXPECT_EQ(GetArgument(parsed, "scale"), ByteString("2"));
	}

	TEST(CommandLineTest, Truthiness)
	{
		for (auto value : { "true", "T", "on", "YES", "y", "1", "" })
		{
			EXPECT_TRUE(IsTruthy(value)) << value;
		}
		// The whole value must match: a leading blank makes " yes" false.
		for (auto value : { "no", "0", "false", "off", "2", " yes" })
		{
			EXPECT_FALSE(IsTruthy(value)) << value;
		}
		// An absent argument is false, but one given without a value is true.
		EXPECT_FALSE(GetOptionalTruthy(std::nullopt));
		EXPECT_TRUE(GetOptionalTruthy(ByteString()));
	}

	TEST(SaveLinkTest, IdDateAndFragment)
	{
		auto link = ParseSaveLink("vlxsave:1234@5#comments");
		EXPECT_EQ(link.id, 1234);
		EXPECT_EQ(link.date, 5);
		link = ParseSaveLink("vlxsave:77");
		EXPECT_EQ(link.id, 77);
		EXPECT_EQ(link.date, 0);
	}

	TEST(SaveLinkTest, Errors)
	{
		struct Case
		{
			const char *link;
			const char *error;
		};
		// "vlxsave:@5" is not caught as a missing ID: the text before the date is empty and fails
		// as a number.
		for (auto [link, error] : std::vector<Case>{
			{ "vlxsave", "Invalid save link" },
			{ "http:1234", "Not a vlxsave link" },
			{ "VLXSAVE:1234", "Not a vlxsave link" },
			{ "vlxsave:#1234", "No Save ID" },
			{ "vlxsave:", "No Save ID" },
			{ "vlxsave:12a4", "Not a number" },
			{ "vlxsave:1234@x", "Not a number" },
			{ "vlxsave:@5", "Not a number" },
			{ "vlxsave:1 scale:5", "Not a number" },
		})
		{
			try
			{
				ParseSaveLink(link);
				// Records the failure without leaving the loop, so the remaining links are still
				// tried.
				ADD_FAILURE() << link << " parsed";
			}
			catch (const std::runtime_error &e)
			{
				EXPECT_STREQ(e.what(), error) << link;
			}
		}
	}
}
