/*
 * Stores the root's Ref to each service and hands it out, replaces it, fills the whole set or
 * empties it. Each service has two overloads under one name: without an argument it returns the
 * stored Ref, with one it stores a new Ref. The accessors create nothing, so a getter returns null
 * while its member is empty, as after ReleaseServices. Every service header is included because
 * std::make_shared needs the complete type. A further service needs its two accessors, a line in
 * CreateServices and a line in ReleaseServices.
 */
#include <kwz210/KwazelEngine.h>

#include <kwz210/BackDrop.h>
#include <kwz210/Device.h>
#include <kwz210/Font.h>
#include <kwz210/GamePad.h>
#include <kwz210/Key.h>
#include <kwz210/Lib.h>
#include <kwz210/Map.h>
#include <kwz210/Mouse.h>
#include <kwz210/Music.h>
#include <kwz210/Pak.h>
#include <kwz210/PolySprite.h>
#include <kwz210/Scene.h>
#include <kwz210/Shape.h>
#include <kwz210/Sound.h>
#include <kwz210/Sprite.h>
#include <kwz210/SpriteAnimate.h>
#include <kwz210/SpriteAnimateDefine.h>
#include <kwz210/SpriteCollide.h>
#include <kwz210/SpriteEngine.h>
#include <kwz210/SpriteDefine.h>
#include <kwz210/SpritePFX.h>
#include <kwz210/Starfield.h>
#include <kwz210/Text.h>
#include <kwz210/Texture.h>
#include <kwz210/TextureFx.h>
#include <kwz210/Tiler.h>
#include <kwz210/Timer.h>
#include <kwz210/Video.h>
#include <kwz210/Zone.h>

#include "core/EngineRoot.h"

namespace kwz {

// Returned by value, so the caller shares ownership: the object outlives ReleaseServices or a
// replacement for as long as that Ref is held. A caller that keeps its Ref goes on using the old
// object, not the one the root holds now.
Ref<kwz::BackDrop> KwazelEngine::BackDrop() { return mBackDrop_; }
// Inside the class the plain name BackDrop means these member functions, so the parameter type has
// to be written kwz::BackDrop; the other services follow the same rule. Moving the by-value Ref in
// spares a second change of the reference count. A null Ref is stored as it is and empties the
// member.
void KwazelEngine::BackDrop(Ref<kwz::BackDrop> value) { mBackDrop_ = std::move(value); }
Ref<kwz::Device> KwazelEngine::Device() { return mDevice_; }
void KwazelEngine::Device(Ref<kwz::Device> value) { mDevice_ = std::move(value); }
// LoadMedia works on the members directly: when an entry needs a service whose member is empty, it
// makes that one service and stores it, so the next getter call returns it.
Ref<kwz::Font> KwazelEngine::Font() { return mFont_; }
void KwazelEngine::Font(Ref<kwz::Font> value) { mFont_ = std::move(value); }
Ref<kwz::GamePad> KwazelEngine::GamePad() { return mGamePad_; }
void KwazelEngine::GamePad(Ref<kwz::GamePad> value) { mGamePad_ = std::move(value); }
Ref<kwz::Key> KwazelEngine::Key() { return mKey_; }
void KwazelEngine::Key(Ref<kwz::Key> value) { mKey_ = std::move(value); }
Ref<kwz::Lib> KwazelEngine::Lib() { return mLib_; }
void KwazelEngine::Lib(Ref<kwz::Lib> value) { mLib_ = std::move(value); }
Ref<kwz::Map> KwazelEngine::Map() { return mMap_; }
void KwazelEngine::Map(Ref<kwz::Map> value) { mMap_ = std::move(value); }
Ref<kwz::Mouse> KwazelEngine::Mouse() { return mMouse_; }
void KwazelEngine::Mouse(Ref<kwz::Mouse> value) { mMouse_ = std::move(value); }
Ref<kwz::Music> KwazelEngine::Music() { return mMusic_; }
void KwazelEngine::Music(Ref<kwz::Music> value) { mMusic_ = std::move(value); }
Ref<kwz::Pak> KwazelEngine::Pak() { return mPak_; }
void KwazelEngine::Pak(Ref<kwz::Pak> value) { mPak_ = std::move(value); }
Ref<kwz::PolySprite> KwazelEngine::PolySprite() { return mPolySprite_; }
void KwazelEngine::PolySprite(Ref<kwz::PolySprite> value) { mPolySprite_ = std::move(value); }
// KWZShowLogo keeps plain references to the Scene and Mouse objects while its frames run, so the
// root's Refs to them must stay in place until it returns.
Ref<kwz::Scene> KwazelEngine::Scene() { return mScene_; }
void KwazelEngine::Scene(Ref<kwz::Scene> value) { mScene_ = std::move(value); }
Ref<kwz::Shape> KwazelEngine::Shape() { return mShape_; }
void KwazelEngine::Shape(Ref<kwz::Shape> value) { mShape_ = std::move(value); }
Ref<kwz::Sound> KwazelEngine::Sound() { return mSound_; }
void KwazelEngine::Sound(Ref<kwz::Sound> value) { mSound_ = std::move(value); }
Ref<kwz::Sprite> KwazelEngine::Sprite() { return mSprite_; }
void KwazelEngine::Sprite(Ref<kwz::Sprite> value) { mSprite_ = std::move(value); }
Ref<kwz::SpriteAnimate> KwazelEngine::SpriteAnimate() { return mSpriteAnimate_; }
void KwazelEngine::SpriteAnimate(Ref<kwz::SpriteAnimate> value) { mSpriteAnimate_ = std::move(value); }
Ref<kwz::SpriteAnimateDefine> KwazelEngine::SpriteAnimateDefine() { return mSpriteAnimateDefine_; }
void KwazelEngine::SpriteAnimateDefine(Ref<kwz::SpriteAnimateDefine> value) { mSpriteAnimateDefine_ = std::move(value); }
Ref<kwz::SpriteCollide> KwazelEngine::SpriteCollide() { return mSpriteCollide_; }
void KwazelEngine::SpriteCollide(Ref<kwz::SpriteCollide> value) { mSpriteCollide_ = std::move(value); }
Ref<kwz::SpriteEngine> KwazelEngine::SpriteEngine() { return mSpriteEngine_; }
void KwazelEngine::SpriteEngine(Ref<kwz::SpriteEngine> value) { mSpriteEngine_ = std::move(value); }
Ref<kwz::SpriteDefine> KwazelEngine::SpriteDefine() { return mSpriteDefine_; }
void KwazelEngine::SpriteDefine(Ref<kwz::SpriteDefine> value) { mSpriteDefine_ = std::move(value); }
Ref<kwz::SpritePFX> KwazelEngine::SpritePFX() { return mSpritePFX_; }
void KwazelEngine::SpritePFX(Ref<kwz::SpritePFX> value) { mSpritePFX_ = std::move(value); }
Ref<kwz::Starfield> KwazelEngine::Starfield() { return mStarfield_; }
void KwazelEngine::Starfield(Ref<kwz::Starfield> value) { mStarfield_ = std::move(value); }
Ref<kwz::Text> KwazelEngine::Text() { return mText_; }
void KwazelEngine::Text(Ref<kwz::Text> value) { mText_ = std::move(value); }
Ref<kwz::Texture> KwazelEngine::Texture() { return mTexture_; }
void KwazelEngine::Texture(Ref<kwz::Texture> value) { mTexture_ = std::move(value); }
Ref<kwz::TextureFx> KwazelEngine::TextureFx() { return mTextureFx_; }
void KwazelEngine::TextureFx(Ref<kwz::TextureFx> value) { mTextureFx_ = std::move(value); }
Ref<kwz::Tiler> KwazelEngine::Tiler() { return mTiler_; }
void KwazelEngine::Tiler(Ref<kwz::Tiler> value) { mTiler_ = std::move(value); }
Ref<kwz::Timer> KwazelEngine::Timer() { return mTimer_; }
void KwazelEngine::Timer(Ref<kwz::Timer> value) { mTimer_ = std::move(value); }
Ref<kwz::Video> KwazelEngine::Video() { return mVideo_; }
void KwazelEngine::Video(Ref<kwz::Video> value) { mVideo_ = std::move(value); }
Ref<kwz::Zone> KwazelEngine::Zone() { return mZone_; }
void KwazelEngine::Zone(Ref<kwz::Zone> value) { mZone_ = std::move(value); }

// Replaces all members without looking at what they hold, including services set by a client or
// made by LoadMedia. KWZShowLogo calls it when Scene, Texture or Mouse is missing: with just the
// Mouse empty, the other 28 services are exchanged as well.
void KwazelEngine::CreateServices() {
  const ServiceKey key;
  // Each new object is complete before the assignment drops the old one, so both exist for a
  // moment. If a constructor throws, the members already assigned keep their new services and the
  // rest keep what they held.
  mBackDrop_ = std::make_shared<kwz::BackDrop>(key);
  mDevice_ = std::make_shared<kwz::Device>(key);
  mFont_ = std::make_shared<kwz::Font>(key);
  mGamePad_ = std::make_shared<kwz::GamePad>(key);
  mKey_ = std::make_shared<kwz::Key>(key);
  mLib_ = std::make_shared<kwz::Lib>(key);
  mMap_ = std::make_shared<kwz::Map>(key);
  mMouse_ = std::make_shared<kwz::Mouse>(key);
  mMusic_ = std::make_shared<kwz::Music>(key);
  mPak_ = std::make_shared<kwz::Pak>(key);
  mPolySprite_ = std::make_shared<kwz::PolySprite>(key);
  mScene_ = std::make_shared<kwz::Scene>(key);
  mShape_ = std::make_shared<kwz::Shape>(key);
  mSound_ = std::make_shared<kwz::Sound>(key);
  mSprite_ = std::make_shared<kwz::Sprite>(key);
  mSpriteAnimate_ = std::make_shared<kwz::SpriteAnimate>(key);
  mSpriteAnimateDefine_ = std::make_shared<kwz::SpriteAnimateDefine>(key);
  mSpriteCollide_ = std::make_shared<kwz::SpriteCollide>(key);
  mSpriteEngine_ = std::make_shared<kwz::SpriteEngine>(key);
  mSpriteDefine_ = std::make_shared<kwz::SpriteDefine>(key);
  mSpritePFX_ = std::make_shared<kwz::SpritePFX>(key);
  mStarfield_ = std::make_shared<kwz::Starfield>(key);
  mText_ = std::make_shared<kwz::Text>(key);
  mTexture_ = std::make_shared<kwz::Texture>(key);
  mTextureFx_ = std::make_shared<kwz::TextureFx>(key);
  mTiler_ = std::make_shared<kwz::Tiler>(key);
  mTimer_ = std::make_shared<kwz::Timer>(key);
  mVideo_ = std::make_shared<kwz::Video>(key);
  mZone_ = std::make_shared<kwz::Zone>(key);
}

// Drops the root's references only: an object is destroyed here if nobody else holds a Ref to it.
// Resetting an empty Ref does nothing, so a second call changes nothing.
void KwazelEngine::ReleaseServices() {
  // The order is that of CreateServices, not its reverse: a destructor that asked the root for a
  // service further up this list would get null.
  mBackDrop_.reset();
  mDevice_.reset();
  mFont_.reset();
  mGamePad_.reset();
  mKey_.reset();
  mLib_.reset();
  mMap_.reset();
  mMouse_.reset();
  mMusic_.reset();
  mPak_.reset();
  mPolySprite_.reset();
  mScene_.reset();
  mShape_.reset();
  mSound_.reset();
  mSprite_.reset();
  mSpriteAnimate_.reset();
  mSpriteAnimateDefine_.reset();
  mSpriteCollide_.reset();
  mSpriteEngine_.reset();
  mSpriteDefine_.reset();
  mSpritePFX_.reset();
  mStarfield_.reset();
  mText_.reset();
  mTexture_.reset();
  mTextureFx_.reset();
  mTiler_.reset();
  mTimer_.reset();
  mVideo_.reset();
  mZone_.reset();
}

}  // namespace kwz
