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
	// The FFT buffers and plans; null until the first exchange. The worker is the only
	// thread that executes the plans.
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

	// Allocates the buffers, makes the plans and starts the worker, whose first job is
	// the kernel spectra.
	void Initialise();
	void WaitUntilIdle(std::unique_lock<std::mutex> &lock);
	void Work();
	void BuildKernelSpectra();
	void Compute();

public:
	// The force at a block one block from a unit mass, per unit mass: force = strength *
	// (block - mass block) / distance^3 for every unshielded pair.
	static constexpr float strength = -0.6673f;

	GravitySolver();
	GravitySolver(const GravitySolver &) = delete;
	GravitySolver &operator=(const GravitySolver &) = delete;
	// Stops and joins the worker, then frees the buffers and plans.
	~GravitySolver();

	// Called once per running frame on the main thread. Waits for the worker, hands the
	// finished field to simOutput (by swapping grids) and, when the input changed or
	// force is set, hands simInput's mass over (by swapping) with a copy of its mask and
	// starts the next job. Throws std::bad_alloc or std::runtime_error when the FFT
	// set-up fails and std::system_error when the worker cannot be started.
	void Exchange(GravityOutput &simOutput, GravityInput &simInput, bool force);
};
