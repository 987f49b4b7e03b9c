#include "engine/store/salvage.hpp"

#include "engine/store/directory_lock.hpp"
#include "engine/store/sqlite_handles.hpp"
#include "engine/store/stored_row.hpp"
#include "engine/store/wal_log.hpp"
#include "platform/portable.hpp"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <set>
#include <span>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tav::store_detail {

namespace fs = std::filesystem;

namespace {

// The row id serves to choose between versions of a key and is not part of the result.
struct Candidate {
  std::int64_t rowid = 0;
  StoredValue value;
};
using Newest = std::map<std::string, Candidate, std::less<>>;

// INSERT OR REPLACE gives a rewritten key a new, higher row id, so the higher one is the newer write.
void offer(Newest& newest, std::string key, std::int64_t rowid, StoredValue value) {
  // If a key turns up with row ids 5 and 9, the value from 9 stays, whichever is offered first.
  const auto found = newest.find(key);
  if (found == newest.end()) {
    newest.emplace(std::move(key), Candidate{rowid, std::move(value)});
  } else if (rowid >= found->second.rowid) {
    // An equal row id also replaces, so a row found again by the page read takes the place of the
    // scan's copy.
    found->second = Candidate{rowid, std::move(value)};
  }
}

void offer_row(Newest& newest, const RawValue& key, const RawValue& kind, const RawValue& stored,
               std::int64_t rowid) {
  if (key.type != SQLITE_TEXT || kind.type != SQLITE_TEXT) {
    return;
  }
  const auto parsed = parse_kind(kind.bytes);
  auto value = parsed ? decode(*parsed, stored) : std::nullopt;
  // An unknown kind or a value that does not fit its kind loses just this row; the salvage goes
  // on.
  if (value) {
    offer(newest, key.bytes, rowid, std::move(*value));
  }
}

fs::path with_suffix(const fs::path& path, std::string_view suffix) {
  return fs::path(path.native() + std::string(suffix));
}

// ---- the page-by-page read (see SQLite's description of its file format) ----

using Bytes = std::span<const std::uint8_t>;

// Callers check that the bytes are there. The width may be at most 4, as more would push the first
// bytes out of the result; the bytes 0x10 0x00 give 4096.
std::uint32_t big_endian(Bytes bytes, std::size_t at, std::size_t width) {
  std::uint32_t value = 0;
  for (std::size_t i = 0; i < width; ++i) {
    value = (value << 8U) | bytes[at + i];
  }
  return value;
}

// A varint at `at`; its length in `used`, 0 when it runs past the end.
std::uint64_t varint(Bytes bytes, std::size_t at, std::size_t& used) {
  std::uint64_t value = 0;
  constexpr std::size_t longest = 9;
  for (std::size_t i = 0; i < longest; ++i) {
    if (at + i >= bytes.size()) {
      used = 0;
      return 0;
    }
    const std::uint8_t byte = bytes[at + i];
    // The ninth byte counts with all eight bits, since eight times seven bits plus eight make 64.
    if (i == longest - 1) {
      used = longest;
      return (value << 8U) | byte;
    }
    // Seven bits are added per byte while the top bit says more follow: 0x81 0x00 gives 1, then
    // 128, with two bytes used.
    value = (value << 7U) | (byte & 0x7fU);
    if ((byte & 0x80U) == 0) {
      used = i + 1;
      return value;
    }
  }
  used = 0;
  return 0;
}

constexpr std::uint64_t invalid_size = ~0ULL;

std::uint64_t serial_size(std::uint64_t type) {
  // Indexed by serial type. The width does not always follow the number: type 5 takes 6 bytes, and
  // types 8 and 9 take none.
  constexpr std::array<std::uint64_t, 12> sizes{0, 1, 2, 3, 4, 6, 8, 8, 0, 0, invalid_size, invalid_size};
  // From 12 on the type carries the length: 18 is a blob of 3 bytes and 19 a text of 3 bytes.
  return type < sizes.size() ? sizes.at(type) : (type - 12) / 2;
}

RawValue read_serial(Bytes body, std::uint64_t type) {
  RawValue raw;
  if (type == 0) {
    raw.type = SQLITE_NULL;
  } else if (type <= 6 || type == 8 || type == 9) {
    raw.type = SQLITE_INTEGER;
    // These two types are the integers 0 and 1 themselves, with nothing stored in the body.
    if (type >= 8) {
      raw.integer = static_cast<std::int64_t>(type - 8);
    } else {
      std::uint64_t bits = 0;
      for (const std::uint8_t byte : body) {
        bits = (bits << 8U) | byte;
      }
      // One byte 0xfe has width 8: moved up by 56 bits and back down with its sign, it becomes -2
      // instead of 254.
      const auto width = static_cast<unsigned>(body.size() * 8);
      // Sign-extend from the stored width.
      raw.integer = width == 64 ? static_cast<std::int64_t>(bits)
                                : static_cast<std::int64_t>(bits << (64U - width)) >> (64U - width);
    }
  } else if (type == 7) {
    raw.type = SQLITE_FLOAT;
    std::uint64_t bits = 0;
    for (const std::uint8_t byte : body) {
      bits = (bits << 8U) | byte;
    }
    raw.real = portable::bit_cast<double>(bits);
  } else {
    raw.type = type % 2 == 1 ? SQLITE_TEXT : SQLITE_BLOB;
    raw.bytes.assign(reinterpret_cast<const char*>(body.data()), body.size());
  }
  return raw;
}

// One cell's record: the three columns of a settings row, or nothing.
void read_record(Bytes record, std::int64_t rowid, Newest& newest) {
  std::size_t used = 0;
  const std::uint64_t header_size = varint(record, 0, used);
  // The header size counts its own varint, so a smaller number than the bytes just used cannot be
  // right.
  if (used == 0 || header_size > record.size() || header_size < used) {
    return;
  }
  std::array<std::uint64_t, 3> types{};
  std::size_t columns = 0;
  std::uint64_t body_size = 0;
  for (std::size_t at = used; at < header_size;) {
    // Reading within the header alone keeps a broken varint from running on into the values.
    const std::uint64_t type = varint(record.first(header_size), at, used);
    if (used == 0 || columns == types.size() || serial_size(type) == invalid_size) {
      return;
    }
    types.at(columns++) = type;
    body_size += serial_size(type);
    at += used;
  }
  // The sizes must add up exactly. A six-letter key (type 25), a three-letter kind (19) and the
  // integer 1 (type 9) need a 4-byte header and 9 bytes of body, so the record must have 13 bytes.
  if (columns != types.size() || header_size + body_size != record.size()) {
    return;
  }
  std::array<RawValue, 3> values;
  std::size_t at = header_size;
  for (std::size_t i = 0; i < types.size(); ++i) {
    const auto size = static_cast<std::size_t>(serial_size(types.at(i)));
    values.at(i) = read_serial(record.subspan(at, size), types.at(i));
    at += size;
  }
  offer_row(newest, values[0], values[1], values[2], rowid);
}

constexpr std::uint8_t table_leaf = 0x0d;

// `page` is what is left of the page: all of its usable bytes, or the start of them.
void read_leaf(Bytes page, std::size_t header_at, std::size_t usable, Newest& newest) {
  constexpr std::size_t leaf_header = 8;
  // Other page types are passed over. Pages are visited by number, so a leaf is found even when
  // the tree pages leading to it are broken.
  if (header_at + leaf_header > page.size() || page[header_at] != table_leaf) {
    return;
  }
  const std::uint32_t cells = big_endian(page, header_at + 3, 2);
  const std::size_t largest_local = usable - 35; // beyond it a row continues on overflow pages
  for (std::uint32_t i = 0; i < cells; ++i) {
    const std::size_t pointer_at = header_at + leaf_header + 2 * std::size_t{i};
    // Later pointers lie still further on, so the page is finished here; a bad cell below costs
    // only that cell.
    if (pointer_at + 2 > page.size()) {
      return;
    }
    // Cell offsets count from the start of the page, even on page 1, where the page header comes
    // after the file header.
    const std::size_t cell = big_endian(page, pointer_at, 2);
    std::size_t used = 0;
    const std::uint64_t payload = varint(page, cell, used);
    // Rows that continue on overflow pages are left out. With 4096 usable bytes the largest
    // payload taken is 4061.
    if (used == 0 || payload > largest_local) {
      continue;
    }
    std::size_t rowid_used = 0;
    const auto rowid = static_cast<std::int64_t>(varint(page, cell + used, rowid_used));
    const std::size_t start = cell + used + rowid_used;
    if (rowid_used == 0 || start + payload > page.size()) {
      continue;
    }
    read_record(page.subspan(start, static_cast<std::size_t>(payload)), rowid, newest);
  }
}

class FileReader {
public:
  explicit FileReader(const fs::path& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat info {};
    // A file that cannot be opened keeps size 0 and its reads return nothing, so a missing log
    // acts like an empty one.
    if (fd_.get() >= 0 && ::fstat(fd_.get(), &info) == 0) {
      size_ = static_cast<std::uint64_t>(info.st_size);
    }
  }
  [[nodiscard]] std::uint64_t size() const { return size_; }
  // False unless all of `into` could be read from `at`.
  bool read(std::uint64_t at, std::span<std::uint8_t> into) const {
    return read_some(at, into) == into.size();
  }
  // How much of `into` could be read from `at`; the rest is zeros.
  std::size_t read_some(std::uint64_t at, std::span<std::uint8_t> into) const {
    std::size_t done = 0;
    while (done < into.size()) {
      // pread may deliver less than asked, so the loop continues until the span is full, the file
      // ends or an error comes.
      const ssize_t got =
          ::pread(fd_.get(), into.data() + done, into.size() - done, static_cast<off_t>(at + done));
      if (got <= 0) {
        break;
      }
      done += static_cast<std::size_t>(got);
    }
    // The buffer is used again for page after page; without this, a short read would leave bytes
    // of an earlier page in it.
    std::fill(into.begin() + static_cast<std::ptrdiff_t>(done), into.end(), std::uint8_t{0});
    return done;
  }

private:
  UniqueFd fd_;
  std::uint64_t size_ = 0;
};

bool valid_page_size(std::uint32_t size) { return size >= 512 && size <= 65536 && std::has_single_bit(size); }

// The page size the header names, or 0 when it names none.
std::uint32_t stored_page_size(const std::array<std::uint8_t, 100>& header) {
  const std::uint32_t stored = big_endian(header, 16, 2);
  // 65536 does not fit in two bytes, so the format writes it as 1.
  const std::uint32_t size = stored == 1 ? 65536 : stored;
  return valid_page_size(size) ? size : 0;
}

class PageSource {
public:
  explicit PageSource(const fs::path& file) : db_(file), wal_(with_suffix(file, "-wal")) {
    constexpr std::uint32_t usual_page_size = 4096;
    std::array<std::uint8_t, 100> header{};
    const bool have_header = db_.read(0, header);
    page_size_ = have_header ? stored_page_size(header) : 0;
    std::array<std::uint8_t, 12> wal_header{};
    if (!valid_page_size(page_size_) && wal_.read(0, wal_header)) {
      page_size_ = big_endian(wal_header, 8, 4);
    }
    if (!valid_page_size(page_size_)) {
      page_size_ = usual_page_size;
    }
    constexpr std::uint32_t least_usable = 480;
    const std::uint32_t reserved = have_header ? header[20] : 0;
    usable_ = page_size_ - reserved >= least_usable ? page_size_ - reserved : page_size_;
    // Committed pages past a damaged frame count too: they are the newest
    // writes, which SQLite's own replay stops short of.
    constexpr std::uintmax_t largest_log = 64ULL << 20;
    if (const auto log = read_small_file(with_suffix(file, "-wal"), largest_log)) {
      const WalLog read =
          read_wal(std::span(reinterpret_cast<const std::uint8_t*>(log->data()), log->size()), true);
      if (read.page_size == page_size_) {
        wal_pages_ = read.pages;
      }
      log_cut_off_ = read.cut_off > 0;
    }
    pages_ = static_cast<std::uint32_t>(
        std::min<std::uint64_t>((db_.size() + page_size_ - 1) / page_size_, largest_page));
    if (!wal_pages_.empty()) {
      pages_ = std::max(pages_, std::min(wal_pages_.rbegin()->first, largest_page));
    }
  }

  [[nodiscard]] std::uint32_t pages() const { return pages_; }
  /// True when the log holds committed frames SQLite's replay leaves out.
  [[nodiscard]] bool log_cut_off() const { return log_cut_off_; }
  [[nodiscard]] std::size_t usable() const { return usable_; }

  bool read(std::uint32_t page, std::vector<std::uint8_t>& into) const {
    return present(page, into) == into.size();
  }

  // How much of the page the files still hold (a file cut off inside its last page holds only the start).
  std::size_t present(std::uint32_t page, std::vector<std::uint8_t>& into) const {
    into.resize(page_size_);
    const auto in_wal = wal_pages_.find(page);
    // Page numbers start at 1, so page 1 lies at offset 0. A log page counts whole or not at all,
    // while a database page may be partial.
    return in_wal != wal_pages_.end() ? (wal_.read(in_wal->second, into) ? into.size() : 0)
                                      : db_.read_some(std::uint64_t{page - 1} * page_size_, into);
  }

  // The pages on the free list, or none when the list cannot be followed
  // to its end: leaving out a page that holds rows would lose them.
  [[nodiscard]] std::set<std::uint32_t> free_pages() const {
    std::vector<std::uint8_t> page;
    constexpr std::string_view magic{"SQLite format 3\0", 16};
    if (!read(1, page) || std::memcmp(page.data(), magic.data(), magic.size()) != 0) {
      return {};
    }
    std::set<std::uint32_t> free;
    std::uint32_t trunk = big_endian(page, 32, 4);
    // A trunk page begins with the next trunk's number and a count, 4 bytes each, leaving room for
    // 1022 leaves in 4096 bytes.
    const std::size_t most_leaves = usable_ / 4 - 2;
    while (trunk != 0) {
      // A page that is already in the set means the list runs in a circle or names a page twice,
      // so none of it is believed.
      if (trunk > pages_ || !free.insert(trunk).second || !read(trunk, page)) {
        return {};
      }
      const std::uint32_t leaves = big_endian(page, 4, 4);
      if (leaves > most_leaves) {
        return {};
      }
      for (std::uint32_t i = 0; i < leaves; ++i) {
        const std::uint32_t leaf = big_endian(page, 8 + 4 * std::size_t{i}, 4);
        if (leaf == 0 || leaf > pages_ || !free.insert(leaf).second) {
          return {};
        }
      }
      trunk = big_endian(page, 0, 4);
    }
    return free;
  }

private:
  // A settings file has a handful of pages; this bounds the work on a file that is something else.
  static constexpr std::uint32_t largest_page = 1U << 20U;

  FileReader db_;
  FileReader wal_;
  std::uint32_t page_size_ = 0;
  std::size_t usable_ = 0;
  std::uint32_t pages_ = 0;
  std::map<std::uint32_t, std::uint64_t> wal_pages_;
  bool log_cut_off_ = false;
};

void read_pages(const fs::path& file, Newest& newest) {
  const PageSource source(file);
  const std::set<std::uint32_t> free = source.free_pages();
  std::vector<std::uint8_t> page;
  constexpr std::size_t first_page_header = 100;
  for (std::uint32_t number = 1; number <= source.pages(); ++number) {
    // Free pages can still hold old rows, and reading them could bring back deleted settings.
    const std::size_t present = free.contains(number) ? 0 : source.present(number, page);
    if (present > 0) {
      // Cutting to the bytes present keeps the zero filling of a short page from being read as row
      // content.
      read_leaf(Bytes(page).first(std::min(present, source.usable())), number == 1 ? first_page_header : 0,
                source.usable(), newest);
    }
  }
}

// ---- SQLite's own scan, on a copy ----

// A directory of our own for the copy, gone with everything in it at the end.
class ScratchDirectory {
public:
  ScratchDirectory() {
    std::error_code error;
    std::string pattern = (fs::temp_directory_path(error) / "tavlomir-salvage-XXXXXX").native();
    // mkdtemp writes the final name over the X characters in place. On failure path_ stays empty,
    // which scan_table checks.
    if (!error && ::mkdtemp(pattern.data()) != nullptr) {
      path_ = pattern;
    }
  }
  ~ScratchDirectory() {
    if (!path_.empty()) {
      std::error_code ignored;
      fs::remove_all(path_, ignored);
    }
  }
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;
  [[nodiscard]] const fs::path& path() const { return path_; }

private:
  fs::path path_;
};

// SQLite reads the missing end of a cut-off last page as zeros, and would
// hand out rows whose values end in them: nobody wrote those.
void drop_short_page(const fs::path& copy) {
  std::array<std::uint8_t, 100> header{};
  std::error_code error;
  const std::uintmax_t size = fs::file_size(copy, error);
  FILE* file = std::fopen(copy.c_str(), "rbe");
  const bool read = file != nullptr && std::fread(header.data(), 1, header.size(), file) == header.size();
  if (file != nullptr) {
    std::fclose(file);
  }
  const std::uint32_t page_size = read ? stored_page_size(header) : 0;
  // A copy of 10000 bytes with 4096-byte pages is cut by 1808 to 8192. The page-by-page read uses
  // the damaged file, so it can still see that last part.
  if (!error && page_size != 0 && size % page_size != 0) {
    fs::resize_file(copy, size - size % page_size, error);
  }
}

// True when the scan read the table to its end. SQLite may write to the
// files it opens (it replays and resets a log), so it reads a copy.
bool scan_table(const fs::path& damaged, Newest& newest,
                std::vector<std::pair<std::string, std::string>>& renamed) {
  const ScratchDirectory scratch;
  if (scratch.path().empty()) {
    return false;
  }
  const fs::path copy = scratch.path() / "settings.db";
  std::error_code error;
  fs::copy_file(damaged, copy, error);
  if (error) {
    return false;
  }
  drop_short_page(copy);
  if (fs::is_regular_file(with_suffix(damaged, "-wal"), error)) {
    fs::copy_file(with_suffix(damaged, "-wal"), with_suffix(copy, "-wal"), error);
  }
  sqlite3* raw = nullptr;
  const int opened = sqlite3_open_v2(copy.c_str(), &raw, SQLITE_OPEN_READWRITE, nullptr);
  const sqlite::Database db(raw);
  if (opened != SQLITE_OK) {
    return false;
  }
  sqlite3_stmt* prepared = nullptr;
  if (sqlite3_prepare_v2(db.get(), "SELECT rowid, key, kind, value FROM settings NOT INDEXED", -1, &prepared,
                         nullptr) != SQLITE_OK) {
    sqlite3_finalize(prepared);
    return false;
  }
  const sqlite::Statement statement(prepared);
  std::map<std::int64_t, std::string> table_keys;
  int code = sqlite3_step(statement.get());
  for (; code == SQLITE_ROW; code = sqlite3_step(statement.get())) {
    const RawValue key = raw_column(statement.get(), 1);
    const std::int64_t rowid = sqlite3_column_int64(statement.get(), 0);
    if (key.type == SQLITE_TEXT) {
      table_keys.emplace(rowid, key.bytes);
    }
    offer_row(newest, key, raw_column(statement.get(), 2), raw_column(statement.get(), 3), rowid);
  }
  const bool whole = code == SQLITE_DONE;
  // The key index keeps its own copy of every key: where it names a row
  // differently from the table, one of the two was damaged.
  sqlite3_stmt* by_index = nullptr;
  if (sqlite3_prepare_v2(db.get(), "SELECT key, rowid FROM settings INDEXED BY sqlite_autoindex_settings_1",
                         -1, &by_index, nullptr) != SQLITE_OK) {
    sqlite3_finalize(by_index);
    return whole;
  }
  const sqlite::Statement index_walk(by_index);
  while (sqlite3_step(index_walk.get()) == SQLITE_ROW) {
    const RawValue key = raw_column(index_walk.get(), 0);
    const auto row = table_keys.find(sqlite3_column_int64(index_walk.get(), 1));
    if (key.type == SQLITE_TEXT && row != table_keys.end() && row->second != key.bytes) {
      renamed.emplace_back(row->second, key.bytes);
    }
  }
  return whole;
}

// A key as it may be said in a line: a damaged name can hold any byte.
std::string printable(std::string_view key) {
  std::string text = "\"";
  for (const char c : key) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7f || c == '"' || c == '\\') {
      std::array<char, 8> escaped{};
      std::snprintf(escaped.data(), escaped.size(), "\\x%02x", byte);
      text += escaped.data();
    } else {
      text += c;
    }
  }
  return text + "\"";
}

} // namespace

std::optional<std::string> lookalike_keys(const std::vector<std::string>& stored,
                                          std::span<const std::string_view> known_keys) {
  // A flipped bit or two: the same length, at most two bytes apart.
  const auto near = [](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) {
      return false;
    }
    std::size_t apart = 0;
    for (std::size_t i = 0; i < a.size(); ++i) {
      apart += a[i] != b[i] ? 1 : 0;
    }
    return apart <= 2;
  };
  std::string pairs;
  for (const auto known : known_keys) {
    if (std::find(stored.begin(), stored.end(), known) != stored.end()) {
      continue;
    }
    for (const auto& key : stored) {
      if (near(key, known) && std::find(known_keys.begin(), known_keys.end(), key) == known_keys.end()) {
        pairs += (pairs.empty() ? "" : ", ") + printable(key) + " where " + printable(known) + " is missing";
      }
    }
  }
  if (pairs.empty()) {
    return std::nullopt;
  }
  return "the settings hold keys this game does not have beside keys it has that are missing (" + pairs +
         "); a damaged name may be one of them, and the game starts that setting afresh";
}

Salvaged salvage_rows(const fs::path& damaged, std::span<const std::string_view> known_keys) {
  Newest newest;
  Salvaged salvaged;
  salvaged.how = "a table scan";
  std::vector<std::pair<std::string, std::string>> renamed;
  const bool scanned = scan_table(damaged, newest, renamed);
  if (!scanned || PageSource(damaged).log_cut_off()) {
    read_pages(damaged, newest);
    salvaged.how = "a table scan and a page-by-page read";
  }
  const auto known = [&](std::string_view key) {
    return std::find(known_keys.begin(), known_keys.end(), key) != known_keys.end();
  };
  // A row the table names by a key the game does not have, and the index by
  // one it has, is that one's: a flipped bit in the table's copy of the name.
  for (const auto& [in_table, in_index] : renamed) {
    const auto row = newest.find(in_table);
    if (row == newest.end() || known(in_table) || !known(in_index)) {
      continue;
    }
    const auto other = newest.find(in_index);
    if (other == newest.end() || other->second.rowid <= row->second.rowid) {
      newest.insert_or_assign(in_index, std::move(row->second));
    }
    newest.erase(row);
    salvaged.how += " and the key index";
    salvaged.notes.push_back("the stored key " + printable(in_table) + " is " + printable(in_index) +
                             " in the key index; kept its value as " + printable(in_index));
  }
  std::vector<std::string> stored;
  for (auto& [key, candidate] : newest) {
    stored.push_back(key);
    salvaged.rows.emplace_back(key, std::move(candidate.value));
  }
  if (auto note = lookalike_keys(stored, known_keys)) {
    salvaged.notes.push_back(std::move(*note));
  }
  return salvaged;
}

} // namespace tav::store_detail
