#pragma once
// One linked GLSL program, with its uniform locations looked up by name.

#include <epoxy/gl.h>

#include <string>

namespace tav::client {

class GlShader {
public:
  /// Compiles and links; throws std::runtime_error with the driver's log.
  GlShader(const char* vertex_source, const char* fragment_source);
  GlShader(const GlShader&) = delete;
  GlShader& operator=(const GlShader&) = delete;
  ~GlShader();

  void use() const { glUseProgram(program_); }
  [[nodiscard]] GLint uniform(const char* name) const { return glGetUniformLocation(program_, name); }

private:
  GLuint program_ = 0;
};

} // namespace tav::client
