/*
 * Touches each listed record type once through Globals::get, the same call the components use to
 * reach their shared state, such as sense::on_create for sense_record. Only the types are named
 * here; the fields and starting values stay with each record's own header.
 */
#include "game/records.hpp"

#include "game/ads/AdsManager.hpp"
#include "game/ads/adInitialize.hpp"
#include "game/common/vehicle_hold.hpp"
#include "game/level/game_manager_record.hpp"
#include "game/level/level_ledger.hpp"
#include "game/level/panel_handler.hpp"
#include "game/level/setup.hpp"
#include "game/level/warning_manager_record.hpp"
#include "game/menu/loading.hpp"
#include "game/menu/ui_manager_record.hpp"
#include "game/passengers/detector.hpp"
#include "game/passengers/pick_drop.hpp"
#include "game/passengers/sense_record.hpp"
#include "game/showroom/MouseDrag.hpp"
#include "game/showroom/ShowroomPlatformRotate.hpp"
#include "game/showroom/auto_manager.hpp"
#include "game/state/game_stats.hpp"
#include "game/vehicle/dashboard_inputs.hpp"
#include "platform/vehicle.hpp"

namespace tav::game {

// The returned references are dropped on purpose, since the calls matter only for making the
// records known to globals. A new record type needs its own line here, or a host could not find it
// by name until some other code first asks for it.
void register_records(Globals& globals) {
  (void)globals.get<game_stats_record>();
  (void)globals.get<ui_manager_record>();
  (void)globals.get<game_manager_record>();
  (void)globals.get<level_ledger_record>();
  (void)globals.get<warning_manager_record>();
  (void)globals.get<panel_handler_record>();
  (void)globals.get<VehicleDamageRecord>();
  (void)globals.get<DashboardInputs_record>();
  (void)globals.get<setup_record>();
  (void)globals.get<sense_record>();
  (void)globals.get<Detector_record>();
  (void)globals.get<pick_drop_record>();
  (void)globals.get<loading_record>();
  (void)globals.get<auto_manager_record>();
  (void)globals.get<ShowroomPlatformRotate_record>();
  (void)globals.get<MouseDrag_record>();
  (void)globals.get<AdsManager_record>();
  (void)globals.get<adInitialize_record>();
  (void)globals.get<Screen_record>();
  (void)globals.get<vehicle_hold_record>();
}

} // namespace tav::game
