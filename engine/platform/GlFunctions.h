#pragma once
// Inside the platform layer only: the OpenGL 3.3 core entry points the display uses,
// fetched from the driver through SDL, so that the engine links no GL library. The
// prototypes are declared only to name the pointer types; calling a gl* function
// directly fails to link, which keeps every call going through a loaded table.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/glcorearb.h>

#include <string>
#include <utility>

namespace kwz::platform {

#define KWZ_GL_FUNCTIONS(X)                                                                   \
  X(ActiveTexture) X(AttachShader) X(BindBuffer) X(BindFramebuffer) X(BindTexture)            \
  X(BindVertexArray) X(BlendFuncSeparate) X(BlitFramebuffer) X(BufferData) X(BufferSubData)   \
  X(CheckFramebufferStatus) X(Clear) X(ClearColor) X(CompileShader) X(CreateProgram)          \
  X(CreateShader) X(DeleteBuffers) X(DeleteFramebuffers) X(DeleteProgram) X(DeleteShader)    \
  X(DeleteTextures) X(DeleteVertexArrays) X(Disable) X(DrawArrays) X(DrawElementsBaseVertex)  \
  X(Enable) X(EnableVertexAttribArray) X(Flush) X(FramebufferTexture2D) X(GenBuffers)        \
  X(GenFramebuffers) X(GenTextures) X(GenVertexArrays) X(GetError) X(GetIntegerv)            \
  X(GetProgramInfoLog) X(GetProgramiv) X(GetShaderInfoLog) X(GetShaderiv) X(GetString)       \
  X(GetUniformLocation) X(LinkProgram) X(PixelStorei) X(ReadPixels)            \
  X(Scissor) X(ShaderSource) X(TexImage2D) X(TexParameteri) X(TexSubImage2D) X(Uniform1f)    \
  X(Uniform1i) X(Uniform2f) X(UseProgram) X(VertexAttribPointer) X(Viewport)

struct GlFunctions {
#define KWZ_GL_POINTER(name) decltype(&gl##name) name = nullptr;
  KWZ_GL_FUNCTIONS(KWZ_GL_POINTER)
#undef KWZ_GL_POINTER

  // Fetches every entry point from the current context; false names the first missing
  // one in missing.
  bool Load(std::string& missing);
};

// One GL object name, deleted with its owner. The table must outlive it, which the
// display ensures by dropping its objects before the context.
class GlObject {
 public:
  using Deleter = void (*)(const GlFunctions&, GLuint);
  GlObject() = default;
  GlObject(const GlFunctions& gl, GLuint name, Deleter deleter)
      : gl_(&gl), name_(name), deleter_(deleter) {}
  ~GlObject() { Release(); }
  GlObject(GlObject&& other) noexcept { *this = std::move(other); }
  GlObject& operator=(GlObject&& other) noexcept {
    if (this != &other) {
      Release();
      gl_ = std::exchange(other.gl_, nullptr);
      name_ = std::exchange(other.name_, 0u);
      deleter_ = std::exchange(other.deleter_, nullptr);
    }
    return *this;
  }
  GlObject(const GlObject&) = delete;
  GlObject& operator=(const GlObject&) = delete;

  GLuint Name() const { return name_; }
  // Lets the name go without deleting it: its context went first and took it along.
  void Abandon() { gl_ = nullptr; name_ = 0; }

 private:
  void Release() {
    if (gl_ != nullptr && name_ != 0) deleter_(*gl_, name_);
    gl_ = nullptr;
    name_ = 0;
  }
  const GlFunctions* gl_ = nullptr;
  GLuint name_ = 0;
  Deleter deleter_ = nullptr;
};

GlObject MakeGlBuffer(const GlFunctions& gl);
GlObject MakeGlVertexArray(const GlFunctions& gl);
GlObject MakeGlTexture(const GlFunctions& gl);
GlObject MakeGlFramebuffer(const GlFunctions& gl);

}  // namespace kwz::platform
