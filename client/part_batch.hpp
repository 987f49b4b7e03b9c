#pragma once
// Many mesh parts as one list of triangles in world space, each vertex with
// its part's colour, so a whole batch is one draw call however many parts it
// holds. The software renderer pays for every draw call on the main thread;
// the town has well over a thousand parts.

#include "client/mesh_parts.hpp"
#include "client/unit_meshes.hpp"

#include <cstdint>
#include <vector>

namespace tav::client {

struct BatchVertex {
  Vec3 position; ///< world space
  Vec3 normal;   ///< world space, unit length
  Vec3 color;
  float glow = 0.0F;
  /// Where on its part's window grid the vertex lies: across in windows, up in floors, and 1 plus the
  /// part's own seed for which windows are lit; all 0 off a windowed face.
  Vec3 windows{0.0F};
};

/// The corners of a box that holds a set of points; empty until one is added.
struct Bounds {
  Vec3 min{0.0F};
  Vec3 max{0.0F};
  bool empty = true;

  void add(Vec3 p);
  void add(const Bounds& other);
  /// Whether the two share a point (touching counts).
  [[nodiscard]] bool meets(const Bounds& other) const;
};

/// A box round `part`: its unit mesh lies within half a unit of its centre along each axis.
[[nodiscard]] Bounds bounds_of(const MeshPart& part);

/// The piece of a box's or a plane's unit mesh from x0 to x1 and z0 to z1 (the whole of it from -0.5 to
/// 0.5). Two pieces that meet at a cut take the corners there from the same numbers, so they meet to the
/// bit and no pixel between them shows what lies beneath.
struct PartCut {
  float x0 = -0.5F;
  float x1 = 0.5F;
  float z0 = -0.5F;
  float z1 = 0.5F;
};

class PartBatch {
public:
  void clear();
  /// Appends `part`'s unit mesh moved by its matrix, in its colour; of a box or a plane, only `cut` of it.
  void add(const UnitMeshes& meshes, const MeshPart& part, const PartCut& cut = {});
  /// Appends all of `other`'s triangles, drawn after this one's.
  void append(const PartBatch& other);

  [[nodiscard]] const std::vector<BatchVertex>& vertices() const { return vertices_; }
  [[nodiscard]] const std::vector<std::uint32_t>& indices() const { return indices_; }
  [[nodiscard]] const Bounds& bounds() const { return bounds_; }
  [[nodiscard]] bool empty() const { return indices_.empty(); }

private:
  std::vector<BatchVertex> vertices_;
  std::vector<std::uint32_t> indices_;
  Bounds bounds_;
};

} // namespace tav::client
