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
// moves is drawn as instances of the unit meshes, a matrix a part
// (part_instances.hpp), so its triangles are never rebuilt.

#include "client/batch_buffer.hpp"
#include "client/gl_shader.hpp"
#include "client/mesh_parts.hpp"
#include "client/part_instances.hpp"
#include "client/shadow_map.hpp"
#include "client/sky_and_weather.hpp"
#include "client/static_scenery.hpp"
#include "client/unit_meshes.hpp"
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
    std::size_t shadow_batches = 0; ///< of the scenery, drawn into the shadow map
    std::size_t moving_objects = 0;
    std::size_t moving_parts = 0; ///< instances drawn
    std::size_t lights = 0;       ///< lamps and headlights lighting the view
    std::size_t rebuilds = 0;     ///< of the scenery, since the renderer was made
  };
  [[nodiscard]] const Counts& counts() const { return counts_; }

private:
  void collect(const World& world, float time);
  void update_batches(const World& world);
  void draw_scenery(const glm::mat4& view_projection, Vec3 eye, std::size_t& drawn);
  void choose_lights(Vec3 focus, float night);

  UnitMeshes meshes_;
  /// The lit program for batches or instances, with the lamps' loop or without, with fog or without:
  /// made on first use.
  const GlShader& lit_program(bool instances, bool lights, bool fog);

  std::array<std::unique_ptr<GlShader>, 8> lit_;
  GlShader batch_depth_;
  GlShader instance_depth_;
  ShadowMap shadow_;
  SkyAndWeather sky_;
  StaticScenery scenery_;
  std::vector<BatchBuffer> scenery_buffers_; ///< one per scenery batch
  PartInstances moving_;
  std::vector<MeshPart> parts_;                         ///< this frame's parts, in world space
  std::vector<SceneLight> lights_;                      ///< this frame's lights, in world space
  std::vector<ObjectParts> objects_;                    ///< whose parts they are
  std::vector<std::pair<float, std::size_t>> in_sight_; ///< scenery batches by distance, reused
  std::vector<std::pair<float, std::size_t>> nearest_;  ///< lights by distance, reused
  std::vector<glm::vec4> light_at_;                     ///< the chosen ones, as the shader takes them
  std::vector<glm::vec4> light_dir_;
  std::vector<glm::vec3> light_colour_;
  Counts counts_;
};

} // namespace tav::client
