#include "RequestTestSupport.h"
#include "fuzz/HandleResponseInput.h"
#include "fuzz/SeedFolder.h"
#include <gtest/gtest.h>
#include <optional>

namespace
{
	using http_test::FinishedApiRequest;
	using http_test::RequestErrorOf;

	struct CheckCase
	{
		const char *name;
		ByteString body;
		int status;
		http::ResponseType type;
		// Absent: the reply is accepted.
		std::optional<ByteString> error;
	};

	void PrintTo(const CheckCase &check, std::ostream *out)
	{
		*out << check.name;
	}

	class HandleResponseTest : public testing::TestWithParam<CheckCase>
	{
	};

	TEST_P(HandleResponseTest, AcceptsOrThrowsTheCallersText)
	{
		auto &check = GetParam();
		if (auto input = fuzz_input::MakeHandleResponseInput(check.status, check.type, check.type == http::responseJson, check.body))
		{
			ExpectFuzzSeed("HandleResponse", std::string("basic-") + check.name, *input);
		}
		if (!check.error)
		{
			EXPECT_NO_THROW(http::HandleResponse(check.body, check.status, check.type));
			return;
		}
		EXPECT_EQ(RequestErrorOf([&check] {
			http::HandleResponse(check.body, check.status, check.type);
		}), *check.error);
	}

	INSTANTIATE_TEST_SUITE_P(Replies, HandleResponseTest, testing::Values(
		CheckCase{ "EmptyOkReplyJson", "", 200, http::responseJson, "HTTP Error 603: Malformed Response" },
		CheckCase{ "EmptyOkReplyOk", "", 200, http::responseOk, "HTTP Error 603: Malformed Response" },
		CheckCase{ "EmptyOkReplyNone", "", 200, http::responseNone, "HTTP Error 603: Malformed Response" },
		CheckCase{ "FoundPassesUnread", "not json", 302, http::responseJson, std::nullopt },
		CheckCase{ "NotFound", "{}", 404, http::responseJson, "HTTP Error 404: Not Found" },
		CheckCase{ "ClientCode", "", 605, http::responseNone, "HTTP Error 605: Request Timed Out" },
		CheckCase{ "EmptyObject", "{}", 200, http::responseJson, std::nullopt },
		CheckCase{ "EmptyArray", "[]", 200, http::responseJson, std::nullopt },
		CheckCase{ "Number", "5", 200, http::responseJson, std::nullopt },
		CheckCase{ "Text", "\"x\"", 200, http::responseJson, std::nullopt },
		CheckCase{ "NoStatusField", "{\"Count\":3}", 200, http::responseJson, std::nullopt },
		CheckCase{ "StatusOne", "{\"Status\":1}", 200, http::responseJson, std::nullopt },
		CheckCase{ "StatusZero", "{\"Status\":0}", 200, http::responseJson, "Unspecified Error" },
		CheckCase{ "StatusZeroWithError", "{\"Status\":0,\"Error\":\"Save not found\"}", 200, http::responseJson, "Save not found" },
		CheckCase{ "StatusTwo", "{\"Status\":2,\"Error\":\"Banned\"}", 200, http::responseJson, "Banned" },
		CheckCase{ "ErrorFieldNotText", "{\"Status\":0,\"Error\":{}}", 200, http::responseJson,
			"Could not read response: Type is not convertible to string" },
		CheckCase{ "StatusNotNumber", "{\"Status\":\"yes\"}", 200, http::responseJson,
			"Could not read response: Value is not convertible to Int." },
		CheckCase{ "PlainErrorStatus", "Error: 404", 200, http::responseJson, "HTTP Error 404: Not Found" },
		CheckCase{ "PlainErrorUnknownStatus", "Error: 508", 200, http::responseJson, "HTTP Error 508: Unknown Status Code" },
		CheckCase{ "PlainErrorNotNumber", "Error: abc", 200, http::responseJson, "Could not read response: Not a number" },
		CheckCase{ "PlainErrorTrailing", "Error: 404 x", 200, http::responseJson, "Could not read response: Not a number" },
		CheckCase{ "OkReply", "OK done", 200, http::responseOk, std::nullopt },
		CheckCase{ "OkReplyWithoutOk", "Not allowed", 200, http::responseOk, "Not allowed" },
		CheckCase{ "OkReplyLowerCase", "ok", 200, http::responseOk, "ok" },
		CheckCase{ "NoneTakesAnything", "\x01garbage", 200, http::responseNone, std::nullopt }
	), [](auto &info) {
		return std::string(info.param.name);
	});

	TEST(HandleResponseTest, UnreadableJsonNamesTheReader)
	{
		for (auto body : { "{\"Status\":", "<html>", "[1]" })
		{
			auto error = RequestErrorOf([body] {
				http::HandleResponse(body, 200, http::responseJson);
			});
			EXPECT_TRUE(error.starts_with("Could not read response: ")) << error;
			EXPECT_GT(error.size(), std::string("Could not read response: ").size()) << body;
		}
	}

	TEST(StatusTextTest, GapsOfTheTablesAreUnknown)
	{
		for (int code : { 508, 610, 1, 199, 419, 599, 622, -1 })
		{
			EXPECT_STREQ(http::StatusText(code), "Unknown Status Code") << code;
		}
		EXPECT_STREQ(http::StatusText(0), "Status code 0 (bug?)");
		EXPECT_STREQ(http::StatusText(418), "I'm a teapot");
		EXPECT_STREQ(http::StatusText(609), "SSL: Invalid Certificate Status");
		EXPECT_STREQ(http::StatusText(611), "Too Many Redirects");
		EXPECT_STREQ(http::StatusText(621), "SSL: Pinned Public Key Mismatch");
	}

	TEST(ApiRequestFinishTest, ParsesTheReplyOrWrapsTheReadersError)
	{
		EXPECT_EQ(FinishedApiRequest(200, "{\"Status\":1,\"Count\":4}", true).Finish()["Count"].asInt(), 4);
		// Without the status check a refusal is just a reply.
		EXPECT_EQ(FinishedApiRequest(200, "{\"Status\":0}", false).Finish()["Status"].asInt(), 0);
		auto moved = RequestErrorOf([] {
			FinishedApiRequest(302, "<html>moved</html>", true).Finish();
		});
		EXPECT_TRUE(moved.starts_with("Could not read response: ")) << moved;
		EXPECT_EQ(RequestErrorOf([] {
			FinishedApiRequest(200, "{\"Status\":0,\"Error\":\"No\"}", true).Finish();
		}), "No");
	}
}
