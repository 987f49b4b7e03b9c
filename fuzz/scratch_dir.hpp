#pragma once
// A folder of the fuzzer's own for the files an input becomes, emptied before
// each input and removed at the end.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tav::fuzz {

class ScratchDir {
public:
  ScratchDir() {
    std::string pattern = (std::filesystem::temp_directory_path() / "tavlomir-fuzz-XXXXXX").native();
    if (::mkdtemp(pattern.data()) == nullptr) {
      std::abort();
    }
    path_ = pattern;
  }
  ~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchDir(const ScratchDir&) = delete;
  ScratchDir& operator=(const ScratchDir&) = delete;

  [[nodiscard]] const std::filesystem::path& path() const { return path_; }

  /// Removes everything in the folder.
  void clear() const {
    for (const auto& entry : std::filesystem::directory_iterator(path_)) {
      std::filesystem::remove_all(entry.path());
    }
  }

  /// `name` in the folder with exactly these bytes.
  [[nodiscard]] std::filesystem::path write(const std::string& name, const std::uint8_t* data,
                                            std::size_t size) const {
    const auto file = path_ / name;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    return file;
  }

private:
  std::filesystem::path path_;
};

/// A database and its write-ahead log in one input: four bytes (little
/// endian) give the database's length, the rest after it is the log.
struct TwoFiles {
  const std::uint8_t* db = nullptr;
  std::size_t db_size = 0;
  const std::uint8_t* wal = nullptr;
  std::size_t wal_size = 0;
};

inline TwoFiles split_input(const std::uint8_t* data, std::size_t size) {
  if (size < 4) {
    return {data, size, nullptr, 0};
  }
  std::size_t length = std::size_t{data[0]} | std::size_t{data[1]} << 8U | std::size_t{data[2]} << 16U |
                       std::size_t{data[3]} << 24U;
  length = length > size - 4 ? size - 4 : length;
  return {data + 4, length, data + 4 + length, size - 4 - length};
}

} // namespace tav::fuzz
