// The BSON iterator alone on untrusted documents: every element and value of every
// subdocument is read; errors end the walk through the thread's handler.
#include "client/save/Bson.h"
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace
{
	struct WalkError : std::exception
	{
	};

	void Throw(const char *)
	{
		throw WalkError();
	}

	void Walk(BsonIterator iterator)
	{
		while (int type = iterator.Next())
		{
			volatile size_t sink = std::char_traits<char>::length(iterator.Key());
			sink = sink + size_t(iterator.IntValue()) + size_t(iterator.LongValue()) + size_t(iterator.BoolValue());
			sink = sink + size_t(iterator.DoubleValue() != 0) + iterator.StringValue().size();
			if (type == BSON_BINDATA)
			{
				auto binary = iterator.BinaryData();
				int32_t length = iterator.BinaryLength();
				if (length > 0)
				{
					sink = sink + size_t(binary[0]) + size_t(binary[length - 1]);
				}
			}
			if (type == BSON_OBJECT || type == BSON_ARRAY)
			{
				Walk(iterator.Subiterator());
			}
		}
	}
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, size_t size)
{
	SetBsonErrorHandler(Throw);
	// A copy of exactly the input, so that any read past it is caught.
	std::vector<char> document(data, data + size);
	try
	{
		Walk(BsonIterator(document.data(), document.size()));
	}
	catch (const WalkError &)
	{
	}
	return 0;
}
