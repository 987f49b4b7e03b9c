/*
 * Redirects references in a copied component from the template's objects to their counterparts.
 * The visitor sends plain references and binding targets alike through remap, which looks up the
 * object in the clone map and rewrites the slot in place.
 */
#include "engine/fields/field_walks.hpp"

#include "platform/object.hpp"
#include "platform/ui.hpp"
#include "platform/world.hpp"

#include <algorithm>

namespace tav {

namespace {

class RemapVisitor final : public FieldVisitor {
public:
  explicit RemapVisitor(const CloneMap& map) : map_(map) {}

  void field(const FieldInfo& /*info*/, const FieldValue& value) override {
    if (const auto* slot = std::get_if<RefSlot>(&value)) {
      remap(*slot);
    } else if (auto* const* binding = std::get_if<Binding*>(&value)) {
      remap(RefSlot::of((*binding)->target));
    }
  }
  void enter(const FieldInfo& /*info*/, bool /*is_list*/) override {}
  void leave() override {}

private:
  void remap(const RefSlot& slot) const {
    Object* copy = map_.find(slot.object_id(slot.ref));
    if (copy == nullptr) {
      return; // points outside the template: the copy shares it
    }
    if (slot.to_object) {
      slot.point_at(slot.ref, copy->world(), copy->id(), copy, nullptr);
      return;
    }
    // The copy's components sit in the same order as the original's.
    const Component* target = slot.component(slot.ref);
    const World* world = slot.world(slot.ref);
    // The original's component list is needed to learn the target's position, so the object is
    // fetched by id from its own world.
    const Object* original = world != nullptr ? world->get(slot.object_id(slot.ref)) : nullptr;
    if (target == nullptr || original == nullptr) {
      return;
    }
    const auto& from = original->components();
    const auto at =
        std::find_if(from.begin(), from.end(), [target](const auto& c) { return c.get() == target; });
    const auto index = static_cast<std::size_t>(at - from.begin());
    // A target at index 2 maps to the copy's component 2, so the copy must have its components
    // before this runs. If there is no such index, the reference stays unchanged.
    if (at != from.end() && index < copy->components().size()) {
      slot.point_at(slot.ref, copy->world(), copy->id(), copy, copy->components()[index].get());
    }
  }

  const CloneMap& map_;
};

} // namespace

void remap_into_copy(Component& copy, const CloneMap& map) {
  RemapVisitor visitor(map);
  copy.visit_fields(visitor);
}
} // namespace tav
