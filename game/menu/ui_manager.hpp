#pragma once
// The menu manager. For now it only makes sure the stored settings exist
// before anything in the menu reads them.

#include "platform/component.hpp"

namespace tav::game {

class ui_manager final : public ComponentOf<ui_manager> {
public:
  void on_create() override;
};

} // namespace tav::game
