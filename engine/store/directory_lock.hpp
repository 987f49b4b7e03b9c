#pragma once
// Claiming the data directory: making sure it exists and is writable, and
// holding it against every other process for as long as the store is open.

#include <filesystem>
#include <utility>

#include <sys/types.h>

namespace tav::store_detail {

class UniqueFd {
public:
  explicit UniqueFd(int fd) : fd_(fd) {}
  UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  UniqueFd(const UniqueFd&) = delete;
  UniqueFd& operator=(const UniqueFd&) = delete;
  UniqueFd& operator=(UniqueFd&&) = delete;
  ~UniqueFd();
  [[nodiscard]] int get() const { return fd_; }

private:
  int fd_;
};

// Creates the directory if needed. Throws StoreError when it cannot be made
// or is not one we may write in.
void prepare_directory(const std::filesystem::path& dir);

// Two processes writing one settings file would each overwrite the other's
// frames, so the first one to start owns the directory until it exits. The
// kernel drops the lock when the process dies, however it dies.
[[nodiscard]] UniqueFd lock_directory(const std::filesystem::path& dir);

// The settings file itself, open and locked by its inode, so a second copy
// that reaches it by another path (a symbolic link from another directory, a
// deleted lock file) is refused too. It also tells when the file was deleted
// or replaced while the game ran. The descriptor is never closed while SQLite
// has the file open: closing any descriptor of a file drops the process's
// record locks on it, which SQLite relies on.
class FileClaim {
public:
  /// Opens (creating if needed) and locks `file`. Throws StoreError when
  /// another process holds it or it cannot be opened.
  [[nodiscard]] static FileClaim take(const std::filesystem::path& file);

  [[nodiscard]] int fd() const { return fd_.get(); }
  /// False once the file has no name left or its path names another file.
  [[nodiscard]] bool still_there() const;

private:
  FileClaim(UniqueFd fd, std::filesystem::path path, dev_t device, ino_t inode)
      : fd_(std::move(fd)), path_(std::move(path)), device_(device), inode_(inode) {}

  UniqueFd fd_;
  std::filesystem::path path_;
  dev_t device_;
  ino_t inode_;
};

} // namespace tav::store_detail
