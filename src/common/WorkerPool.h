// The program's one pool of worker threads, for work that splits into parts whose results
// do not depend on which thread runs them or in what order.
#pragma once
#include <type_traits>
#include <utility>

namespace WorkerPool
{
	// A borrowed callable taking the part number; it must outlive the call it is passed to.
	// Passing it allocates nothing.
	class PartFunction
	{
	public:
		template<class Callable, class = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, PartFunction>>>
		PartFunction(Callable &&callable) :
			object(const_cast<void *>(static_cast<const void *>(&callable))),
			call([](void *object, int part) {
				(*static_cast<std::remove_reference_t<Callable> *>(object))(part);
			})
		{
		}

		void operator()(int part) const
		{
			call(object, part);
		}

	private:
		void *object;
		void (*call)(void *, int);
	};

	// How many threads work on one ForEach at most, the calling thread included: the
	// machine's processors unless SetWorkers chose otherwise.
	int Workers();
	// Limits the threads of later ForEach calls to count (at least 1); 0 returns to the
	// machine's number. For measurements and tests; the threads themselves are made once.
	void SetWorkers(int count);
	// Runs part(k) for every k from 0 to count - 1 and returns when all have finished. The
	// parts may run at the same time on the pool's threads and the caller's, in any order;
	// with one worker they run in order on the calling thread. An exception thrown by a
	// part is rethrown here once the others are done or cancelled. Parts must not run
	// script callbacks or touch the interface, and must not wait for the calling thread.
	void ForEach(int count, PartFunction part);
}
