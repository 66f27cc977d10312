// The tag editor's state: the save whose tags are edited, the changes waiting to be sent
// (one per tag, the latest wish wins) and the one request on its way.
#pragma once
#include "common/String.h"
#include <map>
#include <memory>
#include <vector>

class EditTagRequest;
class SaveInfo;
class TagsView;

class TagsModel
{
public:
	TagsModel();
	~TagsModel();

	// Empties the queue; save may be null.
	void SetSave(SaveInfo *newSave);
	SaveInfo *GetSave() const
	{
		return save;
	}
	void AddTag(const ByteString &tag);
	void RemoveTag(const ByteString &tag);
	// Every tick: takes a finished request, then sends the smallest queued change when
	// nothing is on its way.
	void Update();
	// A change is queued or on its way.
	bool Busy() const;

	void AddObserver(TagsView *view);

	const std::map<ByteString, bool> &GetQueue() const
	{
		return queue;
	}

private:
	void Tell();

	std::unique_ptr<EditTagRequest> addTagRequest;
	std::unique_ptr<EditTagRequest> removeTagRequest;
	// true: add, false: remove.
	std::map<ByteString, bool> queue;
	SaveInfo *save = nullptr;
	std::vector<TagsView *> observers;
};
