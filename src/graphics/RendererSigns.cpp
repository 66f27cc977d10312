// Signs: the shown text (link labels, live values of the cell under the sign) in a framed box
// with a pointer to its cell.
#include "common/StringBuilder.h"
#include "graphics/Renderer.h"
#include "graphics/TextCodes.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"

namespace
{
	// The particle under a sign and the air values of its block.
	struct SignCell
	{
		const Particle *particle = nullptr;
		float pressure = 0.0f;
		float airCelsius = 0.0f;
	};

	SignCell ReadSignCell(const Sign &sign, const SimulationState &state)
	{
		SignCell cell;
		// A sign outside the world keeps the defaults: no particle, pressure 0 and 0 degrees.
		// Without this return the array reads below would go out of bounds.
		if (sign.x < 0 || sign.x >= XRES || sign.y < 0 || sign.y >= YRES)
		{
			return cell;
		}
		// The photon layer is asked first, so a photon hides a particle in the same cell; an entry
		// of 0 means that the layer has nothing there.
		int entry = state.photons[sign.y][sign.x];
		if (!entry)
		{
			entry = state.pmap[sign.y][sign.x];
		}
		if (entry)
		{
			cell.particle = &state.parts[ID(entry)];
		}
		cell.pressure = state.pressure[sign.y / CELL][sign.x / CELL];
		cell.airCelsius = state.ambientHeat[sign.y / CELL][sign.x / CELL] - 273.15f;
		return cell;
	}

	// Appends the value a placeholder name stands for; false for an unknown name.
	bool AppendPlaceholder(StringBuilder &out, const String &name, const SignCell &cell)
	{
		const Particle *part = cell.particle;
		const SimulationCatalog &catalog = SimulationCatalog::Ref();
		// The capital depends on whether anything has been written yet: "{type}" gives "Empty",
		// while "Type: {type}" gives "Type: empty".
		auto empty = [&out]() {
			out.AppendString(out.units.empty() ? String("Empty") : String("empty"));
		};
		if (name == U"t" || name == U"temp")
		{
			out.AppendFixed(part ? part->temp - 273.15f : 0.0f, 2);
		}
		else if (name == U"p" || name == U"pres")
		{
			out.AppendFixed(cell.pressure, 2);
		}
		else if (name == U"a" || name == U"aheat")
		{
			out.AppendFixed(cell.airCelsius, 2);
		}
		else if (name == U"type")
		{
			if (part)
			{
				out.AppendString(catalog.BasicParticleInfo(*part));
			}
			else
			{
				empty();
			}
		}
		else if (name == U"ctype")
		{
			if (!part)
			{
				empty();
			}
			else if (part->ctype >= 0 && part->ctype < PT_NUM && catalog.elements[part->ctype].Enabled)
			{
				out.AppendString(catalog.ElementResolve(part->ctype, -1));
			}
			else
			{
				// A ctype that is no enabled element is shown as the plain number.
				out.AppendInt(part->ctype);
			}
		}
		else if (name == U"life" || name == U"tmp" || name == U"tmp2")
		{
			int value = 0;
			if (part)
			{
				value = name == U"life" ? part->life : name == U"tmp" ? part->tmp : part->tmp2;
			}
			out.AppendInt(value);
		}
		else
		{
			return false;
		}
		return true;
	}

	String ResolvePlaceholders(const Sign &sign, const SimulationState &state)
	{
		// Read once per sign, so that placeholders in one text all describe the same particle.
		SignCell cell = ReadSignCell(sign, state);
		StringBuilder out;
		const String &text = sign.text;
		size_t position = 0;
		while (true)
		{
			size_t open = text.find(U'{', position);
			if (open == String::npos)
			{
				break;
			}
			// A name runs to the first closing brace. With no closing brace the loop ends and the
			// rest of the text is appended as it stands.
			size_t close = text.find(U'}', open + 1);
			if (close == String::npos)
			{
				break;
			}
			out.AppendUnits(text.data() + position, open - position);
			String name(text.substr(open + 1, close - open - 1));
			if (!AppendPlaceholder(out, name, cell))
			{
				// Unknown names stay visible with their braces: "{foo}" is shown as "{foo}".
				out.AppendUnits(text.data() + open, close - open + 1);
			}
			position = close + 1;
		}
		out.AppendUnits(text.data() + position, text.size() - position);
		return out.Build();
	}

	// The text a sign shows, link labels coloured by their kind.
	String SignDisplayText(const Sign &sign, const SimulationState &state)
	{
		const String &text = sign.text;
		if (text.find(U'{') == String::npos)
		{
			return text;
		}
		auto [bar, kind] = sign.SplitLink();
		if (!kind)
		{
			return ResolvePlaceholders(sign, state);
		}
		static constexpr char32_t linkColours[] = { U't', U'l', U'o', U'u' };
		String shown;
		shown.push_back(TextNamedCode);
		shown.push_back(linkColours[kind - 1]);
		// Keeps what lies between the bar and the last character. In "{c:1|Go}" the size is 8 and
		// bar is 4, so 8 - 4 - 2 = 2 units remain: "Go".
		shown.append(text.substr(bar + 1, text.size() - bar - 2));
		return shown;
	}
}

void Renderer::DrawSigns()
{
	// A copy: the draw must not depend on the state's vector staying put.
	std::vector<Sign> signs = sim->signs;
	constexpr std::uint32_t grey = 0xC0C0C0;
	for (const Sign &sign : signs)
	{
		if (sign.text.empty())
		{
			continue;
		}
		String shown = SignDisplayText(sign, *sim);
		int width = MeasureText(shown).x + 4;
		int height = 15;
		int x0 = sign.x;
		if (sign.ju == JUSTMODE_RIGHT)
		{
			x0 = sign.x - width;
		}
		else if (sign.ju == JUSTMODE_MIDDLE || sign.ju == JUSTMODE_NONE)
		{
			x0 = sign.x - width / 2;
		}
		// The box sits above the sign unless that would leave the top of the world: y 19 puts it
		// at 1, y 18 puts it below at 22. The test must agree with the one for d, or the pointer
		// would lead away from the box.
		int y0 = sign.y < 19 ? sign.y + 4 : sign.y - 18;
		frame.DrawFilledRect({ x0 + 1, y0 + 1, width, height - 1 }, 0);
		frame.DrawRect({ x0, y0, width + 1, height }, grey);
		frame.BlendText({ x0 + 3, y0 + 4 }, shown, 0xFFFFFFFF);
		if (sign.ju != JUSTMODE_NONE)
		{
			int d = sign.y > 18 ? -1 : 1;
			for (int k = 0; k < 4; k++)
			{
				// The horizontal step is 1 - ju: a ju of 0 slants right, 1 goes straight and 2
				// slants left.
				frame.DrawPixel({ sign.x + k * (1 - sign.ju), sign.y + k * d }, grey);
			}
		}
	}
}
