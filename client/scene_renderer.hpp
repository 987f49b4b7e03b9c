#pragma once
// The 3D view: a small forward renderer over the world's mesh descriptions.
// Per frame: every shown MeshRenderer as its model's parts (mesh_parts.hpp)
// in world space; the sun's shadow map (the first shown Light, shining along
// its object's forward axis) drawn from them; then the parts lit per pixel by
// the sun with its shadows, the ambient sky colour and, after dark, the
// nearest lamps and headlights, with what glows shining and linear fog when
// the scene's fog is on; the sky where nothing was drawn, and rain or snow.
//
// The still scenery's parts go out as batches from StaticScenery, one draw
// call each, built once and kept while it stays the same, those of squares
// out of sight skipped and the rest drawn nearest first. Everything that
// moves is drawn from its parts' matrices in one call a pass
// (moving_parts.hpp), so its triangles are not rebuilt each frame.

#include "client/batch_buffer.hpp"
#include "client/beam_rect.hpp"
#include "client/frustum.hpp"
#include "client/gl_shader.hpp"
#include "client/light_pools.hpp"
#include "client/mesh_parts.hpp"
#include "client/moving_parts.hpp"
#include "client/scene_shaders.hpp"
#include "client/shadow_map.hpp"
#include "client/sky_and_weather.hpp"
#include "client/static_scenery.hpp"
#include "client/unit_meshes.hpp"
#include "client/view_clearance.hpp"
#include "platform/process.hpp"

#include <array>
#include <memory>
#include <vector>

namespace tav::client {

class SceneRenderer {
public:
  SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;
  ~SceneRenderer();

  /// Draws `process`'s world into the current framebuffer of `width` by `height` pixels.
  void draw(Process& process, int width, int height);

  /// What the last draw sent: for tests of the batching and for the benchmark's report.
  struct Counts {
    std::size_t still_batches = 0;  ///< of the scenery, in sight or not
    std::size_t drawn_batches = 0;  ///< of the scenery, in sight
    std::size_t shadow_batches = 0; ///< of the scenery, drawn into the still shadow map this frame
    std::size_t shadow_redraws = 0; ///< of the still shadow map, since the renderer was made
    std::size_t moving_objects = 0;
    std::size_t moving_parts = 0; ///< instances drawn in the view
    std::size_t lights = 0;       ///< headlights lighting the view, summed per pixel
    std::size_t lamps = 0;        ///< lamps shining into the pools
    std::size_t rebuilds = 0;     ///< of the scenery, since the renderer was made
  };
  [[nodiscard]] const Counts& counts() const { return counts_; }

private:
  void collect(const World& world, float time);
  void update_batches(const World& world);
  /// The scenery batches in sight, nearest first. With `lit`, each with the headlights that reach it;
  /// without, for the shadow map, leaving the ground out.
  void draw_scenery(const glm::mat4& view_projection, Vec3 eye, bool lit, std::size_t& drawn);
  /// The lamps into the pools, the nearest headlights into beams_ with where on the screen they can light.
  void choose_lights(Vec3 focus, float night, const ScreenView& screen);
  /// Headlights of beams_ one draw is given, nearest first.
  struct BeamSet {
    std::array<std::size_t, shaders::max_lights> beams{};
    std::size_t count = 0;
    friend bool operator==(const BeamSet&, const BeamSet&) = default;
  };
  /// Whether beams_[`beam`] can light anything in `box` that shows (anything in sight, without it).
  [[nodiscard]] bool can_light(std::size_t beam, const Bounds* box) const;
  /// The headlights for what `reaching` holds (all there is, without it): of the nearest whose reach meets
  /// it, as many as a program sums, those that can light any of it.
  [[nodiscard]] BeamSet beams_for(const Bounds* reaching) const;
  /// Those of `set` that can light anything in `box`.
  [[nodiscard]] BeamSet narrowed(const BeamSet& set, const Bounds& box) const;
  /// Uses the lit program for `set` and gives it them.
  void use_lit_with(bool instances, const BeamSet& set);
  /// Those ranges of scenery batch `i` that `frustum` may see, each run of them with the headlights that
  /// can light it.
  void draw_lit_batch(std::size_t i, const Frustum& frustum);

  UnitMeshes meshes_;
  /// The lit program for batches or instances, by day (`beams` -1) or at night with the lamps and
  /// beam_slots[`beams`] headlights, with fog or without: made on first use, given the frame's uniforms on
  /// its first use in a frame, and put in use.
  const GlShader& use_lit(bool instances, int beams, bool fog);
  static std::size_t lit_index(bool instances, int beams, bool fog);
  void set_frame(const GlShader& lit) const;

  static constexpr std::size_t lit_programs = 2 * (shaders::beam_slots.size() + 1) * 2;
  std::array<std::unique_ptr<GlShader>, lit_programs> lit_;
  std::array<bool, lit_programs> prepared_{}; ///< given this frame's uniforms
  const GlShader* in_use_ = nullptr;          ///< the lit program last put in use this frame
  /// What every lit program takes this frame.
  struct FrameLight {
    glm::mat4 view_projection{1.0F};
    glm::mat4 sun_view{1.0F};
    Vec3 to_sun{0.0F};
    Vec3 sun{0.0F};
    Vec3 ambient{0.0F};
    Vec3 eye{0.0F};
    Vec3 fog_colour{0.0F};
    float night = 0.0F;
    bool fog = false;
  };
  FrameLight frame_;
  GlShader batch_depth_;
  GlShader part_depth_;
  ShadowMap shadow_;
  SkyAndWeather sky_;
  StaticScenery scenery_;
  std::vector<BatchBuffer> scenery_buffers_; ///< one per scenery batch
  std::vector<std::uint32_t> moving_list_;   ///< this frame's parts that are not scenery, into parts_
  MovingParts moving_;                       ///< those parts, drawn from their matrices
  std::vector<MeshPart> parts_;              ///< this frame's parts, in world space
  std::vector<SceneLight> lights_;           ///< this frame's lights, in world space
  std::vector<ObjectId> light_owners_;       ///< whose each of lights_ is
  std::vector<ObjectParts> objects_;         ///< whose parts they are
  std::vector<std::pair<float, std::size_t>> in_sight_; ///< scenery batches by distance, reused
  std::vector<std::pair<float, std::size_t>> nearest_;  ///< moving lights by distance, reused
  std::vector<SceneLight> lamps_;                       ///< the still ones, shining into the pools
  struct Beam {
    SceneLight light;
    LightReach reach;
    ScreenRect rect; ///< where it can light
  };
  std::vector<Beam> beams_; ///< the nearest moving ones, summed per pixel
  LightPools pools_;
  bool pools_stale_ = true; ///< the scenery, so maybe its lamps, changed since the pools were summed
  ScreenView screen_;       ///< this frame's view
  ClearView clear_view_;    ///< how far the follow view is lifted over a car behind
  Counts counts_;
};

} // namespace tav::client
