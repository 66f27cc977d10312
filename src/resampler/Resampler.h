// A separable filtered image resampler for one image: source rows go in one at a time and
// finished output rows come out as soon as every source row they need has arrived, so
// only a window of rows is ever held.
#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class Resampler
{
public:
	enum Boundary
	{
		wrap = 0,
		reflect = 1,
		clamp = 2,
	};

	enum Status
	{
		ok = 0,
		outOfMemory = 1,
		unknownFilter = 2,
		scanBufferFull = 3,
	};

	// Source rows that may be held at once.
	static constexpr int MAX_SCAN_BUF_SIZE = 16384;
	// Sizes above this cannot be resampled: contributors name their pixel in 16 bits.
	static constexpr int maxSourceSize = 65535;
	// A sample is one float, or this many: a pixel's channels resampled together.
	static constexpr int maxChannels = 4;

	struct Contributor
	{
		float weight;
		uint16_t pixel;
	};

	// One output pixel's contributors: n of them from p on, in window order, weights
	// summing to 1.
	struct ContributorBounds
	{
		Contributor *p;
		uint16_t n;
	};

	// The contributors of every output pixel of one axis. All of them live in Pcpool,
	// carved in output-pixel order; each output pixel reserves its whole window there.
	struct ContributorList
	{
		std::vector<ContributorBounds> pixels;
		std::vector<Contributor> Pcpool;
	};

	// A weight in all four lanes of a sample of four floats.
	struct alignas(16) WideWeight
	{
		float lanes[4];
	};

	using Kernel = float (*)(float x);

	struct Filter
	{
		const char *name;
		Kernel kernel;
		// Half-width of the kernel in source pixels at scale 1.
		float support;
	};

	// The filters by name, searched in this order. A constant table, never destroyed: a
	// task thread left to finish on its own may still resample while the program exits.
	static std::span<const Filter> Filters();

	// Every size must be at least 1. A null filter name means "lanczos4". When contributor
	// lists are given they are borrowed (they must outlive this resampler and be made for
	// the same sizes and filter). Each sample is channels floats wide (1 or maxChannels);
	// a row holds width x channels floats. Failures set the status; nothing is thrown.
	Resampler(int src_x, int src_y, int dst_x, int dst_y, Boundary boundary, float sampleLow, float sampleHigh,
		const char *filterName = nullptr, const ContributorList *Pclist_x = nullptr, const ContributorList *Pclist_y = nullptr,
		float filterScaleX = 1.0f, float filterScaleY = 1.0f, int channels = 1);
	~Resampler();
	Resampler(const Resampler &) = delete;
	Resampler &operator=(const Resampler &) = delete;

	// Accepts the next source row (m_resample_src_x samples). False once every row has
	// been accepted or when the status is no longer ok.
	bool PutLine(const float *Psrc);
	// The next output row (m_resample_dst_x samples, valid until the next call) once every
	// source row it needs is held, else null.
	const float *GetLine();

	Status GetStatus() const
	{
		return m_status;
	}

	// Null when construction stopped before the list existed.
	const ContributorList *GetClistX() const
	{
		return m_Pclist_x;
	}
	const ContributorList *GetClistY() const
	{
		return m_Pclist_y;
	}

	// Whether each output row is resampled horizontally only after the vertical pass.
	bool HorizontalPassLast() const
	{
		return m_delay_x_resample;
	}

	// The contributor list of one axis, or null when an output pixel would have no weight,
	// the source is larger than maxSourceSize or memory runs out.
	static std::unique_ptr<ContributorList> MakeContributorList(int src, int dst, Boundary boundary, Kernel kernel,
		float support, float filterScale);
	// Folds a source index outside 0 .. n - 1 back into it.
	static int FoldIndex(int j, int n, Boundary boundary);

private:
	void ResampleX(float *Pdst, const float *Psrc) const;
	void ResampleY(float *Pdst);
	bool Construct(const char *filterName, const ContributorList *Pclist_x, const ContributorList *Pclist_y,
		float filterScaleX, float filterScaleY);

	int m_intermediate_x = 0;
	int m_resample_src_x;
	int m_resample_src_y;
	int m_resample_dst_x;
	int m_resample_dst_y;
	int m_channels;
	Boundary m_boundary;

	std::vector<float> m_Pdst_buf;
	std::vector<float> m_Ptmp_buf;

	const ContributorList *m_Pclist_x = nullptr;
	const ContributorList *m_Pclist_y = nullptr;
	std::unique_ptr<ContributorList> m_ownClist_x;
	std::unique_ptr<ContributorList> m_ownClist_y;

	bool m_delay_x_resample = false;

	// Per source row: output rows that still need it, and its scan-buffer slot (-1 when it
	// is not held).
	std::vector<int> m_Psrc_y_count;
	std::vector<int> m_Psrc_y_slot;

	// The scan buffer: the source row each slot holds (-1 when free) and its samples,
	// allocated the first time the slot is used and kept until destruction.
	std::vector<int> m_scan_buf_l;
	std::vector<std::vector<float>> m_scan_buf_rows;

	// The source rows and weights of the output row being made.
	std::vector<const float *> m_rowPointers;
	std::vector<float> m_rowWeights;
	// Samples of four floats: the x weights in output-pixel order, and per output pixel
	// the first source pixel when its contributors are consecutive pixels, else -1.
	std::vector<WideWeight> m_wideWeights;
	std::vector<int> m_runStarts;

	int m_cur_src_y = 0;
	int m_cur_dst_y = 0;

	Status m_status = ok;

	float m_lo;
	float m_hi;
};
