#pragma once
// The 3D view: a small forward renderer over the world's mesh descriptions.
// Per frame: the sky, every shown MeshRenderer as its parts in its
// materials' colours under the sun (the first shown Light, shining along its
// object's forward axis) and the ambient sky colour, linear fog when the
// scene's fog is on, a dark blob under every vehicle, then rain or snow.

#include "client/mesh_library.hpp"
#include "client/mesh_parts.hpp"
#include "client/sky_and_weather.hpp"
#include "platform/process.hpp"

#include <vector>

namespace tav::client {

class SceneRenderer {
public:
  SceneRenderer();

  /// Draws `process`'s world into the current framebuffer of `width` by `height` pixels.
  void draw(Process& process, int width, int height);

private:
  struct Blob {
    glm::mat4 model;
  };
  void collect(const World& world);

  MeshLibrary meshes_;
  GlShader lit_;
  GlShader blob_;
  SkyAndWeather sky_;
  std::vector<MeshPart> parts_;        ///< this frame's parts, in world space
  std::vector<Blob> blobs_;            ///< this frame's shadows
  std::vector<MeshPart> object_parts_; ///< one object's parts, reused
};

} // namespace tav::client
