#pragma once
// The moving objects' parts, drawn as instances of the unit meshes: each
// frame only their matrices and colours go to the GPU (a few dozen bytes a
// part), not their triangles. One draw call per unit mesh, and one more per
// mesh for parts whose matrix mirrors, whose faces wind the other way round.

#include "client/mesh_parts.hpp"
#include "client/unit_meshes.hpp"

#include <epoxy/gl.h>
#include <glm/mat4x4.hpp>

#include <array>
#include <vector>

namespace tav::client {

class PartInstances {
public:
  /// The instance's data as the vertex shader reads it.
  struct Instance {
    glm::mat4 model;
    glm::vec4 color_glow;
  };

  explicit PartInstances(const UnitMeshes& meshes);
  PartInstances(const PartInstances&) = delete;
  PartInstances& operator=(const PartInstances&) = delete;
  ~PartInstances();

  void clear();
  /// Adds `part`, already in world space.
  void add(const MeshPart& part);
  /// Sends this frame's instances; call once after the last add.
  void upload();
  /// Draws them with the program already in use; the front face is clockwise on entry and on return.
  void draw() const;

  [[nodiscard]] std::size_t size() const;

private:
  static constexpr std::size_t mesh_kinds = 4;
  struct Range {
    GLint first = 0; ///< index into the index buffer
    GLsizei count = 0;
  };

  std::array<std::vector<Instance>, 2 * mesh_kinds> groups_; ///< by mesh, then mirrored
  std::vector<Instance> sent_;
  std::array<std::size_t, 2 * mesh_kinds> group_start_{};
  std::array<Range, mesh_kinds> ranges_{};
  GLuint vao_ = 0;
  GLuint mesh_vbo_ = 0;
  GLuint mesh_ibo_ = 0;
  GLuint instance_vbo_ = 0;
  GLsizeiptr instance_bytes_ = 0;
};

} // namespace tav::client
