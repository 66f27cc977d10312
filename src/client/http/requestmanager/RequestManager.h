// The process-wide service that performs every HTTP transfer of the program on one worker
// thread. Only the worker touches the transfer library's objects.
#pragma once
#include "common/ExplicitSingleton.h"
#include "common/String.h"
#include <condition_variable>
#include <memory>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

class Request;
struct RequestHandle;

namespace http
{
	// A failing call of the transfer library, with its text for the code.
	class CurlError : public std::runtime_error
	{
	public:
		explicit CurlError(const char *text) : std::runtime_error(text)
		{
		}
	};

	// Throws CurlError with the library's text unless code (a CURLcode) is 0.
	void CheckCurlEasyCode(int code);

	// The client code (600 to 621) of a failed transfer's CURLcode.
	int StatusFromCurlCode(int code);
}

class RequestManager : public ExplicitSingleton<RequestManager>
{
public:
	// Empty texts mean none. Starts the worker; a thread that cannot start throws
	// std::system_error.
	static std::unique_ptr<RequestManager> Create(ByteString proxy, ByteString cafile, ByteString capath, bool disableNetwork);
	// Ends every unfinished transfer (status 600) and joins the worker; never waits on the
	// network.
	~RequestManager();

	// Request::Start, on the requesting thread.
	void RegisterRequest(Request &request);
	// Request::~Request of a running request: cancels its transfer.
	void UnregisterRequest(Request &request);

	// TLS 1.2 or newer and the CA settings, on an easy handle (a CURL *); throws
	// http::CurlError when an option cannot be set. Also for script sockets.
	void SetupCurlEasyTls(void *easy) const;

	// The "disable-network" option: every request ends at once with 604, and script sockets
	// are refused.
	bool NetworkDisabled() const
	{
		return disableNetwork;
	}

	const ByteString &UserAgent() const
	{
		return userAgent;
	}

	// A transfer that receives less than one byte a second for this long ends with 605.
	// Applies to transfers started afterwards.
	void SetLowSpeedTime(int seconds);

	// Where an unfinished transfer ends when the manager goes.
	static constexpr const char *shutdownError = "request cancelled: the program is closing";

private:
	RequestManager(ByteString proxy, ByteString cafile, ByteString capath, bool disableNetwork);

	void Worker();
	// Under mutex: tells a worker in its poll, or in its idle wait, that there is work.
	void WakeWorkerLocked();
	void RegisterPending();
	void UnregisterFinished();
	void SetupTransfer(RequestHandle &handle);
	void PollRound();
	void ReadFinishedTransfers();
	void UpdateProgress();
	// Every transfer still owned ends with 600 and the text (a failing call of the multi
	// interface, or the shutdown).
	void FailAllTransfers(const ByteString &text);
	void ReleaseTransfer(RequestHandle &handle);

	ByteString proxy;
	ByteString cafile;
	ByteString capath;
	ByteString userAgent;
	bool disableNetwork;

	// Guards the two lists, running, lowSpeedTime and curlMulti's existence.
	std::mutex mutex;
	std::vector<std::shared_ptr<RequestHandle>> requestHandlesToRegister;
	std::vector<std::shared_ptr<RequestHandle>> requestHandlesToUnregister;
	bool running = true;
	int lowSpeedTime = 60;
	// Wakes a worker that has no multi handle to poll, or waits after a failing multi call.
	std::condition_variable workerCv;
	bool workerWoken = false;

	// Worker only (curlMulti is a CURLM *).
	bool curlGlobalInit = false;
	std::vector<std::shared_ptr<RequestHandle>> requestHandles;
	void *curlMulti = nullptr;

	std::thread worker;
};
