#pragma once
// Tells the player, on the menu, that the store started from a damaged save:
// what could be read was kept, and the damaged file lies beside the new one.
// Set once when the menu is built; nothing to do in a frame.

#include "platform/component.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"
#include "platform/ui.hpp"

namespace tav::game {

class damage_notice final : public ComponentOf<damage_notice> {
public:
  Ref<Object> notice;

  void on_create() override {
    Object* shown = notice.get();
    if (shown == nullptr) {
      return;
    }
    const std::string& text = process().store().damage_notice();
    if (auto* label = shown->get<Text>(); label != nullptr && !text.empty()) {
      label->text = text;
    }
    shown->set_active(!text.empty());
  }

  static constexpr auto fields() {
    return std::tuple{field("notice", &damage_notice::notice, FieldRole::config)};
  }
};

} // namespace tav::game
