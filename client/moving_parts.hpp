#pragma once
// The moving objects' parts, drawn from their own transforms in one draw
// call a pass. Their triangles are the unit meshes', one copy a part, each
// vertex naming its part's slot; they are sent again only when the parts'
// meshes change (a car joins or leaves the street). Each frame only the
// parts' matrices and colours go to the GPU, four texels a part of a float
// texture the vertex shader reads, and each pass the indices of the parts it
// may see. The software renderer pays for every draw call and instance on
// its main thread: one call a pass for all of them costs it a fraction of
// instancing each part.

#include "client/beam_rect.hpp"
#include "client/frustum.hpp"
#include "client/mesh_parts.hpp"
#include "client/scene_shaders.hpp"
#include "client/unit_meshes.hpp"

#include <epoxy/gl.h>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace tav::client {

class MovingParts {
public:
  explicit MovingParts(const UnitMeshes& meshes);
  MovingParts(const MovingParts&) = delete;
  MovingParts& operator=(const MovingParts&) = delete;
  ~MovingParts();

  /// This frame's moving parts: `which` of `parts`, already in world space.
  void update(std::span<const MeshPart> parts, std::span<const std::uint32_t> which);
  /// How finely a pass draws the round parts: always coarsely (a shadow), or finely where they are large
  /// on the screen seen from `eye`.
  struct Detail {
    bool by_size = false;
    Vec3 eye{0.0F};
  };
  /// Which parts a pass draws by where they are: those one of `lights` can reach, or with `meeting` false
  /// those none of them can (with no lights, all).
  struct Among {
    std::span<const LightReach> lights;
    bool meeting = false;
  };
  /// Draws those of them `frustum` may see and `among` takes with the program in use, which reads the parts
  /// texture from `unit`. The front face is clockwise on entry and on return. `pass` 0 to passes - 1:
  /// each has its own indices.
  static constexpr int passes = 3;
  void draw(const Frustum& frustum, int pass, GLenum unit, Detail detail, Among among);

  /// The height of the lowest point of this frame's parts (0 without any).
  [[nodiscard]] float lowest() const { return lowest_; }

  /// Parts the last draw of `pass` sent.
  [[nodiscard]] std::size_t drawn(int pass) const { return drawn_[static_cast<std::size_t>(pass)]; }

private:
  struct Vertex {
    Vec3 position;
    Vec3 normal;
    std::int32_t slot = 0;
  };
  struct Slot {
    UnitMesh mesh = UnitMesh::box;
    std::uint32_t first_vertex = 0;        ///< of its mesh
    std::uint32_t first_coarse_vertex = 0; ///< of its coarse mesh
    Bounds bounds;
    bool mirrored = false;
  };
  [[nodiscard]] bool same_meshes(std::span<const MeshPart> parts, std::span<const std::uint32_t> which) const;
  void rebuild(std::span<const MeshPart> parts, std::span<const std::uint32_t> which);
  void send_texels();
  /// Appends the triangles of `mesh` (its vertices from `first`) to indices_, the other way round if
  /// `mirrored`.
  void add_indices(const MeshData& mesh, std::uint32_t first, bool mirrored);

  const UnitMeshes& meshes_;
  std::vector<Slot> slots_;
  std::vector<Vertex> vertices_;       ///< reused for each rebuild
  std::vector<glm::vec4> texels_;      ///< this frame's, texels_per_part a slot
  std::vector<std::uint32_t> indices_; ///< a pass's, reused
  std::array<std::size_t, passes> drawn_{};
  float lowest_ = 0.0F;
  int texture_rows_ = 0;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  std::array<GLuint, passes> ibo_{};
  std::array<GLsizeiptr, passes> index_bytes_{};
  GLuint texture_ = 0;
};

} // namespace tav::client
