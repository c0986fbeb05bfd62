#include <benchmark/benchmark.h>

#include "platform/cp437.hpp"

static void BM_Utf8ToCp437(benchmark::State& state) {
    for (auto _ : state) benchmark::DoNotOptimize(cp437::fromUtf8("Liste des présents et représentés"));
}
BENCHMARK(BM_Utf8ToCp437);
