#pragma once
// Media files that claim far more than they hold, made as a hostile user would: an MP4
// whose sample tables claim millions of samples, an ICO of many entries over one large
// PNG, an FLV whose only stream appears while it is read, and Matroska H.264 whose
// sequence headers claim large pictures and many references over a few tiny coded ones.
extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "support/AudioFixtures.h"
#include "support/HandMadeMedia.h"

namespace kwz::test {

namespace claiming {

inline std::string Be(uint32_t value, int bytes) {
  std::string out;
  hand_made::PutBe(out, value, bytes);
  return out;
}
inline std::string Box(const char* type, const std::string& body) {
  return Be(static_cast<uint32_t>(8 + body.size()), 4) + type + body;
}
inline std::string FullBox(const char* type, uint32_t versionAndFlags, const std::string& body) {
  return Box(type, Be(versionAndFlags, 4) + body);
}

// Bits most significant first, as H.264 and H.263 headers are written.
class BitWriter {
 public:
  void Put(uint32_t value, int bits) {
    for (int i = bits - 1; i >= 0; --i) Bit((value >> i) & 1);
  }
  // Exp-Golomb, unsigned.
  void PutUe(uint32_t value) {
    int bits = 0;
    while ((value + 1) >> (bits + 1)) ++bits;
    Put(0, bits);
    Put(value + 1, bits + 1);
  }
  void Bit(uint32_t b) {
    if (used_ % 8 == 0) bytes_.push_back('\0');
    if (b) bytes_.back() = static_cast<char>(bytes_.back() | (0x80 >> (used_ % 8)));
    ++used_;
  }
  // The bytes, the last one padded with zeros.
  const std::string& Bytes() const { return bytes_; }

 private:
  std::string bytes_;
  size_t used_ = 0;
};

class BitReader {
 public:
  explicit BitReader(const std::string& bytes) : bytes_(bytes) {}
  uint32_t Get(int bits) {
    uint32_t v = 0;
    for (int i = 0; i < bits; ++i, ++at_) {
      v = v << 1 | (at_ / 8 < bytes_.size() ? (static_cast<uint8_t>(bytes_[at_ / 8]) >> (7 - at_ % 8)) & 1 : 0);
    }
    return v;
  }
  uint32_t GetUe() {
    int zeros = 0;
    while (Get(1) == 0 && zeros < 32) ++zeros;
    return (1u << zeros) - 1 + Get(zeros);
  }
  size_t At() const { return at_; }

 private:
  const std::string& bytes_;
  size_t at_ = 0;
};

// A NAL unit's payload without its emulation prevention bytes, and back.
inline std::string Unescaped(const std::string& nal) {
  std::string out;
  for (size_t i = 0; i < nal.size(); ++i) {
    if (i >= 2 && nal[i] == '\x03' && out.size() >= 2 && out[out.size() - 1] == 0 && out[out.size() - 2] == 0) continue;
    out.push_back(nal[i]);
  }
  return out;
}
inline std::string Escaped(const std::string& payload) {
  std::string out;
  for (const char c : payload) {
    if (out.size() >= 2 && out[out.size() - 1] == 0 && out[out.size() - 2] == 0 && static_cast<uint8_t>(c) <= 3) {
      out.push_back('\x03');
    }
    out.push_back(c);
  }
  return out;
}

// An H.264 sequence header (the NAL unit, its header byte first) rewritten to claim
// width x height (whole macroblocks) and, for the high profiles, a bit depth; every other
// field kept. Empty for a header this does not know how to read.
inline std::string ClaimingSps(const std::string& nal, int width, int height, int bitDepth) {
  const std::string rbsp = Unescaped(nal.substr(1));
  BitReader in(rbsp);
  BitWriter out;
  const uint32_t profile = in.Get(8);
  out.Put(profile, 8);
  out.Put(in.Get(16), 16);  // constraints and level
  out.PutUe(in.GetUe());    // its number
  if (profile == 100 || profile == 110 || profile == 122 || profile == 244) {
    const uint32_t chroma = in.GetUe();
    out.PutUe(chroma);
    if (chroma == 3) out.Put(in.Get(1), 1);
    in.GetUe();
    in.GetUe();
    out.PutUe(static_cast<uint32_t>(bitDepth - 8));
    out.PutUe(static_cast<uint32_t>(bitDepth - 8));
    out.Put(in.Get(1), 1);
    if (in.Get(1) != 0) return {};  // scaling matrices
    out.Put(0, 1);
  }
  out.PutUe(in.GetUe());  // frame number bits
  const uint32_t order = in.GetUe();
  out.PutUe(order);
  if (order == 0) out.PutUe(in.GetUe());
  if (order == 1) return {};
  out.PutUe(in.GetUe());    // reference pictures
  out.Put(in.Get(1), 1);    // gaps allowed
  in.GetUe();
  in.GetUe();
  out.PutUe(static_cast<uint32_t>(width / 16 - 1));
  out.PutUe(static_cast<uint32_t>(height / 16 - 1));
  // The rest as it stands, up to its stop bit.
  size_t stop = rbsp.size() * 8;
  while (stop > 0 && ((static_cast<uint8_t>(rbsp[(stop - 1) / 8]) >> (7 - (stop - 1) % 8)) & 1) == 0) --stop;
  while (in.At() + 1 < stop) out.Bit(in.Get(1));
  out.Bit(1);
  return nal.substr(0, 1) + Escaped(out.Bytes());
}

// Annex B extradata (start code, NAL, ...) with its sequence headers rewritten.
inline std::string WithClaimingSps(const std::string& annexB, int width, int height, int bitDepth) {
  const std::string start("\x00\x00\x00\x01", 4);
  std::string out;
  for (size_t at = annexB.find(start); at != std::string::npos;) {
    const size_t next = annexB.find(start, at + 4);
    std::string nal = annexB.substr(at + 4, next == std::string::npos ? std::string::npos : next - at - 4);
    if (!nal.empty() && (nal[0] & 0x1F) == 7) nal = ClaimingSps(nal, width, height, bitDepth);
    if (nal.empty()) return {};
    out += start + nal;
    at = next;
  }
  return out;
}

}  // namespace claiming

// An MP4 of a few hundred bytes whose one track (a sound or a video track) claims, in its
// sample tables, `samples` samples of one byte each, all in one chunk.
inline std::string Mp4ClaimingSamples(uint32_t samples, bool video) {
  using namespace claiming;
  const std::string matrix = Be(0x10000, 4) + std::string(12, '\0') + Be(0x10000, 4) + std::string(12, '\0') +
                             Be(0x40000000, 4);
  const std::string ftyp = Box("ftyp", "isom" + Be(0x200, 4) + "isomiso2mp41");
  const std::string mdat = Box("mdat", std::string(16, '\x55'));
  const std::string mvhd = FullBox("mvhd", 0,
                                   std::string(8, '\0') + Be(1000, 4) + Be(0, 4) + Be(0x10000, 4) + Be(0x100, 2) +
                                       std::string(10, '\0') + matrix + std::string(24, '\0') + Be(2, 4));
  const std::string tkhd = FullBox("tkhd", 3,
                                   std::string(8, '\0') + Be(1, 4) + std::string(8, '\0') + std::string(8, '\0') + Be(0, 4) +
                                       Be(video ? 0 : 0x100, 2) + Be(0, 2) + matrix + Be(64u << 16, 4) +
                                       Be(48u << 16, 4));
  const std::string mdhd = FullBox("mdhd", 0, std::string(8, '\0') + Be(44100, 4) + Be(0, 4) + Be(0x55C4, 2) + Be(0, 2));
  const std::string hdlr = FullBox("hdlr", 0, Be(0, 4) + (video ? "vide" : "soun") + std::string(13, '\0'));
  const std::string header = video ? FullBox("vmhd", 1, std::string(8, '\0')) : FullBox("smhd", 0, Be(0, 4));
  const std::string dinf = Box("dinf", FullBox("dref", 0, Be(1, 4) + FullBox("url ", 1, "")));
  const std::string entry =
      video ? Box("avc1", std::string(6, '\0') + Be(1, 2) + std::string(16, '\0') + Be(64, 2) + Be(48, 2) +
                              Be(0x480000, 4) + Be(0x480000, 4) + Be(0, 4) + Be(1, 2) + std::string(32, '\0') +
                              Be(0x18, 2) + Be(0xFFFF, 2))
            : Box("mp4a", std::string(6, '\0') + Be(1, 2) + std::string(8, '\0') + Be(2, 2) + Be(16, 2) + Be(0, 4) +
                              Be(44100u << 16, 4));
  const std::string stbl = Box("stbl", FullBox("stsd", 0, Be(1, 4) + entry) +
                                           FullBox("stts", 0, Be(1, 4) + Be(samples, 4) + Be(1024, 4)) +
                                           FullBox("stsc", 0, Be(1, 4) + Be(1, 4) + Be(samples, 4) + Be(1, 4)) +
                                           FullBox("stsz", 0, Be(1, 4) + Be(samples, 4)) +
                                           FullBox("stco", 0, Be(1, 4) + Be(static_cast<uint32_t>(ftyp.size() + 8), 4)));
  const std::string trak = Box("trak", tkhd + Box("mdia", mdhd + hdlr + Box("minf", header + dinf + stbl)));
  return ftyp + mdat + Box("moov", mvhd + trak);
}

// An ICO whose `entries` directory entries all point to the one picture that follows.
inline std::string ManyEntryIco(const std::string& png, int entries) {
  std::string out;
  PutLe(out, 0, 2);
  PutLe(out, 1, 2);
  PutLe(out, static_cast<uint32_t>(entries), 2);
  for (int i = 0; i < entries; ++i) {
    out += std::string(4, '\0');  // 256 x 256, no palette
    PutLe(out, 1, 2);
    PutLe(out, 32, 2);
    PutLe(out, static_cast<uint32_t>(png.size()), 4);
    PutLe(out, static_cast<uint32_t>(6 + 16 * entries), 4);
  }
  return out + png;
}

// An FLV of one video tag: a Sorenson H.263 key picture whose header claims width x
// height. The container's header declares no stream: it appears when the tag is read.
inline std::string FlvH263Claiming(int width, int height) {
  claiming::BitWriter picture;
  picture.Put(1, 17);  // start code
  picture.Put(0, 5);   // version
  picture.Put(0, 8);   // time
  picture.Put(1, 3);   // sizes of 16 bits follow
  picture.Put(static_cast<uint32_t>(width), 16);
  picture.Put(static_cast<uint32_t>(height), 16);
  picture.Put(0, 2);  // intra
  picture.Put(0, 1);  // no deblocking
  picture.Put(5, 5);  // quantiser
  picture.Put(0, 1);  // no extra information
  const std::string body = "\x12" + picture.Bytes() + std::string(96, '\0');
  std::string out = "FLV\x01\x01";
  hand_made::PutBe(out, 9, 4);
  hand_made::PutBe(out, 0, 4);
  out.push_back('\x09');
  hand_made::PutBe(out, static_cast<uint32_t>(body.size()), 3);
  hand_made::PutBe(out, 0, 4);  // time
  hand_made::PutBe(out, 0, 3);  // stream
  out += body;
  hand_made::PutBe(out, static_cast<uint32_t>(11 + body.size()), 4);
  return out;
}

// What one H.264 stream of a Matroska file says about itself.
struct H264Claim {
  int width = 64, height = 48;  // its sequence header's picture size (whole macroblocks)
  bool trackSays = true;        // the container's track says that size too (else 64x48)
  int bitDepth = 8;
};

// Writes a Matroska file of one H.264 stream per claim, each holding the same `frames`
// flat 64x48 pictures coded by x264 keeping `refs` reference pictures (4:4:4 when
// chroma444), with its sequence header rewritten to claim its size and depth.
inline bool ClaimingH264(const std::string& path, const std::vector<H264Claim>& claims, int frames, int refs,
                         bool chroma444 = false) {
  const AVCodec* x264 = avcodec_find_encoder_by_name("libx264");
  if (x264 == nullptr) return false;
  AVCodecContext* enc = avcodec_alloc_context3(x264);
  enc->width = 64;
  enc->height = 48;
  enc->pix_fmt = chroma444 ? AV_PIX_FMT_YUV444P : AV_PIX_FMT_YUV420P;
  enc->time_base = AVRational{1, 10};
  enc->framerate = AVRational{10, 1};
  enc->gop_size = 1000;
  enc->max_b_frames = 0;
  enc->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  av_opt_set(enc->priv_data, "preset", "ultrafast", 0);
  av_opt_set(enc->priv_data, "x264-params", ("ref=" + std::to_string(refs)).c_str(), 0);
  std::vector<AVPacket*> packets;
  bool ok = avcodec_open2(enc, x264, nullptr) >= 0;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();
  for (int i = 0; ok && i <= frames; ++i) {
    if (i < frames) {
      frame->format = enc->pix_fmt;
      frame->width = enc->width;
      frame->height = enc->height;
      ok = av_frame_get_buffer(frame, 0) >= 0;
      for (int plane = 0; ok && plane < 3; ++plane) {
        const int rows = plane == 0 || chroma444 ? enc->height : enc->height / 2;
        std::memset(frame->data[plane], plane == 0 ? 16 + i : 128, static_cast<size_t>(frame->linesize[plane] * rows));
      }
      frame->pts = i;
      ok = ok && avcodec_send_frame(enc, frame) >= 0;
      av_frame_unref(frame);
    } else {
      avcodec_send_frame(enc, nullptr);
    }
    while (ok && avcodec_receive_packet(enc, packet) == 0) packets.push_back(av_packet_clone(packet));
  }
  const std::string extradata(reinterpret_cast<const char*>(enc->extradata), ok ? enc->extradata_size : 0);
  AVFormatContext* oc = nullptr;
  ok = ok && avformat_alloc_output_context2(&oc, nullptr, "matroska", path.c_str()) >= 0;
  for (const H264Claim& c : claims) {
    if (!ok) break;
    const std::string claimed = claiming::WithClaimingSps(extradata, c.width, c.height, c.bitDepth);
    AVStream* st = avformat_new_stream(oc, nullptr);
    ok = st != nullptr && !claimed.empty();
    if (!ok) break;
    st->time_base = enc->time_base;
    AVCodecParameters* p = st->codecpar;
    p->codec_type = AVMEDIA_TYPE_VIDEO;
    p->codec_id = AV_CODEC_ID_H264;
    p->width = c.trackSays ? c.width : 64;
    p->height = c.trackSays ? c.height : 48;
    p->extradata = static_cast<uint8_t*>(av_mallocz(claimed.size() + AV_INPUT_BUFFER_PADDING_SIZE));
    std::memcpy(p->extradata, claimed.data(), claimed.size());
    p->extradata_size = static_cast<int>(claimed.size());
  }
  ok = ok && avio_open(&oc->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(oc, nullptr) >= 0;
  for (AVPacket* p : packets) {
    for (unsigned s = 0; ok && s < oc->nb_streams; ++s) {
      av_packet_ref(packet, p);
      packet->stream_index = static_cast<int>(s);
      av_packet_rescale_ts(packet, enc->time_base, oc->streams[s]->time_base);
      ok = av_interleaved_write_frame(oc, packet) >= 0;
    }
  }
  ok = ok && av_write_trailer(oc) >= 0;
  if (oc != nullptr) {
    avio_closep(&oc->pb);
    avformat_free_context(oc);
  }
  for (AVPacket*& p : packets) av_packet_free(&p);
  av_packet_free(&packet);
  av_frame_free(&frame);
  avcodec_free_context(&enc);
  return ok;
}

// The Matroska file with the length its segment information claims set to `seconds`.
inline std::string WithMatroskaDuration(std::string mkv, double seconds) {
  const size_t at = mkv.find(std::string("\x44\x89\x88", 3));  // Duration, a float of 8 bytes
  if (at == std::string::npos) return {};
  const double ms = seconds * 1000;  // in the muxer's time scale of a millisecond
  uint64_t bits = 0;
  std::memcpy(&bits, &ms, sizeof bits);
  for (int i = 0; i < 8; ++i) mkv[at + 3 + i] = static_cast<char>(bits >> (56 - 8 * i));
  return mkv;
}

}  // namespace kwz::test
