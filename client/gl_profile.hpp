#pragma once
// The OpenGL the window asks for and the GLSL the shaders are compiled as,
// chosen in one place: OpenGL 3.3 core on the desktop, OpenGL ES 3.0 (WebGL 2)
// in the browser. The shaders are written once, against GLSL 3.30; the
// version line and, for ES, the default precisions come from here.

#include <SDL_video.h>

#include <string>
#include <string_view>

namespace tav::client::gl_profile {

#if defined(__EMSCRIPTEN__)
inline constexpr int major_version = 3;
inline constexpr int minor_version = 0;
inline constexpr int profile = SDL_GL_CONTEXT_PROFILE_ES;
inline constexpr const char* name = "OpenGL ES 3.0";
/// The line Dear ImGui's renderer starts its own shaders with.
inline constexpr const char* glsl_version = "#version 300 es";
inline constexpr const char* glsl_precisions =
    "precision highp float;\nprecision highp int;\nprecision highp sampler2D;\nprecision highp "
    "sampler2DShadow;\n";
/// ES has no border colour: beyond its edge a texture repeats its last texel.
inline constexpr bool has_border_clamp = false;
#else
inline constexpr int major_version = 3;
inline constexpr int minor_version = 3;
inline constexpr int profile = SDL_GL_CONTEXT_PROFILE_CORE;
inline constexpr const char* name = "OpenGL 3.3 core";
inline constexpr const char* glsl_version = "#version 330 core";
inline constexpr const char* glsl_precisions = "";
inline constexpr bool has_border_clamp = true;
#endif

/// `source` with its own #version line, if it has one, replaced by this profile's.
inline std::string shader_text(std::string_view source) {
  if (source.starts_with("#version")) {
    const auto end = source.find('\n');
    source.remove_prefix(end == std::string_view::npos ? source.size() : end + 1);
  }
  std::string text = glsl_version;
  text += '\n';
  text += glsl_precisions;
  text += source;
  return text;
}

} // namespace tav::client::gl_profile
