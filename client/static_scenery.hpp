#pragma once
// The parts of the objects that stand still (buildings, roads, trees, the
// kerbs and lines), kept as a few batches in world space, one per square of
// the town, so a frame draws them in a few calls and skips the squares out
// of sight. Every frame the renderer hands over every shown object's parts;
// the batches are rebuilt only when the still objects' parts differ from what
// they hold: an object added, gone or hidden, moved, or with a material of
// another colour (the winter look swaps materials). An object once found
// changed is drawn with the moving ones from then on, so a door that opens or
// a marker that blinks costs one rebuild, not one a frame.

#include "client/mesh_parts.hpp"
#include "client/part_batch.hpp"
#include "platform/handle.hpp"

#include <cstdint>
#include <span>
#include <vector>

namespace tav {
class World;
}

namespace tav::client {

/// One shown object's parts, a range of the frame's parts in world space.
struct ObjectParts {
  ObjectId id;
  bool may_stay = true; ///< false for what is known to move: vehicles, people, bodies, animated objects
  std::uint32_t first = 0;
  std::uint32_t count = 0;
};

/// False when `object` or one of its parents moves by itself: a vehicle, a
/// person, a physics body that is not static, an animated or navigating object.
[[nodiscard]] bool may_stay_still(const Object& object, const MeshRenderer& renderer);

class StaticScenery {
public:
  /// Side of the squares the town is cut into, metres.
  static constexpr float square = 40.0F;
  /// Each square's parts lie in cells this many to a side, each cell's a range of the square's batch.
  static constexpr int cells_across = 4;
  static constexpr float cell = square / cells_across;
  /// What lies on the ground is cut into pieces this long at most.
  static constexpr float ground_piece = square;

  /// A range of a batch's indices: one cell's standing parts or its ground, and the box round them. A
  /// draw lit by a headlight gives it only to the ranges it can reach, so the software renderer runs its
  /// arithmetic for the pixels of those cells alone.
  struct Piece {
    std::uint32_t first = 0;
    std::uint32_t count = 0;
    Bounds bounds;
  };

  /// Brings the batches up to date with this frame's objects; true when they were rebuilt.
  bool update(const World& world, const UnitMeshes& meshes, std::span<const ObjectParts> objects,
              std::span<const MeshPart> parts);

  /// True when `id`'s parts are in the batches, so the caller does not draw them again.
  [[nodiscard]] bool holds(ObjectId id) const;
  [[nodiscard]] const std::vector<PartBatch>& batches() const { return batches_; }
  /// How many of batch `i`'s indices are of what stands up. What lies on the ground (roads, pavements,
  /// markings) comes after them: drawn after the buildings of its square, so what they hide is not shaded,
  /// and left out of the shadow map, where it would cast nothing worth a pass.
  [[nodiscard]] std::size_t standing(std::size_t i) const { return standing_[i]; }
  /// Batch `i`'s ranges in the order of its indices, none empty: its standing parts' cells, then its
  /// ground's.
  [[nodiscard]] std::span<const Piece> pieces(std::size_t i) const {
    return std::span(pieces_).subspan(first_piece_[i], first_piece_[i + 1] - first_piece_[i]);
  }

private:
  [[nodiscard]] bool moving(ObjectId id) const;
  /// Still, with something to draw, and never found changed: it belongs in the batches.
  [[nodiscard]] bool candidate(const ObjectParts& o) const;
  [[nodiscard]] bool unchanged(std::span<const ObjectParts> objects, std::span<const MeshPart> parts) const;
  void mark_changed(const World& world, std::span<const ObjectParts> objects,
                    std::span<const MeshPart> parts);
  void rebuild(const UnitMeshes& meshes, std::span<const ObjectParts> objects,
               std::span<const MeshPart> parts);

  std::vector<ObjectParts> held_; ///< in the frame's order; ranges into held_parts_
  std::vector<MeshPart> held_parts_;
  std::vector<ObjectId> held_ids_; ///< sorted
  std::vector<ObjectId> moving_;   ///< sorted; alive objects found changed once
  std::vector<PartBatch> batches_;
  std::vector<std::size_t> standing_; ///< one per batch
  std::vector<Piece> pieces_;
  std::vector<std::size_t> first_piece_; ///< into pieces_, one per batch and one past the last
};

} // namespace tav::client
