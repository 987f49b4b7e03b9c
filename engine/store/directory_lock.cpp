/*
 * Checks that the data directory can be used, then claims it and the settings file with flock. A
 * lock lasts as long as its open descriptor, so the returned objects must be kept while the store
 * is in use. Failures are reported as StoreError.
 */
#include "engine/store/directory_lock.hpp"

#include "platform/store.hpp"

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::store_detail {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view lock_file_name = "tavlomir.lock";

// Call right after the failing call, before anything else can touch errno.
std::string errno_text(int code = errno) { return std::system_category().message(code); }

} // namespace

UniqueFd::~UniqueFd() {
  // A moved-from object holds -1, so only the last owner closes the descriptor and gives up its
  // lock.
  if (fd_ >= 0) {
    ::close(fd_);
  }
}

void prepare_directory(const fs::path& dir) {
  std::error_code error;
  fs::create_directories(dir, error);
  if (error) {
    throw StoreError("cannot create the data directory " + dir.string() + ": " + error.message());
  }
  if (!fs::is_directory(dir, error)) {
    throw StoreError("the data directory " + dir.string() + " is not a directory");
  }
  // Making a file in a directory takes both write and search permission.
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = errno_text();
    throw StoreError("cannot write to the data directory " + dir.string() + ": " + reason);
  }
}

UniqueFd lock_directory(const fs::path& dir) {
  const fs::path path = dir / lock_file_name;
  // O_CLOEXEC keeps the descriptor out of programs this process starts; an inherited one would
  // hold the lock after the game has exited.
  UniqueFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.get() < 0) {
    const int code = errno;
    if (code == EISDIR) {
      throw StoreError("the lock file " + path.string() + " is a directory, not a file; remove it");
    }
    throw StoreError("cannot open the lock file " + path.string() + ": " + errno_text(code));
  }
  // With LOCK_NB a held lock fails at once with EWOULDBLOCK instead of waiting for the other
  // process.
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      throw StoreError("another copy of Tavlomir is already using " + dir.string());
    }
    throw StoreError("cannot lock " + path.string() + ": " + errno_text(code));
  }
  return lock;
}

FileClaim FileClaim::take(const fs::path& file) {
  // A missing file is created empty here, which check_header accepts as new.
  UniqueFd fd(::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (fd.get() < 0) {
    const std::string reason = errno_text();
    throw StoreError("cannot open the settings file " + file.string() + ": " + reason);
  }
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      std::error_code error;
      // Names the real file behind a link, or the given path when it cannot be resolved.
      const fs::path real = fs::canonical(file, error);
      throw StoreError("another copy of Tavlomir is already using the settings file " +
                       (error ? file : real).string());
    }
    throw StoreError("cannot lock the settings file " + file.string() + ": " + errno_text(code));
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    const std::string reason = errno_text();
    throw StoreError("cannot look at the settings file " + file.string() + ": " + reason);
  }
  return {std::move(fd), file, info.st_dev, info.st_ino};
}

bool FileClaim::still_there() const {
  struct stat open_file {};
  struct stat named {};
  // A link count of 0 means the last name was deleted, though the open descriptor still works.
  if (::fstat(fd_.get(), &open_file) != 0 || open_file.st_nlink == 0) {
    return false;
  }
  // stat follows links, so a link to the claimed file still matches by device and inode.
  return ::stat(path_.c_str(), &named) == 0 && named.st_dev == device_ && named.st_ino == inode_;
}

} // namespace tav::store_detail
