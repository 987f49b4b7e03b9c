// A full disk, for real: a small tmpfs mounted for the test. Mounting needs
// root, so elsewhere these tests are skipped.

#include "engine/store/sqlite_store.hpp"
#include "platform/process.hpp"

#include "store_test_support.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include <sys/mount.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace tav {
namespace {

namespace fs = std::filesystem;
using test::store_error_of;
using test::TempDir;

class SmallDisk {
public:
  explicit SmallDisk(const fs::path& where) : where_(where) {
    mounted_ = ::geteuid() == 0 && ::mount("tavlomir-test", where.c_str(), "tmpfs", 0, "size=400k") == 0;
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;
  ~SmallDisk() {
    if (mounted_) {
      ::umount2(where_.c_str(), MNT_DETACH);
    }
  }
  [[nodiscard]] bool mounted() const { return mounted_; }

  [[nodiscard]] std::uintmax_t free_bytes() const {
    struct statvfs info {};
    ::statvfs(where_.c_str(), &info);
    return static_cast<std::uintmax_t>(info.f_bavail) * info.f_frsize;
  }

  /// Fills the disk with one file until about `left` bytes are free.
  void fill_to(std::uintmax_t left) {
    std::ofstream filler(where_ / "filler", std::ios::binary | std::ios::app);
    const std::string block(1024, 'x');
    while (free_bytes() > left && filler.write(block.data(), block.size())) {
      filler.flush();
    }
  }

private:
  fs::path where_;
  bool mounted_ = false;
};

class Writer final : public ComponentOf<Writer> {
public:
  void on_frame() override {
    process().store().set_int("frame", static_cast<std::int32_t>(process().clock().frame()));
  }
};

TEST(FullDisk, SavingComesBackBySelfWithoutFreeingAByte) {
  const TempDir dir;
  SmallDisk disk(dir.path());
  if (!disk.mounted()) {
    GTEST_SKIP() << "mounting a tmpfs needs root";
  }
  constexpr int frames = 300;
  int failed_frames = 0;
  {
    Process process([&](Log& log) { return SqliteStore::open(dir.path() / "data", log); });
    disk.fill_to(40 * 1024);
    process.world().create("writer").add<Writer>();
    for (int i = 0; i < frames; ++i) {
      process.frame();
      failed_frames += process.saving_failed() ? 1 : 0;
    }
    EXPECT_FALSE(process.saving_failed());
    EXPECT_FALSE(process.store().has_pending());
  }
  // Without a checkpoint after a failure every commit from the first failure
  // on failed; now a few frames at most wait for the retry.
  EXPECT_LT(failed_frames, 10);
  Log log;
  EXPECT_EQ(SqliteStore::open(dir.path() / "data", log)->get_int("frame"), frames);
}

TEST(FullDisk, StartingOnAFullDiskSaysSo) {
  const TempDir dir;
  SmallDisk disk(dir.path());
  if (!disk.mounted()) {
    GTEST_SKIP() << "mounting a tmpfs needs root";
  }
  fs::create_directory(dir.path() / "data");
  disk.fill_to(0);
  Log log;
  const auto error = store_error_of([&] { (void)SqliteStore::open(dir.path() / "data", log); });
  ASSERT_TRUE(error.has_value());
  EXPECT_NE(error->find("the disk is full"), std::string::npos) << *error;
}

} // namespace
} // namespace tav
