/*
 * Implements the options as thin switches over state held by the model, its simulation or its
 * render settings. GetToggle reads that state afresh and no option keeps a copy, so a change made
 * elsewhere cannot leave one out of date. DoPerform flips the state, and the gravity and heat
 * options also report the new state in an info tip. The console option has no state and only calls
 * the controller.
 */
#include "screens/game/QuickOptions.h"
#include "screens/game/GameController.h"
#include "screens/game/GameModel.h"
#include "screens/game/GameViewObserver.h"

namespace
{
	// "\bg" switches the font to its green for the key hint.
	String Described(const char *text, const char *key)
	{
		// "Ambient heat" and "(u)" give "Ambient heat \bg(u)".
		return StringFromUtf8(text) + String(" \bg") + StringFromUtf8(key);
	}

	String StateTip(const char *name, bool on)
	{
		return StringFromUtf8(name) + (on ? String(": On") : String(": Off"));
	}
}

SandEffectOption::SandEffectOption(GameModel *model) :
	QuickOption("P", "Sand effect", model)
{
}

bool SandEffectOption::GetToggle()
{
	return model->GetSimulation().prettyPowders != 0;
}

void SandEffectOption::DoPerform()
{
	auto &sim = model->GetSimulation();
	// Any nonzero value counts as on and becomes 0; 0 becomes 1.
	sim.prettyPowders = sim.prettyPowders ? 0 : 1;
}

GravityFieldOption::GravityFieldOption(GameModel *model) :
	QuickOption("G", Described("Draw gravity field", "(ctrl+g)"), model)
{
}

bool GravityFieldOption::GetToggle()
{
	return model->GetRenderSettings().gravityFieldEnabled;
}

void GravityFieldOption::DoPerform()
{
	auto &settings = model->GetRenderSettings();
	settings.gravityFieldEnabled = !settings.gravityFieldEnabled;
	model->SetInfoTip(StateTip("Gravity Grid", settings.gravityFieldEnabled));
}

DecorationsOption::DecorationsOption(GameModel *model) :
	QuickOption("D", Described("Draw decorations", "(ctrl+b)"), model)
{
}

bool DecorationsOption::GetToggle()
{
	return model->GetDecorationsEnabled();
}

void DecorationsOption::DoPerform()
{
	model->SetDecorationsEnabled(!model->GetDecorationsEnabled());
}

NewtonianGravityOption::NewtonianGravityOption(GameModel *model) :
	QuickOption("N", Described("Newtonian Gravity", "(n)"), model)
{
}

bool NewtonianGravityOption::GetToggle()
{
	return model->GetNewtonianGravity();
}

void NewtonianGravityOption::DoPerform()
{
	// Worked out once before the change, so the simulation and the tip get the same state.
	bool on = !model->GetNewtonianGravity();
	model->GetSimulation().EnableNewtonianGravity(on);
	model->SetInfoTip(StateTip("Newtonian Gravity", on));
	// This comes on top of the Update in Perform, which reaches only this option's own listeners.
	model->UpdateQuickOptions();
}

AmbientHeatOption::AmbientHeatOption(GameModel *model) :
	QuickOption("A", Described("Ambient heat", "(u)"), model)
{
}

bool AmbientHeatOption::GetToggle()
{
	return model->GetSimulation().aheat_enable != 0;
}

void AmbientHeatOption::DoPerform()
{
	auto &sim = model->GetSimulation();
	sim.aheat_enable = sim.aheat_enable ? 0 : 1;
	model->UpdateQuickOptions();
	// sim is a reference, so this reads the value just written.
	model->SetInfoTip(StateTip("Ambient Heat", sim.aheat_enable != 0));
}

ConsoleOption::ConsoleOption(GameModel *model, GameController *controller) :
	QuickOption("C", Described("Show Console", "(~)"), model), controller(controller)
{
}

bool ConsoleOption::GetToggle()
{
	return false;
}

void ConsoleOption::DoPerform()
{
	controller->ShowConsole();
}
