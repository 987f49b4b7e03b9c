/*
 * Draws a changing set of parts with one draw call per pass. A shared vertex buffer holds a copy
 * of each part's unit mesh, every vertex tagged with its part's slot, while matrices and colours
 * travel in a float texture. update() refills the texture, and the vertex buffer too when the
 * sequence of meshes differs; draw() then picks the slots a pass needs and sends just their
 * indices. update() must therefore run before the draws that are to show its parts.
 */
#include "client/moving_parts.hpp"

#include "client/part_batch.hpp"

#include <glm/matrix.hpp>

#include <algorithm>
#include <cstddef>

namespace tav::client {

namespace {
using shaders::parts_per_row;
using shaders::texels_per_part;
constexpr GLuint slot_location = 2;
// A round part is drawn finely while its size over its distance is this or
// more: some 30 pixels across on a 720-line screen.
constexpr float fine_from = 0.05F;
} // namespace

MovingParts::MovingParts(const UnitMeshes& meshes) : meshes_(meshes) {
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  // Each pass has its own index buffer, so one pass's list does not overwrite another's.
  glGenBuffers(passes, ibo_.data());
  glGenTextures(1, &texture_);
  // The attribute pointers record vbo_ by name. rebuild() refills that same buffer, so this layout
  // stays valid.
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex),
                        reinterpret_cast<const void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(slot_location);
  glVertexAttribIPointer(slot_location, 1, GL_INT, sizeof(Vertex),
                         reinterpret_cast<const void*>(offsetof(Vertex, slot)));
  glBindVertexArray(0);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
  // The default minifying filter expects mipmaps, which this texture is not given; without the
  // change below it would count as incomplete.
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Read texel by texel: a float texture need not filter.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glBindTexture(GL_TEXTURE_2D, 0);
}

MovingParts::~MovingParts() {
  glDeleteTextures(1, &texture_);
  glDeleteBuffers(passes, ibo_.data());
  glDeleteBuffers(1, &vbo_);
  glDeleteVertexArrays(1, &vao_);
}

// Compares kinds of mesh in order, not which parts they are: a box that replaces another box needs
// no new vertices, since its matrix and colour are sent anyway. The sizes are compared first, so
// the walk cannot run past the slots.
bool MovingParts::same_meshes(std::span<const MeshPart> parts, std::span<const std::uint32_t> which) const {
  return which.size() == slots_.size() &&
         std::equal(which.begin(), which.end(), slots_.begin(),
                    [&](std::uint32_t i, const Slot& slot) { return parts[i].mesh == slot.mesh; });
}

void MovingParts::rebuild(std::span<const MeshPart> parts, std::span<const std::uint32_t> which) {
  slots_.resize(which.size());
  vertices_.clear();
  for (std::size_t k = 0; k < which.size(); ++k) {
    const UnitMesh mesh = parts[which[k]].mesh;
    slots_[k].mesh = mesh;
    // Appends one mesh with its slot number on every vertex and returns where it starts, which is
    // what its indices are later offset by.
    const auto copy = [&](const MeshData& data) {
      const auto first = static_cast<std::uint32_t>(vertices_.size());
      for (const MeshVertex& v : data.vertices) {
        vertices_.push_back({v.position, v.normal, static_cast<std::int32_t>(k)});
      }
      return first;
    };
    slots_[k].first_vertex = copy(meshes_[mesh]);
    // A mesh without a coarse form points back at its fine vertices. draw() still takes its
    // indices from coarse(), so those have to fit the fine vertices.
    slots_[k].first_coarse_vertex =
        UnitMeshes::has_coarse(mesh) ? copy(meshes_.coarse(mesh)) : slots_[k].first_vertex;
  }
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)), vertices_.data(),
               GL_STATIC_DRAW);
  glBindBuffer(GL_ARRAY_BUFFER, 0);
}

void MovingParts::update(std::span<const MeshPart> parts, std::span<const std::uint32_t> which) {
  if (!same_meshes(parts, which)) {
    rebuild(parts, which);
  }
  texels_.resize(slots_.size() * texels_per_part);
  // Stays 0 when there are no parts; otherwise the first part replaces it, so a set wholly above 0
  // gets its true lowest point.
  lowest_ = 0.0F;
  for (std::size_t k = 0; k < slots_.size(); ++k) {
    const MeshPart& part = parts[which[k]];
    // Transposed so that each texel holds one row of the matrix. The fourth row of an affine
    // matrix is fixed and is left out; a move of 5 along x ends up as the last value of the first
    // texel.
    const glm::mat4 rows = glm::transpose(part.local);
    glm::vec4* t = &texels_[k * texels_per_part];
    t[0] = rows[0];
    t[1] = rows[1];
    t[2] = rows[2];
    t[3] = {part.color.r, part.color.g, part.color.b, part.glow};
    // draw() tests these bounds against the frustum and the lights as they are, so the part's
    // matrix must already lead into the space those use.
    slots_[k].bounds = bounds_of(part);
    lowest_ = k == 0 ? slots_[k].bounds.min.y : std::min(lowest_, slots_[k].bounds.min.y);
    // A negative determinant means the matrix mirrors, as a scale of (-1, 1, 1) does.
    slots_[k].mirrored = glm::determinant(glm::mat3(part.local)) < 0.0F;
  }
  send_texels();
}

void MovingParts::send_texels() {
  // Rounds up to whole rows: with 100 parts to a row, 250 parts would take 3.
  const int rows = static_cast<int>((slots_.size() + parts_per_row - 1) / parts_per_row);
  if (rows == 0) {
    return;
  }
  constexpr int width = parts_per_row * texels_per_part;
  // Whole rows, so the last row is read from storage the frame filled.
  texels_.resize(static_cast<std::size_t>(rows) * width);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // The texture grows but does not shrink. With fewer parts the lower rows keep old data, which no
  // current slot refers to.
  if (rows > texture_rows_) {
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, width, rows, 0, GL_RGBA, GL_FLOAT, texels_.data());
    texture_rows_ = rows;
  } else {
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, width, rows, GL_RGBA, GL_FLOAT, texels_.data());
  }
  glBindTexture(GL_TEXTURE_2D, 0);
}

void MovingParts::add_indices(const MeshData& mesh, std::uint32_t first, bool mirrored) {
  if (!mirrored) {
    for (const std::uint32_t i : mesh.indices) {
      indices_.push_back(first + i);
    }
    return;
  }
  // A mirroring matrix turns the winding round: each triangle goes the other way.
  for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
    // With `first` at 10, the triangle 0, 1, 2 becomes 10, 12, 11.
    indices_.push_back(first + mesh.indices[t]);
    indices_.push_back(first + mesh.indices[t + 2]);
    indices_.push_back(first + mesh.indices[t + 1]);
  }
}

// Expects the program and its uniforms to be set, and binds the part texture to `unit`. Two calls
// with the same lights and frustum but opposite `among.meeting` cover each visible part exactly
// once.
void MovingParts::draw(const Frustum& frustum, int pass, GLenum unit, Detail detail, Among among) {
  const auto p = static_cast<std::size_t>(pass);
  indices_.clear();
  std::size_t drawn = 0;
  for (const Slot& slot : slots_) {
    if (!frustum.may_see(slot.bounds)) {
      continue;
    }
    // Without lights nothing meets, so every visible part belongs to the call that asks for parts
    // not meeting one.
    const bool meeting = std::any_of(among.lights.begin(), among.lights.end(),
                                     [&](const LightReach& light) { return light.meets(slot.bounds); });
    if (meeting != among.meeting) {
      continue;
    }
    ++drawn;
    bool fine = false;
    // When size is not considered, every part takes the coarse path.
    if (detail.by_size) {
      const Vec3 size = slot.bounds.max - slot.bounds.min;
      const float across = std::max({size.x, size.y, size.z});
      const float away = glm::distance(0.5F * (slot.bounds.min + slot.bounds.max), detail.eye);
      // Multiplying instead of dividing copes with an eye at the part's centre. A part 0.5 across
      // stays fine up to about 10 away.
      fine = across >= fine_from * away;
    }
    if (fine) {
      add_indices(meshes_[slot.mesh], slot.first_vertex, slot.mirrored);
    } else {
      add_indices(meshes_.coarse(slot.mesh), slot.first_coarse_vertex, slot.mirrored);
    }
  }
  // Stored before the early return, so a pass that draws nothing reports 0 and not its last count.
  drawn_[p] = drawn;
  if (indices_.empty()) {
    return;
  }
  glBindVertexArray(vao_);
  // The index buffer binding belongs to the vertex array, so it is set after that is bound, and
  // again for each pass because they share one.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_[p]);
  const auto bytes = static_cast<GLsizeiptr>(indices_.size() * sizeof(std::uint32_t));
  // Storage is replaced just when the list outgrows it; a shorter list overwrites the front, and
  // the draw count leaves the rest unread.
  if (bytes > index_bytes_[p]) {
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, bytes, indices_.data(), GL_STREAM_DRAW);
    index_bytes_[p] = bytes;
  } else {
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, bytes, indices_.data());
  }
  glActiveTexture(unit);
  glBindTexture(GL_TEXTURE_2D, texture_);
  // Unit 0 is made active again, so later texture binds do not land on the parts' unit.
  glActiveTexture(GL_TEXTURE0);
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_INT, nullptr);
  glBindVertexArray(0);
}

} // namespace tav::client
