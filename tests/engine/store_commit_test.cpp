#include "probe.hpp"

#include <gtest/gtest.h>

namespace tav::testing {
namespace {

// A store whose disk can be made to fail, as a full disk would.
class FlakyStore final : public Store {
public:
  bool failing = false;
  int persisted = 0;
  int attempts = 0;

protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) override {
    ++attempts;
    if (failing) {
      throw StoreError("disk full");
    }
    persisted += static_cast<int>(changes.size());
  }
};

TEST(StoreCommit, EachFrameCommitsItsWritesAndAFailureLosesNothing) {
  auto flaky = std::make_unique<FlakyStore>();
  FlakyStore& store = *flaky;
  Process p(std::move(flaky));
  p.store().set_int("a", 1);
  p.frame();
  EXPECT_EQ(store.persisted, 1);
  EXPECT_FALSE(store.has_pending());

  store.failing = true;
  p.store().set_int("b", 2);
  for (int i = 0; i < 30; ++i) {
    p.frame();
    EXPECT_TRUE(p.saving_failed());
  }
  EXPECT_TRUE(store.has_pending());
  EXPECT_EQ(std::count_if(p.log().lines().begin(), p.log().lines().end(),
                          [](std::string_view l) { return l.starts_with("settings not saved"); }),
            1);
  // Retries back off (after 1, 2, 4, 8, 16 frames), not one per frame.
  EXPECT_EQ(store.attempts, 1 + 5);

  store.failing = false;
  for (int i = 0; i < 64 && store.has_pending(); ++i) {
    p.frame();
  }
  EXPECT_FALSE(store.has_pending());
  EXPECT_FALSE(p.saving_failed());
  EXPECT_EQ(store.persisted, 2);
  EXPECT_EQ(p.log().lines().back(), "settings saved again");

  // A success resets the gap: the next failure is retried on the next frame.
  store.failing = true;
  p.store().set_int("c", 3);
  p.frame();
  store.failing = false;
  p.frame();
  EXPECT_FALSE(p.saving_failed());
  EXPECT_EQ(store.persisted, 3);
}

TEST(StoreCommit, SaveNowIgnoresTheRetryGap) {
  auto flaky = std::make_unique<FlakyStore>();
  FlakyStore& store = *flaky;
  Process p(std::move(flaky));
  store.failing = true;
  for (int i = 0; i < 10; ++i) {
    p.store().set_int("a", i);
    p.frame();
  }
  store.failing = false;
  EXPECT_TRUE(p.save_now());
  EXPECT_FALSE(p.saving_failed());
  EXPECT_FALSE(store.has_pending());
}

} // namespace
} // namespace tav::testing
