// A user's public profile from the save server; the signed-in user's own location and
// biography can be edited and saved. Shows itself when built and deletes itself when it
// exits.
#pragma once
#include "client/UserInfo.h"
#include "interface/ActivityWindow.h"
#include <memory>

class UpdateProfileRequest;
class UserInfoRequest;

namespace ui
{
	class Button;
	class Component;
	class ScrollPanel;
	class Textbox;
}

class ProfileActivity : public ActivityWindow
{
public:
	static constexpr Vec2<int> windowSize{ 236, 300 };

	// username is UTF-8.
	explicit ProfileActivity(ByteString username);
	~ProfileActivity() override;

	// Builds the rows of the profile.
	void setUserInfo(UserInfo newInfo);
	// The "Save" button: sends the edited location and biography once.
	void Save();

	void OnTick() override;
	void OnDraw() override;
	void OnTryExit(ui::TryExitReason reason) override;

	ui::ScrollPanel *scrollPanel = nullptr;
	ui::Component *location = nullptr;
	ui::Component *bio = nullptr;
	ui::Button *saveButton = nullptr;
	UserInfo info;
	bool editable;
	bool loading = true;
	bool saving = false;
	bool doError = false;
	String doErrorMessage;
	bool errorDismissed = false;
	std::unique_ptr<UpdateProfileRequest> saveUserInfoRequest;
	std::unique_ptr<UserInfoRequest> getUserInfoRequest;

private:
	// The biography changed: the scrollable area follows it.
	void ResizeArea();
};
