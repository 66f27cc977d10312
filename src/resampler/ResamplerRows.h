// The inner loops of the resampler, in vector registers where the processor has them.
#pragma once
#include "resampler/Resampler.h"

// Pdst[k] = the sum over rows r of weights[r] * rows[r][k], added in row order, for k below
// count.
void WeightedRowSum(float *Pdst, const float *const *rows, const float *weights, int rowCount, int count);

// One row of samples of four floats resampled along x: output pixel i is the sum of its
// contributors with the weights given in output-pixel order, in eight partial sums by tap
// number modulo 8; runStarts[i] names the first source pixel when pixel i's contributors
// are consecutive pixels, else -1. False (and nothing written) where the processor has no
// vector registers for it.
bool ResampleRowWide(float *Pdst, const float *Psrc, const Resampler::ContributorList &list, int dst,
	const Resampler::WideWeight *weights, const int *runStarts);
