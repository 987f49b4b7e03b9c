// Every component the game's scenes hold, and every process-wide record,
// lists all of its members: what is not listed would be invisible to the
// simulator, the state hash and template copies.

#include "content/game_content.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace tav {
namespace {

TEST(ContentFields, EveryComponentAndRecordListsAllItsMembers) {
  for (const int scene : {0, 1, 2}) {
    Process p(std::make_unique<MemoryStore>(), ProcessOptions{});
    content::install(p);
    game::first_time_only(p.store());
    ASSERT_TRUE(p.scenes().load(scene));
    p.frame();
    for (const Object* object : p.world().objects()) {
      for (const auto& component : object->components()) {
        EXPECT_EQ(component->unlisted_fields(), "") << object->path() << " " << component->type_name();
      }
    }
    for (const Record* record : p.globals().all()) {
      EXPECT_EQ(record->unlisted_fields(), "") << record->name();
    }
  }
}

} // namespace
} // namespace tav
