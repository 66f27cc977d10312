// A user's public profile as the save server reports it.
#pragma once
#include "common/String.h"

struct UserInfo
{
	int userID = 0;
	int age = 0;
	ByteString username;
	String biography;
	String location;
	// Whether the reply's text was longer than its bound and is held cut: sending it back
	// would lose the rest.
	bool biographyCut = false;
	bool locationCut = false;
	ByteString website;
	int saveCount = 0;
	float averageScore = 0;
	int highestScore = 0;
	int topicCount = 0;
	int topicReplies = 0;
	int reputation = 0;
};
