#pragma once
// The GLSL of the 3D view. The lit program comes in two forms that share one
// fragment shader: one for the still scenery's batches (vertices already in
// world space) and one for the moving parts, the unit meshes' vertices moved
// by their part's matrix from the parts texture. The depth programs draw the same two into the
// sun's shadow map. Sources carry no version line: with_options adds it and
// the definitions that choose a program's parts.

#include <array>
#include <string>
#include <vector>

namespace tav::client::shaders {

/// How many headlights a lit program sums (the definition BEAMS): the renderer draws each batch with the
/// smallest that holds the headlights reaching it, the nearest first.
/// Each beam a pixel sums costs the software renderer about as much as all the rest of its shading, so a
/// draw takes the two nearest at most.
inline constexpr std::array<int, 3> beam_slots{0, 1, 2};
inline constexpr std::array<const char*, 3> beam_definitions{"BEAMS 0", "BEAMS 1", "BEAMS 2"};
inline constexpr int max_lights = beam_slots.back();
/// A light's cone fades out over one over this of its cosine, inside its edge.
inline constexpr float cone_softness = 8.0F;
/// Metres up a wall the lamps' pools reach, fading over the last quarter: about the lamps' height.
inline constexpr float pool_height = 6.0F;
/// The most lamps and headlights together add to a surface, against its own
/// colour: up to 1 they add as they are, past it they ease off toward this.
inline constexpr float light_room = 1.6F;
/// The moving parts' texture (moving_parts.hpp): texels a part (its matrix's first three rows, then its
/// colour and glow), and parts a row.
inline constexpr int texels_per_part = 4;
inline constexpr int parts_per_row = 256;

/// The fragment shader's parts, each compiled in only where named.
inline constexpr const char* windows = "WINDOWS"; ///< the buildings' window grid
inline constexpr const char* shadows = "SHADOWS"; ///< the sun's shadow map
inline constexpr const char* lights = "LIGHTS";   ///< lamps and headlights
inline constexpr const char* moving = "MOVING";   ///< the moving parts: vehicles and people
inline constexpr const char* fog = "FOG";         ///< linear fog

/// `source` with the version line and `#define` of each of `definitions` before it.
[[nodiscard]] std::string with_options(const std::string& source,
                                       const std::vector<const char*>& definitions);
/// A lit vertex shader's source with the sun-and-sky function it calls.
[[nodiscard]] std::string lit_vertex(const char* source);

extern const char* const batch_vertex;
extern const char* const part_vertex;
extern const char* const lit_fragment;
extern const char* const batch_depth_vertex;
extern const char* const part_depth_vertex;
extern const char* const depth_fragment;

} // namespace tav::client::shaders
