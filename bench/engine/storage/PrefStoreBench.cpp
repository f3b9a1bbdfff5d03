// Cost of the durable preference store. Run on a real disk: where the temp folder is a tmpfs, fsync is free and
// the write figures mean nothing. Set TMPDIR to choose the folder.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "engine/log/Log.h"
#include "engine/storage/SqlitePrefStore.h"

namespace {

namespace fs = std::filesystem;
using engine::SqlitePrefStore;

// A temporary folder for one benchmark. Declare it before the store, as every benchmark here does:
// locals are destroyed in reverse order, so the store goes first and the folder is removed after
// it.
class BenchDir {
 public:
  BenchDir() {
    std::string pattern = (fs::temp_directory_path() / "vantora-prefbench-XXXXXX").string();
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name
    // afterwards.
    if (mkdtemp(pattern.data())) path_ = pattern;
  }
  ~BenchDir() {
    // The error_code overload reports a failed removal through ec instead of throwing out of the
    // destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
  }
  const fs::path& path() const { return path_; }

 private:
  fs::path path_;
};

// Argument 0 selects Wal and any other value Delete. Label repeats this mapping, so change both
// together.
SqlitePrefStore::Journal JournalArg(const benchmark::State& state) {
  return state.range(0) == 0 ? SqlitePrefStore::Journal::Wal : SqlitePrefStore::Journal::Delete;
}

void Label(benchmark::State& state) { state.SetLabel(state.range(0) == 0 ? "wal" : "delete"); }

// About the size of one pack's progress record.
const std::string kProgress =
    R"({"uid":"pack_animals","solved":[1,2,3,5,8,13,21,34],"difficulty":[0,1,1,2,0,1,2,2],"stars":17,)"
    R"("updated":"2024-05-01T10:00:00"})";

void BM_SetStringDurable(benchmark::State& state) {
  BenchDir dir;
  auto store = SqlitePrefStore::Open(dir.path(), JournalArg(state));
  int i = 0;
  // The keys repeat after 50 writes, so a long run keeps rewriting the same 50 entries instead of
  // growing the store.
  for (auto _ : state) store->SetString("pack_" + std::to_string(i++ % 50), kProgress);
  Label(state);
}
BENCHMARK(BM_SetStringDurable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_SetIntDurable(benchmark::State& state) {
  BenchDir dir;
  auto store = SqlitePrefStore::Open(dir.path(), JournalArg(state));
  int32_t v = 0;
  // The value changes each time, so no write repeats the one before it.
  for (auto _ : state) store->SetInt("VIBRATION", v++);
  Label(state);
}
BENCHMARK(BM_SetIntDurable)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_GetString(benchmark::State& state) {
  BenchDir dir;
  auto store = SqlitePrefStore::Open(dir.path(), JournalArg(state));
  for (int i = 0; i < 50; ++i) store->SetString("pack_" + std::to_string(i), kProgress);
  int i = 0;
  // Alternates between two stored keys, so every lookup finds a value: an even i reads pack_31, an
  // odd one pack_7.
  for (auto _ : state) benchmark::DoNotOptimize(store->GetString(i++ % 2 ? "pack_7" : "pack_31"));
  Label(state);
}
BENCHMARK(BM_GetString)->Arg(0)->Arg(1);

void BM_GetInt(benchmark::State& state) {
  BenchDir dir;
  auto store = SqlitePrefStore::Open(dir.path(), JournalArg(state));
  store->SetInt("VIBRATION", 2);
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("VIBRATION"));
  Label(state);
}
BENCHMARK(BM_GetInt)->Arg(0)->Arg(1);

void BM_GetMissing(benchmark::State& state) {
  BenchDir dir;
  auto store = SqlitePrefStore::Open(dir.path(), JournalArg(state));
  for (auto _ : state) benchmark::DoNotOptimize(store->GetInt("never set", 5));
  Label(state);
}
BENCHMARK(BM_GetMissing)->Arg(0);

// Start-up: checking the file, the write probe and preparing the statements, on a store of 50 packs.
void BM_Open(benchmark::State& state) {
  BenchDir dir;
  {
    // The inner scope ends this store's life before the timed loop starts opening the folder
    // again.
    auto store = SqlitePrefStore::Open(dir.path(), JournalArg(state));
    for (int i = 0; i < 50; ++i) store->SetString("pack_" + std::to_string(i), kProgress);
  }
  // The opened store is a temporary that dies at the end of the statement, so each iteration also
  // pays for closing it.
  for (auto _ : state) benchmark::DoNotOptimize(SqlitePrefStore::Open(dir.path(), JournalArg(state)));
  Label(state);
}
BENCHMARK(BM_Open)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Dump(benchmark::State& state) {
  BenchDir dir;
  // Opened with the default journal: this benchmark is registered without an argument, so
  // JournalArg and Label have no range to read.
  auto store = SqlitePrefStore::Open(dir.path());
  for (int i = 0; i < 50; ++i) store->SetString("pack_" + std::to_string(i), kProgress);
  for (auto _ : state) benchmark::DoNotOptimize(store->Dump());
}
BENCHMARK(BM_Dump)->Unit(benchmark::kMicrosecond);

}  // namespace
