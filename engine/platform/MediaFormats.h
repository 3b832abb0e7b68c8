#pragma once
// Inside the platform layer only: the media the engine opens. FFmpeg reads far more than
// the engine plays and believes what containers claim, so music and video each open only
// the containers and decoders listed in MediaFormats.cpp, each with what bounds it there;
// anything else is refused by name before a byte of it is parsed. Two costs are FFmpeg's
// own and unbounded (a Vorbis setup header's codebooks, Matroska's content compression
// and laces): the README says so, and the files a game ships are its own.
#include <cstdint>
#include <string>
#include <string_view>

namespace kwz::platform {

enum class MediaKind { Music, Video };

// The largest video picture: a cut scene shows at screen size, so Full HD with room for
// the sizes codecs round up to is more than any screen the engine opens needs.
inline constexpr int64_t MaxVideoPixels = int64_t{2048} * 1152;

// All the pictures one video decoder may hold at once (references, pictures waiting for
// their turn, the one being decoded): any 8-bit 4:2:0 stream at MaxVideoPixels fits with
// the 16 references and 16 delayed pictures H.264 allows.
inline constexpr int64_t VideoDecoderBytes = int64_t{192} << 20;

// The most of a file read from its start before its first packet plays, by FFmpeg's
// probing of a sound stream (its length, its start, what its codec is) and by the search
// for a stream in a container whose streams appear only when read (an MPEG program
// stream's): it bounds the time, and the packets held, before anything plays. (FFmpeg
// also reads an MPEG stream's last packets for its length, holding none of them.)
inline constexpr int64_t ProbeBytes = 5'000'000;

// The demuxer of that short name ("mp3", "matroska,webm", ...) is on the kind's list.
bool ContainerAllowed(MediaKind kind, std::string_view demuxer);
// The decoder of that name ("vorbis", "h264", ...) is on the kind's list.
bool DecoderAllowed(MediaKind kind, std::string_view decoder);
// The lists comma-separated, as FFmpeg's format_whitelist and codec_whitelist take them.
std::string ContainerList(MediaKind kind);
std::string DecoderList(MediaKind kind);
// What the kind plays, for an error: "MP3, WAV, ...".
std::string ContainerNames(MediaKind kind);

}  // namespace kwz::platform
