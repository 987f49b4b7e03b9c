/*
 * Packs the unit meshes once into one vertex and one index buffer, then draws a frame's parts from
 * them as instances, one call for each group that holds parts. Parts are sorted into groups as
 * they are added, upload lays the groups end to end in one buffer and notes where each starts, and
 * draw reads from those starts. The order is clear, add, upload, draw: draw takes the starts from
 * the last upload but the counts from the groups as they stand, so an add in between makes them
 * disagree.
 */
#include "client/part_instances.hpp"

#include <glm/matrix.hpp>

#include <cstddef>

namespace tav::client {

namespace {
constexpr GLuint colour_location = 2;
constexpr GLuint model_location = 3; // and the three after it: a mat4 takes four
} // namespace

PartInstances::PartInstances(const UnitMeshes& meshes) {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;
  for (std::size_t m = 0; m < mesh_kinds; ++m) {
    const MeshData& mesh = meshes[static_cast<UnitMesh>(m)];
    // Each mesh counts its vertices from 0, so its indices are moved past the vertices already
    // packed: after a mesh of 24, the next one's index 2 becomes 26.
    const auto base = static_cast<std::uint32_t>(vertices.size());
    ranges_[m] = {static_cast<GLint>(indices.size()), static_cast<GLsizei>(mesh.indices.size())};
    vertices.insert(vertices.end(), mesh.vertices.begin(), mesh.vertices.end());
    for (const std::uint32_t i : mesh.indices) {
      indices.push_back(base + i);
    }
  }
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &mesh_vbo_);
  glGenBuffers(1, &mesh_ibo_);
  glGenBuffers(1, &instance_vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, mesh_vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices.size() * sizeof(MeshVertex)),
               vertices.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                        reinterpret_cast<const void*>(offsetof(MeshVertex, normal)));
  // The vertex array object remembers this binding, so it must be made while vao_ is bound; draw
  // never binds the indices itself.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, mesh_ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint32_t)),
               indices.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  glEnableVertexAttribArray(colour_location);
  // A divisor of 1 moves the attribute on once an instance, not once a vertex. The pointers are
  // left to draw, as they differ by group.
  glVertexAttribDivisor(colour_location, 1);
  for (GLuint column = 0; column < 4; ++column) {
    glEnableVertexAttribArray(model_location + column);
    glVertexAttribDivisor(model_location + column, 1);
  }
  glBindVertexArray(0);
}

PartInstances::~PartInstances() {
  glDeleteBuffers(1, &instance_vbo_);
  glDeleteBuffers(1, &mesh_ibo_);
  glDeleteBuffers(1, &mesh_vbo_);
  glDeleteVertexArrays(1, &vao_);
}

void PartInstances::clear() {
  for (std::vector<Instance>& group : groups_) {
    group.clear();
  }
}

void PartInstances::add(const MeshPart& part) {
  const bool mirrored = glm::determinant(glm::mat3(part.local)) < 0.0F;
  // Mesh 1 goes to group 2, or 3 if mirrored; draw undoes this with g / 2 for the mesh and g % 2
  // for the mirroring.
  const std::size_t group = 2 * static_cast<std::size_t>(part.mesh) + (mirrored ? 1 : 0);
  groups_[group].push_back({part.local, {part.color.r, part.color.g, part.color.b, part.glow}});
}

std::size_t PartInstances::size() const {
  std::size_t n = 0;
  for (const std::vector<Instance>& group : groups_) {
    n += group.size();
  }
  return n;
}

void PartInstances::upload() {
  sent_.clear();
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    group_start_[g] = sent_.size();
    sent_.insert(sent_.end(), groups_[g].begin(), groups_[g].end());
  }
  const auto bytes = static_cast<GLsizeiptr>(sent_.size() * sizeof(Instance));
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  // The buffer only grows: instance_bytes_ is the largest size sent so far, and a smaller frame
  // overwrites the front of it.
  if (bytes > instance_bytes_) {
    glBufferData(GL_ARRAY_BUFFER, bytes, sent_.data(), GL_STREAM_DRAW);
    instance_bytes_ = bytes;
  } else if (bytes > 0) {
    glBufferSubData(GL_ARRAY_BUFFER, 0, bytes, sent_.data());
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void PartInstances::draw() const {
  glBindVertexArray(vao_);
  // glVertexAttribPointer records the buffer bound here, so the instance buffer must stay bound
  // through the loop.
  glBindBuffer(GL_ARRAY_BUFFER, instance_vbo_);
  for (std::size_t g = 0; g < groups_.size(); ++g) {
    if (groups_[g].empty()) {
      continue;
    }
    // Instanced attributes start at the group's first instance (no base instance before GL 4.2).
    const std::size_t at = group_start_[g] * sizeof(Instance);
    glVertexAttribPointer(colour_location, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
                          reinterpret_cast<const void*>(at + offsetof(Instance, color_glow)));
    for (GLuint column = 0; column < 4; ++column) {
      glVertexAttribPointer(
          model_location + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
          reinterpret_cast<const void*>(at + offsetof(Instance, model) + column * sizeof(glm::vec4)));
    }
    const bool mirrored = g % 2 == 1;
    if (mirrored) {
      glFrontFace(GL_CCW);
    }
    const Range& range = ranges_[g / 2];
    glDrawElementsInstanced(
        GL_TRIANGLES, range.count, GL_UNSIGNED_INT,
        reinterpret_cast<const void*>(static_cast<std::size_t>(range.first) * sizeof(std::uint32_t)),
        static_cast<GLsizei>(groups_[g].size()));
    if (mirrored) {
      glFrontFace(GL_CW);
    }
  }
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  glBindVertexArray(0);
}

} // namespace tav::client
