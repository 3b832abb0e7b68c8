/*
 * Reads uncompressed PCM WAV data into float samples. LoadWav bounds the file's size, reads it
 * whole and hands the bytes to ParseWav, which walks the chunks first and checks and converts only
 * after the walk, so the format and data chunks may come in either order. On failure the reason
 * goes to error and out keeps its old value.
 */
#include "platform/WavFile.h"

#include <cstring>

#include "platform/ByteOrder.h"
#include "platform/Paths.h"

namespace kwz::platform {

namespace {

constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatExtensible = 0xFFFE;

bool Fail(std::string& error, const char* why) {
  error = why;
  return false;
}

}  // namespace

bool ParseWav(std::string_view bytes, PcmSound& out, std::string& error) {
  if (bytes.size() < 12) return Fail(error, "not a WAV file (too short)");
  if (std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    return Fail(error, "not a RIFF WAVE file");
  }
  // The RIFF size may claim more or less than the file holds; only the real bytes count.
  size_t pos = 12;
  bool haveFormat = false;
  uint16_t channels = 0, bits = 0, blockAlign = 0;
  uint32_t rate = 0;
  std::string_view data;
  bool haveData = false;
  // Fewer than 8 bytes left cannot hold a chunk header and are ignored.
  while (pos + 8 <= bytes.size()) {
    const char* head = bytes.data() + pos;
    const uint32_t size = Le32(bytes, pos + 4);
    pos += 8;
    // Compared with the bytes left, not as pos + size, so a huge size cannot wrap; pos is within
    // the file here by the loop's condition.
    if (size > bytes.size() - pos) return Fail(error, "truncated WAV chunk");
    if (std::memcmp(head, "fmt ", 4) == 0) {
      if (size < 16) return Fail(error, "WAV format chunk too short");
      uint32_t tag = Le16(bytes, pos);
      if (tag == FormatExtensible) {
        // The sub-format GUID starts with the plain format tag.
        if (size < 40) return Fail(error, "WAV extensible format chunk too short");
        tag = Le16(bytes, pos + 24);
      }
      if (tag != FormatPcm) return Fail(error, "WAV data is not uncompressed PCM");
      channels = static_cast<uint16_t>(Le16(bytes, pos + 2));
      rate = Le32(bytes, pos + 4);
      blockAlign = static_cast<uint16_t>(Le16(bytes, pos + 12));
      bits = static_cast<uint16_t>(Le16(bytes, pos + 14));
      haveFormat = true;
    } else if (std::memcmp(head, "data", 4) == 0) {
      // The first data chunk wins, whereas a later format chunk replaces an earlier one. This is a
      // view into bytes, not a copy.
      if (!haveData) data = bytes.substr(pos, size);
      haveData = true;
    }
    // Chunks are padded to an even length; the pad byte may be missing at the very end.
    pos += size;
    // A 5-byte chunk whose body starts at 20 ends at 25, so the next header is at 26.
    if ((size & 1) != 0 && pos < bytes.size()) ++pos;
  }
  if (!haveFormat) return Fail(error, "WAV file has no format chunk");
  if (!haveData) return Fail(error, "WAV file has no data chunk");
  if (channels != 1 && channels != 2) return Fail(error, "WAV channel count is not 1 or 2");
  if (bits != 8 && bits != 16) return Fail(error, "WAV sample size is not 8 or 16 bits");
  if (rate < 100 || rate > 200000) return Fail(error, "WAV sample rate out of range");
  // 16-bit stereo must give 2 * 2 = 4. This also keeps the divisor below from being zero and the
  // sample reads within data.
  if (blockAlign != channels * (bits / 8)) return Fail(error, "WAV block alignment is inconsistent");
  // A partial last frame is dropped: 10 bytes at 4 a frame give 2 frames.
  const int64_t frames = static_cast<int64_t>(data.size() / blockAlign);
  if (frames == 0) return Fail(error, "WAV file holds no samples");

  PcmSound pcm;
  pcm.channels = channels;
  pcm.bitsPerSample = bits;
  pcm.sampleRate = static_cast<int32_t>(rate);
  pcm.blockAlign = blockAlign;
  pcm.frames = frames;
  const size_t count = static_cast<size_t>(frames) * channels;
  pcm.samples.resize(count);
  const auto* raw = reinterpret_cast<const unsigned char*>(data.data());
  if (bits == 8) {
    // 8-bit samples are unsigned around 128: 0 gives -1, 128 gives 0, 255 gives about 0.992.
    for (size_t i = 0; i < count; ++i) pcm.samples[i] = (static_cast<int>(raw[i]) - 128) / 128.0f;
  } else {
    for (size_t i = 0; i < count; ++i) {
      // Low byte first; the cast restores the sign, so bytes 00 80 make 32768, then -32768, and
      // give -1.
      const auto v = static_cast<int16_t>(raw[2 * i] | (raw[2 * i + 1] << 8));
      pcm.samples[i] = v / 32768.0f;
    }
  }
  out = std::move(pcm);
  return true;
}

bool LoadWav(std::string_view path, PcmSound& out, std::string& error) {
  const int64_t size = FileSize(path);
  if (size < 0) return Fail(error, "file not found");
  if (size > MaxWavFileBytes) return Fail(error, "WAV file too large");
  std::string bytes;
  if (!ReadFileLimited(path, bytes, MaxWavFileBytes)) return Fail(error, "cannot read file");
  return ParseWav(bytes, out, error);
}

}  // namespace kwz::platform
