/*
 * Fills the table of entry points from the driver and makes owned GL names through it. Load must
 * succeed with a context current before an object is made, since the Make functions call the
 * table's pointers unchecked. Each object keeps the table's address and deletes its name through
 * it.
 */
#include "platform/GlFunctions.h"

#include <SDL.h>

namespace kwz::platform {

bool GlFunctions::Load(std::string& missing) {
#define KWZ_GL_LOAD(name)                                                           \
  name = reinterpret_cast<decltype(name)>(SDL_GL_GetProcAddress("gl" #name)); \
  if (name == nullptr) {                                                            \
    missing = "gl" #name;                                                           \
    return false;                                                                   \
  }
  KWZ_GL_FUNCTIONS(KWZ_GL_LOAD)
#undef KWZ_GL_LOAD
  return true;
}

namespace {

// Names come from a gen call and go back through the matching delete call.
template <auto Gen, auto Delete>
GlObject MakeNamed(const GlFunctions& gl) {
  GLuint name = 0;
  (gl.*Gen)(1, &name);
  // The lambda captures nothing, as the member pointer is a template argument, so it converts to
  // the plain function pointer that GlObject stores.
  return GlObject(gl, name, [](const GlFunctions& f, GLuint n) { (f.*Delete)(1, &n); });
}

}  // namespace

GlObject MakeGlBuffer(const GlFunctions& gl) {
  return MakeNamed<&GlFunctions::GenBuffers, &GlFunctions::DeleteBuffers>(gl);
}

GlObject MakeGlVertexArray(const GlFunctions& gl) {
  return MakeNamed<&GlFunctions::GenVertexArrays, &GlFunctions::DeleteVertexArrays>(gl);
}

GlObject MakeGlTexture(const GlFunctions& gl) {
  return MakeNamed<&GlFunctions::GenTextures, &GlFunctions::DeleteTextures>(gl);
}

GlObject MakeGlFramebuffer(const GlFunctions& gl) {
  return MakeNamed<&GlFunctions::GenFramebuffers, &GlFunctions::DeleteFramebuffers>(gl);
}

}  // namespace kwz::platform
