#include "platform/MediaFormats.h"

#include <algorithm>
#include <iterator>

namespace kwz::platform {

namespace {

// Which kinds an entry is for.
constexpr unsigned ForMusic = 1, ForVideo = 2, ForBoth = ForMusic | ForVideo;

struct Entry {
  std::string_view name;  // FFmpeg's short name
  std::string_view shown;  // for an error, "" for a decoder
  unsigned kinds;
};

constexpr bool Has(const Entry& e, MediaKind kind) {
  return (e.kinds & (kind == MediaKind::Music ? ForMusic : ForVideo)) != 0;
}

// The containers. The sound of a video is opened as music, so the video containers that
// carry sound are on the music list too (with audio decoders only).
// Left off on purpose: MP4/MOV/M4A, whose sample tables, fragment runs and edit lists
// each expand into an index of as many entries as a few bytes claim (a 651-byte file
// claiming 85,000,000 samples had the demuxer build a 2 GB index before the first
// packet), with no limit FFmpeg lets a caller set; FLV, whose streams exist only once
// read and whose video codecs (Sorenson H.263, VP6) are old; and every still-picture
// reader (image2, the *_pipe readers, ICO, GIF), whose decoders allocate for the size a
// picture claims.
constexpr Entry Containers[] = {
    // The music the game ships. Frames are found by sync words and each holds at most
    // 1,152 samples; a Xing header's frame count only sets the length.
    {"mp3", "MP3", ForMusic},
    // PCM in RIFF: the data chunk is read a packet at a time, so a claimed size costs
    // nothing beyond the bytes there are.
    {"wav", "WAV", ForMusic},
    // Ogg Vorbis, Opus and FLAC: pages of at most 64 kB, packets built from the bytes of
    // their pages; a chained file's new streams are audio, decoded only if they are the
    // one played.
    {"ogg", "Ogg (Vorbis, Opus, FLAC)", ForMusic},
    // Native FLAC: frames of at most 65,535 samples, each one's size its own bytes.
    {"flac", "FLAC", ForMusic},
    // Cut scenes (H.264, VP8, VP9 with Vorbis, Opus or AAC sound). Every track is
    // declared in the header, so nothing appears while reading; elements are checked
    // against their parent's size. A block's frames are its own bytes unless the track
    // declares content compression, whose header stripping or zlib, with many laces,
    // expands a block many times over: a cost of FFmpeg's own, which the README names.
    {"matroska,webm", "Matroska/WebM", ForBoth},
    // Cut scenes of the classic kind (MPEG-4 Visual with MP3 or MP2 sound). Streams are
    // declared in the header; index entries are read from bytes, 16 each.
    {"avi", "AVI", ForBoth},
    // The classic cut scene: MPEG-1 or MPEG-2 pictures with MP2 sound in an MPEG program
    // stream. Packs and packets are read one at a time, each within its 16-bit length;
    // the header declares no stream, so streams appear only as their packets are read,
    // and a file whose stream does not appear within ProbeBytes is refused.
    {"mpeg", "MPEG program stream (MPG)", ForBoth},
    // MPEG transport streams: fixed 188-byte packets; a payload is gathered only up to
    // the size of the bytes that carry it. Streams may appear while reading, but only
    // the one chosen at the header is ever decoded.
    {"mpegts", "MPEG-TS", ForBoth},
    // Raw pictures behind a one-line header: a frame is read only as far as its bytes go
    // and is one picture, within the video picture bound.
    {"yuv4mpegpipe", "YUV4MPEG2", ForVideo},
};

// The decoders. An audio frame is small whatever a file says (the mixer takes at most a
// few thousand samples of up to 8 channels at a time); a video decoder's pictures are
// held to MaxVideoPixels each and VideoDecoderBytes in all.
constexpr Entry Decoders[] = {
    // MP3 (and MP2, the sound of MPEG videos): 1,152 samples a frame.
    {"mp3float", "", ForMusic},
    {"mp3", "", ForMusic},
    {"mp2float", "", ForMusic},
    {"mp2", "", ForMusic},
    // WAV's PCM of every sample size and its two common ADPCM codes: a packet's samples
    // are its own bytes.
    {"pcm_u8", "", ForMusic},
    {"pcm_s16le", "", ForMusic},
    {"pcm_s24le", "", ForMusic},
    {"pcm_s32le", "", ForMusic},
    {"pcm_f32le", "", ForMusic},
    {"pcm_f64le", "", ForMusic},
    {"pcm_alaw", "", ForMusic},
    {"pcm_mulaw", "", ForMusic},
    {"adpcm_ms", "", ForMusic},
    {"adpcm_ima_wav", "", ForMusic},
    // Vorbis: blocks of at most 8,192 samples; its setup header's codebook tables are as
    // large as they declare (a cost of FFmpeg's own, which the README names). Opus: 120 ms
    // a packet at most.
    {"vorbis", "", ForMusic},
    {"opus", "", ForMusic},
    // FLAC: at most 65,535 samples a frame.
    {"flac", "", ForMusic},
    // AAC, the usual sound of an H.264 video: 2,048 samples a frame at most.
    {"aac", "", ForMusic},
    // H.264: up to 16 reference and 16 delayed pictures, held within VideoDecoderBytes.
    {"h264", "", ForVideo},
    // VP8 keeps 4 pictures, VP9 8 reference slots and the one decoded.
    {"vp8", "", ForVideo},
    {"vp9", "", ForVideo},
    // MPEG-4 Visual (AVI cut scenes): two references and the one decoded.
    {"mpeg4", "", ForVideo},
    // MPEG-1 and MPEG-2 video (program stream cut scenes): two references and the one
    // decoded; a sequence header claims at most 4095x4095 (16383x16383 for MPEG-2), held
    // to MaxVideoPixels before a picture is allocated.
    {"mpeg1video", "", ForVideo},
    {"mpeg2video", "", ForVideo},
    // The pictures of a YUV4MPEG2 file: each is its packet.
    {"rawvideo", "", ForVideo},
};

template <size_t N>
bool Listed(const Entry (&table)[N], MediaKind kind, std::string_view name) {
  return std::any_of(std::begin(table), std::end(table), [&](const Entry& e) { return Has(e, kind) && e.name == name; });
}

template <size_t N>
std::string Joined(const Entry (&table)[N], MediaKind kind, bool shown) {
  std::string out;
  for (const Entry& e : table) {
    if (!Has(e, kind)) continue;
    if (!out.empty()) out += shown ? ", " : ",";
    out += shown ? e.shown : e.name;
  }
  return out;
}

}  // namespace

bool ContainerAllowed(MediaKind kind, std::string_view demuxer) { return Listed(Containers, kind, demuxer); }
bool DecoderAllowed(MediaKind kind, std::string_view decoder) { return Listed(Decoders, kind, decoder); }
std::string ContainerList(MediaKind kind) { return Joined(Containers, kind, false); }
std::string DecoderList(MediaKind kind) { return Joined(Decoders, kind, false); }
std::string ContainerNames(MediaKind kind) { return Joined(Containers, kind, true); }

}  // namespace kwz::platform
