// Tells the id of a just-uploaded save, with a button that copies it.
#pragma once
#include "interface/Window.h"

class SaveIDMessage : public ui::Window
{
public:
	// Shows itself; Escape, a press outside or OK close and delete it.
	explicit SaveIDMessage(int saveID);

	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;
};
