/*
 * Interprets lines of the console command language against the running game and hands other lines
 * to the script runner. A line is split into a queue of words; EvaluateNext takes one from the
 * front, classifies it and, for a command name, runs the handler, which calls EvaluateNext again
 * for its own arguments. Commands therefore nest in prefix order without brackets, and handlers
 * must consume the shared queue in argument order. Errors travel as GeneralException up to
 * RunCommandLanguage, which turns them into output text and -1; changes made to the simulation
 * before the error stay.
 */
#include "lua/console/CommandInterface.h"
#include "interface/Engine.h"
#include "lua/console/ScopeGuard.h"
#include "platform/system/StaticData.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "simulation/ElementNumbers.h"
#include "simulation/Particle.h"
#include "simulation/Simulation.h"
#include "simulation/SimulationCatalog.h"
#include "simulation/StructProperty.h"
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace
{
	bool IsDigit(char32_t c)
	{
		return c >= '0' && c <= '9';
	}

	bool IsHexDigit(char32_t c)
	{
		return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
	}

	// Whether every unit from position on satisfies the test (true for none).
	template<class Test>
	bool AllFrom(const String &word, size_t position, Test test)
	{
		for (size_t i = position; i < word.size(); i++)
		{
			if (!test(word[i]))
			{
				return false;
			}
		}
		return true;
	}

	// The upper bounds are exclusive, so a position that passes can index the per-cell maps
	// directly as [y][x].
	bool InWorld(Vec2<int> position)
	{
		return position.x >= 0 && position.x < XRES && position.y >= 0 && position.y < YRES;
	}

	Vec2<int> WorldPosition(const ConsoleValue &value)
	{
		auto position = value.ToPoint().GetPoint();
		if (!InWorld(position))
		{
			throw GeneralException("Invalid position");
		}
		return position;
	}

	// The 31 soap particles of a bubble around the point, each linked to the next.
	constexpr int bubbleParticles = 31;
	constexpr float bubbleRadius = 18.0f;
	constexpr int soapRingCtype = 7;
}

int CommandInterface::Command(const String &line)
{
	outputText.clear();
	// The guard lives until the return, so RunningConsoleLine reports true during both kinds of
	// line.
	RestoreOnExit<bool> running(consoleLineRunning, true);
	if (!line.empty() && line[0] == '!')
	{
		return RunCommandLanguage(line.substr(1));
	}
	return RunScriptLine(line);
}

int CommandInterface::RunCommandLanguage(const String &text)
{
	// Cleared here as well, because this method is public and can be called without going through
	// Command.
	outputText.clear();
	auto parts = text.SplitAtSpaces(false);
	Words words(parts.begin(), parts.end());
	try
	{
		std::optional<ConsoleValue> first;
		while (!words.empty())
		{
			auto value = EvaluateNext(words);
			// Later expressions on the line still run for their effects, but just the first one's
			// value is shown. An error in a later one replaces that result with its message.
			if (!first)
			{
				first = std::move(value);
			}
		}
		if (!first)
		{
			return -1;
		}
		// Inside the try on purpose: a first value without a text form also ends as an error
		// message and -1.
		outputText = first->ToString().GetString();
		return 0;
	}
	catch (const GeneralException &exception)
	{
		outputText = exception.GetMessage();
		return -1;
	}
}

// Command names win over every other reading. Otherwise the leading digits, with one optional
// minus at the very start, are skipped and the first other character decides: "12" is a number,
// "1.5" and ".5" are floating, "3,4" is a point, "0x1F" and "#1F" are numbers, and "1.2.3" is a
// string.
ConsoleValue::Type CommandInterface::ClassifyWord(const String &word)
{
	if (FindConsoleCommand(word))
	{
		return ConsoleValue::function;
	}
	size_t stop = 0;
	while (stop < word.size() && (IsDigit(word[stop]) || (stop == 0 && word[stop] == '-')))
	{
		stop++;
	}
	if (stop == word.size())
	{
		return ConsoleValue::number;
	}
	char32_t c = word[stop];
	if (c == '.' && stop + 1 < word.size())
	{
		return AllFrom(word, stop + 1, IsDigit) ? ConsoleValue::floating : ConsoleValue::string;
	}
	if (c == ',')
	{
		// Only digits may follow the comma, so "5,-3" is classed as a string; a command that wants
		// a point then leaves the parsing to ToPoint.
		bool digitsFollow = stop + 1 < word.size() && AllFrom(word, stop + 1, IsDigit);
		return digitsFollow ? ConsoleValue::point : ConsoleValue::string;
	}
	if (c == '#' || (c == 'x' && stop > 0 && word[stop - 1] == '0'))
	{
		bool hexFollows = stop + 1 < word.size() && AllFrom(word, stop + 1, IsHexDigit);
		return hexFollows ? ConsoleValue::number : ConsoleValue::string;
	}
	return ConsoleValue::string;
}

int CommandInterface::ParseIntegerLiteral(const String &word)
{
	size_t hexStart = 0;
	if (!word.empty() && word[0] == '#')
	{
		hexStart = 1;
	}
	else if (word.size() >= 2 && word[0] == '0' && word[1] == 'x')
	{
		hexStart = 2;
	}
	if (hexStart)
	{
		// Only the last eight digits stay: the value wraps like a 32-bit register.
		std::uint32_t bits = 0;
		// Each digit shifts the earlier ones up by four bits: "#1FF" goes 1, 31, 511. "#FFFFFFFF"
		// fills all 32 bits and becomes -1 as an int.
		for (size_t i = hexStart; i < word.size(); i++)
		{
			char32_t c = word[i];
			std::uint32_t digit = IsDigit(c) ? c - '0' : (c >= 'a' ? c - 'a' : c - 'A') + 10;
			bits = (bits << 4) + digit;
		}
		return int(bits);
	}
	try
	{
		return word.ToNumber<int>();
	}
	catch (const std::exception &error)
	{
		// Translated because RunCommandLanguage catches only GeneralException; a std::exception
		// would pass through it.
		throw GeneralException(StringFromUtf8(error.what()));
	}
}

ConsoleValue CommandInterface::EvaluateNext(Words &words)
{
	// A missing argument becomes Null instead of failing here, so the command that needed it
	// reports the error through its own conversion or type check.
	if (words.empty())
	{
		return ConsoleValue::Null();
	}
	String word = std::move(words.front());
	// The word has to leave the queue before its handler runs, since the handler expects its first
	// argument at the front.
	words.pop_front();
	switch (ClassifyWord(word))
	{
	case ConsoleValue::number:
		return ConsoleValue(ParseIntegerLiteral(word));
	case ConsoleValue::floating:
		return ConsoleValue(float(std::atof(StringToUtf8(word).c_str())));
	case ConsoleValue::point:
	{
		int x = 0;
		int y = 0;
		auto comma = word.ParseNumber(x).split;
		if (comma == StringSplit::npos || String(word.substr(comma + 1)).ParseNumber(y).split == StringSplit::npos)
		{
			return ConsoleValue(0, 0);
		}
		return ConsoleValue(x, y);
	}
	case ConsoleValue::function:
	{
		// Tested before the increment, so 200 nested commands are accepted and the 201st throws.
		// The guard restores the depth when the handler returns or throws, which keeps one failed
		// line from shortening the limit for the next.
		if (commandDepth >= maxCommandDepth)
		{
			throw GeneralException("Too many commands inside one another (at most " + StringFromNumber(maxCommandDepth) + ")");
		}
		RestoreOnExit<int> depth(commandDepth, commandDepth + 1);
		switch (FindConsoleCommand(word)->handler)
		{
		case ConsoleCommandHandler::setProperty:
			return CommandSet(words);
		case ConsoleCommandHandler::getProperty:
			return CommandGet(words);
		case ConsoleCommandHandler::createParticle:
			return CommandCreate(words);
		case ConsoleCommandHandler::deleteParticle:
			return CommandDelete(words);
		case ConsoleCommandHandler::loadSave:
			return CommandLoad(words);
		case ConsoleCommandHandler::reset:
			return CommandReset(words);
		case ConsoleCommandHandler::bubble:
			return CommandBubble(words);
		case ConsoleCommandHandler::quit:
			return CommandQuit(words);
		}
		break;
	}
	default:
		break;
	}
	return ConsoleValue(std::move(word));
}

std::vector<int> CommandInterface::SelectParticles(const ConsoleValue &selector) const
{
	const Simulation &sim = gameModel->GetSimulation();
	// The range tests come first so that a number typed by the user never indexes parts out of
	// bounds. Type 0 marks an empty slot.
	auto holdsParticle = [&sim](int index) {
		return index >= 0 && index < MAX_PARTS && sim.parts[index].type != 0;
	};
	switch (selector.GetType())
	{
	case ConsoleValue::point:
	{
		auto position = selector.GetPoint();
		if (!InWorld(position))
		{
			throw GeneralException("Invalid position");
		}
		// The photon map is consulted only when the ordinary map has no entry in the cell, so an
		// ordinary particle hides a photon at the same position. The slot found is still checked
		// for a live particle.
		int entry = sim.pmap[position.y][position.x];
		if (!entry)
		{
			entry = sim.photons[position.y][position.x];
		}
		if (!entry || !holdsParticle(ID(entry)))
		{
			throw GeneralException("Invalid particle");
		}
		return { ID(entry) };
	}
	case ConsoleValue::number:
		if (!holdsParticle(selector.GetInt()))
		{
			throw GeneralException("Invalid particle");
		}
		return { selector.GetInt() };
	case ConsoleValue::string:
	{
		int type = -1;
		bool all = selector.GetString() == "all";
		if (!all)
		{
			type = SimulationCatalog::Ref().GetParticleType(StringToUtf8(selector.GetString()));
			if (type < 0 || type >= PT_NUM)
			{
				throw GeneralException("Invalid particle type");
			}
			if (type == 0)
			{
				throw GeneralException("Cannot access properties of particles that do not exist");
			}
		}
		// A valid type with no particles gives an empty list, not an error: CommandSet then
		// returns 0, while CommandGet reports that nothing matched.
		std::vector<int> selected;
		for (int i = 0; i < MAX_PARTS; i++)
		{
			if (sim.parts[i].type != 0 && (all || sim.parts[i].type == type))
			{
				selected.push_back(i);
			}
		}
		return selected;
	}
	default:
		throw GeneralException("Invalid selector");
	}
}

std::optional<int> CommandInterface::FindParticleProperty(const String &name)
{
	ByteString wanted = StringToUtf8(name);
	// The alias is resolved once, and the properties are then searched under the resulting name.
	// The result is a row index because AccessProperty addresses properties that way.
	for (auto &alias : Particle::GetPropertyAliases())
	{
		if (alias.from == wanted)
		{
			wanted = alias.to;
			break;
		}
	}
	auto &properties = Particle::GetProperties();
	for (int i = 0; i < int(properties.size()); i++)
	{
		if (properties[i].Name == wanted)
		{
			return i;
		}
	}
	return std::nullopt;
}

ConsoleValue CommandInterface::CommandSet(Words &words)
{
	// All three arguments are taken from the queue before anything is checked, and they must be
	// read in this order: property, selector, value.
	String propertyName = EvaluateNext(words).ToString().GetString();
	auto selector = EvaluateNext(words);
	auto value = EvaluateNext(words);
	auto index = FindParticleProperty(propertyName);
	if (!index)
	{
		throw GeneralException("Invalid property");
	}
	const StructProperty &property = Particle::GetProperties()[*index];
	// Temperatures are read as text, so the model's temperature scale applies to them.
	if (propertyName == "temp")
	{
		if (value.GetType() == ConsoleValue::number)
		{
			value = ConsoleValue(StringFromNumber(value.GetInt()));
		}
		else if (value.GetType() == ConsoleValue::floating)
		{
			value = ConsoleValue(StringFromNumber(value.GetFloat()));
		}
	}
	// Numeric values are brought to the property's own kind: 5 becomes 5.0 for a float property,
	// and 2.9 becomes 2 for an integer one. A temperature has already been turned into text and
	// skips both branches.
	bool floatProperty = property.Type == StructProperty::Float;
	if (value.GetType() == ConsoleValue::number && floatProperty)
	{
		value = value.ToFloat();
	}
	else if (value.GetType() == ConsoleValue::floating && !floatProperty)
	{
		value = value.ToNumber();
	}

	AccessProperty access{ *index, 0 };
	switch (value.GetType())
	{
	case ConsoleValue::number:
		// The stored alternative has to match the property's type, so -1 for an unsigned property
		// is stored as 4294967295. CommandGet casts it back and shows -1.
		if (property.Type == StructProperty::Unsigned)
		{
			access.propertyValue = static_cast<unsigned int>(value.GetInt());
		}
		else
		{
			access.propertyValue = value.GetInt();
		}
		break;
	case ConsoleValue::floating:
		access.propertyValue = value.GetFloat();
		break;
	case ConsoleValue::string:
		try
		{
			// Text is parsed for this particular property and yields a complete access object,
			// which replaces the one prepared above.
			access = AccessProperty::Parse(*index, value.GetString(), gameModel->GetTemperatureScale());
		}
		catch (const AccessProperty::ParseError &error)
		{
			if (value.GetString().ToUpper() == "CAKE")
			{
				throw GeneralException("Cake is a lie, not an element");
			}
			throw GeneralException(StringFromUtf8(error.what()));
		}
		break;
	default:
		throw GeneralException("Invalid property value");
	}

	Simulation &sim = gameModel->GetSimulation();
	int count = 0;
	// The selection is evaluated once, before the first write, so changing the type of particles
	// during the loop cannot add or drop slots. It also comes after the value is parsed: a bad
	// value leaves the particles untouched.
	for (int i : SelectParticles(selector))
	{
		access.Set(sim, i);
		count++;
	}
	return ConsoleValue(count);
}

ConsoleValue CommandInterface::CommandGet(Words &words)
{
	String propertyName = EvaluateNext(words).ToString().GetString();
	auto selector = EvaluateNext(words);
	auto index = FindParticleProperty(propertyName);
	if (!index)
	{
		throw GeneralException("Invalid property");
	}
	auto selected = SelectParticles(selector);
	if (selected.size() > 1)
	{
		throw GeneralException("Multiple matching particles");
	}
	if (selected.empty())
	{
		throw GeneralException("No matching particles");
	}
	auto value = AccessProperty{ *index, 0 }.Get(gameModel->GetSimulation(), selected.front());
	// The variant holds a float, an unsigned or an int. The first two are probed, which leaves int
	// for the final std::get.
	if (auto *floatValue = std::get_if<float>(&value))
	{
		return ConsoleValue(*floatValue);
	}
	if (auto *unsignedValue = std::get_if<unsigned int>(&value))
	{
		return ConsoleValue(static_cast<int>(*unsignedValue));
	}
	return ConsoleValue(std::get<int>(value));
}

ConsoleValue CommandInterface::CommandCreate(Words &words)
{
	auto typeValue = EvaluateNext(words);
	// Converted at once, so a malformed position is reported before an unknown type.
	auto position = EvaluateNext(words).ToPoint().GetPoint();
	int type;
	if (typeValue.GetType() == ConsoleValue::number)
	{
		type = typeValue.GetInt();
	}
	else if (typeValue.GetType() == ConsoleValue::string)
	{
		type = SimulationCatalog::Ref().GetParticleType(StringToUtf8(typeValue.GetString()));
	}
	else
	{
		throw GeneralException("Invalid type");
	}
	if (type == -1)
	{
		throw GeneralException("Invalid particle type");
	}
	if (!InWorld(position))
	{
		throw GeneralException("Invalid position");
	}
	Simulation &sim = gameModel->GetSimulation();
	int created;
	// The low bits under PMAPMASK hold the type and the bits above them the variant. A plain type
	// number has no variant and passes -1 in its place.
	if (static_cast<unsigned int>(type) < static_cast<unsigned int>(PT_NUM))
	{
		created = sim.CreateParticle(SLOT_FREE_CELL, position.x, position.y, type, -1);
	}
	else
	{
		// A larger number carries a variant above the type's bits.
		created = sim.CreateParticle(SLOT_FREE_CELL, position.x, position.y, type & PMAPMASK, type >> PMAPBITS);
	}
	return ConsoleValue(created);
}

ConsoleValue CommandInterface::CommandDelete(Words &words)
{
	auto particle = EvaluateNext(words);
	Simulation &sim = gameModel->GetSimulation();
	if (particle.GetType() == ConsoleValue::point)
	{
		auto position = WorldPosition(particle);
		sim.DeleteParticleAt(position.x, position.y);
	}
	else if (particle.GetType() == ConsoleValue::number)
	{
		int index = particle.GetInt();
		// The unsigned comparison covers both ends: -1 turns into 4294967295 and fails the same
		// test as an index that is too large.
		if (static_cast<unsigned int>(index) >= static_cast<unsigned int>(MAX_PARTS))
		{
			throw GeneralException("Invalid particle index");
		}
		sim.RemoveParticle(index);
	}
	else
	{
		throw GeneralException("Invalid particle reference");
	}
	return ConsoleValue(0);
}

ConsoleValue CommandInterface::CommandLoad(Words &words)
{
	// Text is not converted to a number, so a word such as "abc" throws here, before the range
	// check.
	int id = EvaluateNext(words).ToNumber().GetInt();
	if (id <= 0)
	{
		throw GeneralException("Invalid save ID");
	}
	gameController->OpenSavePreview(id, 0, SavePreviewType::preview);
	return ConsoleValue(0);
}

ConsoleValue CommandInterface::CommandReset(Words &words)
{
	String what = EvaluateNext(words).ToString().GetString();
	Simulation &sim = gameModel->GetSimulation();
	if (what == "pressure")
	{
		for (auto &row : sim.pressure)
		{
			std::fill(std::begin(row), std::end(row), 0.0f);
		}
	}
	else if (what == "velocity")
	{
		for (int y = 0; y < YCELLS; y++)
		{
			std::fill(std::begin(sim.velocityX[y]), std::end(sim.velocityX[y]), 0.0f);
			std::fill(std::begin(sim.velocityY[y]), std::end(sim.velocityY[y]), 0.0f);
		}
	}
	else if (what == "sparks")
	{
		gameController->ResetSpark();
	}
	else if (what == "temp")
	{
		auto &elements = SimulationCatalog::Ref().elements;
		for (auto &part : sim.parts)
		{
			// Skips empty slots and keeps the type within the element table before it is used as
			// an index.
			if (part.type > 0 && part.type < PT_NUM)
			{
				part.temp = elements[part.type].DefaultProperties.temp;
			}
		}
	}
	else
	{
		throw GeneralException("Unknown reset command");
	}
	return ConsoleValue(0);
}

ConsoleValue CommandInterface::CommandBubble(Words &words)
{
	auto centre = WorldPosition(EvaluateNext(words));
	Simulation &sim = gameModel->GetSimulation();
	// Cells outside the world or already taken make nothing; the ring closes over the
	// particles that were made.
	std::vector<int> ring;
	ring.reserve(bubbleParticles);
	for (int i = 0; i < bubbleParticles; i++)
	{
		int x = centre.x + int(bubbleRadius);
		int y = centre.y;
		if (i > 0)
		{
			// Steps of 0.2 radians take the last particle, i = 30, to 6.0, just short of the full
			// circle at about 6.28. The 0.5 rounds positive coordinates to the nearest cell:
			// around 100,100 the particle i = 1 lands on 118,104.
			float angle = float(double(i) * 0.2);
			x = int(float(centre.x) + bubbleRadius * std::cos(angle) + 0.5f);
			y = int(float(centre.y) + bubbleRadius * std::sin(angle) + 0.5f);
		}
		int index = sim.CreateParticle(SLOT_FREE_CELL, x, y, PT_SOAP, -1);
		if (index >= 0)
		{
			ring.push_back(index);
		}
	}
	// Links the slots in both directions, tmp to the next and tmp2 to the previous. With slots 40,
	// 41 and 42 the tmp values are 41, 42 and 40. A single particle links to itself, and an empty
	// ring never reaches the modulo.
	for (size_t k = 0; k < ring.size(); k++)
	{
		int next = ring[(k + 1) % ring.size()];
		sim.parts[ring[k]].ctype = soapRingCtype;
		sim.parts[ring[k]].tmp = next;
		sim.parts[next].tmp2 = ring[k];
	}
	return ConsoleValue(0);
}

// Takes no words from the queue, so whatever follows on the line is still evaluated as further
// expressions.
ConsoleValue CommandInterface::CommandQuit(Words &)
{
	ui::Engine::Ref().Exit();
	return ConsoleValue(0);
}
