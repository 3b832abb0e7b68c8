#include "platform/GlShaders.h"

#include <stdexcept>
#include <string>

namespace kwz::platform {

namespace {

// Targets keep their top row first in memory, like the images uploaded into textures,
// so a pixel's row is its y. The frame keeps its rows from the bottom, as the window
// does, whether it is drawn straight into the window or into the frame target: y turns
// over through the scale and origin, and both places rasterise the frame alike.
constexpr const char* kSpriteVertex = R"(#version 330 core
layout(location = 0) in vec2 a_pos;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_scale;
uniform vec2 u_origin;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = vec4(a_pos * u_scale + u_origin, 0.0, 1.0);
}
)";

constexpr const char* kSpriteFragment = R"(#version 330 core
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() { o_color = texture(u_texture, v_uv) * v_color; }
)";

// Four vertices as a strip over the viewport; the frame's rows and the window's both
// count from the bottom.
constexpr const char* kPresentVertex = R"(#version 330 core
out vec2 v_uv;
void main() {
  vec2 corner = vec2(gl_VertexID & 1, gl_VertexID >> 1);
  v_uv = corner;
  gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

constexpr const char* kPresentFragment = R"(#version 330 core
in vec2 v_uv;
uniform sampler2D u_frame;
uniform float u_gamma;
out vec4 o_color;
void main() { o_color = vec4(min(texture(u_frame, v_uv).rgb * u_gamma, 1.0), 1.0); }
)";

GlObject Compile(const GlFunctions& gl, GLenum kind, const char* source) {
  GlObject shader(gl, gl.CreateShader(kind), [](const GlFunctions& f, GLuint n) { f.DeleteShader(n); });
  gl.ShaderSource(shader.Name(), 1, &source, nullptr);
  gl.CompileShader(shader.Name());
  GLint ok = GL_FALSE;
  gl.GetShaderiv(shader.Name(), GL_COMPILE_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    gl.GetShaderInfoLog(shader.Name(), sizeof log, nullptr, log);
    throw std::runtime_error(std::string("Shader not compiled: ") + log);
  }
  return shader;
}

GlObject Link(const GlFunctions& gl, const char* vertex, const char* fragment) {
  const GlObject vs = Compile(gl, GL_VERTEX_SHADER, vertex);
  const GlObject fs = Compile(gl, GL_FRAGMENT_SHADER, fragment);
  GlObject program(gl, gl.CreateProgram(), [](const GlFunctions& f, GLuint n) { f.DeleteProgram(n); });
  gl.AttachShader(program.Name(), vs.Name());
  gl.AttachShader(program.Name(), fs.Name());
  gl.LinkProgram(program.Name());
  GLint ok = GL_FALSE;
  gl.GetProgramiv(program.Name(), GL_LINK_STATUS, &ok);
  if (ok != GL_TRUE) {
    char log[1024] = {};
    gl.GetProgramInfoLog(program.Name(), sizeof log, nullptr, log);
    throw std::runtime_error(std::string("Shader program not linked: ") + log);
  }
  return program;
}

}  // namespace

GlSpriteProgram MakeSpriteProgram(const GlFunctions& gl) {
  GlSpriteProgram p;
  p.Program = Link(gl, kSpriteVertex, kSpriteFragment);
  p.Scale = gl.GetUniformLocation(p.Program.Name(), "u_scale");
  p.Origin = gl.GetUniformLocation(p.Program.Name(), "u_origin");
  gl.UseProgram(p.Program.Name());
  gl.Uniform1i(gl.GetUniformLocation(p.Program.Name(), "u_texture"), 0);
  return p;
}

GlPresentProgram MakePresentProgram(const GlFunctions& gl) {
  GlPresentProgram p;
  p.Program = Link(gl, kPresentVertex, kPresentFragment);
  p.Gamma = gl.GetUniformLocation(p.Program.Name(), "u_gamma");
  gl.UseProgram(p.Program.Name());
  gl.Uniform1i(gl.GetUniformLocation(p.Program.Name(), "u_frame"), 0);
  return p;
}

}  // namespace kwz::platform
