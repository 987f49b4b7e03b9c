#include "engine/store/move_aside.hpp"

#include "platform/store.hpp"

#include <array>
#include <ctime>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <system_error>

namespace tav::store_detail {

namespace fs = std::filesystem;

namespace {

// Files SQLite keeps beside a database; they belong to it and travel with it.
constexpr std::array<std::string_view, 3> side_file_suffixes{"-wal", "-shm", "-journal"};

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.native() + std::string(suffix));
}

// Anything at the path, even a dangling link or something we may not look at,
// counts as taken: a rename must never replace a file.
bool taken(const fs::path& path) {
  std::error_code error;
  return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

std::string timestamp_now() {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  std::array<char, 32> text{};
  std::strftime(text.data(), text.size(), "%Y%m%d-%H%M%S", &local);
  return text.data();
}

} // namespace

fs::path free_name_beside(const fs::path& file, std::string_view label) {
  const std::string base = file.native() + "." + std::string(label) + "-" + timestamp_now();
  for (int attempt = 1;; ++attempt) {
    fs::path candidate = attempt == 1 ? fs::path(base) : fs::path(base + "-" + std::to_string(attempt));
    bool free = !taken(candidate);
    for (const auto suffix : side_file_suffixes) {
      free = free && !taken(with_suffix(candidate, suffix));
    }
    if (free) {
      return candidate;
    }
  }
}

namespace {

void move_file(const fs::path& from, const fs::path& to) {
  std::error_code error;
  fs::rename(from, to, error);
  if (error) {
    throw StoreError("cannot move the damaged settings file " + from.string() + " to " + to.string() + ": " +
                     error.message());
  }
}

// Beyond this a side file is no log of this small store; it is moved as it is.
constexpr std::uintmax_t largest_copied = 64ULL << 20;

} // namespace

SideFiles copy_side_files(const fs::path& file) {
  SideFiles copies;
  for (const auto suffix : side_file_suffixes) {
    const fs::path side = with_suffix(file, suffix);
    std::error_code error;
    if (!fs::is_regular_file(side, error) || fs::file_size(side, error) > largest_copied || error) {
      continue;
    }
    std::ifstream in(side, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.good() || in.eof()) {
      copies.emplace(std::string(suffix), std::move(bytes));
    }
  }
  return copies;
}

fs::path move_aside(const fs::path& file, const SideFiles& before) {
  fs::path target = free_name_beside(file, "damaged");
  // Side files first: a fresh database must never find an old log beside it.
  for (const auto suffix : side_file_suffixes) {
    if (taken(with_suffix(file, suffix))) {
      move_file(with_suffix(file, suffix), with_suffix(target, suffix));
    }
  }
  move_file(file, target);
  for (const auto& [suffix, bytes] : before) {
    std::ofstream out(with_suffix(target, suffix), std::ios::binary | std::ios::trunc);
    out << bytes;
  }
  return target;
}

} // namespace tav::store_detail
