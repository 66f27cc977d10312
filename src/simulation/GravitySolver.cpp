/*
 * Turns block masses into two force grids by multiplying spectra instead of summing over pairs of
 * blocks. The main thread and the worker take turns: Exchange waits until workPending is false,
 * collects the last result, fills input and sets workPending; Work does the job and clears the
 * flag. Whoever does not have the turn keeps off input, output and the buffers, so the mutex has
 * to guard just the flags. The worker's first job is BuildKernelSpectra, whose spectra Compute
 * reuses in every later job.
 */
#include "simulation/GravitySolver.h"
#include <algorithm>
#include <cmath>
#include <cstring>
#include <fftw3.h>
#include <initializer_list>
#include <new>
#include <stdexcept>

namespace
{
// The mass grid sits in one quarter of a grid twice its size in each direction, so the
// circular convolution never wraps over an edge.
constexpr int fftRows = 2 * YCELLS;
constexpr int fftColumns = 2 * XCELLS;
// The spectrum of real data mirrors itself, so FFTW stores just this part of each row: 8 real
// columns would give 5 complex ones.
constexpr int fftComplexColumns = fftColumns / 2 + 1;
constexpr int realCount = fftRows * fftColumns;
constexpr int complexCount = fftRows * fftComplexColumns;

// The FFTW planner keeps process-wide state and may not run on two threads at once,
// whichever solvers the threads serve.
std::mutex plannerMutex;

template<typename T>
T *AllocateFft(int count)
{
	void *memory = fftwf_malloc(sizeof(T) * std::size_t(count));
	if (!memory)
	{
		throw std::bad_alloc();
	}
	return static_cast<T *>(memory);
}
}

struct GravitySolver::Buffers
{
	float *paddedMass = nullptr;
	float *forceXResult = nullptr;
	float *forceYResult = nullptr;
	fftwf_complex *kernelSpectrumX = nullptr;
	fftwf_complex *kernelSpectrumY = nullptr;
	fftwf_complex *massSpectrum = nullptr;
	fftwf_complex *productX = nullptr;
	fftwf_complex *productY = nullptr;
	fftwf_plan forward = nullptr;
	fftwf_plan backwardX = nullptr;
	fftwf_plan backwardY = nullptr;

	Buffers()
	{
		try
		{
			paddedMass = AllocateFft<float>(realCount);
			forceXResult = AllocateFft<float>(realCount);
			forceYResult = AllocateFft<float>(realCount);
			kernelSpectrumX = AllocateFft<fftwf_complex>(complexCount);
			kernelSpectrumY = AllocateFft<fftwf_complex>(complexCount);
			massSpectrum = AllocateFft<fftwf_complex>(complexCount);
			productX = AllocateFft<fftwf_complex>(complexCount);
			productY = AllocateFft<fftwf_complex>(complexCount);
			// Estimated, not measured: a measuring planner picks its algorithm by timing, so two
			// processes would round the field differently and a deterministic save would not
			// replay.
			std::lock_guard lock(plannerMutex);
			forward = fftwf_plan_dft_r2c_2d(fftRows, fftColumns, paddedMass, massSpectrum, FFTW_ESTIMATE);
			backwardX = fftwf_plan_dft_c2r_2d(fftRows, fftColumns, productX, forceXResult, FFTW_ESTIMATE);
			backwardY = fftwf_plan_dft_c2r_2d(fftRows, fftColumns, productY, forceYResult, FFTW_ESTIMATE);
			if (!forward || !backwardX || !backwardY)
			{
				throw std::runtime_error("cannot plan the gravity transforms");
			}
		}
		catch (...)
		{
			// The destructor does not run when the constructor throws, so the cleanup happens
			// here. Unwinding has already released the planner lock, which Release takes again.
			Release();
			throw;
		}
		// The three quarters outside the masses stay 0 for good.
		std::fill(paddedMass, paddedMass + realCount, 0.0f);
	}

	~Buffers()
	{
		Release();
	}

	Buffers(const Buffers &) = delete;
	Buffers &operator=(const Buffers &) = delete;

private:
	void Release()
	{
		{
			std::lock_guard lock(plannerMutex);
			for (fftwf_plan plan : { forward, backwardX, backwardY })
			{
				if (plan)
				{
					fftwf_destroy_plan(plan);
				}
			}
		}
		for (void *memory : std::initializer_list<void *>{ paddedMass, forceXResult, forceYResult, kernelSpectrumX,
		                                                   kernelSpectrumY, massSpectrum, productX, productY })
		{
			fftwf_free(memory);
		}
	}
};

GravitySolver::GravitySolver() = default;

GravitySolver::~GravitySolver()
{
	if (initialised)
	{
		{
			std::unique_lock lock(mutex);
			WaitUntilIdle(lock);
			stopRequested = true;
		}
		// The mutex is free again by now; joining while holding it would hang, as the worker needs
		// it to see stopRequested.
		condition.notify_all();
		worker.join();
	}
}

void GravitySolver::Initialise()
{
	buffers = std::make_unique<Buffers>();
	// The kernel spectra are the worker's first job, so that no plan runs elsewhere.
	workPending = true;
	try
	{
		worker = std::thread(&GravitySolver::Work, this);
	}
	catch (...)
	{
		// With initialised still false, the next Exchange starts over with new buffers.
		workPending = false;
		buffers.reset();
		throw;
	}
	initialised = true;
}

void GravitySolver::WaitUntilIdle(std::unique_lock<std::mutex> &lock)
{
	condition.wait(lock, [this] {
		return !workPending;
	});
}

void GravitySolver::Exchange(GravityOutput &simOutput, GravityInput &simInput, bool force)
{
	if (!initialised)
	{
		Initialise();
	}
	{
		// An idle worker touches no grid until workPending is set again, so the swaps below need
		// no lock.
		std::unique_lock lock(mutex);
		WaitUntilIdle(lock);
	}
	if (resultPending)
	{
		// Each result is swapped in once. An unchanged input starts no job, and a second swap
		// would then bring the older field back.
		resultPending = false;
		swap(output.forceX, simOutput.forceX);
		swap(output.forceY, simOutput.forceY);
	}
	constexpr std::size_t gridBytes = sizeof(float) * NCELL;
	if (force || std::memcmp(simInput.mass.Data(), input.mass.Data(), gridBytes) ||
	    std::memcmp(simInput.mask.Data(), input.mask.Data(), gridBytes))
	{
		resultPending = true;
		// The caller gets the previous job's masses back and has to write the grid anew before the
		// next exchange, or stale masses would be compared.
		swap(simInput.mass, input.mass);
		input.mask = simInput.mask;
		{
			// Setting the flag under the mutex keeps the worker from testing it, missing the
			// notification and then going to sleep.
			std::lock_guard lock(mutex);
			workPending = true;
		}
		condition.notify_all();
	}
}

void GravitySolver::Work()
{
	bool kernelJob = true;
	while (true)
	{
		{
			std::unique_lock lock(mutex);
			condition.wait(lock, [this] {
				return workPending || stopRequested;
			});
			if (stopRequested)
			{
				return;
			}
		}
		if (kernelJob)
		{
			BuildKernelSpectra();
			kernelJob = false;
		}
		else
		{
			Compute();
		}
		{
			std::lock_guard lock(mutex);
			workPending = false;
		}
		condition.notify_all();
	}
}

void GravitySolver::BuildKernelSpectra()
{
	// The result grids serve as the kernel's real grids: their contents matter only once a
	// backward transform has filled them.
	constexpr float scaledStrength = strength / float(realCount);
	// FFTW does not normalise: a forward and a backward transform together multiply by realCount,
	// which scaledStrength divides out in advance.
	float *kernelX = buffers->forceXResult;
	float *kernelY = buffers->forceYResult;
	for (int y = 0; y < fftRows; y++)
	{
		for (int x = 0; x < fftColumns; x++)
		{
			int index = y * fftColumns + x;
			float dx = float(x - XCELLS);
			float dy = float(y - YCELLS);
			// At distance 0 the formula would give NaN, which the transform would spread over the
			// whole spectrum. A block thus exerts no force on itself.
			if (x == XCELLS && y == YCELLS)
			{
				kernelX[index] = 0.0f;
				kernelY[index] = 0.0f;
				continue;
			}
			// For dx = 3 and dy = 4, r is 5 and k is 1/125, so the components are 3/125 and 4/125
			// of the strength: together 1/25, the inverse square.
			float r = std::sqrt(dx * dx + dy * dy);
			float k = 1.0f / (r * r * r);
			kernelX[index] = (dx * scaledStrength) * k;
			kernelY[index] = (dy * scaledStrength) * k;
		}
	}
	// The plan was made for paddedMass; running it on other arrays requires the same alignment,
	// which fftwf_malloc provides for all of them.
	fftwf_execute_dft_r2c(buffers->forward, kernelX, buffers->kernelSpectrumX);
	fftwf_execute_dft_r2c(buffers->forward, kernelY, buffers->kernelSpectrumY);
}

void GravitySolver::Compute()
{
	Buffers &b = *buffers;
	for (int y = 0; y < YCELLS; y++)
	{
		// Masses and kernel centre are both shifted by (XCELLS, YCELLS), which adds up to one full
		// period. A mass in column 10 acting 3 columns further lands at 13 + fftColumns, which
		// wraps to 13, so the results are read from the corner at 0.
		float *row = b.paddedMass + (y + YCELLS) * fftColumns + XCELLS;
		for (int x = 0; x < XCELLS; x++)
		{
			row[x] = input.mask[y][x] ? input.mass[y][x] : 0.0f;
		}
	}
	fftwf_execute(b.forward);
	for (int i = 0; i < complexCount; i++)
	{
		float mr = b.massSpectrum[i][0], mi = b.massSpectrum[i][1];
		float xr = b.kernelSpectrumX[i][0], xi = b.kernelSpectrumX[i][1];
		float yr = b.kernelSpectrumY[i][0], yi = b.kernelSpectrumY[i][1];
		// Complex multiplication, bin by bin. The backward transforms overwrite their input, so
		// both products are built afresh for each job.
		b.productX[i][0] = mr * xr - mi * xi;
		b.productX[i][1] = mr * xi + mi * xr;
		b.productY[i][0] = mr * yr - mi * yi;
		b.productY[i][1] = mr * yi + mi * yr;
	}
	fftwf_execute(b.backwardX);
	fftwf_execute(b.backwardY);
	for (int y = 0; y < YCELLS; y++)
	{
		const float *rowX = b.forceXResult + y * fftColumns;
		const float *rowY = b.forceYResult + y * fftColumns;
		for (int x = 0; x < XCELLS; x++)
		{
			// A block with mask 0 neither attracts, its mass being left out above, nor feels any
			// force.
			bool unshielded = input.mask[y][x] != 0;
			output.forceX[y][x] = unshielded ? rowX[x] : 0.0f;
			output.forceY[y][x] = unshielded ? rowY[x] : 0.0f;
		}
	}
}
