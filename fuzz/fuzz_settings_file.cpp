// The settings file with its write-ahead log, both of any bytes (see
// split_input): opened and checked as at every start; when it is found
// damaged, salvaged as the store would before moving it aside.

#include "engine/store/damaged.hpp"
#include "engine/store/salvage.hpp"
#include "engine/store/settings_file.hpp"
#include "fuzz/scratch_dir.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tav::fuzz::ScratchDir dir; // one folder for the fuzzer's whole run
  dir.clear();
  const tav::fuzz::TwoFiles input = tav::fuzz::split_input(data, size);
  const auto file = dir.write("settings.db", input.db, input.db_size);
  if (input.wal_size > 0) {
    (void)dir.write("settings.db-wal", input.wal, input.wal_size);
  }
  try {
    (void)tav::store_detail::open_settings_file(file);
  } catch (const tav::store_detail::Damaged&) {
    dir.clear();
    (void)dir.write("settings.db", input.db, input.db_size);
    if (input.wal_size > 0) {
      (void)dir.write("settings.db-wal", input.wal, input.wal_size);
    }
    (void)tav::store_detail::salvage_rows(file);
  } catch (const tav::StoreError&) {
  }
  return 0;
}
