#pragma once
// Shows a notice while the player's progress is not being saved (the store's
// commits keep failing, or its file went away) and hides it again as soon as
// a save works. One flag read a frame; the notice is touched only on a change.

#include "platform/component.hpp"
#include "platform/object.hpp"
#include "platform/process.hpp"

namespace tav::game {

class saving_notice final : public ComponentOf<saving_notice> {
public:
  Ref<Object> notice;

  void on_create() override { show(); }
  void on_frame() override { show(); }

  static constexpr auto fields() {
    return std::tuple{field("notice", &saving_notice::notice, FieldRole::config)};
  }

private:
  void show() {
    Object* shown = notice.get();
    const bool failed = process().saving_failed();
    if (shown != nullptr && shown->active_self() != failed) {
      shown->set_active(failed);
    }
  }
};

} // namespace tav::game
