// The request worker: every transfer on one thread through libcurl's multi interface.
#include "client/http/transport/Request.h"
#include "client/http/requestmanager/RequestManager.h"
#include <algorithm>
#include <array>
#include <cassert>
#include <chrono>
#include <cstdio>
#include <curl/curl.h>
#include <memory>
#include <optional>

namespace
{
	using namespace std::chrono_literals;

	constexpr long connectTimeoutSeconds = 15;
	constexpr long maxRedirects = 10;
	// curl_multi_poll returns earlier whenever a transfer needs attention or on a wake-up.
	constexpr int pollTimeoutMilliseconds = 100000;
	// After a failing multi call the worker waits this long (or until woken) before it
	// polls again, so that a persistent failure cannot spin.
	constexpr auto multiFailureBackoff = 1s;

	template<class Value>
	void SetOption(CURL *easy, CURLoption option, Value value)
	{
		http::CheckCurlEasyCode(curl_easy_setopt(easy, option, value));
	}

	void CheckMultiCode(CURLMcode code)
	{
		if (code != CURLM_OK)
		{
			throw http::CurlError(curl_multi_strerror(code));
		}
	}

	[[noreturn]] void ThrowOutOfMemory()
	{
		throw http::CurlError(curl_easy_strerror(CURLE_OUT_OF_MEMORY));
	}

	void Fail(RequestHandle &handle, ByteString text)
	{
		handle.statusCode = 600;
		handle.error = std::move(text);
	}

	// One header line at a time, CR LF included. Refusing a line aborts the transfer.
	size_t HeaderCallback(char *data, size_t size, size_t count, void *userData)
	{
		auto &handle = *static_cast<RequestHandle *>(userData);
		auto bytes = size * count;
		if (bytes < 2 || data[bytes - 2] != '\r' || data[bytes - 1] != '\n')
		{
			return 0;
		}
		// The status line and the empty line after each header block carry no header.
		if (bytes > 2 && handle.gotStatusLine)
		{
			std::string_view line(data, bytes - 2);
			auto colon = line.find(':');
			if (colon == line.npos)
			{
				std::fprintf(stderr, "skipping weird header: %.*s\n", int(line.size()), line.data());
				std::fflush(stderr);
			}
			else
			{
				auto name = ByteString(line.substr(0, colon)).ToLower();
				auto value = line.substr(colon + 1);
				auto first = value.find_first_not_of(" \t");
				value = first == value.npos ? std::string_view() : value.substr(first, value.find_last_not_of(" \t") - first + 1);
				handle.responseHeaders.push_back({ std::move(name), ByteString(value) });
			}
		}
		handle.gotStatusLine = true;
		return bytes;
	}

	size_t WriteCallback(char *data, size_t size, size_t count, void *userData)
	{
		auto &handle = *static_cast<RequestHandle *>(userData);
		auto bytes = size * count;
		auto bound = handle.maxResponseBytes;
		if (bound && bytes > bound - std::min<std::uint64_t>(bound, handle.responseBody.size()))
		{
			handle.responseTooLarge = true;
			return CURL_WRITEFUNC_ERROR;
		}
		if (bound && handle.responseBody.empty())
		{
			// A body whose length is announced grows in place; the bound keeps a false
			// announcement from reserving more than may arrive.
			curl_off_t announced = -1;
			if (curl_easy_getinfo(handle.curlEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &announced) == CURLE_OK && announced > 0)
			{
				handle.responseBody.reserve(size_t(std::min<std::uint64_t>(std::uint64_t(announced), bound)));
			}
		}
		handle.responseBody.append(data, bytes);
		return bytes;
	}

	// The parts of a URL that make its server: scheme, host in lower case, and port.
	std::optional<std::array<ByteString, 3>> ServerOf(const char *url)
	{
		std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
		if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url, 0) != CURLUE_OK)
		{
			return std::nullopt;
		}
		std::array<ByteString, 3> server;
		const CURLUPart parts[] = { CURLUPART_SCHEME, CURLUPART_HOST, CURLUPART_PORT };
		for (size_t i = 0; i < server.size(); i++)
		{
			char *text = nullptr;
			if (curl_url_get(parsed.get(), parts[i], &text, CURLU_DEFAULT_PORT) != CURLUE_OK)
			{
				return std::nullopt;
			}
			server[i] = ByteString(text).ToLower();
			curl_free(text);
		}
		return server;
	}

	// Before each request of a transfer goes out, also one that follows a redirect.
	int PrerequestCallback(void *userData, char *, char *, int, int)
	{
		auto &handle = *static_cast<RequestHandle *>(userData);
		char *effective = nullptr;
		if (curl_easy_getinfo(handle.curlEasy, CURLINFO_EFFECTIVE_URL, &effective) == CURLE_OK && effective)
		{
			auto target = ServerOf(effective);
			if (target && target == ServerOf(handle.uri.c_str()))
			{
				return CURL_PREREQFUNC_OK;
			}
		}
		handle.redirectRefused = true;
		return CURL_PREREQFUNC_ABORT;
	}

	void SetBody(CURL *easy, RequestHandle &handle)
	{
		auto *form = std::get_if<std::vector<FormItem>>(&handle.postData);
		auto *bytes = std::get_if<ByteString>(&handle.postData);
		if (form && !form->empty())
		{
			handle.curlPostFields = curl_mime_init(easy);
			if (!handle.curlPostFields)
			{
				ThrowOutOfMemory();
			}
			for (auto &item : *form)
			{
				auto *part = curl_mime_addpart(handle.curlPostFields);
				if (!part)
				{
					ThrowOutOfMemory();
				}
				http::CheckCurlEasyCode(curl_mime_data(part, item.value.data(), item.value.size()));
				http::CheckCurlEasyCode(curl_mime_name(part, item.name.c_str()));
				if (item.filename)
				{
					http::CheckCurlEasyCode(curl_mime_filename(part, item.filename->c_str()));
				}
				if (item.contentType)
				{
					http::CheckCurlEasyCode(curl_mime_type(part, item.contentType->c_str()));
				}
			}
			SetOption(easy, CURLOPT_MIMEPOST, handle.curlPostFields);
		}
		else if (bytes && !bytes->empty())
		{
			// Not copied: the handle keeps the bytes until the transfer is released.
			SetOption(easy, CURLOPT_POSTFIELDS, bytes->data());
			SetOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(bytes->size()));
		}
		else if (handle.isPost)
		{
			SetOption(easy, CURLOPT_POST, 1L);
			SetOption(easy, CURLOPT_POSTFIELDS, "");
			SetOption(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(0));
		}
		else
		{
			SetOption(easy, CURLOPT_HTTPGET, 1L);
		}
	}
}

namespace http
{
	void CheckCurlEasyCode(int code)
	{
		if (code != CURLE_OK)
		{
			throw CurlError(curl_easy_strerror(CURLcode(code)));
		}
	}

	int StatusFromCurlCode(int code)
	{
		switch (CURLcode(code))
		{
		case CURLE_UNSUPPORTED_PROTOCOL: return 601;
		case CURLE_URL_MALFORMAT: return 606;
		case CURLE_COULDNT_RESOLVE_PROXY: return 608;
		case CURLE_COULDNT_RESOLVE_HOST: return 602;
		case CURLE_COULDNT_CONNECT: return 607;
		case CURLE_OPERATION_TIMEDOUT: return 605;
		case CURLE_SSL_CONNECT_ERROR: return 612;
		case CURLE_TOO_MANY_REDIRECTS: return 611;
		case CURLE_SSL_ENGINE_NOTFOUND: return 613;
		case CURLE_SSL_ENGINE_SETFAILED: return 614;
		case CURLE_SSL_CERTPROBLEM: return 615;
		case CURLE_SSL_CIPHER: return 616;
		case CURLE_SSL_ENGINE_INITFAILED: return 617;
		case CURLE_SSL_CACERT_BADFILE: return 618;
		case CURLE_SSL_CRL_BADFILE: return 619;
		case CURLE_SSL_ISSUER_ERROR: return 620;
		case CURLE_SSL_PINNEDPUBKEYNOTMATCH: return 621;
		case CURLE_SSL_INVALIDCERTSTATUS: return 609;
		default: return 600;
		}
	}
}

void RequestManager::WakeWorkerLocked()
{
	if (curlMulti)
	{
		curl_multi_wakeup(curlMulti);
	}
	workerWoken = true;
	workerCv.notify_one();
}

void RequestManager::SetupCurlEasyTls(void *easy) const
{
	SetOption(easy, CURLOPT_SSLVERSION, long(CURL_SSLVERSION_TLSv1_2));
	// Checks revocation where it can be checked; with OpenSSL this is accepted and does nothing.
	SetOption(easy, CURLOPT_SSL_OPTIONS, long(CURLSSLOPT_REVOKE_BEST_EFFORT));
	// The first configured source is the only one; without either, libcurl uses the system's
	// CA bundle.
	if (!capath.empty())
	{
		SetOption(easy, CURLOPT_CAPATH, capath.c_str());
		SetOption(easy, CURLOPT_CAINFO, static_cast<const char *>(nullptr));
	}
	else if (!cafile.empty())
	{
		SetOption(easy, CURLOPT_CAINFO, cafile.c_str());
		SetOption(easy, CURLOPT_CAPATH, static_cast<const char *>(nullptr));
	}
}

void RequestManager::Worker()
{
	bool globalInit = curl_global_init(CURL_GLOBAL_ALL) == CURLE_OK;
	CURLM *multi = globalInit ? curl_multi_init() : nullptr;
	if (multi)
	{
		try
		{
			// One connection per host; over HTTP/2 the requests share it.
			CheckMultiCode(curl_multi_setopt(multi, CURLMOPT_MAX_HOST_CONNECTIONS, 1L));
			CheckMultiCode(curl_multi_setopt(multi, CURLMOPT_MAX_CONCURRENT_STREAMS, 50L));
		}
		catch (const http::CurlError &e)
		{
			// The limits only shape the traffic; transfers work without them.
			std::fprintf(stderr, "request worker: %s\n", e.what());
			std::fflush(stderr);
		}
	}

	std::unique_lock lock(mutex);
	curlGlobalInit = globalInit;
	curlMulti = multi;
	while (true)
	{
		workerWoken = false;
		RegisterPending();
		UnregisterFinished();
		if (!running)
		{
			break;
		}
		if (!curlMulti)
		{
			// Nothing to poll: every transfer has already failed its set-up.
			workerCv.wait(lock, [this] {
				return workerWoken;
			});
			continue;
		}
		lock.unlock();
		PollRound();
		lock.lock();
	}

	FailAllTransfers(shutdownError);
	UnregisterFinished();
	curlMulti = nullptr;
	lock.unlock();
	if (multi)
	{
		curl_multi_cleanup(multi);
	}
	if (globalInit)
	{
		curl_global_cleanup();
	}
}

void RequestManager::RegisterPending()
{
	for (auto &handle : requestHandlesToRegister)
	{
		assert(std::find(requestHandles.begin(), requestHandles.end(), handle) == requestHandles.end());
		requestHandles.push_back(handle);
		SetupTransfer(*handle);
	}
	requestHandlesToRegister.clear();
}

void RequestManager::UnregisterFinished()
{
	for (auto &handle : requestHandles)
	{
		if (handle->statusCode != 0)
		{
			requestHandlesToUnregister.push_back(handle);
		}
	}
	for (auto &handle : requestHandlesToUnregister)
	{
		// A request cancelled after it finished is listed twice.
		auto it = std::find(requestHandles.begin(), requestHandles.end(), handle);
		if (it == requestHandles.end())
		{
			continue;
		}
		ReleaseTransfer(*handle);
		requestHandles.erase(it);
		handle->MarkDone();
	}
	requestHandlesToUnregister.clear();
}

void RequestManager::ReleaseTransfer(RequestHandle &handle)
{
	if (handle.curlAddedToMulti)
	{
		// The handle is released either way; a failure here leaves nothing to undo.
		curl_multi_remove_handle(curlMulti, handle.curlEasy);
		handle.curlAddedToMulti = false;
	}
	curl_easy_cleanup(handle.curlEasy);
	handle.curlEasy = nullptr;
	curl_mime_free(handle.curlPostFields);
	handle.curlPostFields = nullptr;
	curl_slist_free_all(handle.curlHeaders);
	handle.curlHeaders = nullptr;
}

void RequestManager::SetupTransfer(RequestHandle &handle)
{
	if (!curlGlobalInit)
	{
		Fail(handle, "no CURL");
		return;
	}
	if (!curlMulti)
	{
		Fail(handle, "no CURL multi handle");
		return;
	}
	CURL *easy = curl_easy_init();
	handle.curlEasy = easy;
	if (!easy)
	{
		Fail(handle, "no CURL easy handle");
		return;
	}
	try
	{
		for (auto &header : handle.headers)
		{
			auto *list = curl_slist_append(handle.curlHeaders, (header.name + ": " + header.value).c_str());
			if (!list)
			{
				ThrowOutOfMemory();
			}
			handle.curlHeaders = list;
		}
		SetBody(easy, handle);
		if (handle.verb)
		{
			SetOption(easy, CURLOPT_CUSTOMREQUEST, handle.verb->c_str());
		}
		// Plain HTTP is refused, also as a redirect target.
		SetOption(easy, CURLOPT_FOLLOWLOCATION, 1L);
		SetOption(easy, CURLOPT_PROTOCOLS_STR, "https");
		SetOption(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
		SetupCurlEasyTls(easy);
		SetOption(easy, CURLOPT_MAXREDIRS, maxRedirects);
		handle.curlErrorBuffer[0] = 0;
		SetOption(easy, CURLOPT_ERRORBUFFER, handle.curlErrorBuffer);
		// Only connecting and a stalled transfer are limited, never a slow whole transfer.
		SetOption(easy, CURLOPT_CONNECTTIMEOUT, connectTimeoutSeconds);
		SetOption(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
		SetOption(easy, CURLOPT_LOW_SPEED_TIME, long(lowSpeedTime));
		// Removing a transfer in its name lookup must not wait for the resolver.
		SetOption(easy, CURLOPT_QUICK_EXIT, 1L);
		// Time-outs without signals: the program has other threads.
		SetOption(easy, CURLOPT_NOSIGNAL, 1L);
		SetOption(easy, CURLOPT_HTTPHEADER, handle.curlHeaders);
		SetOption(easy, CURLOPT_URL, handle.uri.c_str());
		if (!proxy.empty())
		{
			SetOption(easy, CURLOPT_PROXY, proxy.c_str());
		}
		SetOption(easy, CURLOPT_USERAGENT, userAgent.c_str());
		SetOption(easy, CURLOPT_HEADERDATA, &handle);
		SetOption(easy, CURLOPT_HEADERFUNCTION, HeaderCallback);
		SetOption(easy, CURLOPT_WRITEDATA, &handle);
		SetOption(easy, CURLOPT_WRITEFUNCTION, WriteCallback);
		if (handle.sameOriginRedirectsOnly)
		{
			// libcurl sends custom headers and a re-posted body to any host a redirect names.
			SetOption(easy, CURLOPT_PREREQDATA, &handle);
			SetOption(easy, CURLOPT_PREREQFUNCTION, PrerequestCallback);
		}
		CheckMultiCode(curl_multi_add_handle(curlMulti, easy));
		handle.curlAddedToMulti = true;
	}
	catch (const http::CurlError &e)
	{
		Fail(handle, e.what());
	}
}

void RequestManager::PollRound()
{
	int stillRunning = 0;
	auto code = curl_multi_poll(curlMulti, nullptr, 0, pollTimeoutMilliseconds, nullptr);
	if (code == CURLM_OK)
	{
		code = curl_multi_perform(curlMulti, &stillRunning);
	}
	if (code != CURLM_OK)
	{
		// The multi handle failed every transfer it carries; the worker goes on with new ones.
		FailAllTransfers(curl_multi_strerror(code));
		std::unique_lock lock(mutex);
		workerCv.wait_for(lock, multiFailureBackoff, [this] {
			return workerWoken;
		});
		return;
	}
	ReadFinishedTransfers();
	UpdateProgress();
}

void RequestManager::ReadFinishedTransfers()
{
	int left = 0;
	while (auto *message = curl_multi_info_read(curlMulti, &left))
	{
		if (message->msg != CURLMSG_DONE)
		{
			continue;
		}
		auto it = std::find_if(requestHandles.begin(), requestHandles.end(), [message](auto &handle) {
			return handle->curlEasy == message->easy_handle;
		});
		if (it == requestHandles.end())
		{
			continue;
		}
		auto &handle = **it;
		auto result = message->data.result;
		handle.statusCode = 600;
		if (result == CURLE_OK)
		{
			long responseCode = 0;
			auto info = curl_easy_getinfo(message->easy_handle, CURLINFO_RESPONSE_CODE, &responseCode);
			if (info != CURLE_OK)
			{
				handle.error = curl_easy_strerror(info);
				continue;
			}
			if (responseCode > 0)
			{
				handle.statusCode = int(responseCode);
			}
			else
			{
				// A finished request must end with a status, or it would look unfinished.
				handle.error = "the reply carried no HTTP status";
			}
			continue;
		}
		// Every mapped code is a client code: the detail when libcurl wrote one, else its
		// text for the code.
		handle.statusCode = http::StatusFromCurlCode(result);
		handle.error = handle.curlErrorBuffer[0] ? ByteString(handle.curlErrorBuffer) : ByteString(curl_easy_strerror(result));
		if (handle.responseTooLarge)
		{
			handle.error = http::TooLargeText(handle.maxResponseBytes);
			// What arrived up to the bound is of no use to anyone.
			ByteString().swap(handle.responseBody);
		}
		else if (handle.redirectRefused)
		{
			handle.error = http::redirectRefusedText;
		}
	}
}

void RequestManager::UpdateProgress()
{
	for (auto &handle : requestHandles)
	{
		if (!handle->curlEasy)
		{
			handle->bytesTotal.exchange(-1);
			handle->bytesDone.exchange(0);
			continue;
		}
		curl_off_t total = -1;
		curl_off_t done = 0;
		auto code = curl_easy_getinfo(handle->curlEasy, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &total);
		if (code == CURLE_OK)
		{
			code = curl_easy_getinfo(handle->curlEasy, CURLINFO_SIZE_DOWNLOAD_T, &done);
		}
		if (code != CURLE_OK)
		{
			if (handle->statusCode == 0)
			{
				Fail(*handle, curl_easy_strerror(code));
			}
			continue;
		}
		handle->bytesTotal.exchange(int64_t(total));
		handle->bytesDone.exchange(int64_t(done));
	}
}

void RequestManager::FailAllTransfers(const ByteString &text)
{
	for (auto &handle : requestHandles)
	{
		if (handle->statusCode == 0)
		{
			Fail(*handle, text);
		}
	}
}
