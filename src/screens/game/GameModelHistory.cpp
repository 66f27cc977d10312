// The undo history: one full snapshot of the newest entry and a delta for each older one.
#include "screens/game/GameModel.h"
#include "simulation/Snapshot.h"
#include "simulation/SnapshotDelta.h"

std::unique_ptr<Snapshot> GameModel::HistoryStateAt(unsigned int index) const
{
	auto state = std::make_unique<Snapshot>(*history.back().snap);
	for (unsigned int entry = unsigned(history.size()) - 1; entry > index; entry--)
	{
		state = history[entry - 1].delta->Restore(*state);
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

void GameModel::HistoryPush(std::unique_ptr<Snapshot> last)
{
	const Snapshot *base = nullptr;
	if (historyPosition > 0)
	{
		base = history.back().snap.get();
		if (historyPosition < history.size())
		{
			// historyCurrent holds the state of entry historyPosition; step it back once to
			// the entry that becomes the newest but one.
			historyCurrent = history[historyPosition - 1].delta->Restore(HistoryCurrentAt(historyPosition));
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
	historyPosition--;
	HistoryEntry &entry = history[historyPosition];
	if (entry.snap)
	{
		historyCurrent = std::make_unique<Snapshot>(*entry.snap);
	}
	else
	{
		historyCurrent = entry.delta->Restore(HistoryCurrentAt(historyPosition + 1));
	}
}

void GameModel::HistoryForward()
{
	unsigned int position = historyPosition;
	if (position >= history.size())
	{
		return;
	}
	historyPosition = position + 1;
	if (historyPosition == history.size())
	{
		historyCurrent.reset();
		return;
	}
	HistoryEntry &next = history[historyPosition];
	if (next.snap)
	{
		historyCurrent = std::make_unique<Snapshot>(*next.snap);
	}
	else
	{
		historyCurrent = history[position].delta->Forward(HistoryCurrentAt(position));
	}
}

void GameModel::SetHistoryCurrent(std::unique_ptr<Snapshot> current)
{
	historyCurrent = std::move(current);
}
