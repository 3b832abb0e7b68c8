// Services whose own files are still to come: start-up and the frame call these.
#include <string>

#include "core/EngineRoot.h"
#include "core/FrameSteps.h"
#include "core/Globals.h"
#include "core/Log.h"
#include "core/TextDraw.h"
#include "KwazelEngine.h"
#include "Scene.h"

namespace kwz {

void DrawOverlayText(float, float, float, float, const std::string&, int32_t, int32_t, const std::string&, float,
                     bool, bool, float, float, int32_t) {}
bool ModSaveScreenShot(std::string_view) { return false; }
void KwazelEngine::KWZShowLogo() {}
void KwazelEngine::KWZSaveLogo(const std::string&) {}
bool Scene::Lost() { return false; }

}  // namespace kwz
