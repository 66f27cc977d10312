// The worker counts the benchmarks of work spread over the pool run with, in one run:
// a benchmark registered with ForWorkerCounts reads its count with UseWorkers.
#pragma once
#include "common/WorkerPool.h"
#include <benchmark/benchmark.h>

inline void ForWorkerCounts(benchmark::internal::Benchmark *benchmark)
{
	benchmark->ArgName("workers");
	for (int workers : { 1, 2, 4, 8 })
	{
		benchmark->Arg(workers);
	}
}

// Sets the pool to the benchmark's count for the run and back to the machine's after it.
class UseWorkers
{
public:
	explicit UseWorkers(const benchmark::State &state)
	{
		WorkerPool::SetWorkers(int(state.range(0)));
	}
	~UseWorkers()
	{
		WorkerPool::SetWorkers(0);
	}
	UseWorkers(const UseWorkers &) = delete;
	UseWorkers &operator=(const UseWorkers &) = delete;
};
