// The interchange SDK's value conversion beside the plain C++ conversion of the same values in
// the same iteration; each benchmark prints ns per conversion for both and the ratio.
#include "core/memory/KPqxMemory.h"
#include "core/values/KPqxBlob.h"
#include "core/values/KPqxConvertValue.h"
#include "core/string/KString.h"

#include "PqxSdkBench.h"

#include <benchmark/benchmark.h>

#include <charconv>
#include <chrono>
#include <cstring>
#include <cpuid.h>
#include <immintrin.h>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

/// Whether the processor has the half-float conversion instructions.
bool HasF16C()
{
    // Feature bits are in leaf 1. __get_cpuid returns 0 when the processor lacks that leaf, and
    // the && then stops before lC, which would still be unset.
    unsigned lA, lB, lC, lD;
    return __get_cpuid(1, &lA, &lB, &lC, &lD) && (lC & bit_F16C);
}

using pqxbench::Clock;
using pqxbench::Since;
constexpr int kValues = 1 << 16;

// Passing a count makes the shared Report print nanoseconds per conversion: 0.00065536 s for one
// iteration of 65,536 values is 10 ns.
void Report(benchmark::State &cState, double fSdk, double fPlain, double fCount)
{
    pqxbench::Report(cState, "sdk ns", fSdk, "plain ns", fPlain, fCount);
}

// Evenly spaced values from -32768 * 1.37 = -44892.16 to 32767 * 1.37 = 44890.79, with zero in the
// middle. The range matters to the users below: it fits int32_t, so the plain cast is defined, and
// it stays under 65504, the largest finite half.
std::vector<double> Numbers()
{
    std::vector<double> aValues(kValues);
    for (int i = 0; i < kValues; ++i)
        aValues[size_t(i)] = (i - kValues / 2) * 1.37;
    return aValues;
}

void NumberToInteger(benchmark::State &cState)
{
    const std::vector<double> aValues = Numbers();
    std::vector<int32_t> aOut(kValues);
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (int i = 0; i < kValues; ++i)
            KPqxConvertValue(&aOut[size_t(i)], ePqxInt, &aValues[size_t(i)], ePqxDouble);
        benchmark::DoNotOptimize(aOut.data());
        fSdk += Since(t0);
        t0 = Clock::now();
        // The cast drops the fraction towards zero, so -1.37 gives -1. It writes over the SDK's
        // results in the same buffer, which is why each loop is followed by its own DoNotOptimize.
        for (int i = 0; i < kValues; ++i)
            aOut[size_t(i)] = static_cast<int32_t>(aValues[size_t(i)]);
        benchmark::DoNotOptimize(aOut.data());
        fPlain += Since(t0);
    }
    Report(cState, fSdk, fPlain, kValues);
}
// No iteration count is fixed here, so the library chooses one; Report divides by the number
// actually run.
BENCHMARK(NumberToInteger)->UseRealTime();

// The attribute allows the F16C instruction in this function alone, so the rest of the file needs
// no special build flag. Call it only after HasF16C has returned true, as other processors fault
// on the instruction. Extra bits are cut off, not rounded to nearest: 1.37 becomes 1402/1024 =
// 1.369140625, although 1403/1024 is closer.
__attribute__((target("f16c"))) uint16_t ProcessorHalf(float f)
{
    return uint16_t(_cvtss_sh(f, _MM_FROUND_TO_ZERO));
}

void NumberToHalf(benchmark::State &cState)
{
    const std::vector<double> aValues = Numbers();
    std::vector<pqxHalfFloat> aOut(kValues);
    // Asked once, outside the timed loops, because the cpuid query is slow next to a single
    // conversion.
    const bool bF16C = HasF16C();
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (int i = 0; i < kValues; ++i)
            KPqxConvertValue(&aOut[size_t(i)], ePqxHalfFloat, &aValues[size_t(i)], ePqxDouble);
        benchmark::DoNotOptimize(aOut.data());
        fSdk += Since(t0);
        t0 = Clock::now();
        // Without F16C this loop merely stores zeros, so on such a processor the plain time and
        // the ratio do not describe a conversion.
        for (int i = 0; i < kValues; ++i)
            aOut[size_t(i)].mValue = bF16C ? ProcessorHalf(float(aValues[size_t(i)])) : 0;
        benchmark::DoNotOptimize(aOut.data());
        fPlain += Since(t0);
    }
    Report(cState, fSdk, fPlain, kValues);
}
BENCHMARK(NumberToHalf)->UseRealTime();

void VectorToVector4(benchmark::State &cState)
{
    std::vector<pqxDouble3> aValues(kValues);
    std::vector<pqxDouble4> aOut(kValues);
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (int i = 0; i < kValues; ++i)
            KPqxConvertValue(&aOut[size_t(i)], ePqxDouble4, &aValues[size_t(i)], ePqxDouble3);
        benchmark::DoNotOptimize(aOut.data());
        fSdk += Since(t0);
        t0 = Clock::now();
        // Three components are copied; the fourth keeps what the shared output buffer already
        // held.
        for (int i = 0; i < kValues; ++i)
            for (int k = 0; k < 3; ++k)
                aOut[size_t(i)][k] = aValues[size_t(i)][k];
        benchmark::DoNotOptimize(aOut.data());
        fPlain += Since(t0);
    }
    Report(cState, fSdk, fPlain, kValues);
}
BENCHMARK(VectorToVector4)->UseRealTime();

// Source and target type are the same, so the SDK's call is set against a plain assignment. The
// arrays hold 65,536 / 8 = 8192 matrices, and Report is given that size instead of kValues.
void MatrixToMatrix(benchmark::State &cState)
{
    std::vector<pqxDouble44> aValues(kValues / 8), aOut(kValues / 8);
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (size_t i = 0; i < aValues.size(); ++i)
            KPqxConvertValue(&aOut[i], ePqxDouble44, &aValues[i], ePqxDouble44);
        benchmark::DoNotOptimize(aOut.data());
        fSdk += Since(t0);
        t0 = Clock::now();
        for (size_t i = 0; i < aValues.size(); ++i)
            aOut[i] = aValues[i];
        benchmark::DoNotOptimize(aOut.data());
        fPlain += Since(t0);
    }
    Report(cState, fSdk, fPlain, double(aValues.size()));
}
BENCHMARK(MatrixToMatrix)->UseRealTime();

// Number to text and back, beside std::to_chars and std::from_chars (target: at most 2 times).
void NumberText(benchmark::State &cState)
{
    const std::vector<double> aValues = Numbers();
    // Takes the first 4096 numbers, which run from -44892.16 to -39282.01: all negative, with five
    // digits before the point.
    constexpr int kCount = 4096;
    double fSdk = 0, fPlain = 0;
    KString sText;
    double fBack = 0;
    char aBuffer[64];
    for (auto _ : cState) {
        auto t0 = Clock::now();
        for (int i = 0; i < kCount; ++i) {
            KPqxConvertValue(&sText, ePqxString, &aValues[size_t(i)], ePqxDouble);
            // Reads back the text the line before has just written, so the two calls must stay in
            // this order.
            KPqxConvertValue(&fBack, ePqxDouble, &sText, ePqxString);
        }
        benchmark::DoNotOptimize(fBack);
        fSdk += Since(t0);
        t0 = Clock::now();
        for (int i = 0; i < kCount; ++i) {
            // Six fixed decimals turn the first value into "-44892.160000", 13 characters, well
            // inside the 64-byte buffer. to_chars writes no terminator; r.ptr marks the end for
            // from_chars.
            const auto r = std::to_chars(aBuffer, aBuffer + sizeof(aBuffer), aValues[size_t(i)], std::chars_format::fixed, 6);
            std::from_chars(aBuffer, r.ptr, fBack);
        }
        benchmark::DoNotOptimize(fBack);
        fPlain += Since(t0);
    }
    // One operation here is a full round trip, so each figure covers two conversions.
    Report(cState, fSdk, fPlain, kCount);
}
BENCHMARK(NumberText)->UseRealTime();

// Copying a shared 1 MB blob beside copying its bytes (printed).
void BlobCopy(benchmark::State &cState)
{
    constexpr int kBytes = 1 << 20;
    KPqxBlob cBlob(kBytes);
    // Filling the blob before the loop means its memory has been written once before any copy is
    // timed.
    std::memset(cBlob.Modify(), 7, kBytes);
    std::vector<char> aTarget(kBytes);
    double fSdk = 0, fPlain = 0;
    for (auto _ : cState) {
        auto t0 = Clock::now();
        {
            // The inner block makes the copy's destruction part of the SDK time.
            KPqxBlob cCopy(cBlob);
            benchmark::DoNotOptimize(cCopy.Access());
        }
        fSdk += Since(t0);
        t0 = Clock::now();
        // The target was allocated before the loop, so this side measures the byte copy without
        // any allocation.
        std::memcpy(aTarget.data(), cBlob.Access(), kBytes);
        benchmark::DoNotOptimize(aTarget.data());
        fPlain += Since(t0);
    }
    // A count of 1 gives nanoseconds for the whole blob, not per byte.
    Report(cState, fSdk, fPlain, 1.0);
}
BENCHMARK(BlobCopy)->UseRealTime();

} // namespace
