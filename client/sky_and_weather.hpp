#pragma once
// What is drawn around the scene's objects: the gradient sky from the sky
// material's colour (blended into the fog colour when fog is on), and rain
// or snow while an object with that weather effect is shown. Particles
// are placed in the vertex shader from their index and the game's scaled
// time, so they need no buffers and stop when the game pauses.

#include "client/gl_shader.hpp"
#include "client/view_camera.hpp"
#include "platform/process.hpp"

namespace tav::client {

struct SkyColors {
  Color zenith;
  Color horizon;
};

/// The sky's two colours for a sky material colour; fog pulls the horizon to the fog's colour.
[[nodiscard]] SkyColors sky_colors(const RenderSettings& settings);

/// Rain or snow while the first shown weather effect says so.
[[nodiscard]] Precipitation precipitation(const World& world);

class SkyAndWeather {
public:
  SkyAndWeather();
  SkyAndWeather(const SkyAndWeather&) = delete;
  SkyAndWeather& operator=(const SkyAndWeather&) = delete;
  ~SkyAndWeather();

  /// The sky on the far plane; call after the opaque objects with the depth test at less-or-equal.
  void draw_sky(const ViewCamera& view, const SkyColors& sky) const;
  /// Falling particles around the eye; call after the opaque objects.
  void draw_weather(const ViewCamera& view, Precipitation kind, float time, Color light) const;

private:
  GlShader sky_;
  GlShader particles_;
  GLuint empty_vao_ = 0; ///< core profile draws need a bound vertex array, even with no attributes
};

} // namespace tav::client
