#include "client/http/transport/JsonReply.h"
#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

namespace http
{
	namespace
	{
		bool IsBlank(char c)
		{
			return c == ' ' || c == '\t' || c == '\n' || c == '\r';
		}

		// Where the token that starts at i ends: a number or a literal runs up to the next
		// structural character, blank, quote or slash.
		size_t ScalarEnd(std::string_view text, size_t i)
		{
			auto end = text.find_first_of(" \t\n\r,:[]{}\"/", i);
			return end == std::string_view::npos ? text.size() : end;
		}

		// Past the closing quote of the string whose opening quote is at i.
		size_t StringEnd(std::string_view text, size_t i)
		{
			i++;
			while (true)
			{
				i = text.find_first_of("\"\\", i);
				if (i == std::string_view::npos)
				{
					return text.size();
				}
				if (text[i] == '"')
				{
					return i + 1;
				}
				i += 2;
			}
		}

		// Past the comment that starts at i, or i when none does.
		size_t CommentEnd(std::string_view text, size_t i)
		{
			if (i + 1 >= text.size())
			{
				return i;
			}
			if (text[i + 1] == '*')
			{
				auto end = text.find("*/", i + 2);
				return end == std::string_view::npos ? text.size() : end + 2;
			}
			if (text[i + 1] == '/')
			{
				auto end = text.find_first_of("\r\n", i + 2);
				return end == std::string_view::npos ? text.size() : end;
			}
			return i;
		}

		// The next character that is neither blank nor inside a comment, from i.
		size_t NextToken(std::string_view text, size_t i)
		{
			while (i < text.size())
			{
				if (IsBlank(text[i]))
				{
					i++;
					continue;
				}
				if (text[i] == '/')
				{
					auto end = CommentEnd(text, i);
					if (end != i)
					{
						i = end;
						continue;
					}
				}
				break;
			}
			return i;
		}
	}

	size_t CountJsonValues(std::string_view text, size_t limit)
	{
		size_t count = 0;
		size_t i = NextToken(text, 0);
		while (i < text.size() && count <= limit)
		{
			switch (text[i])
			{
			case '"':
			{
				i = StringEnd(text, i);
				auto next = NextToken(text, i);
				if (next >= text.size() || text[next] != ':')
				{
					count++;
				}
				i = next;
				continue;
			}
			case '{':
			case '[':
				count++;
				i++;
				break;
			case '}':
			case ']':
			case ',':
			case ':':
				i++;
				break;
			default:
				count++;
				i = std::max(ScalarEnd(text, i), i + 1);
				break;
			}
			i = NextToken(text, i);
		}
		return count;
	}

	ByteString TooManyValuesText()
	{
		return "the reply holds more than " + std::to_string(maxReplyValues) + " values";
	}

	Json::Value ParseJson(const ByteString &body)
	{
		if (CountJsonValues(body, maxReplyValues) > maxReplyValues)
		{
			throw std::runtime_error(TooManyValuesText());
		}
		Json::CharReaderBuilder builder;
		std::unique_ptr<Json::CharReader> reader(builder.newCharReader());
		Json::Value value;
		Json::String errors;
		if (!reader->parse(body.data(), body.data() + body.size(), &value, &errors))
		{
			throw Json::RuntimeError(errors);
		}
		return value;
	}

	namespace
	{
		[[noreturn]] void ThrowUnreadable(const std::exception &e)
		{
			throw RequestError(ByteString("Could not read response: ") + e.what());
		}

		// The server's refusal, if the parsed reply carries one.
		std::optional<ByteString> JsonRefusal(const Json::Value &value)
		{
			// A number, a text, null or an empty container carries no status.
			if (value.size() == 0)
			{
				return std::nullopt;
			}
			if (value.get("Status", 1).asInt() == 1)
			{
				return std::nullopt;
			}
			if (!value.isMember("Error"))
			{
				return ByteString("Unspecified Error");
			}
			return RefusalText(value["Error"].asString());
		}

		// The parsed body of a 200 reply whose "Status" is checked.
		Json::Value CheckedJson(const ByteString &body)
		{
			Json::Value value;
			std::optional<ByteString> refusal;
			try
			{
				value = ParseJson(body);
				refusal = JsonRefusal(value);
			}
			catch (const std::exception &e)
			{
				// Some servers answer in plain text with the status they meant.
				constexpr std::string_view errorPrefix = "Error: ";
				if (!body.starts_with(errorPrefix))
				{
					ThrowUnreadable(e);
				}
				int status;
				try
				{
					status = ByteString(body.substr(errorPrefix.size())).ToNumber<int>();
				}
				catch (const std::exception &notNumber)
				{
					ThrowUnreadable(notNumber);
				}
				ThrowStatus(status);
			}
			if (refusal)
			{
				throw RequestError(*refusal);
			}
			return value;
		}
	}

	Json::Value HandleJsonResponse(const ByteString &body, int status, ResponseType type)
	{
		CheckStatus(body, status);
		if (status == 200 && type == responseJson)
		{
			return CheckedJson(body);
		}
		try
		{
			return ParseJson(body);
		}
		catch (const std::exception &e)
		{
			ThrowUnreadable(e);
		}
	}
}
