// What one frame's commit costs on a real file with a full sync per commit.

#include "engine/store/sqlite_store.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

void BM_StoreCommit(benchmark::State& state) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tavlomir-bench-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) {
    state.SkipWithError("cannot create a temporary directory");
    return;
  }
  const std::filesystem::path dir(pattern);
  {
    tav::Log log;
    auto store = tav::SqliteStore::open(dir, log);
    const auto writes = static_cast<int>(state.range(0));
    std::vector<std::string> keys;
    for (int i = 0; i < writes; ++i) {
      keys.push_back("status " + std::to_string(i));
    }
    std::int32_t value = 0;
    for (auto _ : state) {
      for (const auto& key : keys) {
        store->set_int(key, ++value);
      }
      store->commit();
    }
    state.SetItemsProcessed(state.iterations() * writes);
  }
  std::error_code error;
  std::filesystem::remove_all(dir, error);
}

} // namespace

BENCHMARK(BM_StoreCommit)->Arg(1)->Arg(20)->Unit(benchmark::kMicrosecond);
