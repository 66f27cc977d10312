/*
 * Turns a downloaded package into an executable held in memory, or into an error text. The checks
 * run from cheap to costly: sizes and magic first, then the declared length, and only then
 * allocation and decompression.
 */
#include "screens/update/UpdatePackage.h"
#include <bzlib.h>
#include <climits>
#include <new>

namespace
{
	String Corrupted(const String &reason)
	{
		return updateCorruptedPrefix + reason;
	}

	String TooLarge()
	{
		return Corrupted("Update too large");
	}
}

UnpackedUpdate UnpackUpdatePackage(const ByteString &package, std::uint64_t maxSize)
{
	UnpackedUpdate result;
	if (package.empty())
	{
		result.error = Corrupted("Server did not return any data");
		return result;
	}
	if (package.size() > maxSize)
	{
		result.error = TooLarge();
		return result;
	}
	// The header takes 8 bytes, so this minimum keeps the header reads in bounds and the stream's
	// length from wrapping below zero.
	if (package.size() < 16)
	{
		result.error = Corrupted("Unsufficient data, got " + StringFromUtf8(std::to_string(package.size())) + " bytes");
		return result;
	}
	if (package.compare(0, 4, "BuTT") != 0)
	{
		result.error = Corrupted("Invalid update format");
		return result;
	}
	// Plain char may be signed; without the cast a byte of 0xFF would widen to 0xFFFFFFFF and
	// swamp the other bytes.
	auto byte = [&package](int i) { return std::uint32_t(static_cast<unsigned char>(package[i])); };
	// Bytes 00 00 10 00 give 16 << 16, or 1048576.
	std::uint32_t declared = byte(4) | byte(5) << 8 | byte(6) << 16 | byte(7) << 24;
	if (declared > maxSize)
	{
		result.error = TooLarge();
		return result;
	}
	std::vector<char> executable;
	try
	{
		executable.resize(declared);
	}
	catch (const std::bad_alloc &)
	{
		result.error = Corrupted("Not enough memory to unpack the update");
		return result;
	}
	// Goes in as the buffer's capacity and comes back as the number of bytes written. A stream
	// longer than declared fails with a bzip2 error; a shorter one is caught by the comparison
	// below.
	unsigned int produced = declared;
	// The stream's count is an unsigned 32-bit number; maxSize keeps the package far below.
	int code = BZ2_bzBuffToBuffDecompress(executable.data(), &produced, const_cast<char *>(package.data() + 8), static_cast<unsigned int>(package.size() - 8), 0, 0);
	if (code != BZ_OK)
	{
		result.error = Corrupted("Unable to decompress update: " + StringFromNumber(code));
		return result;
	}
	if (produced != declared)
	{
		// The rest of the buffer would be zeroes written as part of the program.
		result.error = Corrupted("Update shorter than declared");
		return result;
	}
	result.executable = std::move(executable);
	return result;
}
