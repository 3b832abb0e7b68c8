#pragma once
// The compressed file: the source's length as a signed 32-bit little-endian number, then
// the zlib stream (compression level 9) of the whole source.
#include <string>
#include <string_view>

namespace kwz::zfile {

// The compressed file of data. Raises kwz::Error when data is too large for the length
// field or zlib fails.
std::string Compress(std::string_view data);

// Writes the compressed file of source as destination, piece by piece; destination is
// replaced only when it is whole. Raises kwz::Error as Compress does, and when a file
// cannot be read or written.
void CompressFile(const std::string& source, const std::string& destination);

// The data of a compressed file. Raises kwz::Error when the file is truncated, its length
// field is negative or larger than the stream can hold, the stream is damaged, or the
// stream's data is not exactly as long as the length field says.
std::string Uncompress(std::string_view file);

}  // namespace kwz::zfile
