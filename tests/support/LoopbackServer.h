// The HTTPS server of the request tests: tests/support/loopback_server.py on 127.0.0.1,
// with certificates made by openssl in a temporary folder of this process. Started on the
// first use in a process and ended when the process ends.
#pragma once
#include "client/http/transport/Request.h"
#include "client/http/requestmanager/RequestManager.h"
#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace loopback
{
	struct Server
	{
		int port = 0;
		// The CA that signed the server's certificate (for IP 127.0.0.1), a CA that signed
		// nothing of it, and a folder holding the first CA under its hash name.
		ByteString caFile;
		ByteString unrelatedCaFile;
		ByteString caPath;
		// An empty folder of this process, for files of the tests.
		ByteString scratch;

		ByteString Url(const ByteString &target) const
		{
			return "https://127.0.0.1:" + std::to_string(port) + target;
		}
	};

	// Null, with the reason, when python3 or openssl is missing or the server did not start.
	const Server *Get(std::string &reason);

	// The server, or null after skipping the test (failing it under CI=true) with the reason
	// it cannot run here. The caller returns from SetUp when it is null.
	const Server *RequireServer();

	// A second server with the same certificate on another port of 127.0.0.1, for redirects
	// that leave the first one; started on the first call, after Get. 0 when it did not start.
	int SecondPort();

	// A port of 127.0.0.1 on which nothing listens (bound and released again).
	int ClosedPort();

	// Transfers of the tests go straight to 127.0.0.1: libcurl would read these. Call before
	// a request manager exists.
	void ClearProxyEnvironment();

	// The bytes as the lower-case hex digits that the "/raw" route takes.
	inline ByteString Hex(const ByteString &bytes)
	{
		static const char digits[] = "0123456789abcdef";
		ByteString hex;
		for (unsigned char c : bytes)
		{
			hex.push_back(digits[c >> 4]);
			hex.push_back(digits[c & 15]);
		}
		return hex;
	}

	// Waits for a request from a test thread with a bound, instead of for ever.
	bool WaitDone(Request &request, int seconds = 20);

	// A test against the server, with its own request manager trusting the server's CA. Skips
	// (fails under CI=true) when the server cannot run here.
	class OnlineTest : public testing::Test
	{
	protected:
		void SetUp() override;
		void TearDown() override;
		// Replaces the manager.
		void MakeManager(ByteString cafile, ByteString capath, bool disableNetwork = false);

		const Server *server = nullptr;
		std::unique_ptr<RequestManager> manager;
	};
}
