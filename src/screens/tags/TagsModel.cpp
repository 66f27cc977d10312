/*
 * Sends queued tag changes one at a time and replaces the save's tags with the list a successful
 * request returns. Update does both, first collecting a result and then starting the next request.
 * Observers are told when a save is set or new tags arrive, not when the queue changes.
 */
#include "screens/tags/TagsModel.h"
#include "client/SaveInfo.h"
#include "client/http/WriteRequests.h"
#include "interface/ErrorMessage.h"
#include "screens/tags/TagsView.h"
#include <list>
#include <optional>

TagsModel::TagsModel() = default;

TagsModel::~TagsModel() = default;

void TagsModel::Tell()
{
	for (auto *view : observers)
	{
		view->NotifyTagsChanged(this);
	}
}

void TagsModel::SetSave(SaveInfo *newSave)
{
	queue.clear();
	save = newSave;
	Tell();
}

void TagsModel::AddTag(const ByteString &tag)
{
	queue[tag] = true;
}

void TagsModel::RemoveTag(const ByteString &tag)
{
	queue[tag] = false;
}

bool TagsModel::Busy() const
{
	return addTagRequest || removeTagRequest || !queue.empty();
}

void TagsModel::Update()
{
	// Stays unset without a result, which keeps that apart from a returned list that is empty.
	std::optional<std::list<ByteString>> tags;
	auto take = [&tags](std::unique_ptr<EditTagRequest> &request, const char *title) {
		if (!request || !request->CheckDone())
		{
			return;
		}
		try
		{
			tags = request->Finish();
		}
		catch (const http::RequestError &error)
		{
			new ErrorMessage(StringFromUtf8(title), StringFromUtf8(error.what()));
		}
		// Also done after a failure: that change is dropped and the next can go out.
		request.reset();
	};
	take(addTagRequest, "Could not add tag");
	take(removeTagRequest, "Could not remove tag");
	if (tags)
	{
		if (save)
		{
			save->SetTags(std::move(*tags));
		}
		Tell();
	}
	if (!addTagRequest && !removeTagRequest && !queue.empty())
	{
		// Copied, because the entry is erased next.
		auto [tag, add] = *queue.begin();
		queue.erase(queue.begin());
		if (save)
		{
			auto request = std::make_unique<EditTagRequest>(add, save->id, tag);
			request->Start();
			(add ? addTagRequest : removeTagRequest) = std::move(request);
		}
	}
}

void TagsModel::AddObserver(TagsView *view)
{
	observers.push_back(view);
	view->NotifyTagsChanged(this);
}
