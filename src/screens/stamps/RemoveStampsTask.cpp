/*
 * Deletes stamps one at a time under a mutex shared with the browser, so that Stop can end the run
 * between two stamps and suppress the final callback.
 */
#include "screens/stamps/RemoveStampsTask.h"
#include "client/Client.h"

void StampRemovalGuard::Stop()
{
	std::lock_guard lock(mutex);
	stopped = true;
}

RemoveStampsTask::RemoveStampsTask(Client &client, std::vector<ByteString> ids, std::shared_ptr<StampRemovalGuard> guard, std::function<void()> done) :
	client(client), ids(std::move(ids)), guard(std::move(guard)), done(std::move(done))
{
}

bool RemoveStampsTask::doWork()
{
	int count = int(ids.size());
	for (int i = 0; i < count; i++)
	{
		{
			// Held during the whole deletion, which makes Stop wait for it.
			std::lock_guard lock(guard->mutex);
			if (guard->stopped)
			{
				break;
			}
			notifyStatus("Deleting stamp [" + StringFromUtf8(ids[i]) + "] ...");
			client.DeleteStamp(ids[i]);
		}
		// Three ids report 33, 66 and 100.
		notifyProgress((i + 1) * 100 / count);
	}
	return true;
}

void RemoveStampsTask::After()
{
	bool stopped;
	{
		std::lock_guard lock(guard->mutex);
		stopped = guard->stopped;
	}
	if (!stopped && done)
	{
		done();
	}
}
