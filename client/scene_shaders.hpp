#pragma once
// The GLSL of the 3D view. The lit program comes in two forms that share one
// fragment shader: one for the still scenery's batches (vertices already in
// world space) and one for the moving parts, drawn as instances of the unit
// meshes with a matrix each. The depth programs draw the same two into the
// sun's shadow map.

namespace tav::client::shaders {

/// Most lights the fragment shader sums; the renderer passes the nearest.
inline constexpr int max_lights = 8;

extern const char* const batch_vertex;
extern const char* const instance_vertex;
extern const char* const lit_fragment;
extern const char* const batch_depth_vertex;
extern const char* const instance_depth_vertex;
extern const char* const depth_fragment;

} // namespace tav::client::shaders
