// A settings file of any bytes in a data folder: the store opens it (moving
// it aside and starting afresh when it is damaged), and the salvage reads
// what it can from it, neither crashing nor tripping a sanitizer.

#include "engine/store/salvage.hpp"
#include "engine/store/sqlite_store.hpp"
#include "fuzz/scratch_dir.hpp"
#include "platform/log.hpp"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const tav::fuzz::ScratchDir dir; // one folder for the fuzzer's whole run
  dir.clear();
  (void)tav::store_detail::salvage_rows(dir.write("copy.db", data, size));
  const auto folder = dir.path() / "data";
  std::filesystem::create_directory(folder);
  (void)dir.write("data/settings.db", data, size);
  tav::Log log;
  try {
    auto store = tav::SqliteStore::open(folder, log);
    store->set("fuzz", std::int32_t{1});
    store->commit();
  } catch (const tav::StoreError&) {
  }
  return 0;
}
