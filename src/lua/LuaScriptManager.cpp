// The script-manager installation: a download from the script server, started by a typed
// console line, that replaces "autorun.lua" only after the user has seen it and agreed.
#include "lua/LuaScriptInterface.h"
#include "lua/LuaBindings.h"
#include "client/Client.h"
#include "client/http/ReplyBounds.h"
#include "client/http/transport/Request.h"
#include "graphics/TextCodes.h"
#include "interface/ConfirmPrompt.h"
#include "interface/Engine.h"
#include "interface/ErrorMessage.h"
#include "interface/InformationMessage.h"
#include "platform/system/Platform.h"
#include "screens/game/GameController.h"
#include "screens/game/Screens.h"
#include <cstdint>
#include <cstdio>
#include <span>
#include <vector>

namespace
{
	constexpr const char autorunName[] = "autorun.lua";
	// The start-up script kept aside before an install replaces it: far above any script
	// written by hand. A larger one is not read, and the install stops ("Unable to back
	// up").
	constexpr std::uint64_t maxBackedUpScriptBytes = std::uint64_t(64) << 20;

	String Title()
	{
		return "Install script manager";
	}
	// How much of the download the prompt shows.
	constexpr int previewLines = 6;
	constexpr size_t previewLineLength = 60;

	// The line with every unit that the font would apply instead of drawing (colour, reset,
	// inversion and named colour) written as the script language's decimal escape ("\015"),
	// so that the prompt shows the script as it is: an applied code could colour a line
	// black on black. Three digits keep a following digit out of the escape.
	String ShownAsText(const String &line)
	{
		String shown;
		for (char32_t unit : line)
		{
			if (unit == TextColourCode || unit == TextResetCode || unit == TextInvertCode || unit == TextNamedCode)
			{
				char escape[8];
				std::snprintf(escape, sizeof(escape), "\\%03u", unsigned(unit));
				shown += StringFromUtf8(escape);
			}
			else
			{
				shown.push_back(unit);
			}
		}
		return shown;
	}

	String Preview(const ByteString &body)
	{
		String preview;
		size_t start = 0;
		for (int line = 0; line < previewLines && start < body.size(); line++)
		{
			auto end = body.find('\n', start);
			auto text = body.substr(start, end == body.npos ? body.npos : end - start);
			if (!text.empty() && text.back() == '\r')
			{
				text.pop_back();
			}
			if (text.size() > previewLineLength)
			{
				text = text.substr(0, previewLineLength) + "...";
			}
			preview += "\n    " + ShownAsText(StringFromUtf8(text));
			if (end == body.npos)
			{
				break;
			}
			start = end + 1;
		}
		return preview;
	}

	// The first of "autorun.lua.bak", "autorun.lua.bak.1", ... that does not exist.
	ByteString FreeBackupName()
	{
		ByteString name = ByteString(autorunName) + ".bak";
		for (int n = 1; Platform::Stat(name); n++)
		{
			name = ByteString(autorunName) + ".bak." + ByteString(std::to_string(n));
		}
		return name;
	}

	// Copies an existing "autorun.lua" aside; false when there is one and it could not be
	// kept.
	bool BackUpAutorun()
	{
		if (!Platform::Stat(autorunName))
		{
			return true;
		}
		std::vector<char> old;
		return Platform::ReadRegularFile(old, autorunName, maxBackedUpScriptBytes) == Platform::ReadOutcome::read &&
			Platform::WriteFile(std::span<const char>(old), FreeBackupName());
	}

	void ShowGetFailure(const String &text)
	{
		new ErrorMessage(Title(), "Failed to get script manager: " + text);
	}
}

ByteString LuaScriptInterface::ScriptManagerUri()
{
	return Client::Ref().GetServers().scripts + "/scripts/main.lua?get=1";
}

void LuaScriptInterface::StartScriptManagerInstall()
{
	if (scriptManagerRequest)
	{
		new ErrorMessage("Script download", "A script download is already pending");
		return;
	}
	if (!RunningConsoleLine())
	{
		new ErrorMessage("Script download", "You must run this function from the console");
		return;
	}
	if (gameController->consoleController)
	{
		ui::Engine::Ref().CloseWindow(gameController->consoleController->GetView());
	}
	// The server base is https by construction and the transport verifies its certificate;
	// the request carries no credentials.
	scriptManagerRequest = std::make_unique<Request>(ScriptManagerUri());
	scriptManagerRequest->LimitResponseSize(http::maxScriptManagerReplyBytes);
	scriptManagerRequest->Start();
}

void LuaScriptInterface::PollScriptManagerInstall()
{
	if (!scriptManagerRequest || !scriptManagerRequest->CheckDone())
	{
		return;
	}
	auto request = std::move(scriptManagerRequest);
	int status = request->StatusCode();
	ByteString body;
	try
	{
		body = request->Finish().second;
	}
	catch (const http::RequestError &error)
	{
		ShowGetFailure(StringFromUtf8(error.what()));
		return;
	}
	if (body.empty())
	{
		ShowGetFailure("Server did not return data");
		return;
	}
	if (status != 200)
	{
		ShowGetFailure(StringFromUtf8(http::StatusText(status)));
		return;
	}
	String message = "Install the script from " + StringFromUtf8(ScriptManagerUri()) + " (" +
		StringFromUtf8(std::to_string(body.size())) + " bytes)? It replaces " + StringFromLiteral(autorunName) +
		" (an existing one is kept as a backup) and runs now and at every start. It begins:" + Preview(body);
	new ConfirmPrompt(Title(), message, ConfirmPrompt::ResultCallback{ [body] {
		// The host may be gone by the time the user answers: the program is closing.
		if (LuaScriptInterface::Exists())
		{
			LuaScriptInterface::Ref().InstallScriptManager(body);
		}
	}, {} }, "Install");
}

void LuaScriptInterface::InstallScriptManager(const ByteString &body)
{
	if (!BackUpAutorun())
	{
		ShowGetFailure("Unable to back up " + StringFromLiteral(autorunName));
		return;
	}
	if (!Platform::WriteFile(std::span<const char>(body.data(), body.size()), autorunName))
	{
		ShowGetFailure("Unable to write to " + StringFromLiteral(autorunName));
		return;
	}
	if (RunAutorun() != 0)
	{
		String error = ErrorText(luaState);
		lua_pop(luaState, 1);
		new ErrorMessage(Title(), "Failed to run script manager: " + error);
		return;
	}
	new InformationMessage(Title(), "Script manager successfully installed", false);
}
