/*
 * Joins the history model, its view and the interpreter. A line typed in the view comes to
 * EvaluateCommand, which runs it and stores it with its output in the model; the model then has
 * the view rebuild its rows. PreviousCommand and NextCommand only move the model's index, and the
 * view refills its box in answer.
 */
#include "screens/console/ConsoleController.h"
#include "interface/Engine.h"
#include "lua/console/CommandInterface.h"
#include "screens/console/ConsoleModel.h"
#include "screens/console/ConsoleView.h"

ConsoleController::ConsoleController(CommandInterface &commandInterface) :
	model(std::make_unique<ConsoleModel>()),
	view(std::make_unique<ConsoleView>(this)),
	commandInterface(&commandInterface)
{
	model->AddObserver(view.get());
	// The model loaded its history before it had an observer, so the first rows need this direct
	// call.
	view->NotifyPreviousCommandsChanged(model.get());
}

ConsoleController::~ConsoleController()
{
	// The model holds a raw pointer to the view, so it goes first; the window is closed before it
	// is freed.
	model.reset();
	ui::Engine::Ref().CloseWindow(view.get());
	view.reset();
}

ui::Window *ConsoleController::GetView()
{
	return view.get();
}

void ConsoleController::EvaluateCommand(const String &line)
{
	if (line.empty())
	{
		CloseConsole();
		return;
	}
	// What the command opens must not lie under the console.
	if (line.compare(0, 6, String("!load ")) == 0)
	{
		CloseConsole();
	}
	commandInterface->Command(line);
	model->AddLastCommand({ line, commandInterface->outputText });
}

String ConsoleController::FormatCommand(const String &line) const
{
	if (!line.empty() && line[0] == '!')
	{
		return "!" + CommandInterface::HighlightCommandLanguage(line.substr(1));
	}
	return CommandInterface::HighlightLua(line);
}

void ConsoleController::PreviousCommand()
{
	auto index = model->GetCurrentCommandIndex();
	if (index > 0)
	{
		model->SetCurrentCommandIndex(index - 1);
	}
}

void ConsoleController::NextCommand()
{
	auto index = model->GetCurrentCommandIndex();
	// An index equal to the size stands for the new line: with 3 entries the walk stops at 3.
	if (index < model->GetPreviousCommands().size())
	{
		model->SetCurrentCommandIndex(index + 1);
	}
}

void ConsoleController::CloseConsole()
{
	ui::Engine::Ref().CloseWindow(view.get());
}

void RegisterConsole(ScreenMakers &screens)
{
	screens.console = [](CommandInterface &commandInterface) {
		return std::make_unique<ConsoleController>(commandInterface);
	};
}
