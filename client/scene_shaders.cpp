/*
 * Holds the GLSL sources of the view's programs as strings and turns them into text ready to
 * compile. A lit vertex source first goes through lit_vertex, which adds shade, and then
 * with_options puts the version line and definitions in front; the fragment and depth sources need
 * only the second step. Sky light and sunlight reach the fragment stage as separate values, so the
 * shadow darkens the sunlight alone; lamps and beams are added after that, and fog is mixed over
 * the sum last. Both stages of a lit program need the same definitions, because these decide which
 * values pass between them.
 */
#include "client/scene_shaders.hpp"

#include <string>

namespace tav::client::shaders {

namespace {
// What both lit vertex shaders hand on. The software renderer pays for every
// value it interpolates across a triangle, so the sun and sky are lit here
// (the town's faces are flat, so a vertex's light is its face's) and only
// what a program's parts use is passed; a part's own colour goes flat.
constexpr const char* vertex_light = R"(
uniform vec3 to_sun;
uniform vec3 sun;
uniform vec3 ambient;
uniform float night;
uniform mat4 shadow_projection;
out vec3 lit;
out vec3 sun_lit;
#ifdef SHADOWS
out vec3 shadow_at;
#endif
#ifdef WINDOWS
out vec2 grid;
flat out float seed;
flat out vec3 pane_share;
#endif
#if defined(LIGHTS) || defined(FOG)
out vec3 world_position;
#endif
#ifdef LIGHTS
out vec3 world_normal;
flat out vec3 base;
#endif
void shade(vec3 p, vec3 n, vec3 albedo, float glow, vec3 windows) {
  // A little light from the sky above even on faces turned from the sun.
  lit = albedo * (ambient * (0.42 * (0.75 + 0.25 * n.y)) + glow * night * 1.1);
  sun_lit = albedo * sun * (0.68 * max(dot(n, to_sun), 0.0));
#ifdef SHADOWS
  // A little off the surface, so a face does not shadow itself. The sun's
  // projection is orthographic, so its coordinates interpolate exactly.
  shadow_at = (shadow_projection * vec4(p + n * 0.05, 1.0)).xyz * 0.5 + 0.5;
#endif
#ifdef WINDOWS
  grid = windows.xy;
  seed = windows.z;
  pane_share = vec3(0.22, 0.28, 0.36) / max(albedo, vec3(0.02));
#endif
#if defined(LIGHTS) || defined(FOG)
  world_position = p;
#endif
#ifdef LIGHTS
  world_normal = n;
  base = albedo;
#endif
}
)";
} // namespace

// Every program gets the numeric constants, used or not, so the shaders and the C++ code that
// includes the header share one set of numbers. The sources rely on names defined here, so they do
// not compile on their own. Lit sources given LIGHTS also need one of the beam_definitions, since
// BEAMS sizes the uniform arrays and selects the beam calls.
std::string with_options(const std::string& source, const std::vector<const char*>& definitions) {
  // GLSL lets nothing but comments and white space come before the version line, so it is written
  // first.
  std::string out = "#version 330 core\n";
  // std::to_string writes a float with six decimals, here 6.000000, which GLSL reads as a float
  // literal.
  out += "#define POOL_TOP " + std::to_string(pool_height) + "\n";
  // One over a quarter of the pool height: 4 / 6 is about 0.667, so a wall's lamp light is full up
  // to 4.5 metres, half at 5.25 and gone at 6.
  out += "#define POOL_SOFT " + std::to_string(4.0F / pool_height) + "\n";
  // An int on purpose: the part shaders use it in integer texel arithmetic.
  out += "#define PART_TEXELS " + std::to_string(texels_per_part) + "\n";
  // Scales summed light L by 1.6 / (0.6 + max(L, 1)). At L = 1 the factor is 1, so nothing
  // changes; L = 2 comes out as about 1.23, and however large L grows the result stays below 1.6.
  out += "#define LIGHT_ROOM " + std::to_string(light_room) + "\n";
  out += "#define PARTS_PER_ROW " + std::to_string(parts_per_row) + "\n";
  for (const char* d : definitions) {
    // A definition may carry a value after its name: "BEAMS 2" becomes "#define BEAMS 2", while
    // "FOG" is merely defined.
    out += std::string("#define ") + d + "\n";
  }
  // Goes last because the preprocessor reads from the top, and a definition placed after an #ifdef
  // would not affect it.
  out += source;
  return out;
}

// Only for sources whose main calls shade, that is batch_vertex and part_vertex. The source must
// contain the exact text "void main()"; without it find returns npos and insert throws
// std::out_of_range.
std::string lit_vertex(const char* source) {
  // The shading function goes before main, which calls it.
  std::string body = source;
  // The inserted text declares its own uniforms and outputs, so a source passed in must not
  // declare those names again. It does have to declare view_projection, which shade does not use.
  body.insert(body.find("void main()"), vertex_light);
  return body;
}

// Positions and normals are already in world space and go to shade unchanged, so the normals must
// come in at unit length. In windows, xy is the place in the pane grid and z the seed; a seed of
// 0.5 or less gives a face without panes. The locations must agree with the vertex arrays the
// batches are drawn from.
const char* const batch_vertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 albedo;
layout(location = 3) in float glow;
layout(location = 4) in vec3 windows;
uniform mat4 view_projection;
void main() {
  shade(position, normal, albedo, glow, windows);
  gl_Position = view_projection * vec4(position, 1.0);
}
)";

// A moving part's matrix rows and its colour and glow, from the parts
// texture (moving_parts.hpp), laid out as texels_per_part and parts_per_row say.
#define PART_FETCH                                                                                           \
  "uniform sampler2D parts;\n"                                                                               \
  "mat4 part_matrix(ivec2 at) {\n"                                                                           \
  "  return transpose(mat4(texelFetch(parts, at, 0), texelFetch(parts, at + ivec2(1, 0), 0),\n"              \
  "                        texelFetch(parts, at + ivec2(2, 0), 0), vec4(0.0, 0.0, 0.0, 1.0)));\n"            \
  "}\n"                                                                                                      \
  "ivec2 part_at(int slot) { return ivec2(slot % PARTS_PER_ROW * PART_TEXELS, slot / PARTS_PER_ROW); }\n"

// Slot 300 reads from texel (176, 1): 300 % 256 = 44, times 4 texels, in row 300 / 256 = 1. The
// texture stores matrix rows while a GLSL mat4 is built from columns, hence the transpose in
// part_matrix. Normals take the inverse transpose so that they stay perpendicular under uneven
// scaling, which needs an invertible matrix. The slot is an integer attribute, so it has to be set
// up with glVertexAttribIPointer. The zero windows value keeps panes off moving parts.
const char* const part_vertex = R"(
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in int slot;
uniform mat4 view_projection;
)" PART_FETCH R"(
void main() {
  ivec2 at = part_at(slot);
  mat4 model = part_matrix(at);
  vec4 colour_glow = texelFetch(parts, at + ivec2(3, 0), 0);
  vec4 p = model * vec4(position, 1.0);
  shade(p.xyz, normalize(transpose(inverse(mat3(model))) * normal), colour_glow.rgb, colour_glow.a, vec3(0.0));
  gl_Position = view_projection * p;
}
)";

// The sun's shadow, the windows' panes (dark glass by day, some lit warm at
// night), the nearest lamps and headlights after dark, and linear fog per
// pixel: a shadow's edge, a lamp's pool on a long road quad and the fog
// across it need it.
const char* const lit_fragment = R"(
in vec3 lit;
in vec3 sun_lit;
#ifdef SHADOWS
in vec3 shadow_at;
uniform sampler2DShadow shadow_map;
#endif
#ifdef WINDOWS
in vec2 grid;
flat in float seed;
flat in vec3 pane_share;
uniform float night;
#endif
#if defined(LIGHTS) || defined(FOG)
in vec3 world_position;
#endif
#ifdef LIGHTS
in vec3 world_normal;
flat in vec3 base;
// The lamps' pools over the ground (light_pools.hpp): its square's corner
// and one over its side, and what a texel is worth at this darkness.
uniform sampler2D light_pools;
uniform vec3 pool_area;
uniform float pool_strength;
#if BEAMS > 0
// The headlights that reach what this draw holds; the slots it does not
// need are black.
uniform vec4 light_at[BEAMS];
uniform vec4 light_dir[BEAMS];
uniform vec3 light_colour[BEAMS];
#endif
#endif
#ifdef FOG
uniform vec3 eye;
uniform vec3 fog_colour;
uniform vec2 fog_range;
#endif
out vec4 colour;

#ifdef LIGHTS
// Only where BEAMS is defined: ES takes an undefined name in #if for an error.
#if BEAMS > 0
// Few operations a light: the software renderer runs them for every pixel.
// Called with constant indices only, so the light's uniforms are read once
// for all pixels, not gathered pixel by pixel.
vec3 beam(int i, vec3 n) {
  vec3 d = light_at[i].xyz - world_position;
  float d2 = max(dot(d, d), 0.0001);
  float r = inversesqrt(d2);
  // light_at.w is one over the range squared.
  float fade = max(1.0 - d2 * light_at[i].w, 0.0);
  // light_dir is the direction and the cone's cosine, both times minus the
  // cone's softness (scene_shaders.hpp).
  float cone = clamp(dot(d, light_dir[i].xyz) * r + light_dir[i].w, 0.0, 1.0);
  // Wrapped round the surface a little: a beam along the road still shows on it.
  float wrap = clamp(dot(n, d) * (r * 0.6) + 0.4, 0.0, 1.0);
  return light_colour[i] * (fade * fade * cone * wrap);
}
#endif
#endif

void main() {
  vec3 l = lit;
  vec3 s = sun_lit;
#ifdef WINDOWS
  if (seed > 0.5) {
    vec2 cell = fract(grid);
    if (cell.x > 0.2 && cell.x < 0.8 && cell.y > 0.3 && cell.y < 0.82) {
      vec2 p = floor(grid) + vec2(seed * 37.0, seed * 11.0);
      float on = step(0.45, fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453));
      l = l * pane_share + vec3(1.0, 0.8, 0.45) * (on * night * 1.1);
      s *= pane_share;
    }
  }
#endif
#ifdef SHADOWS
  s *= texture(shadow_map, shadow_at);
#endif
  vec3 c = l + s;
#ifdef LIGHTS
  // A lamp's light on the ground lights a wall up to the lamps' height, fading out just below it.
  vec3 lamps = texture(light_pools, (world_position.xz - pool_area.xy) * pool_area.z).rgb *
               (pool_strength * clamp((POOL_TOP - world_position.y) * POOL_SOFT, 0.0, 1.0));
#ifdef MOVING
  // The pools are the light a lamp leaves on the ground and the walls beside
  // it; a vehicle or a person passing under it is lit on top, little on its
  // sides, or its body would shine as bright as the road beneath a lamp.
  lamps *= 0.2 + 0.5 * max(world_normal.y, 0.0);
#endif
#if BEAMS > 0
  // Not normalised: the town's faces are flat, so it is their unit normal,
  // and on a round part it falls short by a few hundredths at most.
  vec3 n = world_normal;
  lamps += beam(0, n);
#endif
#if BEAMS > 1
  lamps += beam(1, n);
#endif
  // Light that sums past what the surface can show is eased off instead of
  // clipped: a wall beside a lamp or in front of a headlight keeps its colour
  // rather than burning out white, and dim pools stay as they were.
  c += base * (lamps * (LIGHT_ROOM / (LIGHT_ROOM - 1.0 + max(lamps, vec3(1.0)))));
#endif
#ifdef FOG
  float d = distance(world_position, eye);
  c = mix(c, fog_colour, clamp((d - fog_range.x) / (fog_range.y - fog_range.x), 0.0, 1.0));
#endif
  colour = vec4(c, 1.0);
}
)";

// Reads position at the same location as batch_vertex, so a batch's vertex array serves both
// passes and its other attributes are ignored. For the shadow map, view_projection is the sun's.
const char* const batch_depth_vertex = R"(
layout(location = 0) in vec3 position;
uniform mat4 view_projection;
void main() { gl_Position = view_projection * vec4(position, 1.0); }
)";

// The slot stays at location 2, with 1 left unused, to match part_vertex's layout. Fetching the
// matrix through the same functions puts a part's shadow where the part itself is drawn.
const char* const part_depth_vertex = R"(
layout(location = 0) in vec3 position;
layout(location = 2) in int slot;
uniform mat4 view_projection;
)" PART_FETCH R"(
void main() { gl_Position = view_projection * part_matrix(part_at(slot)) * vec4(position, 1.0); }
)";
#undef PART_FETCH

// Depth is written by the fixed pipeline from gl_Position, so the stage has no output of its own.
const char* const depth_fragment = R"(
void main() {}
)";

} // namespace tav::client::shaders
