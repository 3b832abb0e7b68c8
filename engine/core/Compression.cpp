// Compressed files and the compression members of Lib.
#include "core/Compression.h"

#include <zlib.h>

#include <cstdint>
#include <limits>
#include <optional>

#include "Error.h"
#include "Lib.h"
#include "Numbers.h"
#include "core/EngineState.h"
#include "core/Log.h"
#include "platform/Paths.h"

namespace kwz {

namespace zfile {

namespace {
constexpr size_t LengthField = 4;
// Deflate never expands more than 1032 to 1: a larger length field is a lie, and is
// refused before anything is allocated for it.
constexpr uint64_t MaxRatio = 1032;

[[noreturn]] void Fail(int32_t number, std::string_view description) { Raise(number, "zlib", description); }
}  // namespace

std::string Compress(std::string_view data) {
  if (data.size() > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    Fail(err::Overflow, "The file is too large for the length field.");
  }
  // Room for incompressible data, as zlib asks: the source, a hundredth more and 12 bytes.
  const double n = static_cast<double>(data.size());
  auto capacity = static_cast<uLongf>(RoundHalfEven(n + n * 1.01 + 12));
  capacity = std::max(capacity, compressBound(static_cast<uLong>(data.size())));

  std::string out(LengthField + capacity, '\0');
  const auto length = static_cast<uint32_t>(data.size());
  for (size_t i = 0; i < LengthField; ++i) out[i] = static_cast<char>((length >> (8 * i)) & 0xFF);

  uLongf written = capacity;
  const int status = compress2(reinterpret_cast<Bytef*>(out.data() + LengthField), &written,
                               reinterpret_cast<const Bytef*>(data.data()), static_cast<uLong>(data.size()), 9);
  if (status != Z_OK) Fail(err::InvalidProcedureCall, std::string("Compression failed: ") + zError(status));
  out.resize(LengthField + written);
  return out;
}

std::string Uncompress(std::string_view file) {
  if (file.size() < LengthField) Fail(err::InputPastEndOfFile, "The compressed file is truncated.");
  uint32_t raw = 0;
  for (size_t i = 0; i < LengthField; ++i) raw |= static_cast<uint32_t>(static_cast<unsigned char>(file[i])) << (8 * i);
  const auto length = static_cast<int32_t>(raw);
  const std::string_view stream = file.substr(LengthField);
  if (length < 0) Fail(err::InvalidProcedureCall, "The compressed file's length field is negative.");
  if (static_cast<uint64_t>(length) > static_cast<uint64_t>(stream.size()) * MaxRatio) {
    Fail(err::InvalidProcedureCall, "The compressed file's length field is larger than its stream can hold.");
  }

  std::string out(static_cast<size_t>(length), '\0');
  unsigned char spare = 0;  // somewhere to point at when the data is empty
  z_stream z{};
  if (inflateInit(&z) != Z_OK) Fail(err::InvalidProcedureCall, "zlib could not start.");
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(stream.data()));
  z.avail_in = static_cast<uInt>(std::min<size_t>(stream.size(), std::numeric_limits<uInt>::max()));
  z.next_out = out.empty() ? &spare : reinterpret_cast<Bytef*>(out.data());
  z.avail_out = static_cast<uInt>(out.size());
  int status = inflate(&z, Z_FINISH);
  bool tooLong = false;
  // The output is full: offer one more byte to see whether the stream holds more.
  if (status == Z_BUF_ERROR && z.avail_out == 0) {
    z.next_out = &spare;
    z.avail_out = 1;
    status = inflate(&z, Z_FINISH);
    tooLong = z.avail_out == 0;
  }
  inflateEnd(&z);

  if (tooLong) Fail(err::InvalidProcedureCall, "The compressed stream is longer than the file's length field.");
  if (status == Z_STREAM_END) {
    if (z.total_out != static_cast<uLong>(length)) {
      Fail(err::InvalidProcedureCall, "The compressed stream is shorter than the file's length field.");
    }
    return out;
  }
  if (status == Z_BUF_ERROR || status == Z_OK) Fail(err::InputPastEndOfFile, "The compressed stream is truncated.");
  Fail(err::InvalidProcedureCall, std::string("The compressed stream is damaged: ") + zError(status));
}

}  // namespace zfile

namespace {

// Runs one file step; on failure writes the step's own block and hands the error on.
template <class Step>
std::optional<Error> RunFileStep(std::string_view procedure, Step step) {
  try {
    step();
    return std::nullopt;
  } catch (const Error& e) {
    WriteErrorBlock(procedure, {"Path=" + State().MediaPath}, e);
    return e;
  } catch (const std::exception& e) {
    Error failure(err::InvalidProcedureCall, "kwz210", e.what());
    WriteErrorBlock(procedure, {"Path=" + State().MediaPath}, failure);
    return failure;
  }
}

std::string ReadWhole(const std::string& path) {
  std::string data;
  if (!platform::ReadFileLimited(path, data, std::numeric_limits<int32_t>::max())) {
    Raise(err::PathFileAccessError, "kwz210", "Cannot read " + path);
  }
  return data;
}

void WriteWhole(const std::string& path, std::string_view data) {
  if (!platform::WriteFileAtomic(platform::ResolvePath(path).string(), data)) {
    Raise(err::PathFileAccessError, "kwz210", "Cannot write " + path);
  }
}

void LogMemberFailure(std::string_view procedure, std::initializer_list<std::string> lines,
                      const std::optional<Error>& failure) {
  if (failure) {
    WriteErrorBlock(procedure, lines, *failure);
  } else {
    WriteErrorBlock(procedure, lines, "", 0, "");
  }
}

}  // namespace

bool Lib::FileCompress(const std::string& SourceFullFilePath, const std::string& DestinationFullFilePath,
                       [[maybe_unused]] int32_t Quality) {
  std::optional<Error> failure;
  bool done = false;
  if (FileExists(SourceFullFilePath)) {
    failure = RunFileStep("private_zlib_compressfile", [&] {
      WriteWhole(DestinationFullFilePath, zfile::Compress(ReadWhole(SourceFullFilePath)));
    });
    done = !failure;
  }
  if (done && FileExists(DestinationFullFilePath)) return true;
  LogMemberFailure("FileCompress", {"Path=" + State().MediaPath, "Filename=" + SourceFullFilePath}, failure);
  return false;
}

bool Lib::FileUncompress(const std::string& SourceFullFilePath, const std::string& DestinationFullFilePath) {
  std::optional<Error> failure;
  bool done = false;
  if (FileExists(SourceFullFilePath)) {
    failure = RunFileStep("private_zlib_uncompressfile", [&] {
      WriteWhole(DestinationFullFilePath, zfile::Uncompress(ReadWhole(SourceFullFilePath)));
    });
    done = !failure;
  }
  if (done) return true;
  LogMemberFailure("FileUncompress",
                   {"Error during file decompression.", "Path=" + State().MediaPath, "Filename=" + SourceFullFilePath},
                   failure);
  return false;
}

}  // namespace kwz
