// The manager's side that the requesting threads call; the worker is in Libcurl.cpp.
#include "client/http/requestmanager/RequestManager.h"
#include "client/http/transport/Request.h"
#include "platform/system/BuildInfo.h"
#include <cassert>

namespace
{
	// Requesting threads hand their transfers to the worker here. A start or a cancellation is
	// queued under the mutex as a shared handle, and the worker is woken to take it. Requests that
	// cannot run get their status and error on the calling thread and are marked done without
	// being queued.
	ByteString BuildUserAgent()
	{
		using namespace BuildInfo;
		return ByteString("Vorlix/") + std::to_string(versionMajor) + "." + std::to_string(versionMinor) + " (" + platform + "; NO; M" +
			std::to_string(modification) + "; Pdefault; " + identity + ") VLXPP/" + std::to_string(engineVersionMajor) + "." +
			std::to_string(engineVersionMinor) + "." + std::to_string(originBuildNumber) + releaseType + "." + std::to_string(originModId);
	}
}

std::unique_ptr<RequestManager> RequestManager::Create(ByteString proxy, ByteString cafile, ByteString capath, bool disableNetwork)
{
	return std::unique_ptr<RequestManager>(new RequestManager(std::move(proxy), std::move(cafile), std::move(capath), disableNetwork));
}

RequestManager::RequestManager(ByteString newProxy, ByteString newCafile, ByteString newCapath, bool newDisableNetwork) :
	proxy(std::move(newProxy)), cafile(std::move(newCafile)), capath(std::move(newCapath)), userAgent(BuildUserAgent()),
	disableNetwork(newDisableNetwork)
{
	// Started in the body, when every member the worker uses has been initialised.
	worker = std::thread([this] {
		Worker();
	});
}

RequestManager::~RequestManager()
{
	{
		// The lock must be gone before the join: the worker needs the mutex to see the flag and to
		// end what is left.
		std::lock_guard lock(mutex);
		running = false;
		WakeWorkerLocked();
	}
	worker.join();
}

void RequestManager::RegisterRequest(Request &request)
{
	auto &handle = *request.handle;
	// Comes before the network check, so such a request ends with 600 even when the network is
	// disabled.
	if (handle.failEarly)
	{
		handle.error = handle.failEarly;
		handle.statusCode = 600;
		handle.MarkDone();
		return;
	}
	if (disableNetwork)
	{
		handle.statusCode = 604;
		handle.error = "network disabled upon request";
		handle.MarkDone();
		return;
	}
	std::lock_guard lock(mutex);
	// A request started while the manager goes would never reach the worker.
	if (!running)
	{
		handle.statusCode = 600;
		handle.error = shutdownError;
		handle.MarkDone();
		return;
	}
	// The list shares ownership of the handle, which therefore outlives a Request destroyed before
	// the worker gets to it.
	requestHandlesToRegister.push_back(request.handle);
	WakeWorkerLocked();
}

void RequestManager::UnregisterRequest(Request &request)
{
	std::lock_guard lock(mutex);
	// The worker registers before it unregisters, so a request cancelled while still queued is set
	// up and released in one pass.
	requestHandlesToUnregister.push_back(request.handle);
	WakeWorkerLocked();
}

void RequestManager::SetLowSpeedTime(int seconds)
{
	// Zero would switch libcurl's stall limit off.
	assert(seconds > 0);
	std::lock_guard lock(mutex);
	lowSpeedTime = seconds;
}
