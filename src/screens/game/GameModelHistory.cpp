// The undo history: one full snapshot of the newest entry and a delta for each older one.
#include "screens/game/GameModel.h"
#include "simulation/Snapshot.h"
#include "simulation/SnapshotDelta.h"

std::shared_ptr<Snapshot> GameModel::HistoryStateAt(unsigned int index) const
{
	if (index + 1 == history.size())
	{
		return history.back().snap;
	}
	auto state = std::make_shared<Snapshot>(*history.back().snap);
	for (unsigned int entry = unsigned(history.size()) - 1; entry > index; entry--)
	{
		history[entry - 1].delta->RestoreInPlace(*state);
	}
	return state;
}

const Snapshot &GameModel::HistoryCurrentAt(unsigned int index)
{
	if (!historyCurrent)
	{
		historyCurrent = HistoryStateAt(index);
	}
	return *historyCurrent;
}

void GameModel::StepHistoryCurrent(const HistoryEntry &entry, bool forward)
{
	// The state is turned in place, so no second copy of it is alive meanwhile. Should the
	// turn fail, the state is dropped, to be rebuilt from the history when next asked.
	try
	{
		if (forward)
		{
			entry.delta->ForwardInPlace(*historyCurrent);
		}
		else
		{
			entry.delta->RestoreInPlace(*historyCurrent);
		}
	}
	catch (...)
	{
		historyCurrent.reset();
		throw;
	}
}

void GameModel::OwnHistoryCurrent()
{
	if (historyCurrent && historyCurrent == history.back().snap)
	{
		historyCurrent = std::make_shared<Snapshot>(*historyCurrent);
	}
}

void GameModel::HistoryPush(std::unique_ptr<Snapshot> last)
{
	const Snapshot *base = nullptr;
	if (historyPosition > 0)
	{
		base = history.back().snap.get();
		if (historyPosition < history.size())
		{
			// historyCurrent holds the state of entry historyPosition; step it back once to
			// the entry that becomes the newest but one. The newest entry goes below, so a
			// state it shares is turned as it is.
			HistoryCurrentAt(historyPosition);
			StepHistoryCurrent(history[historyPosition - 1], false);
			base = historyCurrent.get();
		}
	}
	while (history.size() > historyPosition)
	{
		history.pop_back();
	}
	if (base)
	{
		HistoryEntry &newest = history.back();
		newest.delta = SnapshotDelta::FromSnapshots(*base, *last);
		newest.snap.reset();
	}
	history.emplace_back(std::move(last), nullptr);
	historyPosition++;
	historyCurrent.reset();
	while (history.size() > undoHistoryLimit)
	{
		history.pop_front();
		historyPosition--;
	}
}

void GameModel::HistoryRestore()
{
	if (historyPosition == 0)
	{
		return;
	}
	// The position moves once the state is there: a step that fails leaves it where it was.
	unsigned int position = historyPosition - 1;
	HistoryEntry &entry = history[position];
	if (entry.snap)
	{
		historyCurrent = entry.snap;
	}
	else
	{
		HistoryCurrentAt(position + 1);
		OwnHistoryCurrent();
		StepHistoryCurrent(entry, false);
	}
	historyPosition = position;
}

void GameModel::HistoryForward()
{
	unsigned int position = historyPosition;
	if (position >= history.size())
	{
		return;
	}
	if (position + 1 == history.size())
	{
		historyCurrent.reset();
	}
	else if (HistoryEntry &next = history[position + 1]; next.snap)
	{
		historyCurrent = next.snap;
	}
	else
	{
		HistoryCurrentAt(position);
		OwnHistoryCurrent();
		StepHistoryCurrent(history[position], true);
	}
	historyPosition = position + 1;
}

void GameModel::SetHistoryCurrent(std::unique_ptr<Snapshot> current)
{
	historyCurrent = std::move(current);
}
