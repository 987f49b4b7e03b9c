#pragma once
// Which colliders overlap which triggers, worked out from what moved.
//
// A pair always has a body that is not fixed in it (two fixed colliders
// never report each other), so a step only has to look again at the bodies
// that moved since their pairs were last found: each asks the grid of fixed
// triggers (the stop volumes) and the few triggers that ride on bodies what
// it touches now. A trigger riding on a body also asks Box2D's broad phase,
// which holds the fixed walls. Everything else keeps last step's pairs. The
// exact test is Box2D's b2TestOverlap with the trigger's shape first (the
// lower serial's when both are triggers), so a pair found here is the pair a
// query from every trigger would find.

#include "engine/physics/physics_entries.hpp"

#include <memory>
#include <vector>

namespace tav::physics {

class TriggerPass {
public:
  /// Colliders were attached or taken away: the next pass starts afresh.
  void invalidate() { stale_ = true; }

  /// This step's pairs into `now` (sorted, each once), from the previous
  /// step's `before`.
  void find(b2World& world, const std::vector<std::unique_ptr<BodyEntry>>& bodies,
            const std::vector<std::unique_ptr<ColliderEntry>>& colliders, const std::vector<Pair>& before,
            std::vector<Pair>& now);

private:
  struct Placed {
    ColliderEntry* collider = nullptr;
    b2AABB box;
  };

  void rebuild(const std::vector<std::unique_ptr<ColliderEntry>>& colliders);
  void look_around(b2World& world, BodyEntry& body, std::vector<Pair>& now);
  void test(ColliderEntry& x, ColliderEntry& y, std::vector<Pair>& now) const;
  [[nodiscard]] std::int32_t column(float x) const;
  [[nodiscard]] std::int32_t row(float y) const;

  bool stale_ = true;
  // Fixed triggers in square cells: cell_start_ (columns * rows + 1) into items_.
  std::vector<Placed> fixed_;
  std::vector<std::int32_t> cell_start_;
  std::vector<std::int32_t> items_;
  std::vector<std::int32_t> filling_; ///< where each cell's next item goes, while rebuilding
  std::vector<std::uint32_t> stamp_;  ///< per fixed trigger: the last lookup that tested it
  std::uint32_t lookup_ = 0;
  std::uint32_t generation_ = 0; ///< moves on with every rebuild: the bodies' clear boxes are stale
  b2Vec2 origin_{0.0F, 0.0F};
  float cell_ = 16.0F;
  std::int32_t columns_ = 0;
  std::int32_t rows_ = 0;
  std::vector<Placed> riding_; ///< triggers on bodies that are not fixed, where they are this step
  std::vector<BodyEntry*> moved_;
};

} // namespace tav::physics
