// One HTTP request as its caller sees it, and the record it shares with the request worker.
#pragma once
#include "common/String.h"
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <utility>
#include <variant>
#include <vector>

struct curl_slist;
struct curl_mime;
class RequestManager;

// Request headers are sent in the order added; response headers keep the server's order
// with the name in ASCII lower case.
struct Header
{
	ByteString name;
	ByteString value;

	bool operator==(const Header &) const = default;
};

// One part of a multipart form. The value may hold binary data; a file part has a file name.
struct FormItem
{
	ByteString name;
	ByteString value;
	std::optional<ByteString> filename;
	std::optional<ByteString> contentType;
};

using PostData = std::variant<ByteString, std::vector<FormItem>>;

namespace http
{
	// The text of every request failure; it is shown to the user unchanged.
	class RequestError : public std::runtime_error
	{
	public:
		using std::runtime_error::runtime_error;
	};
}

// Shared by the Request and the worker. The worker writes the results and transport
// fields while the state is running and publishes them by setting done under stateMutex;
// the requesting side reads them only after it has seen done under the same mutex.
struct RequestHandle
{
	enum class State
	{
		ready,
		running,
		done,
		dead,
	};
	using enum State;

	ByteString uri;
	// Absent: GET, or POST when isPost is set.
	std::optional<ByteString> verb;
	bool isPost = false;
	PostData postData;
	std::vector<Header> headers;

	State state = ready;
	std::mutex stateMutex;
	std::condition_variable stateCv;

	// Expected body size, -1 while unknown.
	std::atomic<int64_t> bytesTotal = -1;
	std::atomic<int64_t> bytesDone = 0;
	// 0 until the transfer ends; then an HTTP status or a client code from 600 to 621.
	int statusCode = 0;
	ByteString responseBody;
	std::vector<Header> responseHeaders;
	// Present only when the transfer failed.
	std::optional<ByteString> error;
	// The request fails with this text (status 600) as soon as it is started.
	std::optional<ByteString> failEarly;
	// The largest body kept, in bytes; 0 for no bound. A longer reply ends the transfer
	// with status 600 and TooLargeText.
	std::uint64_t maxResponseBytes = 0;
	// The request carries credentials: a redirect may lead only to the scheme, host and
	// port of uri, and one elsewhere ends it (status 600, redirectRefusedText) before
	// anything is sent there.
	bool sameOriginRedirectsOnly = false;

	// Transport state of the worker: header list, form, easy handle (a CURL *).
	curl_slist *curlHeaders = nullptr;
	curl_mime *curlPostFields = nullptr;
	void *curlEasy = nullptr;
	char curlErrorBuffer[256] = {};
	bool curlAddedToMulti = false;
	bool gotStatusLine = false;
	// Why the worker ended the transfer itself, for the text of its failure.
	bool responseTooLarge = false;
	bool redirectRefused = false;

	explicit RequestHandle(ByteString newUri) : uri(std::move(newUri))
	{
	}

	// Moves running to done exactly once, wakes a waiter and writes the outcome's log line:
	// the error, or for a status of 400 or more the status and the URI without its query.
	void MarkDone();
};

// Built, started and polled on one thread (the main thread, or a task that waits on it).
// Destroying a running request cancels its transfer; nothing else does.
class Request
{
public:
	explicit Request(ByteString uri);
	~Request();
	Request(const Request &) = delete;
	Request &operator=(const Request &) = delete;

	// Configuration, only before Start.
	// A method that is not an HTTP token (http::IsToken) would let the request line carry
	// more than a method: the request then fails early with invalidMethodText.
	void Verb(ByteString newVerb);
	void FailEarly(ByteString error);
	// The transport alone frames the message. A name that is not an HTTP token (a colon
	// in it would end the name early and set a header of another name), a value holding
	// CR, LF or NUL (which would split the header block), and Content-Length or
	// Transfer-Encoding in any case (which would move where the body ends) fail the
	// request early with invalidHeaderText. The program's own headers all pass.
	void AddHeader(Header header);
	// A form item whose name, file name or content type holds CR, LF or NUL would split
	// its part's header block: the request then fails early with invalidFormItemText.
	void SetPostData(PostData data);
	// Nothing for an empty or "-1" user; with a session "X-Auth-User-Id" and
	// "X-Auth-Session-Key" (and the request keeps its redirects on its server), without
	// one "X-Auth-User".
	void AddAuthHeaders(ByteString id, ByteString session);
	// A body of more than bytes ends the transfer as a failure as soon as it passes them.
	void LimitResponseSize(std::uint64_t bytes);
	// For a request that carries a secret (a session, a password): it follows redirects
	// only to the scheme, host and port it was sent to.
	void KeepRedirectsOnServer();

	// Hands the request to the worker; a request that fails early, or any request while the
	// network is disabled, is already done when this returns.
	void Start();
	// Never blocks on the network.
	bool CheckDone() const;
	// (total, done) body bytes; total is -1 while unknown.
	std::pair<int64_t, int64_t> CheckProgress() const;
	// Blocks until done; for background tasks, never the main thread.
	void Wait();

	// Once done, without consuming the result.
	int StatusCode() const;
	std::vector<Header> ResponseHeaders() const;
	// Once done: the status and body, or the transport error as http::RequestError. Either
	// way the request is finished afterwards.
	std::pair<int, ByteString> Finish();

protected:
	std::shared_ptr<RequestHandle> handle;

	friend class RequestManager;
};

namespace http
{
	enum class ResponseType
	{
		// A plain-text reply that must begin with "OK".
		responseOk,
		// A JSON reply whose "Status" is checked.
		responseJson,
		// The body is not looked at.
		responseNone,
	};
	using enum ResponseType;

	inline constexpr std::uint64_t mebibyte = std::uint64_t(1) << 20;

	// The failures that the worker gives a transfer it ends itself.
	ByteString TooLargeText(std::uint64_t bound);
	inline constexpr const char *redirectRefusedText = "redirect to another server refused: the request carries credentials";

	// Whether the text is an HTTP token, as a method and a header name must be: one or
	// more token characters (letters, digits and !#$%&'*+-.^_`|~), nothing else.
	bool IsToken(const ByteString &text);
	inline constexpr const char *invalidMethodText = "invalid method";
	inline constexpr const char *invalidHeaderText = "invalid header";
	inline constexpr const char *invalidFormItemText = "invalid form item";

	// The most characters of a server's refusal that its RequestError carries: the "Error"
	// of a JSON reply (a refused login, among others) and a plain-text reply that does not
	// begin with "OK" (a refused vote or upload). A longer one is cut (CutUtf8).
	inline constexpr size_t maxRefusalLength = 1000;

	const char *StatusText(int code);
	// Throws RequestError "HTTP Error <status>: " and the status's text.
	[[noreturn]] void ThrowStatus(int status);
	// A refusal's text as it is shown: cut to maxRefusalLength.
	ByteString RefusalText(std::string_view text);
	// Throws (ThrowStatus) unless the status is 302, or 200 with a body.
	void CheckStatus(const ByteString &body, int status);
	// Returns when the reply is acceptable, else throws RequestError.
	void HandleResponse(const ByteString &body, int status, ResponseType type);
}
