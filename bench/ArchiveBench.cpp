// Pak unpacking and file compression against their floors: unpacking a 20 MB archive of
// 200 files against a plain copy of the same 20 MB, and FileCompress of 20 MB against
// zlib's own compress2 at level 9 on the same data. Also the refusal of a 1.9 GB archive
// with a wrong password, which must cost what its header costs, with the peak memory of
// the whole program beside it. Through the public API only: the engine from the class
// factory, its Pak and Lib services.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <kwz210/ClassFactory.h>
#include <kwz210/KwazelEngine.h>
#include <kwz210/Lib.h>
#include <kwz210/Pak.h>

namespace {

namespace fs = std::filesystem;

constexpr size_t TotalBytes = 20 * 1024 * 1024;
constexpr size_t Files = 200;

// Half noise (like packed images), half repeating text (like levels and sounds' silence).
std::string Payload(size_t size) {
  std::string out(size, '\0');
  uint32_t x = 2463534242u;
  for (size_t i = 0; i < size; ++i) {
    if ((i / 4096) % 2 == 0) {
      x ^= x << 13;
      x ^= x >> 17;
      x ^= x << 5;
      out[i] = static_cast<char>(x);
    } else {
      out[i] = "orb level board mossling "[i % 25];
    }
  }
  return out;
}

void WriteFile(const fs::path& path, const std::string& data) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(data.data(), static_cast<std::streamsize>(data.size()));
}

struct Folder {
  Folder() : root(fs::temp_directory_path() / ("kwz-bench-" + std::to_string(::getpid()))) {
    fs::create_directories(root / "src");
    fs::create_directories(root / "media");
  }
  ~Folder() {
    std::error_code ec;
    fs::remove_all(root, ec);
  }
  fs::path root;
};

Folder& Work() {
  static Folder folder;
  return folder;
}

// The engine, initialised (no device: archives need none), its media in Work()'s media.
kwz::KwazelEngine& Engine() {
  static const kwz::Ref<kwz::KwazelEngine> engine = [] {
    auto made = kwz::CreateObject<kwz::KwazelEngine>("KwazelEngine");
    made->Initialize();
    made->LogState(false);
    made->Path((Work().root / "media").string());
    return made;
  }();
  return *engine;
}

// The archive of 200 files of 20 MB in all, made once.
const fs::path& Archive() {
  static const fs::path archive = [] {
    const std::string payload = Payload(TotalBytes);
    std::vector<std::string> files;
    for (size_t i = 0; i < Files; ++i) {
      const fs::path path = Work().root / "src" / ("file" + std::to_string(i) + ".png");
      WriteFile(path, payload.substr(i * (TotalBytes / Files), TotalBytes / Files));
      files.push_back(path.string());
    }
    auto pak = Engine().Pak();
    const fs::path out = Work().root / "media" / "bench.pak";
    if (!pak->Pack(files, out.string(), "brackle58", "T0RKF1N47")) std::abort();
    return out;
  }();
  return archive;
}

void BM_CopyArchive(benchmark::State& state) {
  const fs::path& archive = Archive();
  const fs::path copy = Work().root / "copy.pak";
  for (auto _ : state) {
    std::ifstream in(archive, std::ios::binary);
    const std::string bytes(std::istreambuf_iterator<char>(in), {});
    WriteFile(copy, bytes);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(archive)));
}
BENCHMARK(BM_CopyArchive)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CopyArchiveKernel(benchmark::State& state) {
  const fs::path& archive = Archive();
  const fs::path copy = Work().root / "copy.pak";
  for (auto _ : state) fs::copy_file(archive, copy, fs::copy_options::overwrite_existing);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(archive)));
}
BENCHMARK(BM_CopyArchiveKernel)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PakUnPack(benchmark::State& state) {
  const fs::path& archive = Archive();
  auto pak = Engine().Pak();
  for (auto _ : state) {
    if (!pak->UnPack("bench.pak", "brackle58", "T0RKF1N47")) state.SkipWithError("unpack failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(fs::file_size(archive)));
}
BENCHMARK(BM_PakUnPack)->Unit(benchmark::kMillisecond)->UseRealTime();

// The peak resident memory of the program so far, in MB.
double PeakMegabytes() {
  rusage usage{};
  ::getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void BM_PakRefusesALargeArchive(benchmark::State& state) {
  const fs::path huge = Work().root / "media" / "huge.pak";
  fs::copy_file(Archive(), huge, fs::copy_options::overwrite_existing);
  fs::resize_file(huge, uintmax_t{1900} << 20);  // sparse: no disk is used
  auto pak = Engine().Pak();
  for (auto _ : state) {
    if (pak->UnPack("huge.pak", "wrong", "T0RKF1N47")) state.SkipWithError("a wrong password unpacked");
  }
  state.counters["peak_rss_MB"] = PeakMegabytes();
  fs::remove(huge);
}
BENCHMARK(BM_PakRefusesALargeArchive)->Unit(benchmark::kMicrosecond)->UseRealTime();

const fs::path& Plain() {
  static const fs::path plain = [] {
    const fs::path path = Work().root / "plain.bin";
    WriteFile(path, Payload(TotalBytes));
    return path;
  }();
  return plain;
}

void BM_Compress2Level9(benchmark::State& state) {
  const std::string data = Payload(TotalBytes);
  std::string out(compressBound(static_cast<uLong>(data.size())), '\0');
  for (auto _ : state) {
    uLongf size = static_cast<uLongf>(out.size());
    compress2(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(data.data()),
              static_cast<uLong>(data.size()), 9);
    benchmark::DoNotOptimize(size);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TotalBytes));
}
BENCHMARK(BM_Compress2Level9)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FileCompress(benchmark::State& state) {
  const std::string source = Plain().string();
  const std::string target = (Work().root / "plain.kz").string();
  auto lib = Engine().Lib();
  for (auto _ : state) {
    if (!lib->FileCompress(source, target)) state.SkipWithError("compress failed");
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(TotalBytes));
}
BENCHMARK(BM_FileCompress)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
