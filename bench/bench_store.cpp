// Progress store costs: the per-frame read of "coins" and one durable write.
// The database lives in a fresh directory under $TMPDIR (else /tmp), so the
// write cost is that file system's fsync.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/store/store.h"

namespace {

namespace fs = std::filesystem;

class TempDir {
 public:
  TempDir() {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/bench-store-XXXXXX";
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~TempDir() {
    std::error_code ignored;
    if (!path_.empty()) fs::remove_all(path_, ignored);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// A store holding a realistic handful of keys besides "coins".
bool open_store(engine::Store& store, const TempDir& dir, benchmark::State& state) {
  if (dir.path().empty() || !store.open(dir.path())) {
    state.SkipWithError("cannot open a store in a temporary directory");
    return false;
  }
  for (int i = 0; i < 32; ++i) store.set_int("Vehicle" + std::to_string(i), i);
  store.set_int("coins", 1250);
  return true;
}

void BM_StoreReadCoins(benchmark::State& state) {
  TempDir dir;
  engine::Store store;
  if (!open_store(store, dir, state)) return;
  for (auto _ : state) benchmark::DoNotOptimize(store.get_int("coins"));
}
BENCHMARK(BM_StoreReadCoins);

void BM_StoreDurableWrite(benchmark::State& state) {
  TempDir dir;
  engine::Store store;
  if (!open_store(store, dir, state)) return;
  int coins = 0;
  for (auto _ : state) store.set_int("coins", ++coins);
}
BENCHMARK(BM_StoreDurableWrite)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
