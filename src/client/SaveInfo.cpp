/*
 * Builds, copies and refills a save's record; tags pass through SetTags for sorting, and the
 * parsed save is moved, never shared.
 */
#include "client/SaveInfo.h"
#include "client/save/GameSave.h"

SaveInfo::SaveInfo(int id, std::int64_t createdDate, std::int64_t updatedDate, int votesUp, int votesDown, ByteString userName, String title) :
	id(id), createdDate(createdDate), updatedDate(updatedDate), votesUp(votesUp), votesDown(votesDown),
	userName(std::move(userName)), title(std::move(title))
{
}

SaveInfo::SaveInfo(int id, std::int64_t createdDate, std::int64_t updatedDate, int votesUp, int votesDown, int ownVote, ByteString userName, String title, String description, bool published, std::list<ByteString> tags) :
	id(id), createdDate(createdDate), updatedDate(updatedDate), votesUp(votesUp), votesDown(votesDown), ownVote(ownVote),
	userName(std::move(userName)), title(std::move(title)), description(std::move(description)), published(published)
{
	SetTags(std::move(tags));
}

// Defined here, where GameSave is complete, because unique_ptr cannot delete a type that is only
// forward-declared.
SaveInfo::~SaveInfo() = default;

std::unique_ptr<SaveInfo> SaveInfo::Clone() const
{
	auto clone = std::make_unique<SaveInfo>(id, createdDate, updatedDate, votesUp, votesDown, ownVote, userName, title, description, published, tags);
	// The constructor takes none of these three counters, so without these lines the clone would
	// hold zeros.
	clone->comments = comments;
	clone->views = views;
	clone->version = version;
	return clone;
}

void SaveInfo::SetTags(std::list<ByteString> newTags)
{
	newTags.sort();
	tags = std::move(newTags);
}

std::unique_ptr<GameSave> SaveInfo::TakeGameSave()
{
	// Leaves gameSave null until SetGameSave stores another.
	return std::move(gameSave);
}

void SaveInfo::SetGameSave(std::unique_ptr<GameSave> save)
{
	// Destroys any save still held, which invalidates pointers GetGameSave gave out for it.
	gameSave = std::move(save);
}
