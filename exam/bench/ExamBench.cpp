// What the engine itself costs: one accepted step, and a whole examination of 50 steps.
#include "Driver.h"

#include <benchmark/benchmark.h>

using namespace exam;
using namespace exam::testing;

static void BM_AcceptedStep(benchmark::State& state) {
    Rig rig;
    rig.ToTopic();
    for (auto _ : state) {
        rig.desk.Tick(2);
        rig.exam.bbContinueClick();
        if (rig.exam.stepNo() >= 24) {
            state.PauseTiming();
            rig.Apply(AboutOk);
            rig.Apply(F1Key);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_AcceptedStep);

static void BM_WholeExamination(benchmark::State& state) {
    for (auto _ : state) {
        Rig rig;
        rig.ToFinished();
        benchmark::DoNotOptimize(rig.exam.stepSeconds(50));
    }
}
BENCHMARK(BM_WholeExamination);

BENCHMARK_MAIN();
