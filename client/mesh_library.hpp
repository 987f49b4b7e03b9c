#pragma once
// The unit meshes every object is drawn from, one vertex array each: a box
// of side 1, a sphere and a cylinder of diameter and height 1 (the cylinder's
// axis along y), and a plane of side 1 facing up, all centred on the origin.
// Capsules are a cylinder with two spheres (mesh_parts.hpp).

#include "platform/render.hpp"

#include <epoxy/gl.h>

#include <array>

namespace tav::client {

enum class UnitMesh : std::uint8_t { box, sphere, cylinder, plane };

class MeshLibrary {
public:
  MeshLibrary();
  MeshLibrary(const MeshLibrary&) = delete;
  MeshLibrary& operator=(const MeshLibrary&) = delete;
  ~MeshLibrary();

  /// Draws `mesh` with the program and uniforms already set.
  void draw(UnitMesh mesh) const;

private:
  struct Buffers {
    GLuint vao = 0;
    GLuint vbo = 0;
    GLuint ibo = 0;
    GLsizei indices = 0;
  };
  std::array<Buffers, 4> meshes_{};
};

} // namespace tav::client
