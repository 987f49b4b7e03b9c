#pragma once
// The 3D view: a small forward renderer over the world's mesh descriptions.
// Per frame: every shown MeshRenderer as its parts (mesh_parts.hpp) in world
// space, lit per vertex by the sun (the first shown Light, shining along its
// object's forward axis) and the ambient sky colour, with linear fog when the
// scene's fog is on; then a dark blob under every vehicle, the sky where
// nothing was drawn, and rain or snow.
//
// The parts go out as batches, one draw call each: the still scenery's from
// StaticScenery, built once and kept while it stays the same, those of
// squares out of sight skipped and the rest drawn nearest first; everything
// that moves as one batch made anew each frame.

#include "client/batch_buffer.hpp"
#include "client/mesh_parts.hpp"
#include "client/sky_and_weather.hpp"
#include "client/static_scenery.hpp"
#include "client/unit_meshes.hpp"
#include "platform/process.hpp"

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
    std::size_t still_batches = 0; ///< of the scenery, in sight or not
    std::size_t drawn_batches = 0; ///< of the scenery, in sight
    std::size_t moving_objects = 0;
    std::size_t rebuilds = 0; ///< of the scenery, since the renderer was made
  };
  [[nodiscard]] const Counts& counts() const { return counts_; }

private:
  void collect(const World& world);
  void draw_batches(const World& world, const glm::mat4& view_projection, Vec3 eye);

  UnitMeshes meshes_;
  GlShader lit_;
  GlShader blob_;
  SkyAndWeather sky_;
  StaticScenery scenery_;
  std::vector<BatchBuffer> scenery_buffers_; ///< one per scenery batch
  PartBatch moving_;
  BatchBuffer moving_buffer_;
  std::vector<MeshPart> parts_;      ///< this frame's parts, in world space
  std::vector<ObjectParts> objects_; ///< whose they are
  std::vector<glm::mat4> blobs_;     ///< this frame's shadows
  std::vector<const Object*> showroom_models_;
  std::vector<std::pair<float, std::size_t>> in_sight_; ///< scenery batches by distance, reused
  Counts counts_;
  GLuint empty_vao_ = 0; ///< the blobs' corners come from the vertex index, but a core profile draw needs one
};

} // namespace tav::client
