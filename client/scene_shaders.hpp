#pragma once
// The GLSL of the 3D view. The lit program comes in two forms that share one
// fragment shader: one for the still scenery's batches (vertices already in
// world space) and one for the moving parts, drawn as instances of the unit
// meshes with a matrix each. The depth programs draw the same two into the
// sun's shadow map. Sources carry no version line: with_options adds it and
// the definitions that choose a program's parts.

#include <string>
#include <vector>

namespace tav::client::shaders {

/// Most lights the fragment shader sums; the renderer passes the nearest.
inline constexpr int max_lights = 6;

/// The fragment shader's parts, each compiled in only where named.
inline constexpr const char* windows = "WINDOWS"; ///< the buildings' window grid
inline constexpr const char* shadows = "SHADOWS"; ///< the sun's shadow map
inline constexpr const char* lights = "LIGHTS";   ///< lamps and headlights
inline constexpr const char* fog = "FOG";         ///< linear fog

/// `source` with the version line and `#define` of each of `definitions` before it.
[[nodiscard]] std::string with_options(const std::string& source,
                                       const std::vector<const char*>& definitions);
/// A lit vertex shader's source with the sun-and-sky function it calls.
[[nodiscard]] std::string lit_vertex(const char* source);

extern const char* const batch_vertex;
extern const char* const instance_vertex;
extern const char* const lit_fragment;
extern const char* const batch_depth_vertex;
extern const char* const instance_depth_vertex;
extern const char* const depth_fragment;

} // namespace tav::client::shaders
