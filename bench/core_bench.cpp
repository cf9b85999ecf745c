// Conversion beside the standard library on the same digits, and the cost
// of one synchronizer tick on the headless platform, idle and busy.
#include "core/radix.h"
#include "core/sync.h"
#include "platform/headless/headless.h"
#include "tests/host.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <stdint.h>
#include <string.h>

namespace {

// The longest valid text of each field.
const char *const LONGEST[FIELD_COUNT] = {
    "10110011100011110000111110000011", "37777777777",
    "12345678901234567890", "DEADBEEF"};

void BM_TextToValue(benchmark::State &state)
{
    int field = (int)state.range(0);
    const char *text = LONGEST[field];
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        benchmark::DoNotOptimize(TextToValue(text, fieldBase[field]));
    }
}

void BM_FromChars(benchmark::State &state)
{
    int field = (int)state.range(0);
    const char *text = LONGEST[field];
    size_t n = strlen(text); // TextToValue measures its text too
    for (auto _ : state) {
        benchmark::DoNotOptimize(text);
        n = strlen(text);
        uint64_t value = 0;
        std::from_chars(text, text + n, value, fieldBase[field]);
        benchmark::DoNotOptimize(value);
    }
}

// Values whose texts are the longest of each base.
const int32_t WIDEST[FIELD_COUNT] = {-1, -1, INT32_MIN, -1};

void BM_ValueToText(benchmark::State &state)
{
    int field = (int)state.range(0);
    char out[256];
    int32_t value = WIDEST[field];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        ValueToText(value, fieldBase[field], out, sizeof out);
        benchmark::DoNotOptimize(out);
    }
}

void BM_ToChars(benchmark::State &state)
{
    int field = (int)state.range(0);
    char out[256];
    int32_t value = WIDEST[field];
    for (auto _ : state) {
        benchmark::DoNotOptimize(value);
        auto r = field == 2 ? std::to_chars(out, out + sizeof out, value, 10)
                            : std::to_chars(out, out + sizeof out,
                                            (uint32_t)value, fieldBase[field]);
        *r.ptr = '\0';
        benchmark::DoNotOptimize(out);
    }
}

/* Four edit controls in a window of their own, as the program has them,
 * shown so that the user can type. */
void MakeFields()
{
    TvTestReset();
    HWND host = MakeHost();
    for (int i = 0; i < FIELD_COUNT; ++i) {
        hwndField[i] = MakeEdit(host, 110, 10 + 40 * i, 270, i == 0 ? WS_GROUP : 0);
        SendMessageA(hwndField[i], EM_LIMITTEXT, (WPARAM)fieldLimit[i], 0);
    }
    ShowWindow(host, SW_SHOWDEFAULT);
    UpdateWindow(host);
}

void BM_IdleTick(benchmark::State &state)
{
    MakeFields();
    for (auto _ : state)
        OnTimerTick();
}

void BM_BusyTick(benchmark::State &state)
{
    // An edit with a non-digit to filter, then the conversion of 19 digits:
    // the user types X after them (not timed), and the tick filters it.
    MakeFields();
    for (auto _ : state) {
        state.PauseTiming();
        SetWindowTextA(hwndField[2], "1234567890123456789");
        HlClick(hwndField[2]);
        HlType("X");
        TvTestPump();
        state.ResumeTiming();
        OnTimerTick();
    }
}

} // namespace

BENCHMARK(BM_TextToValue)->DenseRange(0, 3)->ArgName("field");
BENCHMARK(BM_FromChars)->DenseRange(0, 3)->ArgName("field");
BENCHMARK(BM_ValueToText)->DenseRange(0, 3)->ArgName("field");
BENCHMARK(BM_ToChars)->DenseRange(0, 3)->ArgName("field");
BENCHMARK(BM_IdleTick);
BENCHMARK(BM_BusyTick);

BENCHMARK_MAIN();
