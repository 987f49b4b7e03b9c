/*
 * Draws the sky and the rain or snow with two shader programs that work out their vertices from
 * gl_VertexID, so one empty vertex array serves both. sky_colors and precipitation turn the
 * world's settings into plain values, which the draw methods take along with the camera and pass
 * on as uniforms. Neither draw method sets depth, blend or point size state, so the caller must
 * have it ready: particles are translucent, and gl_PointSize counts only with
 * GL_PROGRAM_POINT_SIZE enabled.
 */
#include "client/sky_and_weather.hpp"

#include "platform/object.hpp"

#include <glm/gtc/type_ptr.hpp>

#include <algorithm>

namespace tav::client {

namespace {
constexpr int rain_drops = 3000;
constexpr int snow_flakes = 2500;

// Vertices 0, 1 and 2 land at (-1, -1), (3, -1) and (-1, 3): one triangle that covers the whole
// screen.
const char* const sky_vertex = R"(#version 330 core
out vec2 ndc;
void main() {
  vec2 p = vec2((gl_VertexID << 1) & 2, gl_VertexID & 2) * 2.0 - 1.0;
  ndc = p;
  gl_Position = vec4(p, 1.0, 1.0); // on the far plane: drawn only where the depth buffer is clear
}
)";

// The view ray is the pixel's far plane point less its near plane point, both taken back to the
// world. The power of 0.6 brings the zenith in early: an upward part of 0.1 already mixes in about
// a quarter of it.
const char* const sky_fragment = R"(#version 330 core
in vec2 ndc;
uniform mat4 inverse_view_projection;
uniform vec3 zenith;
uniform vec3 horizon;
out vec4 colour;
void main() {
  vec4 far = inverse_view_projection * vec4(ndc, 1.0, 1.0);
  vec4 near = inverse_view_projection * vec4(ndc, -1.0, 1.0);
  vec3 dir = normalize(far.xyz / far.w - near.xyz / near.w);
  float up = clamp(dir.y, 0.0, 1.0);
  vec3 sky = mix(horizon, zenith, pow(up, 0.6));
  colour = vec4(dir.y < 0.0 ? horizon * 0.92 : sky, 1.0);
}
)";

// Each particle lives in a 60 m box that moves with the eye in whole boxes,
// so the rain stays put in the world while the box follows the player.
const char* const particle_vertex = R"(#version 330 core
uniform mat4 view_projection;
uniform vec3 eye;
uniform float time;
uniform int snow;
out float shade;
float hash(float n) { return fract(sin(n) * 43758.5453); }
void main() {
  int index = snow == 1 ? gl_VertexID : gl_VertexID / 2;
  float i = float(index);
  const float box = 60.0;
  const float height = 30.0;
  float speed = snow == 1 ? 1.2 + hash(i * 3.1) : 14.0 + 6.0 * hash(i * 3.1);
  vec3 p = vec3(hash(i * 1.7), 0.0, hash(i * 2.3)) * box;
  p.xz = p.xz + floor((eye.xz - p.xz) / box + 0.5) * box;
  p.y = eye.y - 8.0 + mod(hash(i * 5.9) * height - time * speed, height);
  if (snow == 1) {
    p.x += sin(time * 0.9 + i) * 0.6;
    p.z += cos(time * 0.7 + i * 1.3) * 0.6;
  } else if ((gl_VertexID & 1) == 1) {
    p.y += 0.6;
  }
  gl_Position = view_projection * vec4(p, 1.0);
  gl_PointSize = snow == 1 ? clamp(140.0 / gl_Position.w, 2.0, 10.0) : 1.0;
  shade = snow == 1 ? 1.0 : 0.8;
}
)";

// r is the squared distance from the point's centre, so snow is cut to a disc whose alpha falls
// from 0.9 to 0.45 at the rim. Light below 0.8 is raised to it, so particles still show in the
// dark.
const char* const particle_fragment = R"(#version 330 core
in float shade;
uniform int snow;
uniform vec3 light;
out vec4 colour;
void main() {
  float alpha = 0.55;
  if (snow == 1) {
    vec2 c = gl_PointCoord * 2.0 - 1.0;
    float r = dot(c, c);
    if (r > 1.0) discard;
    alpha = 0.9 * (1.0 - r * 0.5);
  }
  vec3 tint = snow == 1 ? vec3(1.0) : vec3(0.75, 0.8, 0.9);
  colour = vec4(tint * shade * max(light, vec3(0.8)), alpha);
}
)";

Color scaled(Color c, float by, float plus) {
  return {std::min(c.r * by + plus, 1.0F), std::min(c.g * by + plus, 1.0F), std::min(c.b * by + plus, 1.0F),
          1.0F};
}

// t is not clamped: 0 gives a, 1 gives b. The result is opaque whatever the inputs' alpha.
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0F};
}
} // namespace

SkyColors sky_colors(const RenderSettings& settings) {
  const Color base = settings.skybox ? settings.skybox->color : Color{0.55F, 0.75F, 0.95F, 1.0F};
  // With the default colour, red 0.55 becomes 0.385 at the zenith and 0.795 at the horizon, while
  // the horizon's blue would pass 1 and is capped.
  SkyColors sky{scaled(base, 0.7F, 0.0F), scaled(base, 1.3F, 0.08F)};
  if (settings.fog) {
    // The horizon takes the fog's colour whole, so that fully fogged objects meet a sky of the
    // same colour there.
    sky.horizon = settings.fog_color;
    sky.zenith = mix(sky.zenith, settings.fog_color, 0.6F);
  }
  return sky;
}

Precipitation precipitation(const World& world) {
  const auto* shown = world.find_first<WeatherEffect>();
  return shown == nullptr ? Precipitation::none : shown->falling;
}

// A GL context must be current here and in the destructor.
SkyAndWeather::SkyAndWeather()
    : sky_(sky_vertex, sky_fragment), particles_(particle_vertex, particle_fragment) {
  glGenVertexArrays(1, &empty_vao_);
}

SkyAndWeather::~SkyAndWeather() { glDeleteVertexArrays(1, &empty_vao_); }

void SkyAndWeather::draw_sky(const ViewCamera& view, const SkyColors& sky) const {
  sky_.use();
  const glm::mat4 inverse = glm::inverse(view.projection * view.view);
  glUniformMatrix4fv(sky_.uniform("inverse_view_projection"), 1, GL_FALSE, glm::value_ptr(inverse));
  glUniform3f(sky_.uniform("zenith"), sky.zenith.r, sky.zenith.g, sky.zenith.b);
  glUniform3f(sky_.uniform("horizon"), sky.horizon.r, sky.horizon.g, sky.horizon.b);
  glBindVertexArray(empty_vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
}

void SkyAndWeather::draw_weather(const ViewCamera& view, Precipitation kind, float time, Color light) const {
  if (kind == Precipitation::none) {
    return;
  }
  const bool snow = kind == Precipitation::snow;
  particles_.use();
  const glm::mat4 vp = view.projection * view.view;
  glUniformMatrix4fv(particles_.uniform("view_projection"), 1, GL_FALSE, glm::value_ptr(vp));
  // The shader wraps particles round this point: about 30 m each way across, and from 8 m below it
  // to 22 m above.
  glUniform3f(particles_.uniform("eye"), view.eye.x, view.eye.y, view.eye.z);
  glUniform1f(particles_.uniform("time"), time);
  glUniform1i(particles_.uniform("snow"), snow ? 1 : 0);
  glUniform3f(particles_.uniform("light"), light.r, light.g, light.b);
  glBindVertexArray(empty_vao_);
  if (snow) {
    glDrawArrays(GL_POINTS, 0, snow_flakes);
  } else {
    // Vertices 2i and 2i + 1 share drop i, and the odd one is raised 0.6 m to make the streak.
    glDrawArrays(GL_LINES, 0, 2 * rain_drops);
  }
}

} // namespace tav::client
