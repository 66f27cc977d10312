// The memory a reply takes on its way to its caller, over real HTTPS from the loopback
// server: how far the resident set rises above where it was while a reply arrives and is
// handed over, as a multiple of the reply's size ("peak_over_size"), with and without an
// announced length; a reply that never ends, against a save's bound ("peak_over_bound");
// and the reading of a JSON reply that has arrived, from its body to its parsed value
// ("JsonReply", peak_over_size against the body), for the densest reply the value bound
// accepts, replies of the largest size past it, and one text as large as the bound allows;
// and the reading of the largest texts of each kind by their requests ("ServerText":
// peak_over_size against the body; the time is what the main thread spends reading).
#include "client/SaveInfo.h"
#include "client/http/ReadRequests.h"
#include "client/http/ReplyBounds.h"
#include "client/http/StartupRequest.h"
#include "client/http/WriteRequests.h"
#include "client/http/RequestTestSupport.h"
#include "client/http/transport/JsonReply.h"
#include "client/http/transport/Request.h"
#include "client/http/requestmanager/RequestManager.h"
#include "support/LoopbackServer.h"
#include <benchmark/benchmark.h>
#include <fstream>
#include <functional>
#include <string>

namespace
{
	// A field of /proc/self/status in bytes (VmRSS now, VmHWM the peak), or -1.
	long long StatusBytes(const std::string &field)
	{
		std::ifstream status("/proc/self/status");
		std::string name;
		long long kib;
		while (status >> name)
		{
			if (name == field + ":")
			{
				status >> kib;
				return kib * 1024;
			}
			status.ignore(1 << 10, '\n');
		}
		return -1;
	}

	// Starts a new peak from the resident set of now.
	bool ResetPeak()
	{
		std::ofstream clear("/proc/self/clear_refs");
		clear << "5";
		return bool(clear.flush());
	}

	// The rise of the peak while the request runs and its body is taken; -1 when it cannot
	// be measured here.
	long long PeakRise(const ByteString &uri, std::uint64_t bound)
	{
		auto before = StatusBytes("VmRSS");
		if (before < 0 || !ResetPeak())
		{
			return -1;
		}
		Request request(uri);
		request.LimitResponseSize(bound);
		request.Start();
		if (!loopback::WaitDone(request, 120))
		{
			return -1;
		}
		try
		{
			auto reply = request.Finish();
			benchmark::DoNotOptimize(reply.second.data());
		}
		catch (const http::RequestError &)
		{
		}
		return StatusBytes("VmHWM") - before;
	}

	// Fetches count bytes from the server under the bound, and records the peak's rise over
	// the bound as the counter.
	void Measure(benchmark::State &state, std::uint64_t count, bool announced, std::uint64_t bound, const char *counter)
	{
		std::string reason;
		auto *server = loopback::Get(reason);
		if (!server)
		{
			state.SkipWithError(reason.c_str());
			return;
		}
		loopback::ClearProxyEnvironment();
		auto manager = RequestManager::Create("", server->caFile, "", false);
		auto uri = server->Url("/bytes?count=" + std::to_string(count) + (announced ? "" : "&length=no"));
		long long rise = 0;
		for (auto _ : state)
		{
			rise = PeakRise(uri, bound);
		}
		state.counters[counter] = double(rise) / double(bound);
	}

	void Reply(benchmark::State &state, bool announced)
	{
		auto size = std::uint64_t(state.range(0)) << 20;
		Measure(state, size, announced, size, "peak_over_size");
	}

	void EndlessReply(benchmark::State &state)
	{
		// The route's most, far past the bound.
		Measure(state, std::uint64_t(1) << 30, false, http::maxSaveDataReplyBytes, "peak_over_bound");
	}
}

namespace
{
	// prefix, then copies of item separated by commas up to bytes in all, then suffix.
	ByteString Repeated(const std::string &prefix, const std::string &item, const std::string &suffix, size_t bytes)
	{
		ByteString body = prefix;
		while (body.size() + item.size() + 1 + suffix.size() <= bytes)
		{
			body += item;
			body += ",";
		}
		body.pop_back();
		return body + suffix;
	}

	void JsonReply(benchmark::State &state, ByteString body)
	{
		long long rise = -1;
		for (auto _ : state)
		{
			auto before = StatusBytes("VmRSS");
			if (before < 0 || !ResetPeak())
			{
				state.SkipWithError("the resident set cannot be measured here");
				return;
			}
			try
			{
				auto value = http::HandleJsonResponse(body, 200, http::responseJson);
				benchmark::DoNotOptimize(value.size());
			}
			catch (const http::RequestError &)
			{
			}
			rise = StatusBytes("VmHWM") - before;
		}
		state.counters["peak_over_size"] = double(rise) / double(body.size());
	}

	const size_t largest = http::maxJsonReplyBytes;

	// A body of the largest size: before, one text of 'x' filling it, after.
	ByteString LargestText(const std::string &before, const std::string &after)
	{
		return before + std::string(largest - before.size() - after.size(), 'x') + after;
	}

	using ReadBody = std::function<void(ByteString body)>;

	// Finishes a request of class R, built from the arguments, with the body as its reply.
	template<class R, class... Arguments>
	ReadBody ReadWith(Arguments... arguments)
	{
		return [=](ByteString body) {
			http_test::Finished<R> request(200, std::move(body), arguments...);
			try
			{
				request.Finish();
			}
			catch (const http::RequestError &)
			{
			}
		};
	}

	void ServerText(benchmark::State &state, const std::string &before, const std::string &after, const ReadBody &read)
	{
		long long rise = -1;
		for (auto _ : state)
		{
			state.PauseTiming();
			auto body = LargestText(before, after);
			auto start = StatusBytes("VmRSS");
			if (start < 0 || !ResetPeak())
			{
				state.SkipWithError("the resident set cannot be measured here");
				return;
			}
			state.ResumeTiming();
			read(std::move(body));
			rise = StatusBytes("VmHWM") - start;
		}
		state.counters["peak_over_size"] = double(rise) / double(largest);
	}
}

BENCHMARK_CAPTURE(JsonReply, ValueBoundOfZeros, Repeated(R"({"X":[)", "0", "]}", 2 * http::maxReplyValues - 2))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JsonReply, LargestOfEmptyObjects, Repeated(R"({"Status":1,"Notifications":[)", "{}", "]}", largest))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JsonReply, LargestOfEmptyArrays, Repeated(R"({"X":[)", "[]", "]}", largest))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JsonReply, LargestText, R"({"Description":")" + ByteString(largest - 20, 'd') + "\"}")->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reply, Announced, true)->Arg(16)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Reply, Unannounced, false)->Arg(16)->Arg(200)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(EndlessReply)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, SaveTitle, R"({"ID":1,"Name":")", "\"}", ReadWith<SaveInfoRequest>(1, 0))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, SaveDescriptionKeptWhole, R"({"ID":1,"Description":")", "\"}", ReadWith<SaveInfoRequest>(1, 0))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, BrowsedUserName, R"({"Count":1,"Saves":[{"ID":1,"Username":")", "\"}]}", ReadWith<SearchSavesRequest>(0, 20, ByteString(), 0, 0, 0))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, CommentUserName, R"([{"Username":")", "\"}]", ReadWith<CommentsRequest>(1, 0, 20))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, CommentText, R"([{"Username":"u","Text":")", "\"}]", ReadWith<CommentsRequest>(1, 0, 20))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, Changelog, R"({"Status":1,"Updates":{"Snapshot":{"Snapshot":9,"File":"/u","Changelog":")", "\"}}}", ReadWith<StartupRequest>(true))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, Biography, R"({"User":{"Biography":")", "\"}}", ReadWith<UserInfoRequest>(ByteString("Bob")))->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(ServerText, LoginUserName, R"({"Status":1,"UserID":7,"Username":")", "\"}", ReadWith<LoginRequest>(ByteString("Bob"), ByteString("pw")))->Iterations(1)->Unit(benchmark::kMillisecond);
