/*
 * Builds one HTTP request, hands it to the worker and gives back its result. The setters fill a
 * shared record while its state is ready; Start makes it running and registers it with
 * RequestManager, MarkDone makes it done, and Finish makes it dead. Both sides change that state
 * under stateMutex, and assertions hold callers to the order. A setter that refuses its input does
 * not throw: it stores a failEarly text, so the error surfaces through Finish like a transport
 * failure.
 */
#include "client/http/transport/Request.h"
#include "client/http/requestmanager/RequestManager.h"
#include <algorithm>
#include <cassert>
#include <cstdio>
#include <string_view>

namespace
{
	bool SplitsHeaderBlock(const ByteString &text)
	{
		// The explicit length keeps the NUL in the set; without it the string would end before
		// that byte.
		return text.find_first_of(ByteString("\r\n\0", 3)) != ByteString::npos;
	}

	bool EqualsIgnoringCase(std::string_view text, std::string_view lowerCase)
	{
		// The four-iterator form also compares lengths, so a longer name with the same beginning
		// does not match. Only the first text is folded, so the second must already be lower case.
		return std::equal(text.begin(), text.end(), lowerCase.begin(), lowerCase.end(), [](char a, char b) {
			return (a >= 'A' && a <= 'Z' ? char(a - 'A' + 'a') : a) == b;
		});
	}

	// The headers by which a message says where its body ends; the transport writes them.
	bool FramesTheBody(const ByteString &name)
	{
		return EqualsIgnoringCase(name, "content-length") || EqualsIgnoringCase(name, "transfer-encoding");
	}

	bool SplitsPartHeaders(const FormItem &item)
	{
		// The item's value is not checked: it is the part's body, where these bytes are allowed.
		return SplitsHeaderBlock(item.name) || (item.filename && SplitsHeaderBlock(*item.filename)) ||
			(item.contentType && SplitsHeaderBlock(*item.contentType));
	}

	// An earlier reason to fail stays the one reported.
	void FailEarlyOnce(RequestHandle &handle, const char *error)
	{
		if (!handle.failEarly)
		{
			handle.failEarly = error;
		}
	}
}

bool http::IsToken(const ByteString &text)
{
	if (text.empty())
	{
		return false;
	}
	for (char ch : text)
	{
		// Plain ASCII ranges keep the result independent of the locale.
		bool alphanumeric = (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
		if (!alphanumeric && std::string_view("!#$%&'*+-.^_`|~").find(ch) == std::string_view::npos)
		{
			return false;
		}
	}
	return true;
}

void RequestHandle::MarkDone()
{
	// The line is made while the results still belong to the worker alone.
	ByteString line;
	// A transport error takes precedence over the status, so a failed transfer logs its own text.
	if (error)
	{
		line = *error;
	}
	else if (statusCode >= 400)
	{
		// The query can carry credentials.
		line = "status code " + std::to_string(statusCode) + " for request to " + uri.substr(0, uri.find('?'));
	}
	// Logged before the request counts as done, so that whoever waits for it finds the
	// line already written.
	if (error || statusCode >= 400)
	{
		std::fprintf(stderr, "%s\n", line.c_str());
		std::fflush(stderr);
	}
	{
		std::lock_guard lock(stateMutex);
		assert(state == RequestHandle::running);
		state = done;
	}
	// Notified after the lock's scope ends, so a woken waiter does not run straight into a mutex
	// still held here.
	stateCv.notify_all();
}

Request::Request(ByteString uri) : handle(std::make_shared<RequestHandle>(std::move(uri)))
{
}

Request::~Request()
{
	bool running;
	{
		std::lock_guard lock(handle->stateMutex);
		running = handle->state == RequestHandle::running;
	}
	// The handle's mutex is released first: the worker takes the manager's mutex before it.
	if (running)
	{
		RequestManager::Ref().UnregisterRequest(*this);
	}
}

void Request::Verb(ByteString newVerb)
{
	// Read without the mutex: until Start, no worker shares the record.
	assert(handle->state == RequestHandle::ready);
	if (!http::IsToken(newVerb))
	{
		FailEarlyOnce(*handle, http::invalidMethodText);
		return;
	}
	handle->verb = std::move(newVerb);
}

void Request::FailEarly(ByteString error)
{
	assert(handle->state == RequestHandle::ready);
	// Unlike the setters' own refusals, this replaces a reason recorded before.
	handle->failEarly = std::move(error);
}

void Request::AddHeader(Header header)
{
	assert(handle->state == RequestHandle::ready);
	if (!http::IsToken(header.name) || FramesTheBody(header.name) || SplitsHeaderBlock(header.value))
	{
		FailEarlyOnce(*handle, http::invalidHeaderText);
		return;
	}
	handle->headers.push_back(std::move(header));
}

void Request::SetPostData(PostData data)
{
	assert(handle->state == RequestHandle::ready);
	// A plain string body has no part headers, so get_if yields null and the check is skipped. A
	// refused form leaves isPost and postData as they were.
	if (auto *form = std::get_if<std::vector<FormItem>>(&data); form && std::any_of(form->begin(), form->end(), SplitsPartHeaders))
	{
		FailEarlyOnce(*handle, http::invalidFormItemText);
		return;
	}
	handle->isPost = true;
	handle->postData = std::move(data);
}

void Request::AddAuthHeaders(ByteString id, ByteString session)
{
	if (id.empty() || id == "-1")
	{
		return;
	}
	if (session.empty())
	{
		// Going through AddHeader means that an id or session holding CR, LF or NUL fails the
		// request early.
		AddHeader({ "X-Auth-User", std::move(id) });
		return;
	}
	AddHeader({ "X-Auth-User-Id", std::move(id) });
	AddHeader({ "X-Auth-Session-Key", std::move(session) });
	KeepRedirectsOnServer();
}

void Request::LimitResponseSize(std::uint64_t bytes)
{
	assert(handle->state == RequestHandle::ready);
	handle->maxResponseBytes = bytes;
}

void Request::KeepRedirectsOnServer()
{
	assert(handle->state == RequestHandle::ready);
	handle->sameOriginRedirectsOnly = true;
}

void Request::Start()
{
	{
		std::lock_guard lock(handle->stateMutex);
		assert(handle->state == RequestHandle::ready);
		// Must precede registration: the request may finish before RegisterRequest returns, and
		// MarkDone asserts running. The lock is released first because MarkDone takes the same
		// mutex.
		handle->state = RequestHandle::running;
	}
	RequestManager::Ref().RegisterRequest(*this);
}

bool Request::CheckDone() const
{
	std::lock_guard lock(handle->stateMutex);
	assert(handle->state == RequestHandle::running || handle->state == RequestHandle::done);
	return handle->state == RequestHandle::done;
}

std::pair<int64_t, int64_t> Request::CheckProgress() const
{
	{
		std::lock_guard lock(handle->stateMutex);
		assert(handle->state == RequestHandle::running || handle->state == RequestHandle::done);
	}
	// The counters are atomic because the worker updates them during the transfer. They are loaded
	// one after the other, so the pair may mix two moments.
	return { handle->bytesTotal.load(), handle->bytesDone.load() };
}

void Request::Wait()
{
	std::unique_lock lock(handle->stateMutex);
	assert(handle->state == RequestHandle::running || handle->state == RequestHandle::done);
	// The predicate covers spurious wakeups and a request that was done before the wait began.
	handle->stateCv.wait(lock, [this] {
		return handle->state == RequestHandle::done;
	});
}

int Request::StatusCode() const
{
	std::lock_guard lock(handle->stateMutex);
	assert(handle->state == RequestHandle::done);
	return handle->statusCode;
}

std::vector<Header> Request::ResponseHeaders() const
{
	std::lock_guard lock(handle->stateMutex);
	assert(handle->state == RequestHandle::done);
	return handle->responseHeaders;
}

std::pair<int, ByteString> Request::Finish()
{
	std::lock_guard lock(handle->stateMutex);
	assert(handle->state == RequestHandle::done);
	// Set before the throw, so a failed request is finished too. Afterwards the other accessors,
	// and a second Finish, trip their assertions.
	handle->state = RequestHandle::dead;
	if (handle->error)
	{
		throw http::RequestError(*handle->error);
	}
	// Nobody reads the body of a dead request: it leaves without a copy.
	return { handle->statusCode, std::move(handle->responseBody) };
}

ByteString http::TooLargeText(std::uint64_t bound)
{
	// Whole multiples are shown in MiB: 3145728 gives "3 MiB", while 1500000 gives "1500000
	// bytes".
	auto amount = bound % mebibyte ? std::to_string(bound) + " bytes" : std::to_string(bound / mebibyte) + " MiB";
	return "reply too large: more than " + amount;
}
