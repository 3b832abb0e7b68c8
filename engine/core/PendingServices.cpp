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

bool ModSaveScreenShot(std::string_view) { return false; }
bool Scene::Lost() { return false; }

}  // namespace kwz
