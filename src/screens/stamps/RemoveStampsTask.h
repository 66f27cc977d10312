// Deletes the selected stamps from the stamp store on a task's thread, for the stamp
// browser's task window.
#pragma once
#include "common/String.h"
#include "common/Task.h"
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

class Client;

// Shared by the stamp browser and its removal task. Once the browser is gone (at shutdown
// the task window may outlive it, and the client goes soon after) the task deletes no
// further stamp and reports nothing back.
struct StampRemovalGuard
{
	std::mutex mutex;
	bool stopped = false;

	// Returns once no deletion is under way; none starts afterwards.
	void Stop();
};

class RemoveStampsTask : public Task
{
public:
	// done runs on the main thread once the work has ended, unless the guard was stopped.
	RemoveStampsTask(Client &client, std::vector<ByteString> ids, std::shared_ptr<StampRemovalGuard> guard, std::function<void()> done);

protected:
	// Reports "Deleting stamp [<id>] ..." and the share done for each id in turn.
	bool doWork() override;
	void After() override;

private:
	Client &client;
	std::vector<ByteString> ids;
	std::shared_ptr<StampRemovalGuard> guard;
	std::function<void()> done;
};
