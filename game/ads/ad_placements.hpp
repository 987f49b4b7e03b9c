#pragma once
// How the game calls a placement on one of its events: the call is noted in
// the process's placement log (tests and scripts read it) and made of the
// manager reached through Instance; without a manager only the note remains.
//
//   call_placement<&AdsManager::onlevelFailnew>(process());

#include "game/ads/AdsManager.hpp"
#include "game/common/operation_names.hpp"
#include "platform/process.hpp"

namespace tav::game {

template <auto Placement> void call_placement(Process& process) {
  process.ads().note(operation_name<Placement>);
  if (AdsManager* manager = AdsManager::Instance(process)) {
    (manager->*Placement)();
  }
}

} // namespace tav::game
