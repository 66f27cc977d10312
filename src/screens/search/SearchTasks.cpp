/*
 * Runs a batch of save ids through one loop, SaveBatchTask::doWork, while each derived task
 * supplies the wording and the request for a single id. For an id the loop posts a status, starts
 * the request and waits for its reply, then moves the progress on. The browser is reached only
 * through the two flags of the share: the loop reads stop and writes refresh.
 */
#include "screens/search/SearchTasks.h"
#include "client/http/WriteRequests.h"

namespace
{
	String Decimal(int id)
	{
		return StringFromNumber(id);
	}
}

SaveBatchTask::SaveBatchTask(std::vector<int> newIds, std::shared_ptr<SearchTaskShare> newShare) :
	ids(std::move(newIds)), share(std::move(newShare))
{
}

bool SaveBatchTask::doWork()
{
	bool succeeded = true;
	int count = int(ids.size());
	for (int i = 0; i < count; i++)
	{
		// Read between requests, so one already started is still waited for; a stopped batch
		// counts as failed.
		if (share->stop)
		{
			succeeded = false;
			break;
		}
		notifyStatus(Status(ids[i]));
		try
		{
			auto request = MakeRequest(ids[i]);
			request->Start();
			request->Wait();
			request->FinishNoResult();
		}
		catch (const http::RequestError &error)
		{
			notifyError(FailurePrefix(ids[i]) + StringFromUtf8(error.what()));
			succeeded = false;
			break;
		}
		// Counts finished saves: three ids report 33, 66 and 100. An empty list never gets here,
		// so count is not 0.
		notifyProgress((i + 1) * 100 / count);
	}
	// Reached after a failure or a stop as well, since earlier requests of the batch may already
	// have changed saves.
	if (Refreshes())
	{
		share->refresh = true;
	}
	return succeeded;
}

String RemoveSavesTask::Status(int id) const
{
	return "Deleting save [" + Decimal(id) + "] ...";
}

String RemoveSavesTask::FailurePrefix(int id) const
{
	return "Failed to delete [" + Decimal(id) + "]: ";
}

std::unique_ptr<ApiRequest> RemoveSavesTask::MakeRequest(int id) const
{
	return std::make_unique<DeleteSaveRequest>(id);
}

UnpublishSavesTask::UnpublishSavesTask(std::vector<int> ids, std::shared_ptr<SearchTaskShare> share, bool newPublish) :
	SaveBatchTask(std::move(ids), std::move(share)), publish(newPublish)
{
}

String UnpublishSavesTask::Status(int id) const
{
	return (publish ? String("Publishing save [") : String("Unpublishing save [")) + Decimal(id) + "]";
}

String UnpublishSavesTask::FailurePrefix(int id) const
{
	// The server's own text says why, whatever the reason was.
	return (publish ? String("Failed to publish [") : String("Failed to unpublish [")) + Decimal(id) + "]: ";
}

std::unique_ptr<ApiRequest> UnpublishSavesTask::MakeRequest(int id) const
{
	if (publish)
	{
		return std::make_unique<PublishSaveRequest>(id);
	}
	return std::make_unique<UnpublishSaveRequest>(id);
}

FavouriteSavesTask::FavouriteSavesTask(std::vector<int> ids, std::shared_ptr<SearchTaskShare> share, bool newFavourite) :
	SaveBatchTask(std::move(ids), std::move(share)), favourite(newFavourite)
{
}

String FavouriteSavesTask::Status(int id) const
{
	return (favourite ? String("Favouring save [") : String("Unfavouring save [")) + Decimal(id) + "]";
}

String FavouriteSavesTask::FailurePrefix(int id) const
{
	return (favourite ? String("Failed to favourite [") : String("Failed to unfavourite [")) + Decimal(id) + "]: ";
}

std::unique_ptr<ApiRequest> FavouriteSavesTask::MakeRequest(int id) const
{
	// The flag travels in the request, so one request type serves both directions.
	return std::make_unique<FavouriteSaveRequest>(id, favourite);
}
