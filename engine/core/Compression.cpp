// Compressed files and the compression members of Lib.
#include "core/Compression.h"

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <limits>
#include <memory>
#include <optional>

#include <kwz210/Error.h>
#include <kwz210/Lib.h>
#include <kwz210/Numbers.h>
#include "core/CoreState.h"
#include "core/FileNames.h"
#include "core/Log.h"
#include "core/Trapped.h"
#include "platform/Paths.h"

namespace kwz {

namespace zfile {

namespace {
constexpr size_t LengthField = 4;
// Deflate never expands more than 1032 to 1: a larger length field is a lie, and is
// refused before anything is allocated for it.
constexpr uint64_t MaxRatio = 1032;

[[noreturn]] void Fail(int32_t number, std::string_view description) { Raise(number, "zlib", description); }

// A zlib stream that is ended however its user leaves, an error thrown by a sink included.
class Deflater {
 public:
  Deflater() {
    if (deflateInit(&z, 9) != Z_OK) Fail(err::InvalidProcedureCall, "zlib could not start.");
  }
  ~Deflater() { deflateEnd(&z); }
  Deflater(const Deflater&) = delete;
  Deflater& operator=(const Deflater&) = delete;
  z_stream z{};
};

class Inflater {
 public:
  Inflater() {
    if (inflateInit(&z) != Z_OK) Fail(err::InvalidProcedureCall, "zlib could not start.");
  }
  ~Inflater() { inflateEnd(&z); }
  Inflater(const Inflater&) = delete;
  Inflater& operator=(const Inflater&) = delete;
  z_stream z{};
};

// Chunks small enough to stay in the processor's cache between reading and deflating.
constexpr size_t ChunkBytes = 256 * 1024;

// Hands `sink` the length field and the level-9 zlib stream of the `length` bytes that
// `next` hands out chunk by chunk (an empty chunk ends the input).
template <class NextChunk, class Sink>
void CompressChunks(size_t length, NextChunk next, Sink sink) {
  if (length > static_cast<size_t>(std::numeric_limits<int32_t>::max())) {
    Fail(err::Overflow, "The file is too large for the length field.");
  }
  char field[LengthField];
  for (size_t i = 0; i < LengthField; ++i) field[i] = static_cast<char>((length >> (8 * i)) & 0xFF);
  sink(std::string_view(field, LengthField));

  Deflater deflater;
  z_stream& z = deflater.z;
  const auto buffer = std::make_unique_for_overwrite<char[]>(ChunkBytes);
  size_t consumed = 0;
  int status = Z_OK;
  bool last = false;
  while (status != Z_STREAM_END) {
    if (z.avail_in == 0 && !last) {
      const std::string_view chunk = next();
      consumed += chunk.size();
      last = chunk.empty();
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(chunk.data()));
      z.avail_in = static_cast<uInt>(chunk.size());
    }
    z.next_out = reinterpret_cast<Bytef*>(buffer.get());
    z.avail_out = static_cast<uInt>(ChunkBytes);
    status = deflate(&z, last ? Z_FINISH : Z_NO_FLUSH);
    if (status != Z_OK && status != Z_STREAM_END && status != Z_BUF_ERROR) break;
    sink(std::string_view(buffer.get(), ChunkBytes - z.avail_out));
  }
  if (status != Z_STREAM_END) Fail(err::InvalidProcedureCall, std::string("Compression failed: ") + zError(status));
  if (consumed != length) Fail(err::PathFileAccessError, "The source changed while it was compressed.");
}

}  // namespace

std::string Compress(std::string_view data) {
  std::string out;
  out.reserve(LengthField + compressBound(static_cast<uLong>(data.size())));
  CompressChunks(
      data.size(),
      [&] {
        // Handed to zlib in pieces of at most 1 GB, which its counters always hold.
        const std::string_view piece = data.substr(0, std::min<size_t>(data.size(), 1u << 30));
        data.remove_prefix(piece.size());
        return piece;
      },
      [&](std::string_view piece) { out.append(piece); });
  return out;
}

void CompressFile(const std::string& source, const std::string& destination) {
  const int64_t size = platform::FileSize(source);
  std::ifstream in;
  platform::OpenRegularStream(in, platform::ResolvePath(source));
  if (size < 0 || !in) Raise(err::FileNotFound, "kwz210", "Cannot read " + source);
  // Written as it is made, under a temporary name until it is whole.
  platform::AtomicFileWriter out(platform::ResolvePath(destination).string());
  const auto chunk = std::make_unique_for_overwrite<char[]>(ChunkBytes);
  CompressChunks(
      static_cast<size_t>(size),
      [&] {
        in.read(chunk.get(), static_cast<std::streamsize>(ChunkBytes));
        return std::string_view(chunk.get(), static_cast<size_t>(in.gcount()));
      },
      [&](std::string_view piece) {
        if (!out.Write(piece)) Raise(err::PathFileAccessError, "kwz210", "Cannot write " + destination);
      });
  // The old file goes only now that the new one is whole (see ReplaceFile for why).
  RemoveOldFile(platform::ResolvePath(destination).string());
  if (!out.Commit()) Raise(err::PathFileAccessError, "kwz210", "Cannot write " + destination);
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
  Inflater inflater;
  z_stream& z = inflater.z;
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
  } catch (const std::exception& e) {
    Error failure = AsError(e);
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
  if (!ReplaceFile(platform::ResolvePath(path).string(), data)) {
    Raise(err::PathFileAccessError, "kwz210", "Cannot write " + path);
  }
}

// A source that is missing (or holds fewer than 2 bytes) is reported as not found.
Error MissingSource(const std::string& path) {
  return Error(err::FileNotFound, "kwz210", "File not found: " + path);
}

}  // namespace

bool Lib::FileCompress(const std::string& SourceFullFilePath, const std::string& DestinationFullFilePath,
                       [[maybe_unused]] int32_t Quality) {
  std::optional<Error> failure;
  if (FileExists(SourceFullFilePath)) {
    failure = RunFileStep("private_zlib_compressfile", [&] {
      zfile::CompressFile(SourceFullFilePath, DestinationFullFilePath);
    });
    if (!failure) {
      if (FileExists(DestinationFullFilePath)) return true;
      failure = Error(err::PathFileAccessError, "kwz210", "Cannot write " + DestinationFullFilePath);
    }
  }
  WriteErrorBlock("FileCompress", {"Path=" + State().MediaPath, "Filename=" + SourceFullFilePath},
                  failure.value_or(MissingSource(SourceFullFilePath)));
  return false;
}

bool Lib::FileUncompress(const std::string& SourceFullFilePath, const std::string& DestinationFullFilePath) {
  std::optional<Error> failure;
  if (FileExists(SourceFullFilePath)) {
    failure = RunFileStep("private_zlib_uncompressfile", [&] {
      WriteWhole(DestinationFullFilePath, zfile::Uncompress(ReadWhole(SourceFullFilePath)));
    });
    if (!failure) return true;
  }
  WriteErrorBlock("FileUncompress",
                  {"Error during file decompression.", "Path=" + State().MediaPath, "Filename=" + SourceFullFilePath},
                  failure.value_or(MissingSource(SourceFullFilePath)));
  return false;
}

}  // namespace kwz
