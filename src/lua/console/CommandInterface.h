// The console's interpreter, the first part of the script host: runs one typed line, a
// line of the console command language ("!" and the command) or script code, and keeps the
// text the line produced; colours a line for display while it is typed.
#pragma once
#include "common/String.h"
#include "lua/console/ConsoleValue.h"
#include <deque>
#include <optional>
#include <vector>

class GameController;
class GameModel;

class CommandInterface
{
public:
	CommandInterface(GameController *gameController, GameModel *gameModel) :
		gameModel(gameModel), gameController(gameController)
	{
	}
	virtual ~CommandInterface() = default;

	// Runs one console line; outputText then holds its result or error text. A "!" line
	// returns what RunCommandLanguage returns; script code returns 0 after a successful
	// run, the protected call's status after a failed one, and -1 when it did not compile
	// (also while the statement is incomplete).
	int Command(const String &line);
	// One line of the command language, without its "!": 0 with the first expression's
	// text in outputText, -1 with the error text (empty for an empty line).
	int RunCommandLanguage(const String &text);
	// The most commands that one expression may hold inside one another: far more than
	// anyone types, and far less than what would overflow the native stack.
	static constexpr int maxCommandDepth = 200;
	// Whether a console line is being run (scripts may ask who called them).
	bool RunningConsoleLine() const
	{
		return consoleLineRunning;
	}

	// The display texts of a line, with the font's colour escapes around the words or
	// tokens; removing the escapes gives the line back. The command-language form ends
	// with one space after every word.
	static String HighlightCommandLanguage(const String &text);
	static String HighlightLua(const String &text);

	// The class of a command-language word: ConsoleValue::number, floating, point, string,
	// or function for a command name.
	static ConsoleValue::Type ClassifyWord(const String &word);

	// The text that the last console line produced.
	String outputText;
	GameModel *gameModel;
	GameController *gameController;

protected:
	// Runs a line of script code (Command has cleared outputText).
	virtual int RunScriptLine(const String &line) = 0;

private:
	using Words = std::deque<String>;

	// The value of the expression at the front of the queue; Null when it is empty.
	ConsoleValue EvaluateNext(Words &words);
	static int ParseIntegerLiteral(const String &word);
	// The particle slots the selector names, ascending.
	std::vector<int> SelectParticles(const ConsoleValue &selector) const;
	// The row of Particle::GetProperties for a name or alias.
	static std::optional<int> FindParticleProperty(const String &name);

	ConsoleValue CommandSet(Words &words);
	ConsoleValue CommandGet(Words &words);
	ConsoleValue CommandCreate(Words &words);
	ConsoleValue CommandDelete(Words &words);
	ConsoleValue CommandLoad(Words &words);
	ConsoleValue CommandReset(Words &words);
	ConsoleValue CommandBubble(Words &words);
	ConsoleValue CommandQuit(Words &words);

	bool consoleLineRunning = false;
	// Commands being evaluated inside one another; each level is a few native stack frames.
	int commandDepth = 0;
};
