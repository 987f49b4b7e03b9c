/*
 * Looks at the settings file before it is relied on as a database: first the places on disk by
 * path, then the leading bytes through an open descriptor. Trouble with a place or with reading it
 * ends in StoreError, while readable content that cannot be a usable database ends in Damaged, so
 * a caller can tell the two apart. Nothing here writes to the file or keeps state between calls.
 */
#include "engine/store/file_checks.hpp"

#include "engine/store/damaged.hpp"
#include "platform/store.hpp"

#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include <sys/stat.h>
#include <unistd.h>

namespace tav::store_detail {

namespace fs = std::filesystem;

namespace {

struct Place {
  std::string_view suffix;
  std::string_view role;
};

constexpr std::array<Place, 4> places{{
    {"", "the settings file"},
    {"-wal", "the settings file's write-ahead log"},
    {"-shm", "the settings file's shared-memory index"},
    {"-journal", "the settings file's rollback journal"},
}};

// Links are not recognised here, so the mode has to come from the link's target. check_place tests
// whether the answer starts with "not", so a reworded last answer must keep that start.
std::string_view kind_of_file(mode_t mode) {
  if (S_ISDIR(mode)) {
    return "a directory";
  }
  if (S_ISFIFO(mode)) {
    return "a FIFO (named pipe)";
  }
  if (S_ISSOCK(mode)) {
    return "a socket";
  }
  if (S_ISCHR(mode) || S_ISBLK(mode)) {
    return "a device";
  }
  return "not a regular file";
}

void check_place(const fs::path& path, std::string_view role, bool side_file) {
  const std::string what = std::string(role) + " " + path.string();
  struct stat link {};
  // With stat, a link to nowhere would give ENOENT like a missing file and pass unnoticed; lstat
  // sees the link itself.
  if (::lstat(path.c_str(), &link) != 0) {
    if (errno == ENOENT) {
      return;
    }
    throw StoreError("cannot look at " + what + ": " + std::system_category().message(errno));
  }
  // Without a link this copy already describes the file, so the checks below work on the target in
  // both cases.
  struct stat target = link;
  if (S_ISLNK(link.st_mode)) {
    std::error_code error;
    const fs::path points_to = fs::read_symlink(path, error);
    // SQLite opens its side files without following links, and would only
    // say it cannot open settings.db.
    if (side_file) {
      throw StoreError(what + " is a symbolic link (to " + points_to.string() +
                       "), which SQLite does not follow there; remove it");
    }
    if (::stat(path.c_str(), &target) != 0) {
      throw StoreError(what + " is a symbolic link to " + points_to.string() + ", which " +
                       (errno == ENOENT ? std::string("does not exist")
                                        : "cannot be reached: " + std::system_category().message(errno)));
    }
    if (!S_ISREG(target.st_mode)) {
      throw StoreError(what + " is a symbolic link to " + points_to.string() + ", which is " +
                       std::string(kind_of_file(target.st_mode)) + ", not a file");
    }
  }
  if (!S_ISREG(target.st_mode)) {
    const std::string_view kind = kind_of_file(target.st_mode);
    // Gives "is a socket, not a file" but plain "is not a regular file", without a second "not".
    throw StoreError(what + " is " + std::string(kind) + (kind.starts_with("not") ? "" : ", not a file"));
  }
  if (::access(path.c_str(), R_OK | W_OK) != 0) {
    // Taken before anything else runs, since later library calls may change errno.
    const std::string reason = std::system_category().message(errno);
    std::array<char, 8> mode{};
    std::snprintf(mode.data(), mode.size(), "%04o", static_cast<unsigned>(target.st_mode & 07777));
    throw StoreError(what + " cannot be read and written (mode " + mode.data() + "): " + reason);
  }
}

} // namespace

void check_file_places(const fs::path& file) {
  for (const Place& place : places) {
    // The suffix joins the file name itself: settings.db becomes settings.db-wal, not an entry
    // below it.
    check_place(fs::path(file.native() + std::string(place.suffix)), place.role, !place.suffix.empty());
  }
}

void check_header(int fd) {
  // The first 100 bytes are SQLite's header; see its file format description.
  constexpr std::size_t header_size = 100;
  // The explicit length of 16 counts the closing zero byte, which a plain literal would lose.
  constexpr std::string_view magic{"SQLite format 3\0", 16};
  constexpr std::size_t write_version = 18;
  constexpr std::size_t read_version = 19;
  std::array<unsigned char, header_size> header{};
  // pread leaves the descriptor's offset alone, so other users of it are not disturbed.
  const ssize_t got = ::pread(fd, header.data(), header.size(), 0);
  if (got < 0) {
    throw StoreError(std::string("cannot read the settings file: ") + std::system_category().message(errno));
  }
  if (got == 0) {
    return; // new, or everything still in the write-ahead log
  }
  if (static_cast<std::size_t>(got) < header_size) {
    throw Damaged{"it holds only " + std::to_string(got) + " bytes, less than a database header"};
  }
  if (std::memcmp(header.data(), magic.data(), magic.size()) != 0) {
    throw Damaged{"it does not start as an SQLite database"};
  }
  // 1 is a rollback journal, 2 a write-ahead log; anything else makes SQLite
  // refuse the file or open it read-only, and this game never writes it.
  const auto known = [](unsigned char version) { return version == 1 || version == 2; };
  if (!known(header[write_version]) || !known(header[read_version])) {
    throw Damaged{"its header names file format versions " + std::to_string(header[write_version]) + "/" +
                  std::to_string(header[read_version]) + ", which this game never writes"};
  }
}

// A failed or short read gives 0, the same as a stored 0, so an empty file needs no special case.
std::int64_t header_format(int fd) {
  constexpr off_t user_version_at = 60;
  std::array<unsigned char, 4> bytes{};
  if (::pread(fd, bytes.data(), bytes.size(), user_version_at) != static_cast<ssize_t>(bytes.size())) {
    return 0;
  }
  // A signed 32-bit number, big-endian.
  const std::uint32_t value = std::uint32_t{bytes[0]} << 24U | std::uint32_t{bytes[1]} << 16U |
                              std::uint32_t{bytes[2]} << 8U | std::uint32_t{bytes[3]};
  // Narrowing to 32 bits first keeps the sign: four 0xFF bytes give -1, not 4294967295.
  return static_cast<std::int32_t>(value);
}

} // namespace tav::store_detail
