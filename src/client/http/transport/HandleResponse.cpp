// The status texts and the check of a finished request's reply.
#include "client/http/transport/JsonReply.h"

namespace http
{
	// A finished request's status and body end here in either a plain return or a RequestError.
	// CheckStatus judges the status first, then HandleResponse looks at the body according to the
	// reply type the caller expects. The status texts cover HTTP codes as well as the client codes
	// from 600 up that the request manager sets, so both kinds of failure read alike.
	const char *StatusText(int code)
	{
		switch (code)
		{
		// The worker takes 0 to mean that a transfer is still under way.
		case 0: return "Status code 0 (bug?)";
		case 100: return "Continue";
		case 101: return "Switching Protocols";
		case 102: return "Processing";
		case 200: return "OK";
		case 201: return "Created";
		case 202: return "Accepted";
		case 203: return "Non-Authoritative Information";
		case 204: return "No Content";
		case 205: return "Reset Content";
		case 206: return "Partial Content";
		case 207: return "Multi-Status";
		case 300: return "Multiple Choices";
		case 301: return "Moved Permanently";
		case 302: return "Found";
		case 303: return "See Other";
		case 304: return "Not Modified";
		case 305: return "Use Proxy";
		case 306: return "Switch Proxy";
		case 307: return "Temporary Redirect";
		case 400: return "Bad Request";
		case 401: return "Unauthorized";
		case 402: return "Payment Required";
		case 403: return "Forbidden";
		case 404: return "Not Found";
		case 405: return "Method Not Allowed";
		case 406: return "Not Acceptable";
		case 407: return "Proxy Authentication Required";
		case 408: return "Request Timeout";
		case 409: return "Conflict";
		case 410: return "Gone";
		case 411: return "Length Required";
		case 412: return "Precondition Failed";
		case 413: return "Request Entity Too Large";
		case 414: return "Request URI Too Long";
		case 415: return "Unsupported Media Type";
		case 416: return "Requested Range Not Satisfiable";
		case 417: return "Expectation Failed";
		case 418: return "I'm a teapot";
		case 422: return "Unprocessable Entity";
		case 423: return "Locked";
		case 424: return "Failed Dependency";
		case 425: return "Unordered Collection";
		case 426: return "Upgrade Required";
		case 444: return "No Response";
		case 450: return "Blocked by Windows Parental Controls";
		case 499: return "Client Closed Request";
		case 500: return "Internal Server Error";
		case 501: return "Not Implemented";
		case 502: return "Bad Gateway";
		case 503: return "Service Unavailable";
		case 504: return "Gateway Timeout";
		case 505: return "HTTP Version Not Supported";
		case 506: return "Variant Also Negotiates";
		case 507: return "Insufficient Storage";
		case 509: return "Bandwidth Limit Exceeded";
		case 510: return "Not Extended";
		// Client codes: no HTTP status could be obtained.
		case 600: return "Internal Client Error";
		case 601: return "Unsupported Protocol";
		case 602: return "Server Not Found";
		// Raised by CheckStatus for an empty 200 reply; no libcurl code maps to it.
		case 603: return "Malformed Response";
		// Set by RequestManager::RegisterRequest without any transfer.
		case 604: return "Network Not Available";
		case 605: return "Request Timed Out";
		case 606: return "Malformed URL";
		case 607: return "Connection Refused";
		case 608: return "Proxy Server Not Found";
		case 609: return "SSL: Invalid Certificate Status";
		case 611: return "Too Many Redirects";
		case 612: return "SSL: Connect Error";
		case 613: return "SSL: Crypto Engine Not Found";
		case 614: return "SSL: Failed to Set Default Crypto Engine";
		case 615: return "SSL: Local Certificate Issue";
		case 616: return "SSL: Unable to Use Specified Cipher";
		case 617: return "SSL: Failed to Initialise Crypto Engine";
		case 618: return "SSL: Failed to Load CACERT File";
		case 619: return "SSL: Failed to Load CRL File";
		case 620: return "SSL: Issuer Check Failed";
		case 621: return "SSL: Pinned Public Key Mismatch";
		// Codes without an entry still give a message: 429 becomes "HTTP Error 429: Unknown Status
		// Code".
		default: return "Unknown Status Code";
		}
	}

	void ThrowStatus(int status)
	{
		throw RequestError("HTTP Error " + std::to_string(status) + ": " + StatusText(status));
	}

	ByteString RefusalText(std::string_view text)
	{
		// Bounds how much of a server's text can end up in an error message; the JSON check cuts
		// its "Error" text here too.
		return CutUtf8(text, maxRefusalLength);
	}

	void CheckStatus(const ByteString &body, int status)
	{
		// Other success codes fail as well: 204 throws "HTTP Error 204: No Content".
		if (status != 200 && status != 302)
		{
			ThrowStatus(status);
		}
		// Applies to every reply type, even responseNone. An empty 302 passes.
		if (status == 200 && body.empty())
		{
			ThrowStatus(603);
		}
	}

	void HandleResponse(const ByteString &body, int status, ResponseType type)
	{
		CheckStatus(body, status);
		// A redirect's body is not examined, so neither "OK" nor JSON is demanded of it.
		if (status == 302)
		{
			return;
		}
		switch (type)
		{
		case responseOk:
			// Only the start counts, so text may follow the "OK". Any other body is taken as the
			// server's refusal and becomes the error text.
			if (!body.starts_with("OK"))
			{
				throw RequestError(RefusalText(body));
			}
			break;
		case responseJson:
			// The parsed value is dropped; the call matters for what it throws on unreadable JSON
			// or a "Status" other than 1. It repeats CheckStatus, which has already passed.
			// Callers that need the value use HandleJsonResponse directly.
			HandleJsonResponse(body, status, type);
			break;
		// The content is free, but CheckStatus has already required that there is some.
		case responseNone:
			break;
		}
	}
}
