/*
 * Compiles a vertex and a fragment shader and links them into one program, which the object owns
 * until its destructor. Each source first passes through gl_profile::shader_text(), which puts the
 * platform's version line and precisions in front. A failure at either step throws with the
 * driver's log, after deleting the GL objects made so far. A GL context must be current
 * throughout, for the destructor too.
 */
#include "client/gl_shader.hpp"

#include "client/gl_profile.hpp"

#include <stdexcept>
#include <string>

namespace tav::client {

namespace {
GLuint compile(GLenum kind, const char* glsl) {
  const std::string text = gl_profile::shader_text(glsl);
  // `text` has to live until glShaderSource has copied it, as this pointer looks into its buffer.
  const char* source = text.c_str();
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &source, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (ok == 0) {
    std::string log(1024, '\0');
    glGetShaderInfoLog(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteShader(shader);
    // Going through c_str() ends the message at the log's first NUL, so the unused rest of the
    // 1024 bytes stays out.
    throw std::runtime_error("a shader does not compile: " + std::string(log.c_str()));
  }
  return shader;
}
} // namespace

GlShader::GlShader(const char* vertex_source, const char* fragment_source) {
  const GLuint vertex = compile(GL_VERTEX_SHADER, vertex_source);
  GLuint fragment = 0;
  try {
    fragment = compile(GL_FRAGMENT_SHADER, fragment_source);
  } catch (...) {
    // A constructor that throws gets no destructor call, so the vertex shader is deleted here.
    glDeleteShader(vertex);
    throw;
  }
  program_ = glCreateProgram();
  glAttachShader(program_, vertex);
  glAttachShader(program_, fragment);
  glLinkProgram(program_);
  // GL only marks an attached shader for deletion and frees it together with the program.
  glDeleteShader(vertex);
  glDeleteShader(fragment);
  GLint ok = 0;
  glGetProgramiv(program_, GL_LINK_STATUS, &ok);
  if (ok == 0) {
    std::string log(1024, '\0');
    glGetProgramInfoLog(program_, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteProgram(program_);
    throw std::runtime_error("a shader program does not link: " + std::string(log.c_str()));
  }
}

GlShader::~GlShader() { glDeleteProgram(program_); }

} // namespace tav::client
