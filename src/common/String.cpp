/*
 * Converts between UTF-8 bytes and 32-bit units, cuts texts to a length, splits them and changes
 * ASCII case. Decoding and CutUtf8 both step through the bytes with CharacterLength, so they agree
 * on what counts as one character. The two cuts that add a mark share KeptBeforeMark and
 * MarkAfter. The split methods only record positions in a StringSplit; Before and After copy the
 * parts when called.
 */
#include "common/String.h"
#include "common/TextControlCodes.h"
#include <cstdint>

namespace
{
	bool InRange(unsigned char byte, unsigned char low, unsigned char high)
	{
		return byte >= low && byte <= high;
	}

	// Length and second-byte range of a valid sequence starting with `lead`, or 0.
	int SequenceLength(unsigned char lead, unsigned char &secondLow, unsigned char &secondHigh)
	{
		// The range of an ordinary continuation byte; E0, F0 and F4 narrow it below. ED does not,
		// which is how encoded surrogates get through.
		secondLow = 0x80;
		secondHigh = 0xBF;
		if (lead < 0x80)
		{
			return 1;
		}
		// C0 and C1 could only encode values below 0x80, so they fall through to 0, as do bare
		// continuation bytes and leads above F4.
		if (InRange(lead, 0xC2, 0xDF))
		{
			return 2;
		}
		if (lead == 0xE0)
		{
			// A smaller second byte would encode a value below U+0800, which already fits two
			// bytes.
			secondLow = 0xA0;
			return 3;
		}
		if (InRange(lead, 0xE1, 0xEF))
		{
			return 3;
		}
		if (lead == 0xF0)
		{
			secondLow = 0x90;
			return 4;
		}
		if (InRange(lead, 0xF1, 0xF3))
		{
			return 4;
		}
		if (lead == 0xF4)
		{
			// F4 90 would already begin U+110000, beyond the last code point.
			secondHigh = 0x8F;
			return 4;
		}
		return 0;
	}

	template<class Text>
	Text CaseMapped(const Text &text, char32_t from, char32_t to)
	{
		Text result(text);
		for (auto &unit : result)
		{
			// Where char is signed, a UTF-8 byte above 0x7F converts to a huge char32_t; either
			// way it lies outside the letters and is kept.
			if (char32_t(unit) >= from && char32_t(unit) <= from + 25)
			{
				unit = typename Text::value_type(char32_t(unit) - from + to);
			}
		}
		return result;
	}

	String Range(const String &text, size_t begin, size_t end)
	{
		// With end below begin the subtraction would wrap around, and substr would return the rest
		// of the text.
		if (end <= begin)
		{
			return String();
		}
		return text.substr(begin, end - begin);
	}
}

namespace
{
	// The bytes of the one character that starts at i, as StringFromUtf8 decodes it: a
	// valid sequence, or the single byte that does not start one.
	int CharacterLength(std::string_view bytes, size_t i)
	{
		auto lead = static_cast<unsigned char>(bytes[i]);
		unsigned char secondLow, secondHigh;
		int length = SequenceLength(lead, secondLow, secondHigh);
		// Tested before the loop so that no byte behind the end is read. E2 82 at the end of the
		// text thus counts as two characters of one byte each.
		bool valid = length > 0 && i + length <= bytes.size();
		for (int k = 1; valid && k < length; k++)
		{
			auto follow = static_cast<unsigned char>(bytes[i + k]);
			valid = k == 1 ? InRange(follow, secondLow, secondHigh) : InRange(follow, 0x80, 0xBF);
		}
		return valid ? length : 1;
	}

	constexpr std::string_view cutMark = "...";

	// How many characters of a text cut to maxCharacters stand before the mark, and the
	// part of the mark that fills the rest (all of it unless maxCharacters is below its size).
	size_t KeptBeforeMark(size_t maxCharacters)
	{
		// For a limit of 10, 7 characters are kept and the mark is whole; for 2, none are kept and
		// MarkAfter yields "..".
		return maxCharacters > cutMark.size() ? maxCharacters - cutMark.size() : 0;
	}

	std::string_view MarkAfter(size_t kept, size_t maxCharacters)
	{
		return cutMark.substr(0, maxCharacters - kept);
	}
}

String StringFromUtf8(std::string_view bytes)
{
	String result;
	result.reserve(bytes.size());
	size_t i = 0;
	while (i < bytes.size())
	{
		auto lead = static_cast<unsigned char>(bytes[i]);
		int length = CharacterLength(bytes, i);
		if (length == 1)
		{
			result.push_back(char32_t(lead));
			i++;
			continue;
		}
		// Indexed by sequence length; strips the length bits from the lead. E2 82 AC gives 2, then
		// 0x82, then 0x20AC.
		static constexpr unsigned char leadMask[] = { 0, 0, 0x1F, 0x0F, 0x07 };
		char32_t unit = lead & leadMask[length];
		for (int k = 1; k < length; k++)
		{
			unit = unit << 6 | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
		}
		result.push_back(unit);
		i += length;
	}
	return result;
}

ByteString CutUtf8(std::string_view bytes, size_t maxCharacters)
{
	// A text never holds more characters than bytes, so a short one needs no walk.
	if (bytes.size() <= maxCharacters)
	{
		return ByteString(bytes);
	}
	size_t keepCount = KeptBeforeMark(maxCharacters);
	size_t keepEnd = 0;
	// The character where the code being walked ends; a code that would end past the kept
	// characters is dropped with its lead.
	size_t codeEnd = 0;
	bool codeCut = false;
	size_t end = 0;
	for (size_t count = 0; end < bytes.size() && count < maxCharacters; count++)
	{
		// This is the byte offset behind the last kept character, unless a dropped code has
		// already set an earlier one.
		if (count == keepCount && !codeCut)
		{
			keepEnd = end;
		}
		// Positions below codeEnd are arguments of the code being walked, so their values are not
		// taken for new codes. With keepCount 7, a colour code at 5 ends at 9, which moves the cut
		// back to 5.
		if (count >= codeEnd && count < keepCount)
		{
			codeEnd = count + 1 + TextCodeArguments(char32_t(static_cast<unsigned char>(bytes[end])));
			if (codeEnd > keepCount)
			{
				keepEnd = end;
				codeCut = true;
			}
		}
		end += CharacterLength(bytes, end);
	}
	// The walk ran out of bytes within the limit: the text has more bytes than maxCharacters, but
	// not more characters.
	if (end == bytes.size())
	{
		return ByteString(bytes);
	}
	ByteString result(bytes.substr(0, keepEnd));
	result.append(MarkAfter(keepCount, maxCharacters));
	return result;
}

String CutTextWithoutMark(const String &text, size_t maxCharacters)
{
	size_t keep = 0;
	while (keep < text.size())
	{
		size_t next = keep + 1 + TextCodeArguments(text[keep]);
		if (next > maxCharacters)
		{
			break;
		}
		keep = next;
	}
	// keep can pass the size when the text ends inside a code whose full length still fits the
	// limit.
	if (keep >= text.size())
	{
		return text;
	}
	return text.substr(0, keep);
}

String CutText(const String &text, size_t maxCharacters)
{
	if (text.size() <= maxCharacters)
	{
		return text;
	}
	size_t keep = KeptBeforeMark(maxCharacters);
	// This can be shorter than keep when a code was dropped. The mark is still sized from keep, so
	// the total stays within maxCharacters.
	String result = CutTextWithoutMark(text, keep);
	for (char c : MarkAfter(keep, maxCharacters))
	{
		result.push_back(char32_t(c));
	}
	return result;
}

ByteString StringToUtf8(const String &text)
{
	ByteString result;
	result.reserve(text.size() * 2);
	for (char32_t unit : text)
	{
		auto u = std::uint32_t(unit);
		// The ranges select the shortest encoding of each unit: U+20AC takes the three-byte branch
		// and becomes E2 82 AC.
		if (u < 0x80)
		{
			result.push_back(char(u));
		}
		else if (u < 0x800)
		{
			result.push_back(char(0xC0 | u >> 6));
			result.push_back(char(0x80 | (u & 0x3F)));
		}
		else if (u < 0x10000)
		{
			result.push_back(char(0xE0 | u >> 12));
			result.push_back(char(0x80 | (u >> 6 & 0x3F)));
			result.push_back(char(0x80 | (u & 0x3F)));
		}
		else if (u <= 0x10FFFF)
		{
			result.push_back(char(0xF0 | u >> 18));
			result.push_back(char(0x80 | (u >> 12 & 0x3F)));
			result.push_back(char(0x80 | (u >> 6 & 0x3F)));
			result.push_back(char(0x80 | (u & 0x3F)));
		}
		else
		{
			throw ConversionError();
		}
	}
	return result;
}

String StringSplit::Before() const
{
	// With nothing found, the whole searched side goes to one part: Before for a forward split,
	// After for a reverse one.
	if (split == npos)
	{
		return reverse ? String() : String(source.substr(start));
	}
	return Range(source, reverse ? 0 : start, split);
}

String StringSplit::After() const
{
	if (split == npos)
	{
		return reverse ? String(source.substr(0, start)) : String();
	}
	// start may be npos here, the default of SplitFromEndBy; the part then runs to the end of the
	// text. "a/b/c" split from the end by "/" gives "c".
	return reverse ? Range(source, after, start) : String(source.substr(after));
}

std::vector<String> String::SplitAtSpaces(bool keepEmptyParts) const
{
	std::vector<String> parts;
	size_t begin = 0;
	while (true)
	{
		size_t space = find(U' ', begin);
		size_t end = space == npos ? size() : space;
		// Two spaces in a row enclose an empty part. An empty text gives one empty part when those
		// are kept, and no parts otherwise.
		if (keepEmptyParts || end > begin)
		{
			parts.push_back(substr(begin, end - begin));
		}
		if (space == npos)
		{
			break;
		}
		begin = space + 1;
	}
	return parts;
}

StringSplit String::SplitAtFirstOf(const String &units, size_t pos) const
{
	size_t found = pos < size() ? find_first_of(units, pos) : npos;
	return StringSplit(*this, pos, found, found == npos ? npos : found + 1, false);
}

StringSplit String::SplitAtFirstNotOf(const String &units, size_t pos) const
{
	size_t found = pos < size() ? find_first_not_of(units, pos) : npos;
	return StringSplit(*this, pos, found, found == npos ? npos : found + 1, false);
}

StringSplit String::SplitAtLastOf(const String &units, size_t pos) const
{
	// find_last_of would accept a pos beyond the end and search the whole text; this test makes
	// that case not found.
	size_t found = pos < size() ? find_last_of(units, pos) : npos;
	return StringSplit(*this, pos, found, found == npos ? npos : found + 1, true);
}

StringSplit String::SplitBy(const String &separator, size_t pos) const
{
	size_t found = find(separator, pos);
	return StringSplit(*this, pos, found, found == npos ? npos : found + separator.size(), false);
}

StringSplit String::SplitFromEndBy(const String &separator, size_t pos) const
{
	size_t found = rfind(separator, pos);
	return StringSplit(*this, pos, found, found == npos ? npos : found + separator.size(), true);
}

String String::ToUpper() const
{
	return CaseMapped(*this, U'a', U'A');
}

String String::ToLower() const
{
	return CaseMapped(*this, U'A', U'a');
}

ByteString ByteString::ToUpper() const
{
	return CaseMapped(*this, U'a', U'A');
}

ByteString ByteString::ToLower() const
{
	return CaseMapped(*this, U'A', U'a');
}
