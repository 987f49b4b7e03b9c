#include "probe.hpp"

#include <gtest/gtest.h>

namespace tav::testing {
namespace {

// A store whose disk can be made to fail, as a full disk would.
class FlakyStore final : public Store {
public:
  bool failing = false;
  int persisted = 0;

protected:
  void persist(const std::map<std::string, std::optional<StoredValue>, std::less<>>& changes) override {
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
  }
  EXPECT_TRUE(store.has_pending());
  EXPECT_EQ(std::count_if(p.log().lines().begin(), p.log().lines().end(),
                          [](const std::string& l) { return l.starts_with("settings not saved"); }),
            1);

  store.failing = false;
  p.frame();
  EXPECT_FALSE(store.has_pending());
  EXPECT_EQ(store.persisted, 2);
  EXPECT_EQ(p.log().lines().back(), "settings saved again");
}

} // namespace
} // namespace tav::testing
