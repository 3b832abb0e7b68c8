#pragma once
// The engine root: the one object a client creates. It owns the 29 service objects
// through which every engine feature is reached, starts the devices (Init, or Initialize
// and InitDevice with the Device properties set in between) and shuts them down again
// (Terminate). Everything it sets lives in the shared engine state.
#include <cstdint>
#include <string>

#include <kwz210/Export.h>
#include <kwz210/Object.h>

namespace kwz {

class BackDrop;
class Device;
class Font;
class GamePad;
class Key;
class Lib;
class Map;
class Mouse;
class Music;
class Pak;
class PolySprite;
class Scene;
class Shape;
class Sound;
class Sprite;
class SpriteAnimate;
class SpriteAnimateDefine;
class SpriteCollide;
class SpriteEngine;
class SpriteDefine;
class SpritePFX;
class Starfield;
class Text;
class Texture;
class TextureFx;
class Tiler;
class Timer;
class Video;
class Zone;

class KWZ_API KwazelEngine {
 public:
  KwazelEngine();
  ~KwazelEngine();
  KwazelEngine(const KwazelEngine&) = delete;
  KwazelEngine& operator=(const KwazelEngine&) = delete;

  // The service objects, in the order of creation and release. Empty before Init or
  // Initialize; a client may replace one.
  Ref<kwz::BackDrop> BackDrop();
  void BackDrop(Ref<kwz::BackDrop> value);
  Ref<kwz::Device> Device();
  void Device(Ref<kwz::Device> value);
  Ref<kwz::Font> Font();
  void Font(Ref<kwz::Font> value);
  Ref<kwz::GamePad> GamePad();
  void GamePad(Ref<kwz::GamePad> value);
  Ref<kwz::Key> Key();
  void Key(Ref<kwz::Key> value);
  Ref<kwz::Lib> Lib();
  void Lib(Ref<kwz::Lib> value);
  Ref<kwz::Map> Map();
  void Map(Ref<kwz::Map> value);
  Ref<kwz::Mouse> Mouse();
  void Mouse(Ref<kwz::Mouse> value);
  Ref<kwz::Music> Music();
  void Music(Ref<kwz::Music> value);
  Ref<kwz::Pak> Pak();
  void Pak(Ref<kwz::Pak> value);
  Ref<kwz::PolySprite> PolySprite();
  void PolySprite(Ref<kwz::PolySprite> value);
  Ref<kwz::Scene> Scene();
  void Scene(Ref<kwz::Scene> value);
  Ref<kwz::Shape> Shape();
  void Shape(Ref<kwz::Shape> value);
  Ref<kwz::Sound> Sound();
  void Sound(Ref<kwz::Sound> value);
  Ref<kwz::Sprite> Sprite();
  void Sprite(Ref<kwz::Sprite> value);
  Ref<kwz::SpriteAnimate> SpriteAnimate();
  void SpriteAnimate(Ref<kwz::SpriteAnimate> value);
  Ref<kwz::SpriteAnimateDefine> SpriteAnimateDefine();
  void SpriteAnimateDefine(Ref<kwz::SpriteAnimateDefine> value);
  Ref<kwz::SpriteCollide> SpriteCollide();
  void SpriteCollide(Ref<kwz::SpriteCollide> value);
  Ref<kwz::SpriteEngine> SpriteEngine();
  void SpriteEngine(Ref<kwz::SpriteEngine> value);
  Ref<kwz::SpriteDefine> SpriteDefine();
  void SpriteDefine(Ref<kwz::SpriteDefine> value);
  Ref<kwz::SpritePFX> SpritePFX();
  void SpritePFX(Ref<kwz::SpritePFX> value);
  Ref<kwz::Starfield> Starfield();
  void Starfield(Ref<kwz::Starfield> value);
  Ref<kwz::Text> Text();
  void Text(Ref<kwz::Text> value);
  Ref<kwz::Texture> Texture();
  void Texture(Ref<kwz::Texture> value);
  Ref<kwz::TextureFx> TextureFx();
  void TextureFx(Ref<kwz::TextureFx> value);
  Ref<kwz::Tiler> Tiler();
  void Tiler(Ref<kwz::Tiler> value);
  Ref<kwz::Timer> Timer();
  void Timer(Ref<kwz::Timer> value);
  Ref<kwz::Video> Video();
  void Video(Ref<kwz::Video> value);
  Ref<kwz::Zone> Zone();
  void Zone(Ref<kwz::Zone> value);

  // Reads a media-list file from the media folder.
  bool LoadMedia(const std::string& FileNameOnly);
  // One line to the engine log.
  void Log(const std::string& txt, bool resetlog = false);
  void Delta(float value);
  float Delta();
  void LogState(bool value);
  bool LogState();
  // The media folder; a folder name reads back with a trailing "\".
  std::string Path();
  void Path(const std::string& value);
  // The millisecond clock.
  int32_t Tick();
  int32_t KWZVersionVal();
  // The direction vector that the last direction call set.
  float Rx();
  float Ry();
  std::string KWZVersion();
  void Terminate();
  bool Init(int32_t FrmhWnd, int32_t Width = 640, int32_t Height = 480, int32_t Depth = 16,
            bool Windowed = false, int32_t TargethWnd = 0, bool FullScreenMouseModeAsExclusive = true,
            bool TripleBufferedInFullScreenMode = false, int32_t DepthStencilFormat = 80,
            bool EnableDepthStencil = false, bool FullScreenFlipImmediate = false,
            int32_t MaxTextures = 64, bool ShowLogo = true);
  bool Initialize();
  bool InitDevice();
  void KWZShowLogo();
  void KWZSaveLogo(const std::string& FilePath);

 private:
  void CreateServices();
  void ReleaseServices();
  void ResizeTextureSlots();
  bool CommonSetup(const char* procedure);
  void WarmUpFrames();

  Ref<kwz::BackDrop> mBackDrop_;
  Ref<kwz::Device> mDevice_;
  Ref<kwz::Font> mFont_;
  Ref<kwz::GamePad> mGamePad_;
  Ref<kwz::Key> mKey_;
  Ref<kwz::Lib> mLib_;
  Ref<kwz::Map> mMap_;
  Ref<kwz::Mouse> mMouse_;
  Ref<kwz::Music> mMusic_;
  Ref<kwz::Pak> mPak_;
  Ref<kwz::PolySprite> mPolySprite_;
  Ref<kwz::Scene> mScene_;
  Ref<kwz::Shape> mShape_;
  Ref<kwz::Sound> mSound_;
  Ref<kwz::Sprite> mSprite_;
  Ref<kwz::SpriteAnimate> mSpriteAnimate_;
  Ref<kwz::SpriteAnimateDefine> mSpriteAnimateDefine_;
  Ref<kwz::SpriteCollide> mSpriteCollide_;
  Ref<kwz::SpriteEngine> mSpriteEngine_;
  Ref<kwz::SpriteDefine> mSpriteDefine_;
  Ref<kwz::SpritePFX> mSpritePFX_;
  Ref<kwz::Starfield> mStarfield_;
  Ref<kwz::Text> mText_;
  Ref<kwz::Texture> mTexture_;
  Ref<kwz::TextureFx> mTextureFx_;
  Ref<kwz::Tiler> mTiler_;
  Ref<kwz::Timer> mTimer_;
  Ref<kwz::Video> mVideo_;
  Ref<kwz::Zone> mZone_;
};

}  // namespace kwz
