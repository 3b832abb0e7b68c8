// Each call passes a literal, an enumerator, a named key or a temporary where the member
// only reads its argument: a member that took it by non-const reference would not compile.
#include "LiteralCalls.h"

#include <kwz210/Bob.h>
#include <kwz210/Clock.h>
#include <kwz210/GamePad.h>
#include <kwz210/Key.h>
#include <kwz210/KeyCodes.h>
#include <kwz210/Lib.h>
#include <kwz210/Mouse.h>
#include <kwz210/Numbers.h>
#include <kwz210/Scene.h>
#include <kwz210/Shape.h>
#include <kwz210/Texture.h>
#include <kwz210/Types.h>

namespace literal_calls {

Outcome CallWithLiterals(kwz::KwazelEngine& engine) {
  Outcome out;
  auto scene = engine.Scene();
  auto lib = engine.Lib();
  auto key = engine.Key();

  scene->SetClearFlags(kwz::Target);
  scene->SceneInfo(true);
  out.SceneInfo = scene->SceneInfo();
  const uint32_t before = kwz::TickCount();
  lib->GotoSleep(5);
  out.SleptMs = kwz::TickDiff(kwz::TickCount(), before);

  scene->Begin();
  out.EscapeDown = key->Pressed(kwz::keys::Escape);
  key->SetOkToFire(kwz::keys::Space, 300, 100);
  engine.Mouse()->SetOkToFire(1, 300.0f, 100.0f);
  auto pad = engine.GamePad();
  pad->Poll();
  out.PadButton1Down = pad->ButtonPressed(kwz::pad::Pad1, kwz::pad::Button1);

  // Var is written back, so it is a variable; Value, Min and Max are literals.
  float var = 9;
  lib->VarAddLimit(var, 5, 0, 10);
  out.Limited = var;

  kwz::Bob bob;
  bob.TextureRect(0, 0, 16, 8);
  bob.XAdd(0, 2.5f);
  out.BobX = bob.X();
  out.BobWidth = bob.Width();

  // The engine's own logo, written to the media folder, is a texture to draw.
  engine.KWZSaveLogo(engine.Path());
  out.Drawn = engine.Texture()->Load(1, "kwz.jpg");
  engine.Texture()->RenderTransform(1, 0, 0, 8, 8, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 10, 10, 0, 1});
  engine.Shape()->RenderCircle(20, 20, 4, 255, 128.0f);
  scene->Render();
  return out;
}

}  // namespace literal_calls
