// The save browser's batch operations: one request per selected save, in order, on a
// task's thread, each waited for before the next; the first failure ends the task.
#pragma once
#include "common/String.h"
#include "common/Task.h"
#include <atomic>
#include <memory>
#include <vector>

class ApiRequest;

// What a batch task shares with the browser. The browser may be gone while a task still
// runs (at shutdown), so a task holds only this.
struct SearchTaskShare
{
	// Set by a task when it ends; the browser searches its page again on a later tick.
	std::atomic<bool> refresh = false;
	// Set when the browser goes: a task sends nothing more and ends.
	std::atomic<bool> stop = false;
};

class SaveBatchTask : public Task
{
public:
	SaveBatchTask(std::vector<int> ids, std::shared_ptr<SearchTaskShare> share);

protected:
	bool doWork() override;

	// "Deleting save [10] ...": the status shown while the save's request runs.
	virtual String Status(int id) const = 0;
	// "Failed to delete [10]: ", followed by the error's text.
	virtual String FailurePrefix(int id) const = 0;
	virtual std::unique_ptr<ApiRequest> MakeRequest(int id) const = 0;
	// Whether the browser searches again once the task ends.
	virtual bool Refreshes() const
	{
		return true;
	}

private:
	std::vector<int> ids;
	std::shared_ptr<SearchTaskShare> share;
};

class RemoveSavesTask : public SaveBatchTask
{
public:
	using SaveBatchTask::SaveBatchTask;

protected:
	String Status(int id) const override;
	String FailurePrefix(int id) const override;
	std::unique_ptr<ApiRequest> MakeRequest(int id) const override;
};

class UnpublishSavesTask : public SaveBatchTask
{
public:
	// publish: publishes each save, else unpublishes it.
	UnpublishSavesTask(std::vector<int> ids, std::shared_ptr<SearchTaskShare> share, bool publish);

protected:
	String Status(int id) const override;
	String FailurePrefix(int id) const override;
	std::unique_ptr<ApiRequest> MakeRequest(int id) const override;

private:
	bool publish;
};

class FavouriteSavesTask : public SaveBatchTask
{
public:
	// favourite: adds each save to the user's favourites, else removes it.
	FavouriteSavesTask(std::vector<int> ids, std::shared_ptr<SearchTaskShare> share, bool favourite);

protected:
	String Status(int id) const override;
	String FailurePrefix(int id) const override;
	std::unique_ptr<ApiRequest> MakeRequest(int id) const override;
	bool Refreshes() const override
	{
		return false;
	}

private:
	bool favourite;
};
