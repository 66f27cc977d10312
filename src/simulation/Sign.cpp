#include "simulation/Sign.h"

Sign::Sign(String text, int x, int y, int ju) : x(x), y(y), ju(ju), text(std::move(text))
{
}

std::pair<int, int> Sign::SplitLink() const
{
	size_t size = text.size();
	if (size < 4 || text.front() != U'{' || text.back() != U'}')
	{
		return { 0, 0 };
	}
	char32_t kind = text[1];
	if (kind == U'b' && text[2] == U'|')
	{
		return { 2, 3 };
	}
	if (text[2] != U':')
	{
		return { 0, 0 };
	}
	if ((kind == U'c' || kind == U't') && size >= 5)
	{
		size_t bar = text.find(U'|', 4);
		if (bar == String::npos)
		{
			return { 0, 0 };
		}
		for (size_t i = 3; i < bar; i++)
		{
			if (text[i] < U'0' || text[i] > U'9')
			{
				return { 0, 0 };
			}
		}
		return { int(bar), kind == U'c' ? 1 : 2 };
	}
	if (kind == U's')
	{
		size_t bar = text.find(U'|', 3);
		if (bar == String::npos)
		{
			return { 0, 0 };
		}
		return { int(bar), 4 };
	}
	return { 0, 0 };
}
