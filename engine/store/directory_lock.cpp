#include "engine/store/directory_lock.hpp"

#include "platform/store.hpp"

#include <cerrno>
#include <string>
#include <string_view>
#include <system_error>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tav::store_detail {

namespace fs = std::filesystem;

namespace {

constexpr std::string_view lock_file_name = "tavlomir.lock";

// Call right after the failing call, before anything else can touch errno.
std::string errno_text(int code = errno) { return std::system_category().message(code); }

} // namespace

UniqueFd::~UniqueFd() {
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
  if (::access(dir.c_str(), W_OK | X_OK) != 0) {
    const std::string reason = errno_text();
    throw StoreError("cannot write to the data directory " + dir.string() + ": " + reason);
  }
}

UniqueFd lock_directory(const fs::path& dir) {
  const fs::path path = dir / lock_file_name;
  UniqueFd lock(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644));
  if (lock.get() < 0) {
    const std::string reason = errno_text();
    throw StoreError("cannot write to the data directory " + dir.string() + ": " + reason);
  }
  if (::flock(lock.get(), LOCK_EX | LOCK_NB) != 0) {
    const int code = errno;
    if (code == EWOULDBLOCK) {
      throw StoreError("another copy of Tavlomir is already using " + dir.string());
    }
    throw StoreError("cannot lock " + path.string() + ": " + errno_text(code));
  }
  return lock;
}

} // namespace tav::store_detail
