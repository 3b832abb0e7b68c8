#include "platform/MusicStream.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "platform/AvioReader.h"
#include "platform/MediaInput.h"
#include "platform/MpegAudioFrames.h"
#include "platform/OggPlan.h"
#include "platform/MixKernel.h"

namespace kwz::platform {

namespace {

struct SwrCloser {
  void operator()(SwrContext* s) const { swr_free(&s); }
};

// Decoded frames kept before the play position are dropped in blocks of this many.
constexpr int64_t CompactFrames = 8192;

// The sound's stamps against where it plays (MusicStream::StampLead): a change of lead
// smaller than this is the rounding of the container's stamps (Matroska's milliseconds),
// and at most this many changes wait ahead of the play position.
constexpr double StampLeadStep = 0.005;
constexpr size_t MaxStampMarks = 16;

// The sample rates a stream or any later part of it may have. Sound devices play from
// 8 kHz (telephone speech; a few go down to 4 kHz) to 768 kHz, the highest any converter
// offers: a part far outside that is damaged or hostile, and converting it to the
// stream's rate would turn each of its samples into tens of thousands (a 1 Hz frame in a
// 44.1 kHz stream). Within the range one input sample makes at most 768 output samples.
constexpr int MinSampleRate = 1000;
constexpr int MaxSampleRate = 768000;

// The most output frames one call of the converter makes. A decoded frame is converted
// a piece at a time, as the mixer asks for it, so that a frame of 4,096 samples at
// 1 kHz in a 768 kHz stream (three million frames) never lies converted in memory whole.
constexpr int ConvertFrames = 4096;

// The most channels a part may have (a frame holds as many planes).
constexpr int MaxChannels = 64;

bool PlayableRate(int rate) { return rate >= MinSampleRate && rate <= MaxSampleRate; }

// How far a later part's rate may lie from the stream's, either way: 8 kHz and 192 kHz,
// the lowest and highest rates music is made at, may follow each other. Further apart
// the converter's filter is the cost: lowering the rate by a factor r lengthens it r
// times (a part at 655,350 Hz in a stream of 1,009 Hz took 87 MB and 1.7 s to set up).
constexpr int MaxRateRatio = 24;

bool RatesWithinRatio(int a, int b) {
  return int64_t{a} <= int64_t{b} * MaxRateRatio && int64_t{b} <= int64_t{a} * MaxRateRatio;
}

// The converter tabulates its filter at 2^phase_shift phases (1,024 by default, and it
// interpolates between them). Each halving of the rate beyond the first doubles the
// filter's length, so it halves the phases: the table stays near its size for a rate
// lowered by at most two (about 64,000 coefficients, under a millisecond to build, where
// 191,999 Hz to 8 kHz took 17 ms with 1,024 phases and 655,350 Hz to 1,009 Hz 1.2 s).
int PhaseShiftFor(int inRate, int outRate) {
  int shift = 10;
  for (double r = static_cast<double>(inRate) / outRate; r > 2 && shift > 5; r /= 2) --shift;
  return shift;
}

// A stream may change its shape (rate, channels or sample format) where its parts meet:
// two MP3s joined end to end, a chained Ogg. Each change sets a converter up anew, so a
// file whose every few samples change shape would spend the audio thread on that alone.
// The changes are budgeted: ShapeChangesAtOnce of them at once, and ShapeChangesPerSecond
// more for each second of sound decoded; a stream that changes more often ends there.
// At under a millisecond each, that is at most a few milliseconds of one period and
// two milliseconds per second of sound.
constexpr double ShapeChangesAtOnce = 8;
constexpr double ShapeChangesPerSecond = 2;

// The shape of decoded audio the converter was set up for. A stream may change it from
// one frame to the next (two MP3s joined end to end, a radio capture), so every frame
// is compared with it.
struct AudioShape {
  AVChannelLayout layout{};
  int rate = 0;
  int format = AV_SAMPLE_FMT_NONE;

  AudioShape() = default;
  AudioShape(const AudioShape&) = delete;
  AudioShape& operator=(const AudioShape&) = delete;
  ~AudioShape() { av_channel_layout_uninit(&layout); }

  bool Matches(const AVChannelLayout& l, int r, int f) const {
    return rate == r && format == f && av_channel_layout_compare(&layout, &l) == 0;
  }
  void Clear() {
    av_channel_layout_uninit(&layout);
    rate = 0;
    format = AV_SAMPLE_FMT_NONE;
  }
};

bool IsFloatFormat(int format) {
  const AVSampleFormat packed = av_get_packed_sample_fmt(static_cast<AVSampleFormat>(format));
  return packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_DBL;
}

// The whole file, or the bytes an Ogg plan opens as a file of their own (the chain of
// parts from one of them on, or one part alone).
std::unique_ptr<MediaInput> OpenInput(const std::string& path, std::string& error, const OggOpening& bytes = {}) {
  auto input = std::make_unique<MediaInput>();
  if (!input->Open(path, AVMEDIA_TYPE_AUDIO, error, bytes.offset, bytes.length)) return nullptr;
  return input;
}

// An MP3's length from its frame headers, for a file whose length FFmpeg only guessed
// from the first frame's bit rate: a VBR file without a Xing header plays far longer or
// shorter than that. A file of one bit rate keeps the guess, which is then right.
double CountedLength(MediaInput& input, double guess) {
  AVIOContext* io = input.Bytes();
  const std::optional<MpegAudioFrames> frames = CountMpegAudioFrames(ReaderOf(io), avio_size(io));
  return frames && frames->bitRateVaries ? frames->seconds : guess;
}

// The most packets one period may read that yield no sound (empty packets, packets the
// decoder refuses, frames trimmed after a seek, an Ogg part's headers); each packet that
// does yield sound is free, as the sound it yields shortens what the period still wants.
// A period that spends them ends in silence, and the music goes on at the next one from
// where it stood: a megabyte of empty Ogg packets (940,000 of them) is a gap of silence
// as long as its packets take at this pace, where it held one period for two seconds.
// A packet decoded to be dropped costs tens of microseconds at most, so a period spends
// a few milliseconds on them at worst. Files a game plays need a few (a seek's pre-roll
// is about a dozen packets).
constexpr int64_t SilentPacketsPerPeriod = 128;

// The most bytes of the file one period reads. A demuxer passes over packets of streams
// that do not play inside one read (an MPEG program stream's private streams, a video's
// pictures), which no packet count sees: 100 MB of them held one period for 0.3-0.5 s.
// Past this the period ends in silence and the next goes on with the very read it stopped
// in (MediaInput::AllowBytes), so nothing is lost. Played in time a period reads a few
// kilobytes, and a video's sound what its pictures take between two of its packets; 2 MB
// is read in a few milliseconds.
constexpr int64_t BytesPerPeriod = 2'000'000;

// Plain samples (a WAV file's): no encoder delay, no decoder state, and every position
// is a frame, so a seek, to the start too, lands exactly.
bool Pcm(const MediaInput& input) { return av_get_exact_bits_per_sample(input.Codec()->codec_id) > 0; }

// How far before a target an input is positioned, in frames at the stream's rate: the
// frames between are decoded and dropped, as a decoder starting cold gets its first
// frames wrong or places them late (an MP3's bit reservoir and overlap, the overlapping
// blocks of Vorbis and AAC). Opus asks for 80 ms, after which it sounds right; its
// predictors take longer to give what a decode from the start gives (on a tone: within
// 1e-3 after 0.2 s, 5e-5 after 0.3 s, 5e-7 after 0.5 s, exactly after 1 s), so it gets
// half a second: about 25 packets, within one period's count.
int64_t Preroll(const MediaInput& input, int sampleRate) {
  const AVCodecContext* c = input.Codec();
  if (Pcm(input)) return 0;
  if (c->codec_id == AV_CODEC_ID_OPUS) return std::max<int64_t>(c->seek_preroll, sampleRate / 2);
  return 4 * int64_t{std::max(c->frame_size, 2048)} + std::max(c->seek_preroll, 0);
}

// A frame at the stream's rate as a time in the input's time base.
int64_t StreamTime(const MediaInput& input, int64_t frame, int sampleRate) {
  return av_rescale_q(frame, AVRational{1, sampleRate}, input.TimeBase()) + input.StartTime();
}

}  // namespace

struct MusicDecoder {
  // What the decoder is doing with its input, one state at a time. Only Ahead and
  // Converting hold a frame in input->Frame().
  enum class Phase {
    Fresh,       // opened, nothing read: the input stands at its very start
    Between,     // between frames: the next one is read when more sound is wanted
    Ahead,       // a frame decoded up to a seek's target, not begun
    Converting,  // a frame being converted a piece at a time (frameOffset, frameMade)
    Exhausted,   // no more sound comes: the input ended (what the converter held is taken),
                 // or a frame cannot be converted (error says why)
    Ended,       // and all of it has been played
  };
  // Where the sound decoded after a seek goes; it is trimmed up to the target.
  enum class Placing {
    InStep,   // each piece follows the last: nothing is trimmed
    ByStamp,  // the next frame is placed by its time stamp (the seek's target when it has none)
    ByCount,  // by counting the frames from the start (countedAt): the input was decoded from there
  };
  // What DecodeMore gave.
  enum class Decoded {
    More,   // at least one more frame is buffered
    Later,  // nothing yet: the period's packets are spent
    None,   // nothing ever: the stream is exhausted
  };

  // Held by the audio thread while it decodes a period (at most SilentPacketsPerPeriod
  // packets that yield no sound) and by the engine thread for the few steps of a seek.
  // It guards everything below but the settings and the published values.
  std::mutex mutex;
  std::string path;
  std::unique_ptr<MediaInput> input;
  bool wholeFile = true;  // input reads the whole file: only such a one may go back to its start
  // The output frame at which the input's time stamps count 0: its first frame (where a
  // decode from the file's start is when it begins; an Ogg chain's part opened alone).
  int64_t stampOrigin = 0;
  // When input is one part of an Ogg chain alone: the input that takes over once it has
  // ended (the rest of the chain) and the output frame where that one's sound begins.
  std::unique_ptr<MediaInput> next;
  int64_t nextAt = 0;
  // The input taken over from, kept until the next seek closes it on the engine thread:
  // closing joins its reading thread and frees FFmpeg's state, which no period waits for.
  std::unique_ptr<MediaInput> spent;
  Phase phase = Phase::Fresh;
  Placing placing = Placing::InStep;
  std::unique_ptr<SwrContext, SwrCloser> swr;
  AudioShape shape;  // what swr converts from; cleared (and swr dropped) by a seek
  double shapeBudget = ShapeChangesAtOnce;
  bool floatInput = false;
  // Converting: the samples of input->Frame() before frameOffset are converted and made
  // frameMade output frames; the frame starts at frameAt output frames (when placed).
  int frameOffset = 0;
  int64_t frameMade = 0;
  int64_t frameAt = 0;
  int channels = 2;      // of the decoded output: 1 or 2
  int sampleRate = 0;    // of the decoded output: the first frame's; later parts are resampled to it
  double duration = 0;   // seconds of audio that plays; 0 when the file does not say
  // How a seek positions the file, fixed at the open (see MusicStream::Seek): the input's
  // own seek (MP3, FLAC, WAV, ...), or a fresh input as the plan says (an Ogg's, and the
  // default one where the input's own seek fails).
  bool seeksInPlace = true;
  OggPlan ogg;
  std::string error;     // why decoding stopped early; empty when it ran to the end

  // Decoded frames from the absolute frame bufferStart on; pos is relative to it.
  std::vector<float> buffer;
  int64_t bufferStart = 0;
  uint64_t pos = 0;
  int64_t seekTarget = 0;
  int64_t countedAt = 0;  // ByCount: where the next piece begins

  // What the engine thread sets every frame, guarded apart from the decoding so that a
  // setting never waits for a period: the audio thread copies it at each period's start.
  struct Settings {
    bool running = false;
    double rate = 1.0;
    int32_t volume = 0;
    int32_t balance = 0;
    StereoGain gain;
  };
  std::mutex settingsMutex;  // held only to copy or change a field
  Settings settings;

  // What the engine thread polls every frame, published at the end of each period and by
  // each change it makes, so that it never waits for the audio thread's decoding.
  std::atomic<double> publishedPosition{0};
  std::atomic<bool> publishedEnded{false};
  std::atomic<bool> publishedRunning{false};
  std::mutex errorMutex;  // held only to copy the text
  std::string publishedError;
  std::atomic<double> publishedStampLead{0};

  // How far the sound's time stamps lie ahead of where it plays (MusicStream::StampLead),
  // noted as frames are begun and taken as the play position reaches them: the frame a
  // lead begins at, ahead of the position, and the lead.
  struct StampMark {
    int64_t frame = 0;
    double lead = 0;
  };
  std::deque<StampMark> stampMarks;
  std::optional<double> stampBase;  // the first frame's, which all count from
  double stampLead = 0;             // at the play position

  // Notes where a stamped frame begins and where its stamp puts it (output frames). Only a
  // change of lead is kept, and a few at most: a stream whose every frame jumps keeps its
  // latest.
  void NoteStamp(int64_t frame, int64_t stamped) {
    const double lead = static_cast<double>(stamped - frame) / sampleRate;
    if (!stampBase) stampBase = lead;
    const double relative = lead - *stampBase;
    const double last = stampMarks.empty() ? stampLead : stampMarks.back().lead;
    if (std::abs(relative - last) < StampLeadStep) return;
    if (stampMarks.size() == MaxStampMarks) stampMarks.pop_front();
    stampMarks.push_back({frame, relative});
  }

  void Publish() {
    const double frames = static_cast<double>(bufferStart) + static_cast<double>(pos) / static_cast<double>(FixedOne);
    publishedPosition.store(frames / sampleRate);
    publishedEnded.store(phase == Phase::Ended);
    const int64_t played = bufferStart + static_cast<int64_t>(pos >> FixedShift);
    for (; !stampMarks.empty() && stampMarks.front().frame <= played; stampMarks.pop_front()) {
      stampLead = stampMarks.front().lead;
    }
    publishedStampLead.store(stampLead);
  }
  void PublishError() {
    std::lock_guard lock(errorMutex);
    publishedError = error;
  }

  int64_t Buffered() const { return static_cast<int64_t>(buffer.size()) / channels; }

  bool HoldsFrame() const { return phase == Phase::Ahead || phase == Phase::Converting; }

  Settings CopySettings() {
    std::lock_guard lock(settingsMutex);
    return settings;
  }

  // Converts input samples (none to take what the converter still holds) and appends
  // at most ConvertFrames of them (input beyond waits in the converter); float input is
  // made safe for the mixer on the way. The frames appended.
  int Convert(const uint8_t* const* in, int count) {
    const int room = std::clamp(swr_get_out_samples(swr.get(), count), 0, ConvertFrames);
    if (room == 0 && in == nullptr) return 0;  // input is taken even when it makes no output yet
    const size_t old = buffer.size();
    buffer.resize(old + static_cast<size_t>(room) * channels);
    uint8_t* dst = reinterpret_cast<uint8_t*>(buffer.data() + old);
    const int got = std::max(swr_convert(swr.get(), &dst, room, const_cast<const uint8_t**>(in), count), 0);
    buffer.resize(old + static_cast<size_t>(got) * channels);
    if (floatInput) SilenceNonFinite(buffer.data() + old, buffer.size() - old);
    shapeBudget = std::min(shapeBudget + got * ShapeChangesPerSecond / sampleRate, ShapeChangesAtOnce);
    return got;
  }

  // Appends what the converter still holds, a piece at a time.
  void Flush() {
    while (Convert(nullptr, 0) > 0) {
    }
  }

  // Sets the converter up for input of this shape, to the stream's output channels and
  // rate, after taking what the old one still holds. False with a reason when the shape
  // cannot be converted.
  bool Configure(const AVChannelLayout& layout, int inRate, int format) {
    if (!PlayableRate(inRate)) {
      error = "unsupported sample rate: " + std::to_string(inRate) + " Hz";
      return false;
    }
    if (!RatesWithinRatio(inRate, sampleRate)) {
      error = "unsupported sample rate: " + std::to_string(inRate) + " Hz in music of " + std::to_string(sampleRate) +
              " Hz";
      return false;
    }
    if (swr) {  // a change of shape inside the stream, not the first frame after opening or a seek
      if (shapeBudget < 1) {
        error = "the audio format changes too often";
        return false;
      }
      shapeBudget -= 1;
    }
    if (layout.nb_channels < 1 || layout.nb_channels > MaxChannels || format < 0 || format >= AV_SAMPLE_FMT_NB ||
        !av_channel_layout_check(&layout)) {
      error = "unsupported audio format";
      return false;
    }
    if (swr) Flush();
    AVChannelLayout inLayout{};
    if (layout.order == AV_CHANNEL_ORDER_UNSPEC) {
      av_channel_layout_default(&inLayout, layout.nb_channels);
    } else if (av_channel_layout_copy(&inLayout, &layout) < 0) {
      error = "cannot convert the audio format";
      return false;
    }
    AVChannelLayout outLayout{};
    av_channel_layout_default(&outLayout, channels);
    SwrContext* raw = nullptr;
    const int r = swr_alloc_set_opts2(&raw, &outLayout, AV_SAMPLE_FMT_FLT, sampleRate, &inLayout,
                                      static_cast<AVSampleFormat>(format), inRate, 0, nullptr);
    av_channel_layout_uninit(&inLayout);
    av_channel_layout_uninit(&outLayout);
    swr.reset(raw);
    shape.Clear();
    if (r < 0 || av_opt_set_int(raw, "phase_shift", PhaseShiftFor(inRate, sampleRate), 0) < 0 || swr_init(raw) < 0 ||
        av_channel_layout_copy(&shape.layout, &layout) < 0) {
      swr.reset();
      error = "cannot convert the audio format";
      return false;
    }
    shape.rate = inRate;
    shape.format = format;
    floatInput = IsFloatFormat(format);
    return true;
  }

  // Takes the decoded frame for conversion, setting the converter up again when its
  // shape differs from the last one's. False (with the reason in error) when the frame
  // cannot be converted: the stream ends there. A frame without samples is let go.
  bool BeginFrame() {
    const AVFrame* f = input->Frame();
    if (f->nb_samples <= 0) {
      EndFrame();
      return true;
    }
    if (!swr || !shape.Matches(f->ch_layout, f->sample_rate, f->format)) {
      if (!Configure(f->ch_layout, f->sample_rate, f->format)) {
        EndFrame();
        return false;
      }
    }
    phase = Phase::Converting;
    frameOffset = 0;
    frameMade = 0;
    frameAt = placing == Placing::ByCount ? countedAt : seekTarget;
    if (f->best_effort_timestamp != AV_NOPTS_VALUE) {
      // The output frame its stamp puts it at.
      const int64_t stamped = stampOrigin + av_rescale_q(f->best_effort_timestamp - input->StartTime(),
                                                         input->TimeBase(), AVRational{1, sampleRate});
      if (placing == Placing::ByStamp) frameAt = stamped;
      NoteStamp(placing == Placing::InStep ? bufferStart + Buffered() : frameAt, stamped);
    }
    return true;
  }

  // Converts the next piece of the frame: as many samples as make about ConvertFrames
  // output frames at its rate.
  void ConvertPiece() {
    const AVFrame* f = input->Frame();
    const int count = static_cast<int>(std::clamp<int64_t>(int64_t{ConvertFrames} * shape.rate / sampleRate, 1,
                                                           f->nb_samples - frameOffset));
    const int bytes = av_get_bytes_per_sample(static_cast<AVSampleFormat>(f->format));
    const bool planar = av_sample_fmt_is_planar(static_cast<AVSampleFormat>(f->format)) != 0;
    const int planes = planar ? f->ch_layout.nb_channels : 1;
    const size_t skip = static_cast<size_t>(frameOffset) * bytes * (planar ? 1 : f->ch_layout.nb_channels);
    std::array<const uint8_t*, MaxChannels> piece{};  // where the piece starts in each plane
    for (int p = 0; p < planes; ++p) piece[p] = f->extended_data[p] + skip;
    const int64_t before = Buffered();
    const int made = Convert(piece.data(), count);
    frameOffset += count;
    if (frameOffset >= f->nb_samples) EndFrame();
    if (placing != Placing::InStep) {
      // After a seek the demuxer lands at or before the target: trim up to it exactly.
      const int64_t start = frameAt + frameMade;
      const int64_t drop = std::clamp<int64_t>(seekTarget - start, 0, Buffered() - before);
      buffer.erase(buffer.begin() + before * channels, buffer.begin() + (before + drop) * channels);
      bufferStart = start + drop;
      // A piece wholly before the target leaves the buffer empty: the next one is placed.
      if (Buffered() > 0) placing = Placing::InStep;
    }
    frameMade += made;
    countedAt += made;
  }

  void EndFrame() {
    phase = Phase::Between;
    av_frame_unref(input->Frame());
  }

  // The part opened alone has ended: the rest of the chain follows on in step, with what
  // the period's bounds still allow, its stamps counted from where it begins, and the
  // decoder and the converter go on as across a join read in one input. Had nothing of
  // the part been placed yet, the next sound is placed by count from there.
  void TakeOver() {
    next->TakeDecoder(*input);
    next->AllowPackets(input->PacketsAllowed());
    next->AllowBytes(input->BytesAllowed());
    spent = std::exchange(input, std::move(next));
    stampOrigin = countedAt = nextAt;
    if (placing == Placing::ByStamp) placing = Placing::ByCount;
  }

  // Decodes until at least one more frame is buffered, within what the period's packets
  // allow.
  Decoded DecodeMore() {
    const int64_t before = Buffered();
    while (phase != Phase::Exhausted && phase != Phase::Ended) {
      if (phase != Phase::Converting) {
        if (phase != Phase::Ahead) {
          phase = Phase::Between;
          if (!input->NextFrame()) {
            if (!input->Finished()) return Decoded::Later;
            if (next) {
              TakeOver();
              continue;
            }
            // A converter that changes the rate holds the last few samples back until flushed.
            if (swr) Flush();
            phase = Phase::Exhausted;
            break;
          }
        }
        if (!BeginFrame()) {
          phase = Phase::Exhausted;
          return Decoded::None;
        }
        if (phase != Phase::Converting) continue;
      }
      ConvertPiece();
      if (Buffered() > before) {
        // The packets behind sound are not counted against the period.
        input->AllowOneMorePacket();
        return Decoded::More;
      }
    }
    return Buffered() > before ? Decoded::More : Decoded::None;
  }

  // The frame a position in seconds is, held to what plays.
  int64_t TargetFrame(double seconds) const {
    if (duration > 0) seconds = std::min(seconds, duration);
    return std::llround(std::max(seconds, 0.0) * sampleRate);
  }

  // Where a seek leaves the decoder: the input it reads on (a fresh one, or its own
  // already positioned when null), what it does next and how it places what it decodes.
  struct Landing {
    std::unique_ptr<MediaInput> input;
    Phase phase = Phase::Between;
    Placing placing = Placing::ByStamp;
    int64_t countedAt = 0;  // ByCount: where the input's next frame begins
    // A fresh input: whether it reads the whole file, and where its stamps count 0.
    bool wholeFile = true;
    int64_t stampOrigin = 0;
    std::unique_ptr<MediaInput> next{};  // the input that takes over once it has ended
    int64_t nextAt = 0;
  };

  // The inputs a seek lets go of, for its caller to close once it has let go of the lock.
  struct LetGo {
    std::unique_ptr<MediaInput> input, next, spent;
  };

  // The one place that sets the state after a seek: plays on from the frame target as
  // the landing says. An input that was to take over, or has, goes with the old position.
  [[nodiscard]] LetGo Restart(int64_t target, Landing landing) {
    buffer.clear();
    pos = 0;
    bufferStart = target;
    seekTarget = target;
    if (HoldsFrame()) av_frame_unref(input->Frame());
    LetGo old{nullptr, std::move(next), std::move(spent)};
    if (landing.input) {
      old.input = std::exchange(input, std::move(landing.input));
      wholeFile = landing.wholeFile;
      stampOrigin = landing.stampOrigin;
    }
    next = std::move(landing.next);
    nextAt = landing.nextAt;
    phase = landing.phase;
    placing = landing.placing;
    countedAt = landing.countedAt;
    // Samples the converter holds belong to the old position; the next frame sets up a
    // fresh one (a stream that failed may play again from elsewhere).
    swr.reset();
    shape.Clear();
    error.clear();
    // The stamps count as it plays until a frame's stamp says otherwise.
    stampMarks.clear();
    stampBase.reset();
    stampLead = 0;
    PublishError();
    Publish();
    return old;
  }

  void Mix(float* out, int32_t frames, int32_t outputRate) {
    const Settings now = CopySettings();
    if (!now.running || phase == Phase::Ended) return;
    input->AllowPackets(SilentPacketsPerPeriod);
    input->AllowBytes(BytesPerPeriod);
    const uint64_t step = FixedStep(sampleRate * now.rate, outputRate);
    int32_t done = 0;
    while (done < frames) {
      const int64_t available = Buffered();
      const int32_t n = FramesBeforeEdge(pos, step, available, frames - done);
      if (n > 0) {
        float* o = out + 2 * done;
        pos = channels == 1 ? MixLinear<1>(buffer.data(), pos, step, o, n, now.gain.left, now.gain.right)
                            : MixLinear<2>(buffer.data(), pos, step, o, n, now.gain.left, now.gain.right);
        done += n;
        continue;
      }
      const Decoded decoded = DecodeMore();
      if (decoded == Decoded::Later) break;  // the rest of the period is silent
      if (decoded == Decoded::None) {
        // Nothing more to decode: the last frame is held for its own length, then the end
        // (a stream that decoded nothing at all just ends).
        if (available > 0) {
          const float* last = buffer.data() + (available - 1) * channels;
          for (; done < frames && static_cast<int64_t>(pos >> FixedShift) < available; ++done) {
            out[2 * done] += last[0] * now.gain.left;
            out[2 * done + 1] += last[channels - 1] * now.gain.right;
            pos += step;
          }
        }
        pos = static_cast<uint64_t>(available) << FixedShift;
        phase = Phase::Ended;
        break;
      }
    }
    const int64_t played = static_cast<int64_t>(pos >> FixedShift);
    if (played > CompactFrames && played <= Buffered()) {
      buffer.erase(buffer.begin(), buffer.begin() + played * channels);
      bufferStart += played;
      pos -= static_cast<uint64_t>(played) << FixedShift;
    }
    // The bound is the period's: a seek between periods reads as it needs.
    input->AllowBytes(std::nullopt);
    if (phase == Phase::Ended) PublishError();
    Publish();
  }
};

std::shared_ptr<MusicStream> MusicStream::Open(std::string_view path, Mixer& mixer, std::string& error) {
  auto d = std::make_unique<MusicDecoder>();
  d->path = std::string(path);
  if (!(d->input = OpenInput(d->path, error))) return nullptr;
  const AVCodecContext* c = d->input->Codec();  // the same in the input opened again
  const int inChannels = c->ch_layout.nb_channels;
  if (!PlayableRate(c->sample_rate)) {
    error = "unsupported sample rate: " + std::to_string(c->sample_rate) + " Hz";
    return nullptr;
  }
  if (inChannels < 1 || inChannels > MaxChannels) {
    error = "unsupported audio format";
    return nullptr;
  }
  d->sampleRate = c->sample_rate;
  d->channels = inChannels == 1 ? 1 : 2;
  d->duration = d->input->Duration();
  // An MP3's length counts whole frames, the encoder's delay and padding included; the
  // decoder drops those samples, so the tune that plays is that much shorter. Finding
  // them reads the file's end, and only a fresh input plays its start whole: it is
  // opened again.
  if (std::string_view(d->input->FormatName()) == "mp3") {
    const bool guessed = d->input->DurationGuessed();
    if (d->duration > 0 || guessed) {
      const double trimmed = static_cast<double>(d->input->GaplessTrim()) / d->sampleRate;
      if (guessed) d->duration = CountedLength(*d->input, d->duration);
      d->duration = std::max(d->duration - trimmed, 0.0);
      if (!(d->input = OpenInput(d->path, error))) return nullptr;
      c = d->input->Codec();
    }
  }
  if (std::string_view(d->input->FormatName()) == "ogg") {
    d->seeksInPlace = false;
    d->ogg = OggPlan(*d->input, d->sampleRate);
    if (const std::optional<double> seconds = d->ogg.Seconds()) d->duration = *seconds;
  }
  if (!d->Configure(c->ch_layout, c->sample_rate, c->sample_fmt)) {
    error = d->error;
    return nullptr;
  }
  d->Publish();
  std::optional<double> start;
  if (d->input->StartKnown()) start = static_cast<double>(d->input->StartTime()) * av_q2d(d->input->TimeBase());
  auto music = std::make_shared<MusicStream>(std::move(d));
  music->start_ = start;
  music->source_ = mixer.AddSource(music.get());
  return music;
}

MusicStream::MusicStream(std::unique_ptr<MusicDecoder> decoder) : decoder_(std::move(decoder)) {}

// The source handle is released first, so the mixer stops pulling before the decoder goes.
MusicStream::~MusicStream() { source_.Reset(); }

void MusicStream::Run() {
  std::lock_guard lock(decoder_->settingsMutex);
  decoder_->settings.running = true;
  decoder_->publishedRunning.store(true);
}

void MusicStream::Pause() {
  std::lock_guard lock(decoder_->settingsMutex);
  decoder_->settings.running = false;
  decoder_->publishedRunning.store(false);
}

void MusicStream::Stop() {
  Pause();
  Seek(0);
}

bool MusicStream::Running() const { return decoder_->publishedRunning.load(); }

double MusicStream::Duration() const { return decoder_->duration; }

std::optional<double> MusicStream::StartSeconds() const { return start_; }

double MusicStream::Position() const { return decoder_->publishedPosition.load(); }

// Positioning never seeks back to the start: FFmpeg drops an encoder's delay only from the
// first packets it reads from a fresh start, and a FLAC of one frame cannot seek at all;
// the start is where a fresh input stands. Elsewhere the input is positioned a little
// before the target (Preroll) and the audio thread decodes up to it, placing the frames
// by their time stamps and dropping those before it. An Ogg is positioned on a freshly
// opened input, as its plan says (OggPlan.h), and so is any file whose own seek fails; in
// a chain of Opus parts that input may be one part alone, and the rest of the chain is
// opened beside it to take over once it ends.
//
// Opening and decoding happen outside the lock: the audio thread goes on with the old
// input meanwhile, and the old inputs are closed after the lock is let go. A seek that
// cannot open the file again says why where decoding's failures are said (Error()).
bool MusicStream::Seek(double seconds) {
  MusicDecoder& d = *decoder_;
  using Phase = MusicDecoder::Phase;
  using Placing = MusicDecoder::Placing;
  const int64_t target = d.TargetFrame(seconds);
  MusicDecoder::LetGo old;
  const auto fail = [&d](const std::string& why) {  // the lock held
    d.error = why;
    d.PublishError();
    return false;
  };
  {
    std::lock_guard lock(d.mutex);
    if (target == 0 && d.phase == Phase::Fresh) {
      old = d.Restart(0, {nullptr, Phase::Fresh, Placing::InStep});
      return true;
    }
    // At the end (TargetFrame holds a target past it there) nothing is left to play, and
    // a file decoded up to its target would be decoded whole for it: a loop back to a
    // start position past the end would cost that at every turn.
    if (target > 0 && target == d.TargetFrame(d.duration)) {
      old = d.Restart(target, {nullptr, Phase::Ended, Placing::InStep});
      return true;
    }
    if (d.seeksInPlace) {
      const int64_t from = target - Preroll(*d.input, d.sampleRate);
      if ((from > 0 || (target == 0 && Pcm(*d.input))) && d.input->Seek(StreamTime(*d.input, from, d.sampleRate))) {
        old = d.Restart(target, {nullptr, Phase::Between, Placing::ByStamp});
        return true;
      }
    }
  }
  std::string error;
  const OggOpening opening = d.ogg.OpeningFor(target);
  const std::optional<OggOpening> following = d.ogg.FollowingFor(target);
  // A part opened alone keeps its decoder at its end, for the rest of the chain to decode on
  // with; positioning may decode it to its end already.
  const auto open = [&] {
    std::unique_ptr<MediaInput> input = OpenInput(d.path, error, opening);
    if (input && following) input->KeepDecoderAtEnd();
    return input;
  };
  std::unique_ptr<MediaInput> fresh = open();
  if (!fresh) {
    // The file is gone since it was opened: the input it has may still go back.
    std::lock_guard lock(d.mutex);
    if (target != 0 || !d.wholeFile || !d.input->Seek(StreamTime(*d.input, 0, d.sampleRate))) return fail(error);
    old = d.Restart(0, {nullptr, Phase::Between, Placing::ByStamp});
    return true;
  }
  MusicDecoder::Landing landing{nullptr, Phase::Fresh, Placing::InStep};
  if (target != 0) {  // a fresh input stands at the start: nothing to trim there
    int64_t at = 0;
    OggLanding landed = d.ogg.Land(*fresh, target, Preroll(*fresh, d.sampleRate), d.sampleRate, at);
    if (landed == OggLanding::OpenAgain) {
      if (!(fresh = open())) {
        std::lock_guard lock(d.mutex);
        return fail(error);
      }
      landed = d.ogg.LandFromStart(*fresh, target, d.sampleRate, at);
    }
    switch (landed) {
      case OggLanding::OpenAgain:  // not after LandFromStart
      case OggLanding::AtStart: landing = {nullptr, Phase::Fresh, Placing::ByCount, opening.frame}; break;
      case OggLanding::ByStamp: landing = {nullptr, Phase::Between, Placing::ByStamp}; break;
      case OggLanding::Holding: landing = {nullptr, Phase::Ahead, Placing::ByCount, at}; break;
      case OggLanding::PastTheEnd: landing = {nullptr, Phase::Between, Placing::ByCount, at}; break;
    }
  }
  landing.input = std::move(fresh);
  landing.wholeFile = opening.offset == 0 && !opening.length;
  landing.stampOrigin = opening.frame;
  if (following) {
    if (!(landing.next = OpenInput(d.path, error, *following))) {
      std::lock_guard lock(d.mutex);
      return fail(error);
    }
    landing.nextAt = following->frame;
  }
  {
    std::lock_guard lock(d.mutex);
    old = d.Restart(target, std::move(landing));
  }
  old = {};  // closed here, the lock let go
  return true;
}

bool MusicStream::Ended() const { return decoder_->publishedEnded.load(); }

double MusicStream::StampLead() const { return decoder_->publishedStampLead.load(); }

std::string MusicStream::Error() const {
  std::lock_guard lock(decoder_->errorMutex);
  return decoder_->publishedError;
}

void MusicStream::SetRate(double rate) {
  if (!(rate > 0)) return;
  std::lock_guard lock(decoder_->settingsMutex);
  decoder_->settings.rate = std::clamp(rate, 1.0 / 16, 16.0);
}

double MusicStream::Rate() const {
  std::lock_guard lock(decoder_->settingsMutex);
  return decoder_->settings.rate;
}

void MusicStream::SetVolume(int32_t level) {
  std::lock_guard lock(decoder_->settingsMutex);
  MusicDecoder::Settings& s = decoder_->settings;
  s.volume = std::clamp(level, -10000, 0);
  s.gain = GainsFor(s.volume, s.balance);
}

void MusicStream::SetBalance(int32_t balance) {
  std::lock_guard lock(decoder_->settingsMutex);
  MusicDecoder::Settings& s = decoder_->settings;
  s.balance = std::clamp(balance, -10000, 10000);
  s.gain = GainsFor(s.volume, s.balance);
}

std::unique_lock<std::mutex> MusicStream::HoldDecoding() { return std::unique_lock(decoder_->mutex); }

// The engine thread holds the decoder's lock only for a seek's few steps (which may read
// the file to find a position); the audio thread never waits for them: the music sits
// this period out, silent, and goes on at the next.
void MusicStream::MixInto(float* out, int32_t frames, int32_t outputRate) {
  std::unique_lock lock(decoder_->mutex, std::try_to_lock);
  if (lock.owns_lock()) decoder_->Mix(out, frames, outputRate);
}

}  // namespace kwz::platform
