// Pixel conversion runs through the dispatcher, 16 M pixels per run, one thread.
#include "PixelConversion.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

namespace {

using kalvex::PixelDescriptor;
constexpr int s_iPixels = 16 * 1024 * 1024;

// Allocates and fills both buffers before the timed loop; the zeroed target has its memory already
// touched, so first-touch page costs stay out of the figures.
void ConvertRun(benchmark::State &cState, PixelDescriptor cFrom, PixelDescriptor cTo)
{
    std::vector<unsigned char> aFrom(size_t(s_iPixels) * size_t(cFrom.PixelSize()));
    // Bits 24 to 31 of the product, a scattered but repeatable pattern: i = 1 gives 158, i = 2
    // gives 60.
    for (size_t i = 0; i < aFrom.size(); ++i)
        aFrom[i] = uint8_t(i * 2654435761u >> 24);
    if (cFrom.type == PixelDescriptor::eFloat)
    {
        // Floats spread over [0, 1.25) so the clamps and the half encoder see real values.
        float *pFloats = reinterpret_cast<float *>(aFrom.data());
        // Replaces the byte pattern, which read as floats could hold NaNs and huge values. Index
        // 1249 gives 1.249 and 1250 starts again at 0; about a fifth of the values exceed 1.
        for (size_t i = 0; i < aFrom.size() / 4; ++i)
            pFloats[i] = float(i % 1250) / 1000.0f;
    }
    std::vector<unsigned char> aTo(size_t(s_iPixels) * size_t(cTo.PixelSize()));
    for (auto _ : cState)
    {
        // Target before source, and the length counts pixels, not bytes.
        kalvex::ConvertPixelRun(aTo.data(), aFrom.data(), s_iPixels, cTo, &cFrom);
        benchmark::DoNotOptimize(aTo.data());
        benchmark::ClobberMemory();
    }
    // Pixels per second: an iteration of 8 ms shows as about 2.1G. UseRealTime on the benchmarks
    // below bases it on wall time.
    cState.counters["pixels"] =
        benchmark::Counter(double(s_iPixels), benchmark::Counter::kIsIterationInvariantRate);
}

void Rgba8ToRgba32f(benchmark::State &cState)
{
    ConvertRun(cState, PixelDescriptor(4, PixelDescriptor::eUChar), PixelDescriptor(4, PixelDescriptor::eFloat));
}
BENCHMARK(Rgba8ToRgba32f)->Unit(benchmark::kMillisecond)->UseRealTime();

void Rgba32fToRgba16f(benchmark::State &cState)
{
    ConvertRun(cState, PixelDescriptor(4, PixelDescriptor::eFloat), PixelDescriptor(4, PixelDescriptor::eHalf));
}
BENCHMARK(Rgba32fToRgba16f)->Unit(benchmark::kMillisecond)->UseRealTime();

void Rgb16ToL8(benchmark::State &cState)
{
    ConvertRun(cState, PixelDescriptor(3, PixelDescriptor::eUShort), PixelDescriptor(1, PixelDescriptor::eUChar));
}
BENCHMARK(Rgb16ToL8)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
