#include "simulation/GravitySolver.h"
#include <cmath>
#include <mutex>
#include <cstring>
#include <fftw3.h>

namespace
{
	// The mass grid sits in one quarter of a zero-padded grid of twice its size, so that
	// the circular convolution does not wrap over the world's edges.
	constexpr int PADDED_WIDTH = XCELLS * 2;
	constexpr int PADDED_HEIGHT = YCELLS * 2;
	constexpr int REAL_SIZE = PADDED_WIDTH * PADDED_HEIGHT;
	constexpr int SPECTRUM_WIDTH = PADDED_WIDTH / 2 + 1;
	constexpr int SPECTRUM_SIZE = SPECTRUM_WIDTH * PADDED_HEIGHT;
	// -0.6673 / (306 × 192): the backward transforms are unnormalised.
	constexpr float KERNEL_SCALE = -1.1357911e-5f;

	float *AllocateReal()
	{
		return static_cast<float *>(fftwf_malloc(REAL_SIZE * sizeof(float)));
	}

	// Planning and destroying plans are not thread-safe in FFTW; worlds on other threads
	// (the save preview) may do them too.
	std::mutex &PlannerMutex()
	{
		static std::mutex mutex;
		return mutex;
	}

	fftwf_complex *AllocateSpectrum()
	{
		return static_cast<fftwf_complex *>(fftwf_malloc(SPECTRUM_SIZE * sizeof(fftwf_complex)));
	}
}

struct GravitySolver::Buffers
{
	float *paddedMass = AllocateReal();
	float *forceXResult = AllocateReal();
	float *forceYResult = AllocateReal();
	fftwf_complex *kernelSpectrumX = AllocateSpectrum();
	fftwf_complex *kernelSpectrumY = AllocateSpectrum();
	fftwf_complex *massSpectrum = AllocateSpectrum();
	fftwf_complex *productX = AllocateSpectrum();
	fftwf_complex *productY = AllocateSpectrum();
	fftwf_plan forward = nullptr;
	fftwf_plan backwardX = nullptr;
	fftwf_plan backwardY = nullptr;

	~Buffers()
	{
		for (fftwf_plan plan : { forward, backwardX, backwardY })
		{
			if (plan)
			{
				fftwf_destroy_plan(plan);
			}
		}
		for (void *buffer : std::initializer_list<void *>{ paddedMass, forceXResult, forceYResult, kernelSpectrumX,
			     kernelSpectrumY, massSpectrum, productX, productY })
		{
			fftwf_free(buffer);
		}
	}
};

void GravitySolver::Initialise()
{
	std::lock_guard plannerLock(PlannerMutex());
	buffers = std::make_unique<Buffers>();
	Buffers &b = *buffers;
	b.forward = fftwf_plan_dft_r2c_2d(PADDED_HEIGHT, PADDED_WIDTH, b.paddedMass, b.massSpectrum, FFTW_MEASURE);
	b.backwardX = fftwf_plan_dft_c2r_2d(PADDED_HEIGHT, PADDED_WIDTH, b.productX, b.forceXResult, FFTW_MEASURE);
	b.backwardY = fftwf_plan_dft_c2r_2d(PADDED_HEIGHT, PADDED_WIDTH, b.productY, b.forceYResult, FFTW_MEASURE);

	float *kernelX = AllocateReal();
	float *kernelY = AllocateReal();
	fftwf_plan planX = fftwf_plan_dft_r2c_2d(PADDED_HEIGHT, PADDED_WIDTH, kernelX, b.kernelSpectrumX, FFTW_MEASURE);
	fftwf_plan planY = fftwf_plan_dft_r2c_2d(PADDED_HEIGHT, PADDED_WIDTH, kernelY, b.kernelSpectrumY, FFTW_MEASURE);
	// Planning with FFTW_MEASURE overwrites the arrays, so the kernel is filled after it.
	for (int y = 0; y < PADDED_HEIGHT; y++)
	{
		for (int x = 0; x < PADDED_WIDTH; x++)
		{
			float dx = float(x - XCELLS);
			float dy = float(y - YCELLS);
			float valueX = 0.0f;
			float valueY = 0.0f;
			if (x != XCELLS || y != YCELLS)
			{
				float r = std::sqrt(dx * dx + dy * dy);
				float k = 1.0f / (r * r * r);
				valueX = (dx * KERNEL_SCALE) * k;
				valueY = (dy * KERNEL_SCALE) * k;
			}
			kernelX[y * PADDED_WIDTH + x] = valueX;
			kernelY[y * PADDED_WIDTH + x] = valueY;
		}
	}
	fftwf_execute(planX);
	fftwf_execute(planY);
	fftwf_destroy_plan(planX);
	fftwf_destroy_plan(planY);
	fftwf_free(kernelX);
	fftwf_free(kernelY);

	std::memset(b.paddedMass, 0, REAL_SIZE * sizeof(float));
	worker = std::thread(&GravitySolver::Work, this);
	initialised = true;
}

GravitySolver::GravitySolver() = default;

GravitySolver::~GravitySolver()
{
	if (initialised)
	{
		{
			std::unique_lock lock(mutex);
			condition.wait(lock, [this] {
				return !workPending;
			});
			stopRequested = true;
		}
		condition.notify_all();
		worker.join();
	}
	std::lock_guard plannerLock(PlannerMutex());
	buffers.reset();
}

void GravitySolver::Exchange(GravityOutput &simOutput, GravityInput &simInput, bool force)
{
	if (!initialised)
	{
		Initialise();
	}
	{
		std::unique_lock lock(mutex);
		condition.wait(lock, [this] {
			return !workPending;
		});
	}
	if (resultPending)
	{
		resultPending = false;
		swap(output.forceX, simOutput.forceX);
		swap(output.forceY, simOutput.forceY);
	}
	bool massChanged = std::memcmp(simInput.mass.Data(), input.mass.Data(), NCELL * sizeof(float)) != 0;
	bool maskChanged = std::memcmp(simInput.mask.Data(), input.mask.Data(), NCELL * sizeof(std::uint32_t)) != 0;
	if (force || massChanged || maskChanged)
	{
		resultPending = true;
		swap(simInput.mass, input.mass);
		input.mask = simInput.mask;
		{
			std::lock_guard lock(mutex);
			workPending = true;
		}
		condition.notify_all();
	}
}

void GravitySolver::Work()
{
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
		Compute();
		{
			std::lock_guard lock(mutex);
			workPending = false;
		}
		condition.notify_all();
	}
}

void GravitySolver::Compute()
{
	Buffers &b = *buffers;
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			b.paddedMass[(y + YCELLS) * PADDED_WIDTH + x + XCELLS] = input.mask[y][x] ? input.mass[y][x] : 0.0f;
		}
	}
	fftwf_execute(b.forward);
	for (int i = 0; i < SPECTRUM_SIZE; i++)
	{
		float mr = b.massSpectrum[i][0];
		float mi = b.massSpectrum[i][1];
		float xr = b.kernelSpectrumX[i][0];
		float xi = b.kernelSpectrumX[i][1];
		float yr = b.kernelSpectrumY[i][0];
		float yi = b.kernelSpectrumY[i][1];
		b.productX[i][0] = mr * xr - mi * xi;
		b.productX[i][1] = mr * xi + mi * xr;
		b.productY[i][0] = mr * yr - mi * yi;
		b.productY[i][1] = mr * yi + mi * yr;
	}
	fftwf_execute(b.backwardX);
	fftwf_execute(b.backwardY);
	for (int y = 0; y < YCELLS; y++)
	{
		for (int x = 0; x < XCELLS; x++)
		{
			bool masked = input.mask[y][x];
			output.forceX[y][x] = masked ? b.forceXResult[y * PADDED_WIDTH + x] : 0.0f;
			output.forceY[y][x] = masked ? b.forceYResult[y * PADDED_WIDTH + x] : 0.0f;
		}
	}
}
