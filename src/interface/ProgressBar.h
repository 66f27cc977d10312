// A progress bar with a status text; a progress of -1 shows a block moving across.
#pragma once
#include "interface/Component.h"

namespace ui
{
	class ProgressBar : public Component
	{
	public:
		// A progress above 100 is stored as 100.
		ProgressBar(Vec2<int> position, Vec2<int> size, int progress, const String &status);

		void SetProgress(int newProgress);
		void SetStatus(const String &newStatus);

		void Tick() override;
		void Draw(Vec2<int> screenPosition) override;

		// 0..100, or -1 for an indeterminate bar.
		int progress;
		// Where the moving block of an indeterminate bar is, 0..100.
		float intermediatePos = 0;
		String progressStatus;
	};
}
