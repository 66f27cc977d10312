/*
 * Builds the requests that log in and out, vote, upload and edit saves, tags, comments and
 * profiles, plus the profile lookup, and reads their replies. The constructors complete the
 * address and the form from the session of that moment. Where a request carries the session key,
 * it is an encoded "Key" in the address or an unencoded form item, in addition to the
 * authentication headers. Login and upload derive from Request directly, so they set their own
 * reply bound and check their replies themselves; the others leave that to ApiRequest.
 */
#include "client/http/WriteRequests.h"
#include "client/save/GameSave.h"
#include "client/SaveInfo.h"
#include "client/http/ReplyBounds.h"
#include "client/http/ServerAccess.h"
#include "common/Format.h"

namespace
{
	ByteString Number(std::int64_t value)
	{
		return std::to_string(value);
	}

	ByteString MainUri(const ByteString &target)
	{
		return http::Servers().main + target;
	}

	// The session key as a query value.
	ByteString EncodedKey()
	{
		return URLEncode(http::SessionUser().SessionKey);
	}

	ByteString TagUri(const char *op, int saveID, const ByteString &tag, const ByteString &key)
	{
		// Tag and key are encoded here, so callers pass them plain. An unencoded "&" in a tag
		// would start a new parameter.
		return MainUri(ByteString("/Browse/EditTag.json?Op=") + op + "&ID=" + Number(saveID) + "&Tag=" + URLEncode(tag) + "&Key=" + URLEncode(key));
	}
}

LoginRequest::LoginRequest(ByteString username, ByteString password) : Request(MainUri("/Login.json"))
{
	LimitResponseSize(http::maxJsonReplyBytes);
	// The form set next carries the password, so this request also limits where redirects may
	// lead.
	KeepRedirectsOnServer();
	SetPostData(std::vector<FormItem>{ { "name", std::move(username), {}, {} }, { "pass", std::move(password), {}, {} } });
}

LoginInfo LoginRequest::Finish()
{
	auto [status, body] = Request::Finish();
	auto reply = http::HandleJsonResponse(body, status, http::responseJson);
	return http::ReadReply([&reply] {
		LoginInfo info;
		// A name, session id or session key over its bound throws, so a login is not completed
		// with a shortened one.
		info.user.Username = http::ReadBytes(reply, "Username", http::nameText);
		info.user.UserID = reply["UserID"].asInt();
		info.user.SessionID = http::ReadBytes(reply, "SessionID", http::keyOrAddressText);
		info.user.SessionKey = http::ReadBytes(reply, "SessionKey", http::keyOrAddressText);
		info.user.UserElevation = UserElevationFromName(http::ReadBytes(reply, "Elevation", http::otherText));
		info.notifications = http::ReadNotifications(reply["Notifications"]);
		return info;
	});
}

// The address, key included, is built before ApiRequest looks at the session; with nobody logged
// in, authRequire then fails the request early.
LogoutRequest::LogoutRequest() : ApiRequest(MainUri("/Logout.json?Key=" + EncodedKey()), authRequire, true)
{
}

VoteRequest::VoteRequest(int saveID, int newDirection) : ApiRequest(MainUri("/Vote.api"), authRequire, false), direction(newDirection)
{
	// 1 votes up and 0 takes the vote back; any other number, not just -1, votes down.
	ByteString action = direction == 1 ? "Up" : (direction == 0 ? "Reset" : "Down");
	SetPostData(std::vector<FormItem>{
		{ "ID", Number(saveID), {}, {} },
		{ "Action", action, {}, {} },
		{ "Key", http::SessionUser().SessionKey, {}, {} },
	});
}

UploadSaveRequest::UploadSaveRequest(const SaveInfo &saveInfo) : Request(MainUri("/Save.api"))
{
	LimitResponseSize(http::maxJsonReplyBytes);
	// The save info must already hold its game save, since the pointer is dereferenced at once.
	// Empty data is how a failed serialisation shows.
	auto [fromNewerVersion, data] = saveInfo.GetGameSave()->Serialise();
	if (data.empty())
	{
		FailEarly("Cannot serialize game save");
		return;
	}
	// Blocks publishing alone: the same save can still be uploaded as private.
	if (fromNewerVersion && saveInfo.published)
	{
		FailEarly("Cannot publish save, incompatible with latest release version");
		return;
	}
	// Looked at last, so a save that cannot be serialised or published reports that first, even
	// when nobody is logged in. Each failure returns before headers or form are set.
	auto user = http::SessionUser();
	if (!user.LoggedIn())
	{
		FailEarly("Not authenticated");
		return;
	}
	AddAuthHeaders(Number(user.UserID), user.SessionID);
	// The data item is built from an iterator pair, so zero bytes in the save are kept.
	SetPostData(std::vector<FormItem>{
		{ "Name", StringToUtf8(saveInfo.title), {}, {} },
		{ "Description", StringToUtf8(saveInfo.description), {}, {} },
		{ "Data", ByteString(data.begin(), data.end()), "save.bin", {} },
		{ "Publish", saveInfo.published ? "Public" : "Private", {}, {} },
		{ "Key", user.SessionKey, {}, {} },
	});
}

int UploadSaveRequest::Finish()
{
	auto [status, body] = Request::Finish();
	http::HandleResponse(body, status, http::responseOk);
	// "OK", one separator, the id.
	ByteString idText = body.size() >= 4 ? ByteString(body.substr(3)) : ByteString();
	// "OK 123" has 6 bytes, and the text from offset 3 gives 123. A body under 4 bytes has no room
	// for an id and leaves the text empty. The value 0 stands for no id, so it cannot be returned
	// as one.
	int saveID = idText.ToNumber<int>(true);
	if (saveID == 0)
	{
		throw http::RequestError("Server did not return Save ID");
	}
	return saveID;
}

// Uses the same address path as SaveInfoRequest; the key and the "ActionPublish" form item are
// what set publishing apart from reading.
PublishSaveRequest::PublishSaveRequest(int saveID) :
	ApiRequest(MainUri("/Browse/View.json?ID=" + Number(saveID) + "&Key=" + EncodedKey()), authRequire, true)
{
	SetPostData(std::vector<FormItem>{ { "ActionPublish", publishMarker, {}, {} } });
}

ByteString UnpublishSaveRequest::Uri(int saveID)
{
	// Shares its address with DeleteSaveRequest and differs in the Mode value alone, so that text
	// must stay exact.
	return MainUri("/Browse/Delete.json?ID=" + Number(saveID) + "&Mode=Unpublish&Key=" + EncodedKey());
}

UnpublishSaveRequest::UnpublishSaveRequest(int saveID) : ApiRequest(Uri(saveID), authRequire, true)
{
}

ByteString DeleteSaveRequest::Uri(int saveID)
{
	return MainUri("/Browse/Delete.json?ID=" + Number(saveID) + "&Mode=Delete&Key=" + EncodedKey());
}

DeleteSaveRequest::DeleteSaveRequest(int saveID) : ApiRequest(Uri(saveID), authRequire, true)
{
}

ReportSaveRequest::ReportSaveRequest(int saveID, String reason) :
	ApiRequest(MainUri("/Browse/Report.json?ID=" + Number(saveID) + "&Key=" + EncodedKey()), authRequire, true)
{
	SetPostData(std::vector<FormItem>{ { "Reason", StringToUtf8(reason), {}, {} } });
}

ByteString FavouriteSaveRequest::Uri(int saveID, bool favourite)
{
	// Adding sends no Mode at all; removing appends "&Mode=Remove" after the key.
	return MainUri("/Browse/Favourite.json?ID=" + Number(saveID) + "&Key=" + EncodedKey() + (favourite ? "" : "&Mode=Remove"));
}

FavouriteSaveRequest::FavouriteSaveRequest(int saveID, bool newFavourite) : ApiRequest(Uri(saveID, newFavourite), authRequire, true), favourite(newFavourite)
{
}

AddCommentRequest::AddCommentRequest(int saveID, String comment) :
	ApiRequest(MainUri("/Browse/Comments.json?ID=" + Number(saveID)), authRequire, true)
{
	// Here the key is a form item, so it is passed as it is and not through EncodedKey, which is
	// for addresses.
	SetPostData(std::vector<FormItem>{ { "Comment", StringToUtf8(comment), {}, {} }, { "Key", http::SessionUser().SessionKey, {}, {} } });
}

ByteString EditTagRequest::AddUri(int saveID, const ByteString &tag, const ByteString &key)
{
	return TagUri("add", saveID, tag, key);
}

ByteString EditTagRequest::RemoveUri(int saveID, const ByteString &tag, const ByteString &key)
{
	return TagUri("delete", saveID, tag, key);
}

// Passes the plain key, not EncodedKey(): TagUri encodes it, and a second encoding would turn each
// "%" into "%25".
EditTagRequest::EditTagRequest(bool add, int saveID, ByteString tag) :
	ApiRequest(add ? AddUri(saveID, tag, http::SessionUser().SessionKey) : RemoveUri(saveID, tag, http::SessionUser().SessionKey), authRequire, true)
{
}

std::list<ByteString> EditTagRequest::Finish()
{
	auto result = ApiRequest::Finish();
	return http::ReadReply([&result] {
		std::list<ByteString> tags;
		// A reply without "Tags" gives an empty list, not a failure.
		for (auto &tag : result["Tags"])
		{
			tags.push_back(tag.asString());
		}
		return tags;
	});
}

UpdateProfileRequest::UpdateProfileRequest(const UserInfo &info) : ApiRequest(MainUri("/Profile.json"), authRequire, true)
{
	// Both texts go out as info holds them. The cut flags that UserInfoRequest::Finish sets are
	// not looked at here, so a caller sending a fetched profile back must check them first, or a
	// shortened text replaces the full one.
	SetPostData(std::vector<FormItem>{ { "Location", StringToUtf8(info.location), {}, {} }, { "Biography", StringToUtf8(info.biography), {}, {} } });
}

UserInfoRequest::UserInfoRequest(ByteString username) : ApiRequest(MainUri("/User.json?Name=" + URLEncode(username)), authOmit, false)
{
}

UserInfo UserInfoRequest::Finish()
{
	auto result = ApiRequest::Finish();
	return http::ReadReply([&result] {
		// Missing sections read as null all the way down, so a reply without "Forum" or "Saves"
		// gives zeros there.
		auto &user = result["User"];
		UserInfo info;
		info.reputation = user["Forum"]["Reputation"].asInt();
		info.topicReplies = user["Forum"]["Replies"].asInt();
		info.topicCount = user["Forum"]["Topics"].asInt();
		info.highestScore = user["Saves"]["HighestScore"].asInt();
		info.averageScore = user["Saves"]["AverageScore"].asFloat();
		info.saveCount = user["Saves"]["Count"].asInt();
		info.website = http::ReadBytes(user, "Website", http::keyOrAddressText);
		// ReadText instead of ReadString, because the cut flag has to be kept with the text.
		auto location = http::ReadText(user, "Location", http::otherText);
		info.location = StringFromUtf8(location.bytes);
		info.locationCut = location.cut;
		auto biography = http::ReadText(user, "Biography", http::biographyText);
		info.biography = StringFromUtf8(biography.bytes);
		info.biographyCut = biography.cut;
		info.username = http::ReadBytes(user, "Username", http::nameText);
		info.age = user["Age"].asInt();
		info.userID = user["ID"].asInt();
		return info;
	});
}
