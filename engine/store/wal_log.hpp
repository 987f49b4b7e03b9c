#pragma once
// Reading SQLite's write-ahead log beside a settings file as SQLite would
// replay it, and what it holds beyond that: committed frames after a damaged
// one, which SQLite silently leaves out. See SQLite's description of the
// log's format; the shared-memory index beside it tells how many frames the
// last writer had committed.

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <span>
#include <string>

namespace tav::store_detail {

struct WalLog {
  bool header_ok = false; ///< magic, page size and checksum hold
  std::uint32_t page_size = 0;
  std::uint64_t whole_frames = 0; ///< frames the file's length holds
  std::uint64_t replayed = 0;     ///< frames SQLite takes: the valid run up to its last commit
  /// Frames past the replayed ones up to the last commit of this log's salts
  /// whose checksum holds from the frame before it: the damaged frame and
  /// the committed ones after it, which SQLite leaves out.
  std::uint64_t cut_off = 0;
  /// The newest committed image of each page: where its bytes start in the
  /// log. With `include_cut_off`, images from the frames cut off count too.
  std::map<std::uint32_t, std::uint64_t> pages;
};

/// The log of `bytes`; `include_cut_off` as above.
[[nodiscard]] WalLog read_wal(std::span<const std::uint8_t> bytes, bool include_cut_off);

/// The frames the last writer had committed, as the shared-memory index
/// `shm` records them for the log with the header `wal_header`; nothing when
/// the index is missing, unfinished or of another log.
[[nodiscard]] std::optional<std::uint64_t> indexed_frames(std::span<const std::uint8_t> shm,
                                                          std::span<const std::uint8_t> wal_header);

/// Why the log beside `file` holds progress SQLite would not replay (a
/// damaged header, frames cut off by a damaged one, fewer frames than the
/// index recorded), or nothing when SQLite takes all of it.
[[nodiscard]] std::optional<std::string> log_damage(const std::filesystem::path& file);

/// The whole of a small file, or nothing when it is missing or larger than `largest`.
[[nodiscard]] std::optional<std::string> read_small_file(const std::filesystem::path& file,
                                                         std::uintmax_t largest);

} // namespace tav::store_detail
