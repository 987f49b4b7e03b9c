#pragma once
// Claiming the data directory: making sure it exists and is writable, and
// holding it against every other process for as long as the store is open.

#include <filesystem>
#include <utility>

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

} // namespace tav::store_detail
