// The map's two text formats: the map-data file, which holds the whole map, and the
// map-editor file, which holds the geometry, the texture names and the buffer planes.
// Readers build the new map aside and move it in only once the whole file has been read,
// so a truncated or hostile file never leaves a half-loaded map.
#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>

#include <kwz210/Clock.h>
#include <kwz210/Error.h>
#include <kwz210/Map.h>
#include <kwz210/Version.h>
#include "core/CoreState.h"
#include "core/FieldReader.h"
#include "core/Log.h"
#include "core/TextureDraw.h"
#include "core/TextureSetup.h"
#include "maps/MapLayer.h"
#include "maps/MapState.h"
#include "platform/Paths.h"

namespace kwz {

namespace {

constexpr std::string_view kDataTitle = "Kwazel Engine Map Data";
constexpr std::string_view kDataEngine = "Kwazel 2D Game Engine";
constexpr std::string_view kEditorTitle = "Kwazel Engine Map Editor";
constexpr std::string_view kEditorEngine = "Kwazel 2D+ Game Engine";
constexpr std::string_view kWebSiteLine = "https://kwazel.example/";
constexpr std::string_view kFormatLine = "1";
constexpr std::string_view kReservedLine = "Reserved String";
constexpr int kReservedLines = 10;

// Far beyond any real map; the map model's own memory limit bounds what a file may build.
constexpr int64_t kMaxMapFileBytes = int64_t{256} << 20;

// A number as BASIC's Print writes it alone on a line: a space (or the minus sign) before
// the digits and a space after them.
std::string PrintForm(int64_t value) {
  return value < 0 ? std::to_string(value) + " " : " " + std::to_string(value) + " ";
}

std::string VersionLine() { return PrintForm(VersionMajor) + PrintForm(VersionMinor) + PrintForm(VersionRevision); }

// The name a texture slot recorded for its file; empty for a slot that holds no texture.
std::string SlotFileName(int32_t index) {
  const auto& slots = State().TextureSlots;
  if (index < 1 || static_cast<size_t>(index) >= slots.size()) return "";
  const TextureSlot& slot = slots[static_cast<size_t>(index)];
  return slot.loaded ? slot.fileName : "";
}

std::string WithoutFolder(const std::string& path) { return path.substr(path.find_last_of("\\/") + 1); }

// Builds the text of a map file line by line.
class MapWriter {
 public:
  void Line(std::string_view text) {
    text_ += text;
    text_ += "\r\n";
  }
  void Number(int64_t value) { Line(PrintForm(value)); }
  void Reserved() {
    for (int i = 0; i < kReservedLines; ++i) Line(kReservedLine);
  }
  // The map's rows of one grid, row 0 first, values separated by commas.
  template <class ValueAt>
  void Rows(const MapState& m, ValueAt valueAt) {
    for (int32_t row = 0; row < m.MapHeight; ++row) {
      for (int32_t column = 0; column < m.MapWidth; ++column) {
        if (column > 0) text_ += ',';
        text_ += std::to_string(valueAt(column, row));
      }
      text_ += "\r\n";
    }
  }
  // The nine numbers both formats write, in the same order, after their grid counts.
  void Geometry(const MapState& m) {
    for (const int32_t n : {m.TileWidth, m.TileHeight, m.MapWidth, m.MapHeight, m.MapTexturesWidth,
                            m.MapTexturesHeight, m.SourceTilesAcross, m.SourceTilesDown, m.HowManyMapTextures}) {
      Number(n);
    }
  }
  void Planes(const MapState& m) {
    for (int32_t plane = 1; plane <= m.HowManyBufferIndexes; ++plane) {
      Rows(m, [&](int32_t column, int32_t row) { return m.Buffer(plane, column, row); });
    }
  }
  bool SaveAs(const std::string& path) const { return platform::WriteFileAtomic(path, text_); }

 private:
  std::string text_;
};

// The geometry both formats hold, in this order, after their grid counts.
struct MapGeometry {
  int32_t tileWidth = 0, tileHeight = 0;
  int32_t mapWidth = 0, mapHeight = 0;
  int32_t texturesWidth = 0, texturesHeight = 0;
  int32_t tilesAcross = 0, tilesDown = 0;
  int32_t textures = 0;
};

// Reads a map file field by field; every shortfall raises an error, which the members
// turn into their failure.
class MapReader {
 public:
  MapReader(const std::string& path, const char* source) : in_(path, kMaxMapFileBytes), source_(source) {
    if (!in_.Ok()) {
      const int64_t size = platform::FileSize(path);
      if (size < 0) Raise(err::FileNotFound, source_);
      Raise(err::PathFileAccessError, source_, "The map file is larger than a map file may be");
    }
    // One name per line, and a slot without a texture writes an empty one.
    in_.KeepEmptyLines(true);
  }

  std::string Line() { return in_.ReadLine(source_); }
  void SkipLines(int count) {
    for (int i = 0; i < count; ++i) Line();
  }
  std::string Name() { return in_.ReadText(source_); }
  int32_t Long() { return in_.ReadLong(source_); }

  MapGeometry Geometry() {
    MapGeometry g;
    for (int32_t* value : {&g.tileWidth, &g.tileHeight, &g.mapWidth, &g.mapHeight, &g.texturesWidth,
                           &g.texturesHeight, &g.tilesAcross, &g.tilesDown, &g.textures}) {
      *value = Long();
    }
    return g;
  }

  // Builds a new map of the geometry and reads its rows: the file's planes (none for a
  // count below 1), then, when the file holds them, its layers.
  MapState Grids(const MapGeometry& g, int32_t planes, int32_t layers, bool layersInFile) {
    const int32_t planesInFile = planes < 0 ? 0 : planes;
    ExpectRows(g.mapWidth, g.mapHeight, int64_t{planesInFile} + (layersInFile ? layers : 0));
    MapState fresh = MakeMapState(g.tileWidth, g.tileHeight, g.mapWidth, g.mapHeight, g.texturesWidth,
                                  g.texturesHeight, g.tilesAcross, g.tilesDown, g.textures, planes, layers);
    for (int32_t plane = 1; plane <= planesInFile; ++plane) {
      Rows(fresh, [&](int32_t column, int32_t row, int32_t value) { fresh.Buffer(plane, column, row) = value; });
    }
    for (int32_t layer = 1; layersInFile && layer <= layers; ++layer) {
      Rows(fresh, [&](int32_t column, int32_t row, int32_t value) { fresh.Tiles(layer, column, row).Value = value; });
    }
    return fresh;
  }

 private:
  // Refuses a geometry whose rows the rest of the file cannot hold (each value takes at
  // least a digit and a separator) before the map is built, so the grids reserved stay in
  // proportion to the file; the map's own limit bounds the rest. A file of no grids at all
  // still answers for one: its map's cells are what the memory goes to.
  void ExpectRows(int32_t width, int32_t height, int64_t grids) const {
    if (width < 1 || height < 1) return;  // the map builder refuses these itself
    const double needed = 2.0 * width * height * static_cast<double>(std::max<int64_t>(grids, 1)) - 1.0;
    if (needed > static_cast<double>(in_.Remaining()))
      Raise(err::InputPastEndOfFile, source_, "The map file is shorter than its rows");
  }

  // Reads the rows of one grid into the new map.
  template <class Store>
  void Rows(const MapState& m, Store store) {
    for (int32_t row = 0; row < m.MapHeight; ++row) {
      for (int32_t column = 0; column < m.MapWidth; ++column) store(column, row, Long());
    }
  }

  FieldReader in_;
  const char* source_;
};

// Loads a texture named by a map-editor file into slot index. A bad slot number gives
// False silently; every other failure writes the error block and leaves the slot empty.
bool PrivateTextureLoad(int32_t index, const std::string& name, int32_t colorKey, bool useFullPath) {
  CoreState& s = State();
  const int32_t key = colorKey == -1 ? draw::DefaultColorKey : colorKey;
  if (index < 1 || index > s.MaxTextures || static_cast<size_t>(index) >= s.TextureSlots.size()) {
    return false;
  }
  TextureSlot& slot = s.TextureSlots[static_cast<size_t>(index)];
  const auto empty = [&slot] {
    slot.loaded = false;
    slot.texture.reset();
    slot.pixels.reset();
  };
  if (slot.loaded) {
    empty();
    DoEvents();
  }
  const std::string file = useFullPath ? name : s.MediaPath + name;
  const std::initializer_list<std::string> lines = {"Path=" + s.MediaPath, "Filename=" + name};
  try {
    if (!platform::FileHasData(file)) Raise(err::FileNotFound, "Map.Private_Texture_Load", "File not found: " + file);
    detail::FillSlot(index, detail::ReadImageFile(file, key));
    slot.fileName = file;
    slot.colorKey = key;
    slot.loaded = true;
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("Map.Private_Texture_Load", lines, e);
    empty();
    return false;
  }
}

}  // namespace

bool Map::SaveMap(const std::string& FullFilePath) {
  const MapState& m = MapLayer().Map;
  if (!m.MapInitialized) return false;
  try {
    MapWriter out;
    out.Line(kDataTitle);
    out.Line(kDataEngine);
    out.Line(kWebSiteLine);
    out.Line(VersionLine());
    out.Line(kFormatLine);
    for (const int32_t n : {State().ScreenWidth, State().ScreenHeight, m.HowManyBufferIndexes, m.HowManyLayers})
      out.Number(n);
    out.Geometry(m);
    for (int32_t t = 1; t <= m.HowManyMapTextures; ++t) out.Line(WithoutFolder(SlotFileName(t)));
    out.Reserved();
    out.Planes(m);
    for (int32_t layer = 1; layer <= m.HowManyLayers; ++layer) {
      out.Rows(m, [&](int32_t column, int32_t row) { return m.Tiles(layer, column, row).Value; });
    }
    out.Reserved();
    return out.SaveAs(FullFilePath);
  } catch (const std::exception&) {
    return false;
  }
}

bool Map::LoadMap(const std::string& FullFilePath) {
  try {
    MapReader in(FullFilePath, "Map.LoadMap");
    // Title, engine and web-site lines, the version and the format line: not tested.
    in.SkipLines(5);
    in.Long();  // the screen width and height the map was made for
    in.Long();
    const int32_t planes = in.Long();
    const int32_t layers = in.Long();
    const MapGeometry geometry = in.Geometry();
    // The names are only a record: the map draws from texture slots 1, 2, ... whatever
    // they hold. Any number of them is read past.
    for (int32_t t = 1; t <= geometry.textures; ++t) in.Name();
    in.SkipLines(kReservedLines);
    MapState fresh = in.Grids(geometry, planes, layers, true);
    in.SkipLines(kReservedLines);
    InstallMap(std::move(fresh));
    return true;
  } catch (const std::exception&) {
    return false;
  }
}

bool Map::SaveBufferAsMapFile(const std::string& FullFilePath, int32_t /*HowManyMapTextures*/) {
  const MapState& m = MapLayer().Map;
  if (!m.MapInitialized) return false;
  try {
    MapWriter out;
    out.Line(kEditorTitle);
    out.Line(kEditorEngine);
    out.Line(kWebSiteLine);
    out.Line(VersionLine());
    for (const int32_t n : {State().ScreenWidth, State().ScreenHeight, m.HowManyBufferIndexes}) out.Number(n);
    out.Geometry(m);
    for (int32_t t = 1; t <= m.HowManyMapTextures; ++t) out.Line(SlotFileName(t));
    out.Planes(m);
    return out.SaveAs(FullFilePath);
  } catch (const std::exception&) {
    return false;
  }
}

bool Map::InitMapFile(const std::string& FileNameOnly, bool UseFullPath, bool LoadTextures,
                      bool UseFullPathForTextures, bool ReturnScreenResOnly, int32_t ColorKey,
                      int32_t HowManyLayers) {
  CoreState& s = State();
  const std::initializer_list<std::string> lines = {"Path=" + s.MediaPath, "Filename=" + FileNameOnly};
  try {
    MapReader in(UseFullPath ? FileNameOnly : s.MediaPath + FileNameOnly, "Map.InitMapFile");
    // A header that differs and a texture that did not load are failures of this reader,
    // not errors: their block carries number 0 (the texture's own block has its error).
    const auto refused = [&] {
      WriteReportedFailureBlock("Map.InitMapFile", lines);
      return false;
    };
    if (in.Line() != kEditorTitle || in.Line() != kEditorEngine || in.Line() != kWebSiteLine) return refused();
    in.Line();  // the version
    const int32_t screenWidth = in.Long(), screenHeight = in.Long();
    if (ReturnScreenResOnly) {
      // Handed back in the map's last-examined cell, which is the shared direction vector.
      s.DirectionX = static_cast<float>(screenWidth);
      s.DirectionY = static_cast<float>(screenHeight);
      return true;
    }
    const int32_t planes = in.Long();
    const MapGeometry geometry = in.Geometry();
    for (int32_t t = 1; t <= geometry.textures; ++t) {
      std::string name = in.Name();
      if (!LoadTextures) continue;
      if (!UseFullPathForTextures) name = WithoutFolder(name);
      if (!PrivateTextureLoad(t, name, ColorKey, UseFullPathForTextures)) return refused();
    }
    MapState fresh = in.Grids(geometry, planes, HowManyLayers, false);
    InstallMap(std::move(fresh));
    BufferToMap(1, 1);
    return true;
  } catch (const std::exception& e) {
    WriteErrorBlock("Map.InitMapFile", lines, e);
    return false;
  }
}

}  // namespace kwz
