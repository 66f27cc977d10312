// The program's one pool of worker threads, for work that splits into parts whose results
// do not depend on which thread runs them or in what order.
#pragma once
#include <type_traits>
#include <utility>

namespace WorkerPool
{
	// A borrowed callable; it must outlive the call it is passed to. Passing it allocates
	// nothing.
	template<class Signature>
	class FunctionRef;

	template<class Result, class... Arguments>
	class FunctionRef<Result(Arguments...)>
	{
	public:
		template<class Callable, class = std::enable_if_t<!std::is_same_v<std::decay_t<Callable>, FunctionRef>>>
		FunctionRef(Callable &&callable) :
			object(const_cast<void *>(static_cast<const void *>(&callable))),
			call([](void *object, Arguments... arguments) -> Result {
				return (*static_cast<std::remove_reference_t<Callable> *>(object))(std::forward<Arguments>(arguments)...);
			})
		{
		}

		Result operator()(Arguments... arguments) const
		{
			return call(object, std::forward<Arguments>(arguments)...);
		}

	private:
		void *object;
		Result (*call)(void *, Arguments...);
	};

	// Takes the part number.
	using PartFunction = FunctionRef<void(int)>;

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
	// Runs feed on the calling thread, which hands the parts over one by one as it works out
	// what they need: each call start() has the next part, numbered 0, 1, 2... in the order
	// of the calls, run on the pool's threads while feed goes on, and the caller joins in
	// once feed has returned. The parts begin in that order. Returns when feed has returned
	// and every started part has finished. What feed did before a start happens before the
	// part it starts. With one worker, start() runs the part on the caller before it
	// returns. An exception thrown by feed or a part is rethrown here once the started parts
	// are done or cancelled. The same rules as for ForEach hold for the parts.
	void ForEachStarted(PartFunction part, FunctionRef<void(FunctionRef<void()> start)> feed);
}
