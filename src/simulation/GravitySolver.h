// The Newtonian gravity field: an FFT convolution of the block masses with an
// inverse-square kernel, computed on a worker thread one frame behind the particles.
#pragma once
#include "simulation/CellGrid.h"
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

class GravitySolver
{
	struct Buffers;
	// The FFT buffers and plans; null until the first exchange.
	std::unique_ptr<Buffers> buffers;
	bool initialised = false;
	std::thread worker;
	bool workPending = false;
	bool stopRequested = false;
	std::mutex mutex;
	std::condition_variable condition;
	GravityInput input;
	GravityOutput output;
	// A job was handed to the worker and its result not yet given to the world.
	bool resultPending = false;

	void Initialise();
	void Work();
	void Compute();

public:
	GravitySolver();
	GravitySolver(const GravitySolver &) = delete;
	GravitySolver &operator=(const GravitySolver &) = delete;
	// Stops and joins the worker, then frees the buffers and plans.
	~GravitySolver();

	// Called once per running frame on the main thread. Waits for the worker, hands the
	// finished field to simOutput (by swapping grids) and, when the input changed or
	// force is set, hands simInput over and starts the next job.
	void Exchange(GravityOutput &simOutput, GravityInput &simInput, bool force);
};
