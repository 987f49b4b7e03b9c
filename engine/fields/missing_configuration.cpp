/*
 * Lists a component's empty configuration fields by walking them with a visitor that gathers names
 * into one string.
 */
#include "engine/fields/field_walks.hpp"

namespace tav {

namespace {

class MissingVisitor final : public FieldVisitor {
public:
  std::string names;

  void field(const FieldInfo& info, const FieldValue& value) override {
    // Above depth 0 the walk is inside a nested field or list, whose members are not reported.
    if (depth_ > 0 || info.role != FieldRole::config || !empty(value)) {
      return;
    }
    // Missing fields a and b give "a, b".
    names += names.empty() ? "" : ", ";
    names += info.name;
  }
  void enter(const FieldInfo& /*info*/, bool /*is_list*/) override { ++depth_; }
  void leave() override { --depth_; }

private:
  static bool empty(const FieldValue& value) {
    if (const auto* slot = std::get_if<RefSlot>(&value)) {
      return !slot->live(slot->ref);
    }
    if (const auto* sprite = std::get_if<SpriteRef*>(&value)) {
      return !**sprite;
    }
    if (const auto* material = std::get_if<MaterialRef*>(&value)) {
      return !**material;
    }
    if (const auto* text = std::get_if<std::string*>(&value)) {
      return (*text)->empty();
    }
    // Other kinds of value count as filled, whatever they hold.
    return false;
  }

  int depth_ = 0;
};

} // namespace

std::string missing_configuration(Component& component) {
  MissingVisitor visitor;
  component.visit_fields(visitor);
  return visitor.names;
}

} // namespace tav
