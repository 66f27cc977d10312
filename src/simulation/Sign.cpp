/*
 * Turns the stored text of a sign into the text and box to draw. A text with a brace is first
 * tried as a link by SplitLink; if it is one, its label is cut out, otherwise its placeholders are
 * filled from the particle and air at the sign's cell. Only then is the colour escape put in front
 * and the result measured, since the box follows from the finished text. CleanSignText works on
 * its own, unit by unit, and reads no world.
 */
#include "simulation/Sign.h"
#include "common/StringBuilder.h"
#include "graphics/TextCodes.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

namespace
{
	constexpr float CelsiusOffset = 273.15f;

	// What the placeholders read: the particle under the sign and the air of its block.
	struct SignCell
	{
		// Null when the cell holds no particle; numeric placeholders then show 0 and the others
		// the empty word.
		const Particle *particle = nullptr;
		float pressure = 0.0f;
		float airCelsius = 0.0f;
	};

	// Outside the world, or without one, the cell reads as empty with still, 0 degree air.
	SignCell ReadCell(const SimulationState *simulation, int x, int y)
	{
		SignCell cell;
		if (!simulation || x < 0 || x >= XRES || y < 0 || y >= YRES)
		{
			return cell;
		}
		// An energy particle hides whatever shares its cell in pmap.
		int entry = simulation->photons[y][x];
		if (!entry)
		{
			entry = simulation->pmap[y][x];
		}
		if (entry)
		{
			cell.particle = &simulation->parts[entry >> PMAPBITS];
		}
		cell.pressure = simulation->pressure[y / CELL][x / CELL];
		cell.airCelsius = simulation->ambientHeat[y / CELL][x / CELL] - CelsiusOffset;
		return cell;
	}

	// "Empty" opens the text, "empty" goes inside it.
	void AppendEmpty(StringBuilder &out)
	{
		// Relies on the text before the placeholder being appended already: "{type}" gives
		// "Empty", "Is {type}" gives "Is empty".
		out.AppendUtf8(out.units.empty() ? "Empty" : "empty");
	}

	// Appends the value a placeholder name stands for; false, appending nothing, when the
	// name is none.
	bool AppendPlaceholder(StringBuilder &out, const String &name, const SignCell &cell)
	{
		const Particle *particle = cell.particle;
		if (name == "t" || name == "temp")
		{
			out.AppendFixed(particle ? particle->temp - CelsiusOffset : 0.0f, 2);
		}
		else if (name == "p" || name == "pres")
		{
			out.AppendFixed(cell.pressure, 2);
		}
		else if (name == "a" || name == "aheat")
		{
			out.AppendFixed(cell.airCelsius, 2);
		}
		else if (name == "type")
		{
			if (particle)
			{
				out.AppendString(SimulationCatalog::Ref().BasicParticleInfo(*particle));
			}
			else
			{
				AppendEmpty(out);
			}
		}
		else if (name == "ctype")
		{
			if (!particle)
			{
				AppendEmpty(out);
				return true;
			}
			const SimulationCatalog &catalog = SimulationCatalog::Ref();
			int ctype = particle->ctype;
			// A ctype that names no enabled element is shown as its plain number.
			if (ctype >= 0 && ctype < PT_NUM && catalog.elements[ctype].Enabled)
			{
				out.AppendString(catalog.ElementResolve(ctype, -1));
			}
			else
			{
				out.AppendInt(ctype);
			}
		}
		else if (name == "life")
		{
			out.AppendInt(particle ? particle->life : 0);
		}
		else if (name == "tmp")
		{
			out.AppendInt(particle ? particle->tmp : 0);
		}
		else if (name == "tmp2")
		{
			out.AppendInt(particle ? particle->tmp2 : 0);
		}
		else
		{
			return false;
		}
		return true;
	}

	// Fills every complete {name} pair; an unknown name and a "{" without a closing "}"
	// stay as they are.
	String FillPlaceholders(const String &text, const SignCell &cell, bool *hasPlaceholders)
	{
		StringBuilder out;
		size_t rest = 0;
		while (true)
		{
			size_t open = text.find(U'{', rest);
			if (open == String::npos)
			{
				break;
			}
			// The first "}" closes the pair, whatever lies between: in "{a{t}" the name is "a{t",
			// which is unknown, so the inner {t} is not filled either.
			size_t close = text.find(U'}', open + 1);
			if (close == String::npos)
			{
				break;
			}
			out.AppendUnits(text.data() + rest, open - rest);
			String name = text.substr(open + 1, close - open - 1);
			if (AppendPlaceholder(out, name, cell))
			{
				if (hasPlaceholders)
				{
					*hasPlaceholders = true;
				}
			}
			else
			{
				out.AppendUnits(text.data() + open, close + 1 - open);
			}
			rest = close + 1;
		}
		out.AppendUnits(text.data() + rest, text.size() - rest);
		return out.Build();
	}
}

Sign::Sign(String text, int x, int y, int ju) : x(x), y(y), ju(ju), text(std::move(text))
{
}

std::pair<int, int> Sign::SplitLink() const
{
	size_t size = text.size();
	// The shortest link is "{b|}", with an empty label; the length test also keeps text[2] inside
	// the text.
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
		// Starting at 4 demands an id: in "{c:|x}" the bar at 3 is passed over, and were a later
		// one found, the digit test would refuse the first.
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
		// Unlike an id, the query may be empty, so the bar may stand at 3.
		size_t bar = text.find(U'|', 3);
		if (bar == String::npos)
		{
			return { 0, 0 };
		}
		return { int(bar), 4 };
	}
	return { 0, 0 };
}

String Sign::GetDisplayText(const SimulationState *simulation, int &x0, int &y0, int &width, int &height,
	bool colourLinks, bool *hasPlaceholders) const
{
	String shown;
	int linkType = 0;
	if (text.find(U'{') == String::npos)
	{
		shown = text;
	}
	else
	{
		auto [bar, type] = SplitLink();
		linkType = type;
		if (linkType)
		{
			// Leaves out the bar and the closing brace: "{c:123|Save}" has 12 units and its bar at
			// 6, so 4 units are taken from 7 on.
			shown = text.substr(bar + 1, text.size() - bar - 2);
		}
		else
		{
			shown = FillPlaceholders(text, ReadCell(simulation, x, y), hasPlaceholders);
		}
	}
	if (colourLinks && linkType)
	{
		static constexpr char32_t linkColours[] = { U't', U'l', U'o', U'u' };
		shown.insert(shown.begin(), { TextNamedCode, linkColours[linkType - 1] });
	}

	width = MeasureText(shown).x + 4;
	height = 15;
	switch (ju)
	{
	case JUSTMODE_LEFT:
		x0 = x;
		break;
	case JUSTMODE_RIGHT:
		x0 = x - width;
		break;
	// JUSTMODE_NONE and unknown values are centred like JUSTMODE_MIDDLE.
	default:
		x0 = x - width / 2;
		break;
	}
	// The box goes above the cell unless its top would leave the world: y = 19 gives 1, while y =
	// 18 puts it below, at 22.
	y0 = y < 19 ? y + 4 : y - 18;
	return shown;
}

String CleanSignText(const String &text)
{
	String clean;
	// The limit counts kept units, so removed escapes use up none of it.
	for (std::size_t i = 0; i < text.size() && clean.size() < std::size_t(MAX_SIGN_TEXT); ++i)
	{
		char32_t unit = text[i];
		if (unit == 8)
		{
			++i;
		}
		else if (unit == 15)
		{
			// The loop's own step skips the 15 itself; an escape cut short by the end of the text
			// just ends the loop.
			i += 3;
		}
		else if (unit != 14)
		{
			clean.push_back(unit == 10 || unit == 13 ? U' ' : unit);
		}
	}
	return clean;
}
