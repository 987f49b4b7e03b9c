/*
 * Runs a process on a store whose writes can be made to throw, and watches a notice in the menu
 * and in the level's HUD: hidden at first, shown once a commit has failed, hidden again after
 * saving recovers. Each scene gets a fresh process and store.
 */
#include "content/game_content.hpp"
#include "content/scenes.hpp"
#include "game/state/settings_keys.hpp"
#include "platform/process.hpp"

#include <gtest/gtest.h>

#include <memory>

namespace tav::game {
namespace {

// A store whose disk can be made to fail.
class FailingStore final : public Store {
public:
  bool failing = false;

protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& /*changes*/) override {
    if (failing) {
      throw StoreError("disk full");
    }
  }
};

TEST(SavingNotice, ShowsInTheMenuAndTheHudOnlyWhileSavingFails) {
  const std::pair<int, const char*> scenes[] = {{content::menu_scene, "saving_failed"},
                                                {content::level_scene, "hud/saving_failed"}};
  for (const auto& [scene, path] : scenes) {
    SCOPED_TRACE(path);
    auto owned = std::make_unique<FailingStore>();
    // Taken before the process gets ownership, so the test can still switch the failure on and
    // off.
    FailingStore& store = *owned;
    Process process(std::move(owned));
    content::install(process);
    first_time_only(process.store());
    ASSERT_TRUE(process.scenes().load(scene));
    process.frame();
    const Object* notice = process.world().find(path);
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->active_self());

    store.failing = true;
    process.store().set_int("a write", 1);
    process.frame(); // this frame's commit fails
    process.frame(); // and the next frame shows it
    EXPECT_TRUE(notice->active_self());

    store.failing = false;
    // Leaves early once saving recovers; the bound of 70 frames keeps a store that never does from
    // hanging the test.
    for (int i = 0; i < 70 && process.saving_failed(); ++i) {
      process.frame();
    }
    process.frame();
    EXPECT_FALSE(notice->active_self());
  }
}

} // namespace
} // namespace tav::game
