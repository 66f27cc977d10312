// A save on the save server: the listing data the server sends and, once downloaded, the
// parsed save.
#pragma once
#include "common/String.h"
#include <cstdint>
#include <list>
#include <memory>

class GameSave;

class SaveInfo
{
public:
	// The short form of search results: no own vote, description, tags or counters.
	SaveInfo(int id, std::int64_t createdDate, std::int64_t updatedDate, int votesUp, int votesDown, ByteString userName, String title);
	// The full form of one save's details; the tags are kept sorted.
	SaveInfo(int id, std::int64_t createdDate, std::int64_t updatedDate, int votesUp, int votesDown, int ownVote, ByteString userName, String title, String description, bool published, std::list<ByteString> tags);
	~SaveInfo();
	SaveInfo(const SaveInfo &) = delete;
	SaveInfo &operator=(const SaveInfo &) = delete;

	// A copy of the record without its save; the favourite flag is not carried over.
	std::unique_ptr<SaveInfo> Clone() const;

	void SetTags(std::list<ByteString> newTags);
	const std::list<ByteString> &GetTags() const
	{
		return tags;
	}
	GameSave *GetGameSave() const
	{
		return gameSave.get();
	}
	std::unique_ptr<GameSave> TakeGameSave();
	void SetGameSave(std::unique_ptr<GameSave> save);

	int id;
	std::int64_t createdDate;
	std::int64_t updatedDate;
	int votesUp;
	int votesDown;
	// 1 up, -1 down, 0 none: the signed-in user's vote.
	int ownVote = 0;
	bool favourite = false;
	int comments = 0;
	int views = 0;
	int version = 0;
	ByteString userName;
	String title;
	String description;
	bool published = false;

private:
	// In ascending byte order; duplicates are kept.
	std::list<ByteString> tags;
	std::unique_ptr<GameSave> gameSave;
};
