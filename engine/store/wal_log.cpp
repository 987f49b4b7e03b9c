/*
 * Walks the log frame by frame, carrying one running checksum from the header through each frame,
 * and moves page images from a pending map to the result only when a commit frame closes their
 * transaction. After the first frame that fails, the walk goes on, but commits found there count
 * as cut off and not as replayed. The damage check reads the log from disk, runs that walk, and
 * compares the replayed count with the shared-memory index only when the walk itself found nothing
 * wrong.
 */
#include "engine/store/wal_log.hpp"

#include <array>
#include <bit>
#include <cstring>
#include <fstream>
#include <iterator>
#include <system_error>

namespace tav::store_detail {

namespace fs = std::filesystem;

namespace {

using Bytes = std::span<const std::uint8_t>;
using Sum = std::array<std::uint32_t, 2>;

constexpr std::size_t header_size = 32;
constexpr std::size_t frame_header = 24;

// Does no bounds check: the caller must have made sure that four bytes lie at `at`. Bytes 00 00 10
// 00 give 4096.
std::uint32_t big_endian(Bytes bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} << 24U | std::uint32_t{bytes[at + 1]} << 16U |
         std::uint32_t{bytes[at + 2]} << 8U | std::uint32_t{bytes[at + 3]};
}

std::uint32_t little_endian(Bytes bytes, std::size_t at) {
  return std::uint32_t{bytes[at]} | std::uint32_t{bytes[at + 1]} << 8U | std::uint32_t{bytes[at + 2]} << 16U |
         std::uint32_t{bytes[at + 3]} << 24U;
}

// The log's checksum: pairs of 32-bit words in the byte order `big` names.
void checksum(Bytes bytes, bool big, Sum& sum) {
  // Adds to the sums passed in, so calls chain; the additions wrap at 32 bits by design. A tail
  // shorter than 8 bytes would be ignored, but the spans passed here are multiples of 8.
  for (std::size_t at = 0; at + 8 <= bytes.size(); at += 8) {
    sum[0] += (big ? big_endian(bytes, at) : little_endian(bytes, at)) + sum[1];
    sum[1] += (big ? big_endian(bytes, at + 4) : little_endian(bytes, at + 4)) + sum[0];
  }
}

bool valid_page_size(std::uint32_t size) { return size >= 512 && size <= 65536 && std::has_single_bit(size); }

} // namespace

WalLog read_wal(Bytes bytes, bool include_cut_off) {
  WalLog log;
  if (bytes.size() < header_size) {
    return log;
  }
  const std::uint32_t magic = big_endian(bytes, 0);
  const bool big = (magic & 1U) != 0;
  Sum sum{};
  // The sums left here also seed the first frame's checksum, so they must not be reset before the
  // loop.
  checksum(bytes.first(24), big, sum);
  log.page_size = big_endian(bytes, 8);
  // The magic's lowest bit only selects the checksum's byte order, so it is masked out of the
  // comparison.
  log.header_ok = (magic & ~1U) == 0x377f0682U && valid_page_size(log.page_size) &&
                  sum[0] == big_endian(bytes, 24) && sum[1] == big_endian(bytes, 28);
  if (!log.header_ok) {
    return log;
  }
  const std::size_t frame_size = frame_header + log.page_size;
  // A partly written last frame is dropped by the division: with 4096-byte pages a frame takes
  // 4120 bytes, so a log of 12492 bytes holds 3.
  log.whole_frames = (bytes.size() - header_size) / frame_size;
  std::map<std::uint32_t, std::uint64_t> pending;
  bool in_replay = true;
  for (std::uint64_t i = 0; i < log.whole_frames; ++i) {
    const std::size_t at = header_size + i * frame_size;
    const Bytes frame = bytes.subspan(at, frame_size);
    // Past a damaged frame the chain goes on from the sums the frame before stored.
    if (!in_replay) {
      const Bytes before = bytes.subspan(at - frame_size, frame_header);
      sum = {big_endian(before, 16), big_endian(before, 20)};
    }
    // The sum skips the salts and the stored sums, bytes 8 to 23 of the frame header, which is why
    // the salts need their own comparison. Frames left from before a log restart carry other
    // salts.
    checksum(frame.first(8), big, sum);
    checksum(frame.subspan(frame_header), big, sum);
    const bool ours = std::memcmp(frame.data() + 8, bytes.data() + 16, 8) == 0;
    const bool holds = ours && sum[0] == big_endian(frame, 16) && sum[1] == big_endian(frame, 20);
    if (!holds) {
      // Never set back to true, so later commits cannot raise the replayed count. It also means a
      // frame before the current one exists whenever the sums are reseeded.
      in_replay = false;
      pending.clear();
      continue;
    }
    pending[big_endian(frame, 0)] = at + frame_header;
    if (big_endian(frame, 4) == 0) {
      continue; // the commit frame of its transaction is still to come
    }
    if (in_replay) {
      log.replayed = i + 1;
    } else {
      // With commits at frames 2 and 5 and frame 3 damaged, replayed stays 2 and this gives 5 - 2
      // = 3, the damaged frame included.
      log.cut_off = i + 1 - log.replayed;
    }
    if (in_replay || include_cut_off) {
      for (const auto& [page, offset] : pending) {
        log.pages[page] = offset;
      }
    }
    pending.clear();
  }
  return log;
}

std::optional<std::uint64_t> indexed_frames(Bytes shm, Bytes wal_header) {
  // Two copies of the index's header, each of 48 bytes, in the machine's own
  // byte order; the writer updates the first, then the second.
  constexpr std::size_t copy_size = 48;
  // Copies that differ mean an update was under way, so neither is used.
  if (shm.size() < 2 * copy_size || wal_header.size() < header_size ||
      std::memcmp(shm.data(), shm.data() + copy_size, copy_size) != 0) {
    return std::nullopt;
  }
  const bool big = std::endian::native == std::endian::big;
  const auto word = [&](std::size_t at) { return big ? big_endian(shm, at) : little_endian(shm, at); };
  Sum sum{};
  checksum(shm.first(40), big, sum);
  constexpr std::uint32_t index_version = 3007000;
  const bool initialised = shm[12] != 0;
  if (word(0) != index_version || !initialised || sum[0] != word(40) || sum[1] != word(44)) {
    return std::nullopt;
  }
  // The salts are kept as the log's header holds them, byte for byte.
  if (std::memcmp(shm.data() + 32, wal_header.data() + 16, 8) != 0) {
    return std::nullopt;
  }
  return word(16);
}

std::optional<std::string> read_small_file(const fs::path& file, std::uintmax_t largest) {
  std::error_code error;
  // A failed size query also ends here, through the error code.
  if (!fs::is_regular_file(file, error) || fs::file_size(file, error) > largest || error) {
    return std::nullopt;
  }
  std::ifstream in(file, std::ios::binary);
  std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (!in.good() && !in.eof()) {
    return std::nullopt;
  }
  return bytes;
}

std::optional<std::string> log_damage(const fs::path& file) {
  // A settings file's log is small; one too big to read is not judged here.
  constexpr std::uintmax_t largest = 64ULL << 20;
  const auto wal = read_small_file(fs::path(file.native() + "-wal"), largest);
  if (!wal || wal->empty()) {
    return std::nullopt;
  }
  const Bytes bytes(reinterpret_cast<const std::uint8_t*>(wal->data()), wal->size());
  const WalLog log = read_wal(bytes, false);
  if (!log.header_ok) {
    // SQLite writes the header whole before any frame; without it every frame is dropped.
    return wal->size() > header_size
               ? std::optional<std::string>("its write-ahead log's header is damaged, so none of the " +
                                            std::to_string(wal->size()) + " bytes after it can be replayed")
               : std::nullopt;
  }
  if (log.cut_off > 0) {
    return "its write-ahead log has a damaged frame after " + std::to_string(log.replayed) +
           " good ones; SQLite would leave out the " + std::to_string(log.cut_off) +
           " committed frames from it on";
  }
  const auto shm = read_small_file(fs::path(file.native() + "-shm"), largest);
  if (shm) {
    const Bytes index(reinterpret_cast<const std::uint8_t*>(shm->data()), shm->size());
    // The log's header passed its check, so its 32 bytes are there to take. This catches a loss
    // the walk cannot see, such as a damaged last commit with none after it: 7 frames indexed but
    // 5 replayed is reported.
    if (const auto indexed = indexed_frames(index, bytes.first(header_size));
        indexed && *indexed > log.replayed) {
      return "its write-ahead log replays " + std::to_string(log.replayed) + " frames where " +
             std::to_string(*indexed) + " were committed";
    }
  }
  return std::nullopt;
}

} // namespace tav::store_detail
