#include "GameModelTestSupport.h"
#include "simulation/Snapshot.h"
#include "simulation/SnapshotDelta.h"

namespace
{
class UndoHistoryTest : public GameModelTest
{
protected:
	// The world after step n has one more particle than after step n - 1.
	std::unique_ptr<Snapshot> Step(int n)
	{
		Simulation &sim = model->GetSimulation();
		sim.CreateParticle(-1, 10 + n, 100, n % 2 ? PT_DUST : PT_WATR, -1);
		sim.frameCount = std::uint64_t(n);
		return sim.CreateSnapshot();
	}

	// Pushes the world of steps from..to and returns the hashes pushed.
	std::vector<std::uint32_t> PushSteps(int from, int to)
	{
		std::vector<std::uint32_t> hashes;
		for (int n = from; n <= to; n++)
		{
			auto snapshot = Step(n);
			hashes.push_back(snapshot->Hash());
			model->HistoryPush(std::move(snapshot));
		}
		return hashes;
	}

	// Newest entry full, every older one a delta.
	void ExpectShape() const
	{
		const auto &history = model->GetHistory();
		for (std::size_t i = 0; i < history.size(); i++)
		{
			bool newest = i + 1 == history.size();
			EXPECT_EQ(history[i].snap != nullptr, newest) << i;
			EXPECT_EQ(history[i].delta != nullptr, !newest) << i;
		}
	}
};
}

TEST_F(UndoHistoryTest, SevenPushesWithLimitFive)
{
	MakeModel();
	std::vector<std::uint32_t> hashes = PushSteps(1, 7);
	EXPECT_EQ(model->GetHistory().size(), 5u);
	EXPECT_EQ(model->GetHistoryPosition(), 5u);
	ExpectShape();

	// Five undos give the states of steps 7 down to 3; the sixth does nothing.
	for (int undo = 0; undo < 5; undo++)
	{
		model->HistoryRestore();
		ASSERT_NE(model->GetHistoryCurrent(), nullptr);
		EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[6 - undo]) << undo;
	}
	EXPECT_EQ(model->GetHistoryPosition(), 0u);
	std::uint32_t oldest = model->GetHistoryCurrent()->Hash();
	model->HistoryRestore();
	EXPECT_EQ(model->GetHistoryPosition(), 0u);
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), oldest);
}

TEST_F(UndoHistoryTest, LimitZeroKeepsNothing)
{
	prefs->SetUInt("Simulation.UndoHistoryLimit", 0);
	MakeModel();
	for (int n = 1; n <= 3; n++)
	{
		model->HistoryPush(Step(n));
		EXPECT_TRUE(model->GetHistory().empty());
		EXPECT_EQ(model->GetHistoryPosition(), 0u);
	}
	model->HistoryRestore();
	EXPECT_EQ(model->GetHistoryCurrent(), nullptr);
}

TEST_F(UndoHistoryTest, PushAfterUndoDiscardsTheRedoSteps)
{
	MakeModel();
	std::vector<std::uint32_t> hashes = PushSteps(1, 2);
	model->HistoryRestore();
	auto third = Step(3);
	std::uint32_t thirdHash = third->Hash();
	model->HistoryPush(std::move(third));

	const auto &history = model->GetHistory();
	ASSERT_EQ(history.size(), 2u);
	EXPECT_EQ(model->GetHistoryPosition(), 2u);
	EXPECT_EQ(model->GetHistoryCurrent(), nullptr);
	ExpectShape();
	EXPECT_EQ(history[1].snap->Hash(), thirdHash);
	// The first entry's delta now leads between step 1 and the latest push.
	EXPECT_EQ(history[0].delta->Restore(*history[1].snap)->Hash(), hashes[0]);
	Snapshot first = *history[0].delta->Restore(*history[1].snap);
	EXPECT_EQ(history[0].delta->Forward(first)->Hash(), thirdHash);
}

TEST_F(UndoHistoryTest, UndoThenRedoReturnsEveryState)
{
	MakeModel();
	std::vector<std::uint32_t> hashes = PushSteps(1, 4);
	model->HistoryRestore();
	model->HistoryRestore();
	model->HistoryRestore();
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[1]);
	model->HistoryForward();
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[2]);
	model->HistoryForward();
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[3]);
	// The last redo leaves the present state to the caller's own snapshot.
	model->HistoryForward();
	EXPECT_EQ(model->GetHistoryPosition(), 4u);
	EXPECT_EQ(model->GetHistoryCurrent(), nullptr);
	model->HistoryForward();
	EXPECT_EQ(model->GetHistoryPosition(), 4u);
}

TEST_F(UndoHistoryTest, AnEmptiedCurrentStateIsRebuilt)
{
	MakeModel();
	std::vector<std::uint32_t> hashes = PushSteps(1, 4);
	model->HistoryRestore();
	model->HistoryRestore();
	model->SetHistoryCurrent(nullptr);
	model->HistoryRestore();
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[1]);
	model->SetHistoryCurrent(nullptr);
	model->HistoryForward();
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[2]);
	model->SetHistoryCurrent(nullptr);
	auto fifth = Step(5);
	model->HistoryPush(std::move(fifth));
	ASSERT_EQ(model->GetHistory().size(), 3u);
	EXPECT_EQ(model->GetHistory()[1].delta->Restore(*model->GetHistory()[2].snap)->Hash(), hashes[1]);
}

TEST_F(UndoHistoryTest, UndoAndRedoTurnOneStateInPlace)
{
	MakeModel();
	std::vector<std::uint32_t> hashes = PushSteps(1, 5);
	model->HistoryRestore();
	model->HistoryRestore();
	const Snapshot *current = model->GetHistoryCurrent();
	ASSERT_NE(current, nullptr);
	// Each later step turns that same state across one delta: no second copy is made.
	for (int undo = 0; undo < 2; undo++)
	{
		model->HistoryRestore();
		EXPECT_EQ(model->GetHistoryCurrent(), current) << undo;
		EXPECT_EQ(current->Hash(), hashes[size_t(2 - undo)]) << undo;
	}
	for (int redo = 0; redo < 2; redo++)
	{
		model->HistoryForward();
		EXPECT_EQ(model->GetHistoryCurrent(), current) << redo;
		EXPECT_EQ(current->Hash(), hashes[size_t(2 + redo)]) << redo;
	}
	// A push here steps it back once more, to the state the new delta leads to.
	auto sixth = Step(6);
	std::uint32_t sixthHash = sixth->Hash();
	model->HistoryPush(std::move(sixth));
	const auto &history = model->GetHistory();
	ASSERT_EQ(history.size(), 4u);
	EXPECT_EQ(history[2].delta->Restore(*history[3].snap)->Hash(), hashes[2]);
	EXPECT_EQ(history[3].snap->Hash(), sixthHash);
}

TEST_F(UndoHistoryTest, AStateTheDeltaDoesNotFitIsDroppedAndRebuilt)
{
	MakeModel();
	std::vector<std::uint32_t> hashes = PushSteps(1, 4);
	model->HistoryRestore();
	model->SetHistoryCurrent(std::make_unique<Snapshot>());
	// The failed step moves nowhere, and the next one starts from the history itself.
	EXPECT_THROW(model->HistoryRestore(), std::out_of_range);
	EXPECT_EQ(model->GetHistoryCurrent(), nullptr);
	EXPECT_EQ(model->GetHistoryPosition(), 3u);
	model->HistoryRestore();
	ASSERT_NE(model->GetHistoryCurrent(), nullptr);
	EXPECT_EQ(model->GetHistoryPosition(), 2u);
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[2]);
}

TEST_F(UndoHistoryTest, TheNewestStateIsSharedAndNeverTurned)
{
	MakeModel();
	std::vector<std::uint32_t> hashes = PushSteps(1, 3);
	const auto &history = model->GetHistory();
	model->HistoryRestore();
	EXPECT_EQ(model->GetHistoryCurrent(), history.back().snap.get());
	// Stepping on leaves the newest entry's snapshot as it was, and so does coming back.
	model->HistoryRestore();
	EXPECT_NE(model->GetHistoryCurrent(), history.back().snap.get());
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[1]);
	EXPECT_EQ(history.back().snap->Hash(), hashes[2]);
	model->HistoryForward();
	EXPECT_EQ(model->GetHistoryCurrent(), history.back().snap.get());
	model->HistoryRestore();
	EXPECT_EQ(model->GetHistoryCurrent()->Hash(), hashes[1]);
	EXPECT_EQ(history.back().snap->Hash(), hashes[2]);

	// A push right after one undo turns the shared state into the base of the new delta.
	model->HistoryForward();
	auto fourth = Step(4);
	std::uint32_t fourthHash = fourth->Hash();
	model->HistoryPush(std::move(fourth));
	ASSERT_EQ(history.size(), 3u);
	ExpectShape();
	EXPECT_EQ(history[2].snap->Hash(), fourthHash);
	EXPECT_EQ(history[1].delta->Restore(*history[2].snap)->Hash(), hashes[1]);
	EXPECT_EQ(history[0].delta->Restore(*history[1].delta->Restore(*history[2].snap))->Hash(), hashes[0]);
}
