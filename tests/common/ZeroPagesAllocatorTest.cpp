// Arrays on zero pages: every way a vector gains elements gives what the standard
// allocator gives, and the zero records of a large array, also of its copy, are never
// written.
#include "common/ZeroPagesAllocator.h"
#include "common/ResidentPages.h"
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <sys/mman.h>
#include <unistd.h>
#include <vector>

namespace
{
	struct Record
	{
		int a;
		float b;
		std::uint32_t c;
	};

	using Records = std::vector<Record, ZeroPagesAllocator<Record>>;

	bool IsZero(const Record &record)
	{
		return record.a == 0 && record.b == 0.0f && record.c == 0;
	}
}

TEST(ZeroPagesAllocatorTest, ElementsThatReturnAreZeroAgain)
{
	Records records(4, Record{ 7, 1.5f, 9 });
	records.resize(1);
	records.resize(6);
	EXPECT_EQ(records[0].a, 7);
	for (std::size_t i = 1; i < records.size(); i++)
	{
		EXPECT_TRUE(IsZero(records[i])) << i;
	}
	records.pop_back();
	records.push_back(Record{});
	records.push_back(Record{ 0, 0.0f, 3 });
	EXPECT_TRUE(IsZero(records[5]));
	EXPECT_EQ(records[6].c, 3U);
	records.assign(3, Record{ 1, 2.0f, 3 });
	records.assign(5, Record{});
	for (auto &record : records)
	{
		EXPECT_TRUE(IsZero(record));
	}
	records = { Record{ 5, 0.0f, 0 }, Record{} };
	EXPECT_EQ(records[0].a, 5);
	EXPECT_TRUE(IsZero(records[1]));

	Records copy = records;
	ASSERT_EQ(copy.size(), 2U);
	EXPECT_EQ(copy[0].a, 5);
	EXPECT_TRUE(IsZero(copy[1]));
}

TEST(ZeroPagesAllocatorTest, ZeroRecordsOfALargeArrayAndOfItsCopyStayUnwritten)
{
	constexpr std::size_t count = 1 << 20;
	Records records(count);
	records[10] = Record{ 1, 1.0f, 1 };
	records[count - 1] = Record{ 2, 2.0f, 2 };
	// 12 MiB; only the pages of the two live records are written. (The copy reads the
	// others, which maps the system's one zero page there.)
	EXPECT_LE(ResidentPages(records.data(), records.size() * sizeof(Record)), 4U);

	Records copy = records;
	EXPECT_EQ(copy[10].a, 1);
	EXPECT_EQ(copy[count - 1].c, 2U);
	EXPECT_TRUE(IsZero(copy[count / 2]));
	EXPECT_LE(ResidentPages(copy.data(), copy.size() * sizeof(Record)), 4U);
}

TEST(ZeroPagesAllocatorTest, ZeroPagesOfAWrittenBlockGoBackAndTheContentsStay)
{
	std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
	constexpr std::size_t pages = 64;
	// Off the page grid on purpose: the partial pages at either end stay, whatever they hold.
	std::size_t mapped = (pages + 2) * page;
	auto *storage = static_cast<unsigned char *>(ZeroPages::Allocate(mapped));
	unsigned char *block = storage + page / 2;
	std::size_t bytes = pages * page;
	std::memset(block, 0, bytes);
	unsigned char *firstWhole = block + page / 2;
	// Two written bytes, in pages 3 and 40 of the whole pages, and the last byte of the block.
	firstWhole[3 * page + 17] = 5;
	firstWhole[40 * page] = 9;
	block[bytes - 1] = 1;
	ASSERT_EQ(ResidentPages(firstWhole, (pages - 1) * page), pages - 1);

	std::size_t given = ZeroPages::GiveBackZeroPages(block, bytes);
	// Whole pages within the block: 63; two of them hold a byte.
	EXPECT_EQ(given, (pages - 3) * page);
	EXPECT_EQ(ResidentPages(firstWhole, (pages - 1) * page), 2u);
	// Pages already back are neither counted nor brought in by a second call.
	EXPECT_EQ(ZeroPages::GiveBackZeroPages(block, bytes), 0u);
	EXPECT_EQ(ResidentPages(firstWhole, (pages - 1) * page), 2u);
	for (std::size_t k = 0; k < bytes; k++)
	{
		unsigned char expected = k == page / 2 + 3 * page + 17 ? 5 : k == page / 2 + 40 * page ? 9 : k == bytes - 1 ? 1 : 0;
		ASSERT_EQ(block[k], expected) << k;
	}
	// Written again, a page given back holds what is written.
	firstWhole[10 * page + 1] = 4;
	EXPECT_EQ(firstWhole[10 * page + 1], 4);
	EXPECT_EQ(firstWhole[10 * page], 0);
	ZeroPages::Release(storage, mapped);
}

namespace
{
	// The page, counted from the first whole page, that the residency answer below reports
	// as out of memory, as a page swapped out is.
	std::size_t swappedPage = 0;

	bool ResidentButSwappedPage(void *first, std::size_t bytes, unsigned char *present)
	{
		if (mincore(first, bytes, present) != 0)
		{
			return false;
		}
		present[swappedPage] = 0;
		return true;
	}
}

TEST(ZeroPagesAllocatorTest, APageOutOfMemoryBetweenZeroPagesKeepsItsData)
{
	std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
	constexpr std::size_t pages = 16;
	auto *block = static_cast<unsigned char *>(ZeroPages::Allocate(pages * page));
	std::memset(block, 0, pages * page);
	// Page 7 holds data, but the residency answer says it is not in memory: it is not read,
	// so it cannot be told from a zero page and must stay out of the runs on either side.
	swappedPage = 7;
	block[7 * page + 100] = 42;
	block[7 * page + page - 1] = 43;

	std::size_t given = ZeroPages::GiveBackZeroPages(block, pages * page, ResidentButSwappedPage);
	EXPECT_EQ(given, (pages - 1) * page);
	EXPECT_EQ(block[7 * page + 100], 42);
	EXPECT_EQ(block[7 * page + page - 1], 43);
	EXPECT_EQ(ResidentPages(block, pages * page), 1u);
	ZeroPages::Release(block, pages * page);
}
