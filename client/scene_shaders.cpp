#include "client/scene_shaders.hpp"

namespace tav::client::shaders {

const char* const batch_vertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec3 albedo;
layout(location = 3) in float glow;
layout(location = 4) in vec3 windows;
uniform mat4 view_projection;
out vec3 world_position;
out vec3 world_normal;
out vec3 base;
out float shine;
out vec2 grid;
// Flat: interpolated, the seed would differ from pixel to pixel by enough to scatter the hash.
flat out float seed;
void main() {
  world_position = position;
  world_normal = normal;
  base = albedo;
  shine = glow;
  grid = windows.xy;
  seed = windows.z;
  gl_Position = view_projection * vec4(position, 1.0);
}
)";

const char* const instance_vertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec3 normal;
layout(location = 2) in vec4 colour_glow;
layout(location = 3) in mat4 model;
uniform mat4 view_projection;
out vec3 world_position;
out vec3 world_normal;
out vec3 base;
out float shine;
out vec2 grid;
flat out float seed;
void main() {
  vec4 p = model * vec4(position, 1.0);
  world_position = p.xyz;
  world_normal = transpose(inverse(mat3(model))) * normal;
  base = colour_glow.rgb;
  shine = colour_glow.a;
  grid = vec2(0.0);
  seed = 0.0;
  gl_Position = view_projection * p;
}
)";

// Sun and sky light with the sun's shadow, the nearest lamps and headlights
// after dark, what glows, and linear fog, all per pixel: a lamp's pool on a
// long road quad and a shadow's edge need it.
const char* const lit_fragment = R"(#version 330 core
in vec3 world_position;
in vec3 world_normal;
in vec3 base;
in float shine;
in vec2 grid;
flat in float seed;
uniform vec3 eye;
uniform vec3 to_sun;
uniform vec3 sun;
uniform vec3 ambient;
uniform vec3 fog_colour;
uniform vec2 fog_range;
uniform int fog;
uniform sampler2DShadow shadow_map;
uniform mat4 shadow_projection;
uniform int shadows;
uniform float night;
uniform int light_count;
uniform vec4 light_at[8];
uniform vec4 light_dir[8];
uniform vec3 light_colour[8];
out vec4 colour;

float hash(vec2 p) { return fract(sin(dot(p, vec2(12.9898, 78.233))) * 43758.5453); }

float sunlit(vec3 n) {
  if (shadows == 0) {
    return 1.0;
  }
  // Looked up a little off the surface, so a face does not shadow itself.
  vec4 s = shadow_projection * vec4(world_position + n * 0.05, 1.0);
  vec3 q = s.xyz * 0.5 + 0.5;
  if (q.x <= 0.0 || q.x >= 1.0 || q.y <= 0.0 || q.y >= 1.0 || q.z >= 1.0) {
    return 1.0;
  }
  return texture(shadow_map, q);
}

void main() {
  vec3 n = normalize(world_normal);
  vec3 albedo = base;
  float emit = shine;
  if (seed > 0.5) {
    vec2 cell = fract(grid);
    if (cell.x > 0.2 && cell.x < 0.8 && cell.y > 0.3 && cell.y < 0.82) {
      float lit = step(0.45, hash(floor(grid) + vec2(seed * 37.0, seed * 11.0)));
      albedo = mix(vec3(0.22, 0.28, 0.36), vec3(1.0, 0.8, 0.45), lit * night);
      emit = lit;
    } else {
      emit = 0.0;
    }
  }
  float lambert = max(dot(n, to_sun), 0.0);
  // A little light from the sky above even on faces turned from the sun.
  float sky = 0.75 + 0.25 * n.y;
  vec3 light = ambient * 0.42 * sky;
  if (lambert > 0.0) {
    light += sun * (0.68 * lambert * sunlit(n));
  }
  for (int i = 0; i < light_count; ++i) {
    vec3 d = light_at[i].xyz - world_position;
    float dist = length(d);
    vec3 l = d / max(dist, 0.001);
    float fade = clamp(1.0 - dist / light_at[i].w, 0.0, 1.0);
    float cone = smoothstep(light_dir[i].w, light_dir[i].w + 0.12, dot(-l, light_dir[i].xyz));
    // Wrapped round the surface a little: a beam along the road still shows on it.
    light += light_colour[i] * (fade * fade * cone * clamp(dot(n, l) * 0.6 + 0.4, 0.0, 1.0));
  }
  vec3 c = albedo * light + albedo * (emit * night * 1.1);
  if (fog == 1) {
    float d = distance(world_position, eye);
    c = mix(c, fog_colour, clamp((d - fog_range.x) / (fog_range.y - fog_range.x), 0.0, 1.0));
  }
  colour = vec4(c, 1.0);
}
)";

const char* const batch_depth_vertex = R"(#version 330 core
layout(location = 0) in vec3 position;
uniform mat4 view_projection;
void main() { gl_Position = view_projection * vec4(position, 1.0); }
)";

const char* const instance_depth_vertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 3) in mat4 model;
uniform mat4 view_projection;
void main() { gl_Position = view_projection * model * vec4(position, 1.0); }
)";

const char* const depth_fragment = R"(#version 330 core
void main() {}
)";

} // namespace tav::client::shaders
