// The frame loop's side of durability: a frame's writes reach the disk when
// the frame ends, all together, and a crash in the middle of a frame loses
// that frame and nothing before it.

#include "engine/store/sqlite_store.hpp"
#include "platform/process.hpp"

#include "child_process.hpp"
#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

namespace tav {
namespace {

using test::Child;
using test::report;
using test::TempDir;

// Writes "frame" and "laps" every frame; in frame `crash_in` it reports and
// then hangs half-way, after its writes, as a crash would leave it.
class Lapper final : public ComponentOf<Lapper> {
public:
  Lapper(int progress, std::uint64_t crash_in) : progress_(progress), crash_in_(crash_in) {}
  void on_frame() override {
    Store& store = process().store();
    const auto frame = static_cast<std::int32_t>(process().clock().frame());
    store.set_int("frame", frame);
    store.set_int("laps", store.get_int("laps") + 1);
    if (process().clock().frame() == crash_in_) {
      report(progress_);
      ::pause();
    }
  }

private:
  int progress_;
  std::uint64_t crash_in_;
};

TEST(FrameDurability, CrashMidFrameLosesOnlyThatFrame) {
  const TempDir dir;
  constexpr std::uint64_t crash_in = 6;
  {
    Child child([&](int progress) {
      Process process([&](Log& log) { return SqliteStore::open(dir.path(), log); });
      process.world().create("lapper").add<Lapper>(progress, crash_in);
      while (true) {
        process.frame();
      }
    });
    ASSERT_EQ(child.read_reports(1), "+");
    const int status = child.kill_and_wait();
    ASSERT_TRUE(WIFSIGNALED(status));
  }
  Log log;
  const auto store = SqliteStore::open(dir.path(), log);
  // Frames 1 to 5 ended and were committed; frame 6 never ended.
  EXPECT_EQ(store->get_int("frame"), 5);
  EXPECT_EQ(store->get_int("laps"), 5);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
}

} // namespace
} // namespace tav
