// The pool on oneTBB: one shared set of threads for every calling thread, with an arena
// that caps how many of them take part. This file is built without ThreadSanitizer's
// instrumentation in such builds, since the library's own synchronisation is invisible to
// it; the calls below tell it what the library orders: everything before a call happens
// before each of its parts, and each part before the call returns. That order covers every
// touch of the call's own state too, the counters its parts share among them: without
// optimisation this file calls the out-of-line copies of inline code such as std::atomic's
// operators, and the linker may pick the instrumented copy another file emitted.
#include "common/WorkerPool.h"
#include <tbb/info.h>
#include <tbb/parallel_for.h>
#include <tbb/task_group.h>
#include <tbb/task_arena.h>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#ifdef VORLIX_TSAN_ANNOTATIONS
#include <sanitizer/tsan_interface.h>
#endif

#ifdef VORLIX_TSAN_ANNOTATIONS
// The reports to overlook in ThreadSanitizer builds, here since the program and each test
// program that reaches the code below link this file. Most are about a library that is
// not instrumented, whose own synchronisation the sanitizer cannot see. Only the calls the
// library itself makes to the functions the sanitizer intercepts (allocation, memory,
// mutex and thread calls) are overlooked: a race with our code's accesses on both sides is
// still reported, also when one side runs on a thread of the library or under its frames.
// - oneTBB: the memory calls it makes (its own buffers, which only it touches);
// - GLib, GIO and libsecret (under the keyring's D-Bus calls): blocks they fill on the
//   calling thread and send or free on their own "gdbus" thread, handed over through their
//   own atomics and locks, and libsecret's pool of secure memory;
// - Mesa's software renderer (under SDL's window): its worker threads and the mutexes and
//   fences it destroys after waiting on them with its own futexes. The sanitizer ends the
//   process when a library named here is unloaded: the SDL front end keeps it loaded.
// And one of the program's own: the fault screen, which after a fatal signal formats the
// report and draws it from the signal handler on purpose, allocating as it goes, and then
// ends the process.
extern "C" const char *__tsan_default_suppressions()
{
	return "called_from_lib:libtbb.so\n"
	       "called_from_lib:libglib-2.0.so\n"
	       "called_from_lib:libgio-2.0.so\n"
	       "called_from_lib:libsecret-1.so\n"
	       "called_from_lib:swrast_dri.so\n"
	       "signal:OnFatalSignal\n";
}
#endif

#ifdef __SANITIZE_ADDRESS__
// The leaks to overlook in AddressSanitizer builds, beside the list above and for the same
// programs: only allocations made inside a system library and never freed by it, such as
// the D-Bus connection state that SDL's video start leaves when no session bus answers.
// Nothing of the program's own code is listed.
extern "C" const char *__lsan_default_suppressions()
{
	return "leak:libdbus-1.so\n";
}
#endif

namespace
{
	// What happened on this thread before Publish happens before what follows Receive of
	// the same address on another thread.
	void Publish([[maybe_unused]] void *address)
	{
#ifdef VORLIX_TSAN_ANNOTATIONS
		__tsan_release(address);
#endif
	}

	void Receive([[maybe_unused]] void *address)
	{
#ifdef VORLIX_TSAN_ANNOTATIONS
		__tsan_acquire(address);
#endif
	}

	// Publishes when it goes out of scope, also when a part throws.
	struct PublishAtEnd
	{
		void *address;
		~PublishAtEnd()
		{
			Publish(address);
		}
	};

	// One call's two addresses, distinct so that its parts are ordered after the start of
	// the call and before its end, but not among themselves: the start is published as the
	// call begins, the end received as it returns.
	struct CallOrder
	{
		char started = 0;
		char finished = 0;

		CallOrder()
		{
			Publish(&started);
		}

		~CallOrder()
		{
			Receive(&finished);
		}

		CallOrder(const CallOrder &) = delete;
		CallOrder &operator=(const CallOrder &) = delete;

		// One part of the call, on whichever thread runs it.
		template<class Body>
		void Part(Body &&body)
		{
			Receive(&started);
			PublishAtEnd end{ &finished };
			body();
		}
	};

	struct Pool
	{
		std::mutex mutex;
		int workers = 0;
		// Null with one worker: the parts then run on the caller without the library.
		std::shared_ptr<tbb::task_arena> arena;

		Pool()
		{
			Configure(0);
		}

		void Configure(int count)
		{
			int machine = std::max(1, tbb::info::default_concurrency());
			workers = count > 0 ? count : machine;
			arena = workers > 1 ? std::make_shared<tbb::task_arena>(workers) : nullptr;
			if (arena)
			{
				StartThreads(std::min(workers, machine));
			}
		}

		// The library starts its threads when work first asks for them, each allocating as
		// it starts; the pool has them all start now, so that later calls (inside a frame)
		// allocate nothing. Each of the parts waits for the others, for a second at most.
		void StartThreads(int threads)
		{
			std::atomic<int> arrived{ 0 };
			auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(1);
			CallOrder order;
			arena->execute([&] {
				tbb::parallel_for(0, threads, [&](int) {
					order.Part([&] {
						arrived++;
						while (arrived < threads && std::chrono::steady_clock::now() < deadline)
						{
							std::this_thread::yield();
						}
					});
				}, tbb::simple_partitioner());
			});
		}
	};

	Pool &Instance()
	{
		static Pool pool;
		return pool;
	}
}

int WorkerPool::Workers()
{
	Pool &pool = Instance();
	std::lock_guard lock(pool.mutex);
	return pool.workers;
}

void WorkerPool::SetWorkers(int count)
{
	Pool &pool = Instance();
	std::lock_guard lock(pool.mutex);
	pool.Configure(std::max(0, count));
}

namespace
{
	std::shared_ptr<tbb::task_arena> CurrentArena()
	{
		Pool &pool = Instance();
		std::lock_guard lock(pool.mutex);
		return pool.arena;
	}
}

void WorkerPool::ForEach(int count, PartFunction part)
{
	if (count <= 0)
	{
		return;
	}
	auto arena = CurrentArena();
	if (!arena || count == 1)
	{
		for (int k = 0; k < count; k++)
		{
			part(k);
		}
		return;
	}
	CallOrder order;
	// Isolated, so that while the caller waits for its parts it takes up no other caller's
	// (a frame never waits for a save's compression).
	arena->execute([&] {
		tbb::this_task_arena::isolate([&] {
			tbb::parallel_for(0, count, [&](int k) {
				order.Part([&] {
					part(k);
				});
			}, tbb::simple_partitioner());
		});
	});
}

void WorkerPool::ForEachStarted(PartFunction part, FunctionRef<void(FunctionRef<void()> start)> feed)
{
	auto arena = CurrentArena();
	if (!arena)
	{
		int next = 0;
		auto start = [&] {
			part(next++);
		};
		feed(start);
		return;
	}
	// The start is published again before each start of a part, so that each part sees
	// what feed did up to it. Feed itself runs on one of the pool's threads when the arena
	// has no room for the caller.
	// Each task runs the earliest part no task has taken yet, whichever task the library
	// runs first (a thread runs its own newest first), so that a part started early never
	// waits behind later ones. A task always finds one: there are as many as parts.
	std::atomic<int> taken{ 0 };
	CallOrder order;
	arena->execute([&] {
		order.Part([&] {
			tbb::this_task_arena::isolate([&] {
				tbb::task_group group;
				auto start = [&] {
					Publish(&order.started);
					group.run([&] {
						order.Part([&] {
							int k = taken++;
							// Received again once the part is known: its start is then
							// surely published.
							Receive(&order.started);
							part(k);
						});
					});
				};
				try
				{
					feed(start);
				}
				catch (...)
				{
					group.cancel();
					group.wait();
					throw;
				}
				group.wait();
			});
		});
	});
}
