// Cost of the key-value store's two hot paths: a read from memory, and a write-out of 100 changed keys to a
// real file (SQLite in write-ahead-log mode, synchronous=NORMAL); and of opening the file at start, with its
// integrity check and the read of every value.
#include "support/ScratchFile.h"

#include "engine/KeyValueStore.h"
#include "engine/Log.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The store's key table is about this size: the game's keys plus numbered ones ("Bought2", "OfferInGame17").
constexpr int StoredKeys = 150;

std::vector<std::string> keyNames(int count)
{
    std::vector<std::string> keys;
    for (int i = 0; i < count; ++i)
        keys.push_back("PlayerKey" + std::to_string(i));
    return keys;
}

// 100,000 reads per iteration, spread over every key and all three types; reported per read.
void BM_StoreRead(benchmark::State& state)
{
    engine::KeyValueStore store;
    const auto keys = keyNames(StoredKeys);
    for (int i = 0; i < StoredKeys; ++i) {
        const auto& key = keys[static_cast<std::size_t>(i)];
        if (i % 3 == 0)
            store.setInt(key, i);
        else if (i % 3 == 1)
            store.setFloat(key, static_cast<float>(i));
        else
            store.setText(key, "2026-12-22 23:28:52");
    }
    constexpr int Reads = 100'000;
    for (auto _ : state) {
        for (int n = 0; n < Reads; ++n) {
            const int i = n % StoredKeys;
            const auto& key = keys[static_cast<std::size_t>(i)];
            if (i % 3 == 0)
                benchmark::DoNotOptimize(store.getInt(key));
            else if (i % 3 == 1)
                benchmark::DoNotOptimize(store.getFloat(key));
            else
                benchmark::DoNotOptimize(store.getText(key));
        }
    }
    state.SetItemsProcessed(state.iterations() * Reads);
    // Shown as time per read.
    state.counters["per_read"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * Reads, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::kIs1000);
}
BENCHMARK(BM_StoreRead)->Unit(benchmark::kMillisecond);

// One write-out of 100 changed keys (a mix of the three types) as one transaction.
void BM_StoreWriteOut100(benchmark::State& state)
{
    ScratchFile scratch;
    engine::KeyValueStore store(scratch.file());
    const auto keys = keyNames(StoredKeys);
    for (const auto& key : keys)
        store.setInt(key, 0);
    if (!store.writeOut()) {
        state.SkipWithError("first write-out failed");
        return;
    }
    int round = 1;
    for (auto _ : state) {
        state.PauseTiming();
        for (int i = 0; i < 100; ++i) {
            const auto& key = keys[static_cast<std::size_t>(i)];
            if (i % 3 == 0)
                store.setInt(key, round);
            else if (i % 3 == 1)
                store.setFloat(key, static_cast<float>(round));
            else
                store.setText(key, "round " + std::to_string(round));
        }
        ++round;
        state.ResumeTiming();
        if (!store.writeOut())
            state.SkipWithError("write-out failed");
    }
}
BENCHMARK(BM_StoreWriteOut100)->Unit(benchmark::kMicrosecond);

void BM_StoreOpen(benchmark::State& state)
{
    ScratchFile scratch;
    {
        engine::KeyValueStore store(scratch.file());
        for (const auto& key : keyNames(StoredKeys))
            store.setText(key, "2026-12-22 23:28:52");
    }
    for (auto _ : state) {
        engine::KeyValueStore store(scratch.file());
        if (store.size() != static_cast<std::size_t>(StoredKeys) || store.movedAsideTo())
            state.SkipWithError("the file did not open whole");
    }
}
BENCHMARK(BM_StoreOpen)->Unit(benchmark::kMicrosecond);

}

BENCHMARK_MAIN();
