/*
 * Resizes an image with two one-dimensional passes of weighted sums. Construction builds or
 * borrows a contributor list for each axis, counts how often each source row is needed and picks
 * the cheaper pass order. PutLine stores each needed row in a scan-buffer slot; GetLine, once its
 * whole window is held, sums those rows through ResampleY, which frees the slots whose count
 * reaches 0. Callers should drain GetLine after each PutLine, because unused rows keep their
 * slots, up to MAX_SCAN_BUF_SIZE.
 */
#include "resampler/Resampler.h"
#include "resampler/ResamplerRows.h"
#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstring>
#include <new>

namespace
{
	// Sum of the contributor counts of the first n pixels.
	int64_t CountOps(const Resampler::ContributorList &list, int n)
	{
		int64_t total = 0;
		for (int i = 0; i < n; i++)
		{
			total += list.pixels[size_t(i)].n;
		}
		return total;
	}

	// One output sample of channels floats: the weighted sum of its contributors, in four
	// partial sums.
	template<int channels>
	void SumContributors(float *Pdst, const float *Psrc, const Resampler::ContributorBounds &bounds)
	{
		const Resampler::Contributor *c = bounds.p;
		int n = bounds.n;
		float sum[4][channels] = {};
		int k = 0;
		// Taps of each full group of four go to partial sums 0 to 3, and leftovers all join sum 0:
		// with n = 6, taps 4 and 5 go there.
		for (; k + 4 <= n; k += 4)
		{
			for (int lane = 0; lane < 4; lane++)
			{
				const float *sample = Psrc + size_t(c[k + lane].pixel) * channels;
				for (int ch = 0; ch < channels; ch++)
				{
					sum[lane][ch] += c[k + lane].weight * sample[ch];
				}
			}
		}
		for (; k < n; k++)
		{
			const float *sample = Psrc + size_t(c[k].pixel) * channels;
			for (int ch = 0; ch < channels; ch++)
			{
				sum[0][ch] += c[k].weight * sample[ch];
			}
		}
		for (int ch = 0; ch < channels; ch++)
		{
			Pdst[ch] = (sum[0][ch] + sum[1][ch]) + (sum[2][ch] + sum[3][ch]);
		}
	}

	template<int channels>
	void ResampleRow(float *Pdst, const float *Psrc, const Resampler::ContributorList &list, int dst)
	{
		for (int i = 0; i < dst; i++)
		{
			SumContributors<channels>(Pdst + size_t(i) * channels, Psrc, list.pixels[size_t(i)]);
		}
	}
}

// With n = 5, wrap turns -1 into 4 and 7 into 2, reflect turns -1 into 1 and 5 into 4, and clamp
// gives 0 or 4. n must be at least 1, since wrap divides by it.
int Resampler::FoldIndex(int j, int n, Boundary boundary)
{
	if (j >= 0 && j < n)
	{
		return j;
	}
	switch (boundary)
	{
	case wrap:
		if (j < 0)
		{
			int remainder = (-j) % n;
			// For a multiple of n the remainder is 0, and n - 0 would be one past the end.
			return remainder ? n - remainder : 0;
		}
		return j % n;
	case reflect:
		if (j < 0)
		{
			return std::min(-j, n - 1);
		}
		return std::max(0, 2 * n - j - 1);
	case clamp:
		break;
	}
	return j < 0 ? 0 : n - 1;
}

// Maps each output pixel's centre into source coordinates, samples the kernel across a window
// around it and divides by the sum. With src 4, dst 2, support 1 and filterScale 1, the half-width
// is 2, and pixel 0 has centre 0.5 and window -2 to 3. The tent kernel then gives 0.125, 0.375,
// 0.375, 0.125 for -1 to 2 and 0 at both ends.
std::unique_ptr<Resampler::ContributorList> Resampler::MakeContributorList(int src, int dst, Boundary boundary, Kernel kernel,
	float support, float filterScale)
{
	if (src > maxSourceSize || src < 1 || dst < 1)
	{
		return nullptr;
	}
	try
	{
		auto list = std::make_unique<ContributorList>();
		float scale = float(dst) / float(src);
		float oo_scale = 1.0f / scale;
		bool enlarging = scale >= 1.0f;
		// When shrinking, the window widens by 1 / scale, so that the kernel spans the source
		// pixels that merge into one output pixel.
		float hw = enlarging ? support * filterScale : oo_scale * support * filterScale;

		struct Window
		{
			float center;
			int left;
			int right;
		};
		std::vector<Window> windows(static_cast<size_t>(dst));
		size_t total = 0;
		for (int i = 0; i < dst; i++)
		{
			float center = (float(i) + 0.5f) * oo_scale - 0.5f;
			int left = int(std::floor(center - hw));
			int right = int(std::ceil(center + hw));
			windows[size_t(i)] = { center, left, right };
			total += size_t(right - left + 1);
		}
		// The pool gets its full size before pointers into it are handed out: a later resize, or a
		// copy of the list, could leave each bounds.p pointing into the wrong memory.
		list->Pcpool.resize(total);
		list->pixels.resize(size_t(dst));
		Contributor *Pcpool_next = list->Pcpool.data();
		// Output pixels whose windows lie at the same offsets (all of them when the sizes
		// divide) share their raw weights: the kernel runs again only when an offset changes.
		std::vector<float> offsets;
		std::vector<float> raw;
		for (int i = 0; i < dst; i++)
		{
			auto [center, left, right] = windows[size_t(i)];
			size_t width = size_t(right - left + 1);
			bool same = offsets.size() == width;
			offsets.resize(width);
			raw.resize(width);
			for (int j = left; j <= right; j++)
			{
				float offset = enlarging ? (center - float(j)) / filterScale : (center - float(j)) * scale / filterScale;
				same = same && offsets[size_t(j - left)] == offset;
				offsets[size_t(j - left)] = offset;
			}
			float sum = 0.0f;
			for (size_t k = 0; k < width; k++)
			{
				if (!same)
				{
					raw[k] = kernel(offsets[k]);
				}
				sum += raw[k];
			}
			if (sum == 0.0f)
			{
				return nullptr;
			}
			float norm = 1.0f / sum;
			auto &bounds = list->pixels[size_t(i)];
			bounds.p = Pcpool_next;
			bounds.n = 0;
			float stored = 0.0f;
			int largest = -1;
			float largestWeight = 0.0f;
			for (int j = left; j <= right; j++)
			{
				float weight = raw[size_t(j - left)] * norm;
				// Zero weights are dropped, so a source row that adds nothing is neither counted
				// nor waited for.
				if (weight == 0.0f)
				{
					continue;
				}
				// The index fits 16 bits because src is at most maxSourceSize.
				bounds.p[bounds.n] = { weight, uint16_t(FoldIndex(j, src, boundary)) };
				if (largest < 0 || weight > largestWeight)
				{
					largest = bounds.n;
					largestWeight = weight;
				}
				stored += weight;
				bounds.n++;
			}
			if (!bounds.n)
			{
				return nullptr;
			}
			// Rounding can leave the stored weights slightly off 1, which would shift the level of
			// flat areas; the largest weight absorbs the difference.
			if (stored != 1.0f)
			{
				bounds.p[largest].weight += 1.0f - stored;
			}
			// Steps over the whole reserved window, not just the bounds.n entries filled, to match
			// how total was counted.
			Pcpool_next += right - left + 1;
			assert((Pcpool_next - list->Pcpool.data()) <= ptrdiff_t(total));
		}
		return list;
	}
	catch (const std::bad_alloc &)
	{
		return nullptr;
	}
}

Resampler::Resampler(int src_x, int src_y, int dst_x, int dst_y, Boundary boundary, float sampleLow, float sampleHigh,
	const char *filterName, const ContributorList *Pclist_x, const ContributorList *Pclist_y, float filterScaleX,
	float filterScaleY, int channels) :
	m_resample_src_x(src_x),
	m_resample_src_y(src_y),
	m_resample_dst_x(dst_x),
	m_resample_dst_y(dst_y),
	m_channels(channels),
	m_boundary(boundary),
	m_lo(sampleLow),
	m_hi(sampleHigh)
{
	assert(src_x > 0);
	assert(src_y > 0);
	assert(dst_x > 0);
	assert(dst_y > 0);
	assert(channels == 1 || channels == maxChannels);
	try
	{
		// Construct sets no status of its own when a contributor list could not be made; whatever
		// the reason, that is reported as outOfMemory.
		if (!Construct(filterName, Pclist_x, Pclist_y, filterScaleX, filterScaleY) && m_status == ok)
		{
			m_status = outOfMemory;
		}
	}
	catch (const std::bad_alloc &)
	{
		m_status = outOfMemory;
	}
}

bool Resampler::Construct(const char *filterName, const ContributorList *Pclist_x, const ContributorList *Pclist_y,
	float filterScaleX, float filterScaleY)
{
	m_Pdst_buf.resize(size_t(m_resample_dst_x) * size_t(m_channels));

	if (!filterName)
	{
		filterName = "lanczos4";
	}
	const Filter *filter = nullptr;
	for (auto &candidate : Filters())
	{
		if (!std::strcmp(candidate.name, filterName))
		{
			filter = &candidate;
			break;
		}
	}
	if (!filter)
	{
		m_status = unknownFilter;
		return false;
	}

	if (Pclist_x)
	{
		m_Pclist_x = Pclist_x;
	}
	else
	{
		m_ownClist_x = MakeContributorList(m_resample_src_x, m_resample_dst_x, m_boundary, filter->kernel, filter->support, filterScaleX);
		m_Pclist_x = m_ownClist_x.get();
	}
	if (Pclist_y)
	{
		m_Pclist_y = Pclist_y;
	}
	else
	{
		m_ownClist_y = MakeContributorList(m_resample_src_y, m_resample_dst_y, m_boundary, filter->kernel, filter->support, filterScaleY);
		m_Pclist_y = m_ownClist_y.get();
	}
	if (!m_Pclist_x || !m_Pclist_y)
	{
		return false;
	}

	// Sized once for the widest vertical window, so that ResampleY needs no allocation.
	size_t widestY = 0;
	for (auto &bounds : m_Pclist_y->pixels)
	{
		widestY = std::max(widestY, size_t(bounds.n));
	}
	m_rowPointers.resize(widestY);
	m_rowWeights.resize(widestY);
	if (m_channels == 4)
	{
		// The weights lie back to back across output pixels, so the row code must advance by each
		// pixel's n. Folding at an edge can break a run: pixels 1, 0, 1, 2 give -1, while 3, 4, 5,
		// 6 give 3.
		for (auto &bounds : m_Pclist_x->pixels)
		{
			bool run = true;
			for (int k = 0; k < bounds.n; k++)
			{
				float w = bounds.p[k].weight;
				m_wideWeights.push_back({ { w, w, w, w } });
				run = run && bounds.p[k].pixel == bounds.p[0].pixel + k;
			}
			m_runStarts.push_back(run ? bounds.p[0].pixel : -1);
		}
	}

	m_Psrc_y_count.assign(size_t(m_resample_src_y), 0);
	m_Psrc_y_slot.assign(size_t(m_resample_src_y), -1);
	// Counts contributors rather than output rows: a source row that folding puts twice in one
	// window counts twice here and is taken off twice in ResampleY.
	for (int i = 0; i < m_resample_dst_y; i++)
	{
		auto &bounds = m_Pclist_y->pixels[size_t(i)];
		for (int j = 0; j < bounds.n; j++)
		{
			int v = bounds.p[j].pixel;
			assert((v >= 0) && (v < m_resample_src_y));
			m_Psrc_y_count[size_t(v)]++;
		}
	}

	// Resampling horizontally first costs x_ops per source row; the other order costs it
	// per output row but runs the vertical pass over the wider source rows, whose
	// multiply-adds weigh 4/3 as much.
	int64_t x_ops = CountOps(*m_Pclist_x, m_resample_dst_x);
	int64_t y_ops = CountOps(*m_Pclist_y, m_resample_dst_y);
	// For 100 x 100 shrunk to 50 x 50 with 400 contributors per axis, xy is 40000 + 26666 and yx
	// is 53333 + 20000, so the horizontal pass goes first.
	int64_t xy = x_ops * m_resample_src_y + (4 * y_ops * m_resample_dst_x) / 3;
	int64_t yx = (4 * y_ops * m_resample_src_x) / 3 + x_ops * m_resample_dst_y;
	m_delay_x_resample = xy > yx || (xy == yx && m_resample_src_x < m_resample_dst_x);
	if (m_delay_x_resample)
	{
		m_intermediate_x = m_resample_src_x;
		m_Ptmp_buf.resize(size_t(m_intermediate_x) * size_t(m_channels));
	}
	else
	{
		m_intermediate_x = m_resample_dst_x;
	}
	return true;
}

Resampler::~Resampler() = default;

// A row with a count of 0 is accepted but not stored. Psrc is fully read before returning, so the
// caller may reuse its buffer.
bool Resampler::PutLine(const float *Psrc)
{
	if (m_status != ok || m_cur_src_y >= m_resample_src_y)
	{
		return false;
	}
	int row = m_cur_src_y;
	if (m_Psrc_y_count[size_t(row)])
	{
		// A free slot is reused, with its sample memory, before the buffer grows; without one,
		// slot equals the current size and becomes the new slot's index.
		auto free = std::find(m_scan_buf_l.begin(), m_scan_buf_l.end(), -1);
		int slot = int(free - m_scan_buf_l.begin());
		if (free == m_scan_buf_l.end())
		{
			if (slot >= MAX_SCAN_BUF_SIZE)
			{
				m_status = scanBufferFull;
				return false;
			}
			try
			{
				m_scan_buf_l.push_back(-1);
				m_scan_buf_rows.emplace_back();
			}
			catch (const std::bad_alloc &)
			{
				m_status = outOfMemory;
				return false;
			}
		}
		auto &samples = m_scan_buf_rows[size_t(slot)];
		size_t width = size_t(m_intermediate_x) * size_t(m_channels);
		if (samples.size() != width)
		{
			try
			{
				samples.resize(width);
			}
			catch (const std::bad_alloc &)
			{
				m_status = outOfMemory;
				return false;
			}
		}
		m_scan_buf_l[size_t(slot)] = row;
		m_Psrc_y_slot[size_t(row)] = slot;
		if (m_delay_x_resample)
		{
			assert(m_intermediate_x == m_resample_src_x);
			std::memcpy(samples.data(), Psrc, width * sizeof(float));
		}
		else
		{
			assert(m_intermediate_x == m_resample_dst_x);
			ResampleX(samples.data(), Psrc);
		}
	}
	m_cur_src_y++;
	return true;
}

// Checks every contributor before summing, because ResampleY uses up the row counts and cannot be
// undone. Null with status ok and output rows left means that more source rows are needed.
const float *Resampler::GetLine()
{
	if (m_status != ok || m_cur_dst_y >= m_resample_dst_y)
	{
		return nullptr;
	}
	auto &bounds = m_Pclist_y->pixels[size_t(m_cur_dst_y)];
	for (int i = 0; i < bounds.n; i++)
	{
		if (m_Psrc_y_slot[bounds.p[i].pixel] < 0)
		{
			return nullptr;
		}
	}
	ResampleY(m_Pdst_buf.data());
	m_cur_dst_y++;
	return m_Pdst_buf.data();
}

void Resampler::ResampleX(float *Pdst, const float *Psrc) const
{
	assert(Pdst);
	assert(Psrc);
	if (m_channels == 1)
	{
		ResampleRow<1>(Pdst, Psrc, *m_Pclist_x, m_resample_dst_x);
	}
	else if (!ResampleRowWide(Pdst, Psrc, *m_Pclist_x, m_resample_dst_x, m_wideWeights.data(), m_runStarts.data()))
	{
		ResampleRow<4>(Pdst, Psrc, *m_Pclist_x, m_resample_dst_x);
	}
}

// Each contributor of the current output row must have a slot, as GetLine checks; a slot of -1
// would index outside the buffer.
void Resampler::ResampleY(float *Pdst)
{
	float *Ptmp = m_delay_x_resample ? m_Ptmp_buf.data() : Pdst;
	auto &bounds = m_Pclist_y->pixels[size_t(m_cur_dst_y)];
	for (int i = 0; i < bounds.n; i++)
	{
		int v = bounds.p[i].pixel;
		assert((v >= 0) && (v < m_resample_src_y));
		int j = m_Psrc_y_slot[size_t(v)];
		assert(j < MAX_SCAN_BUF_SIZE);
		m_rowPointers[size_t(i)] = m_scan_buf_rows[size_t(j)].data();
		m_rowWeights[size_t(i)] = bounds.p[i].weight;
	}
	WeightedRowSum(Ptmp, m_rowPointers.data(), m_rowWeights.data(), bounds.n, m_intermediate_x * m_channels);
	// Rows are released only after the sum, since the next PutLine may overwrite a freed slot.
	for (int i = 0; i < bounds.n; i++)
	{
		int v = bounds.p[i].pixel;
		if (!--m_Psrc_y_count[size_t(v)])
		{
			m_scan_buf_l[size_t(m_Psrc_y_slot[size_t(v)])] = -1;
			m_Psrc_y_slot[size_t(v)] = -1;
		}
	}
	if (m_delay_x_resample)
	{
		assert(Pdst != Ptmp);
		ResampleX(Pdst, Ptmp);
	}
	else
	{
		assert(Pdst == Ptmp);
	}
	// Kernels with negative lobes can overshoot the input range. Limits that are equal or reversed
	// switch the clamping off.
	if (m_lo < m_hi)
	{
		size_t count = size_t(m_resample_dst_x) * size_t(m_channels);
		for (size_t k = 0; k < count; k++)
		{
			Pdst[k] = std::clamp(Pdst[k], m_lo, m_hi);
		}
	}
}
