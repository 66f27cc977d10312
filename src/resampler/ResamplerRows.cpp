/*
 * Computes the weighted sums of both resampling passes, with AVX, with SSE2 or in plain code.
 * WeightedRowSum combines whole rows column by column for the vertical pass, and ResampleRowWide
 * combines neighbouring four-float samples within one row for the horizontal pass. Both choose the
 * AVX version through hasAvx at run time, and the versions must add in the same order so that
 * results do not depend on the processor. Where SSE2 is not compiled in, the first runs its plain
 * loop and the second returns false, leaving the work to its caller.
 */
#include "resampler/ResamplerRows.h"
#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace
{
	// The columns from k on, one at a time.
	void WeightedRowSumFrom(int k, float *Pdst, const float *const *rows, const float *weights, int rowCount, int count)
	{
		// Starts from k so that the vector loops can hand over the columns left after their last
		// full block.
		for (; k < count; k++)
		{
			float sum = 0.0f;
			for (int r = 0; r < rowCount; r++)
			{
				sum += weights[r] * rows[r][k];
			}
			Pdst[k] = sum;
		}
	}

#if defined(__SSE2__)
	// The processor is asked once; the wider registers give the same sums in the same order.
	const bool hasAvx = __builtin_cpu_supports("avx");

	// The target attribute permits AVX instructions in this function alone, so it must be called
	// only when hasAvx is true. With 45 columns, the first loop does 32, the second 8 and the
	// plain loop the last 5.
	__attribute__((target("avx"))) void WeightedRowSumAvx(float *Pdst, const float *const *rows, const float *weights, int rowCount, int count)
	{
		int k = 0;
		for (; k + 32 <= count; k += 32)
		{
			__m256 sum0 = _mm256_setzero_ps();
			__m256 sum1 = _mm256_setzero_ps();
			__m256 sum2 = _mm256_setzero_ps();
			__m256 sum3 = _mm256_setzero_ps();
			for (int r = 0; r < rowCount; r++)
			{
				// One weight serves 32 columns, so going row by row inside the block needs just
				// one broadcast per row.
				__m256 w = _mm256_set1_ps(weights[r]);
				const float *row = rows[r] + k;
				sum0 = _mm256_add_ps(sum0, _mm256_mul_ps(w, _mm256_loadu_ps(row)));
				sum1 = _mm256_add_ps(sum1, _mm256_mul_ps(w, _mm256_loadu_ps(row + 8)));
				sum2 = _mm256_add_ps(sum2, _mm256_mul_ps(w, _mm256_loadu_ps(row + 16)));
				sum3 = _mm256_add_ps(sum3, _mm256_mul_ps(w, _mm256_loadu_ps(row + 24)));
			}
			_mm256_storeu_ps(Pdst + k, sum0);
			_mm256_storeu_ps(Pdst + k + 8, sum1);
			_mm256_storeu_ps(Pdst + k + 16, sum2);
			_mm256_storeu_ps(Pdst + k + 24, sum3);
		}
		for (; k + 8 <= count; k += 8)
		{
			__m256 sum = _mm256_setzero_ps();
			for (int r = 0; r < rowCount; r++)
			{
				sum = _mm256_add_ps(sum, _mm256_mul_ps(_mm256_set1_ps(weights[r]), _mm256_loadu_ps(rows[r] + k)));
			}
			_mm256_storeu_ps(Pdst + k, sum);
		}
		WeightedRowSumFrom(k, Pdst, rows, weights, rowCount, count);
	}

	// Taps k and k + 1 side by side in one register: partial sums 2q and 2q + 1 are the
	// halves of sum q.
	__attribute__((target("avx"))) void ResampleRowWideAvx(float *Pdst, const float *Psrc, const Resampler::ContributorList &list, int dst,
		const Resampler::WideWeight *weights, const int *runStarts)
	{
		for (int i = 0; i < dst; i++)
		{
			auto &bounds = list.pixels[size_t(i)];
			int n = bounds.n;
			__m256 sum0 = _mm256_setzero_ps();
			__m256 sum1 = _mm256_setzero_ps();
			__m256 sum2 = _mm256_setzero_ps();
			__m256 sum3 = _mm256_setzero_ps();
			int k = 0;
			// Only consecutive source pixels can be loaded straight from memory in blocks;
			// otherwise k stays 0 and the loop below fetches every tap by its own index.
			if (runStarts[i] >= 0)
			{
				const float *run = Psrc + size_t(runStarts[i]) * 4;
				for (; k + 8 <= n; k += 8)
				{
					const float *samples = run + size_t(k) * 4;
					// The weights are contiguous groups of four equal floats, so w + 8 is the
					// weight of tap k + 2, and one load covers two taps.
					const float *w = weights[k].lanes;
					// The unaligned load is needed for the weights too, since WideWeight
					// guarantees 16-byte alignment and not 32.
					sum0 = _mm256_add_ps(sum0, _mm256_mul_ps(_mm256_loadu_ps(w), _mm256_loadu_ps(samples)));
					sum1 = _mm256_add_ps(sum1, _mm256_mul_ps(_mm256_loadu_ps(w + 8), _mm256_loadu_ps(samples + 8)));
					sum2 = _mm256_add_ps(sum2, _mm256_mul_ps(_mm256_loadu_ps(w + 16), _mm256_loadu_ps(samples + 16)));
					sum3 = _mm256_add_ps(sum3, _mm256_mul_ps(_mm256_loadu_ps(w + 24), _mm256_loadu_ps(samples + 24)));
				}
			}
			// Leftover taps go into partial sum 0, the lower half of sum0. That half is carried on
			// in first, so the reduction below must use first in its place. With a run of 11 taps,
			// taps 8 to 10 land here.
			__m128 first = _mm256_castps256_ps128(sum0);
			for (; k < n; k++)
			{
				first = _mm_add_ps(first, _mm_mul_ps(_mm_load_ps(weights[k].lanes), _mm_loadu_ps(Psrc + size_t(bounds.p[k].pixel) * 4)));
			}
			// Adds the partial sums as ((0 + 1) + (2 + 3)) + ((4 + 5) + (6 + 7)), the grouping the
			// SSE version uses; another grouping could round differently.
			__m128 low = _mm_add_ps(_mm_add_ps(first, _mm256_extractf128_ps(sum0, 1)),
				_mm_add_ps(_mm256_castps256_ps128(sum1), _mm256_extractf128_ps(sum1, 1)));
			__m128 high = _mm_add_ps(_mm_add_ps(_mm256_castps256_ps128(sum2), _mm256_extractf128_ps(sum2, 1)),
				_mm_add_ps(_mm256_castps256_ps128(sum3), _mm256_extractf128_ps(sum3, 1)));
			_mm_storeu_ps(Pdst + size_t(i) * 4, _mm_add_ps(low, high));
			// The next output pixel's weights start right after this one's n.
			weights += n;
		}
	}

	// Keeps the eight partial sums in separate registers where the AVX version pairs them, with
	// the same split into blocks and leftovers.
	void ResampleRowWideSse(float *Pdst, const float *Psrc, const Resampler::ContributorList &list, int dst,
		const Resampler::WideWeight *weights, const int *runStarts)
	{
		for (int i = 0; i < dst; i++)
		{
			auto &bounds = list.pixels[size_t(i)];
			int n = bounds.n;
			__m128 sum[8];
			for (auto &partial : sum)
			{
				partial = _mm_setzero_ps();
			}
			int k = 0;
			if (runStarts[i] >= 0)
			{
				const float *run = Psrc + size_t(runStarts[i]) * 4;
				for (; k + 8 <= n; k += 8)
				{
					const float *samples = run + size_t(k) * 4;
#pragma GCC unroll 8
					for (int tap = 0; tap < 8; tap++)
					{
						// The aligned load of the weights relies on WideWeight's alignas(16); the
						// samples are plain floats and get an unaligned load.
						sum[tap] = _mm_add_ps(sum[tap], _mm_mul_ps(_mm_load_ps(weights[k + tap].lanes), _mm_loadu_ps(samples + 4 * tap)));
					}
				}
			}
			for (; k < n; k++)
			{
				sum[0] = _mm_add_ps(sum[0], _mm_mul_ps(_mm_load_ps(weights[k].lanes), _mm_loadu_ps(Psrc + size_t(bounds.p[k].pixel) * 4)));
			}
			__m128 low = _mm_add_ps(_mm_add_ps(sum[0], sum[1]), _mm_add_ps(sum[2], sum[3]));
			__m128 high = _mm_add_ps(_mm_add_ps(sum[4], sum[5]), _mm_add_ps(sum[6], sum[7]));
			_mm_storeu_ps(Pdst + size_t(i) * 4, _mm_add_ps(low, high));
			weights += n;
		}
	}
#endif
}

void WeightedRowSum(float *Pdst, const float *const *rows, const float *weights, int rowCount, int count)
{
	int k = 0;
#if defined(__SSE2__)
	if (hasAvx)
	{
		WeightedRowSumAvx(Pdst, rows, weights, rowCount, count);
		return;
	}
	// Sixteen columns at a time in four registers; the remaining columns, at most 15, go to the
	// plain loop after the block.
	for (; k + 16 <= count; k += 16)
	{
		// Separate variables, so that the sums stay in registers.
		__m128 sum0 = _mm_setzero_ps();
		__m128 sum1 = _mm_setzero_ps();
		__m128 sum2 = _mm_setzero_ps();
		__m128 sum3 = _mm_setzero_ps();
		for (int r = 0; r < rowCount; r++)
		{
			__m128 w = _mm_set1_ps(weights[r]);
			const float *row = rows[r] + k;
			sum0 = _mm_add_ps(sum0, _mm_mul_ps(w, _mm_loadu_ps(row)));
			sum1 = _mm_add_ps(sum1, _mm_mul_ps(w, _mm_loadu_ps(row + 4)));
			sum2 = _mm_add_ps(sum2, _mm_mul_ps(w, _mm_loadu_ps(row + 8)));
			sum3 = _mm_add_ps(sum3, _mm_mul_ps(w, _mm_loadu_ps(row + 12)));
		}
		_mm_storeu_ps(Pdst + k, sum0);
		_mm_storeu_ps(Pdst + k + 4, sum1);
		_mm_storeu_ps(Pdst + k + 8, sum2);
		_mm_storeu_ps(Pdst + k + 12, sum3);
	}
#endif
	WeightedRowSumFrom(k, Pdst, rows, weights, rowCount, count);
}

bool ResampleRowWide(float *Pdst, const float *Psrc, const Resampler::ContributorList &list, int dst,
	const Resampler::WideWeight *weights, const int *runStarts)
{
#if defined(__SSE2__)
	if (hasAvx)
	{
		ResampleRowWideAvx(Pdst, Psrc, list, dst, weights, runStarts);
	}
	else
	{
		ResampleRowWideSse(Pdst, Psrc, list, dst, weights, runStarts);
	}
	return true;
#else
	// Makes ResampleX fall back to its plain four-channel loop.
	return false;
#endif
}
