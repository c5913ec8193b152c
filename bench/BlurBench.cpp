// The blur filter's speed: RGBA8 4096², gray8 2048² and RGBA float 2048² at radii 2, 16 and 64
// on 1 and 2 threads, beside two references run on the same image and threads in the same
// run: a direct separable Gaussian of the kernel's own spread (truncated at 3σ, the usual cost
// of a true Gaussian, growing with the radius) and one running-sum box blur (independent of
// the radius, the floor of any box approximation); and a memcpy of the image, the physical
// limit (the blur's two passes read and write every pixel twice).
// Counters: mpix_s, gauss_mpix_s, box_mpix_s, vs_gauss and vs_box (the blur's time divided by
// the reference's: below 1 is faster), GB_s (bytes moved) and memcpy_GB_s.
#include "Softfocus/BlurRoutines.h"

#include <QtCore/QElapsedTimer>

#include <benchmark/benchmark.h>
#include <omp.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace softfocus;

namespace {

/// The spread of the stacked boxes: weights are the number of windows that reach each distance.
double KernelSigma(const BoxRadii &c)
{
    double fWeights = 0., fMoment = 0.;
    for (int d = -c.r[0]; d <= c.r[0]; ++d)
        for (int b = 0; b < 4; ++b)
            if (std::abs(d) <= c.r[b])
                fWeights += 1., fMoment += double(d) * d;
    return std::sqrt(fMoment / fWeights);
}

/// One pass of a separable filter along rows or columns of C-channel pixels, on all threads.
/// The filter sees a line (a pointer and a step in samples) and writes one line.
template <int C, typename T, typename Line>
void Pass(const T *pIn, T *pOut, int iWidth, int iHeight, bool bRows, Line fLine)
{
    const int iLines = bRows ? iHeight : iWidth;
#pragma omp parallel for schedule(static, 64)
    for (int l = 0; l < iLines; ++l)
    {
        const std::ptrdiff_t iOffset = bRows ? std::ptrdiff_t(l) * iWidth * C : std::ptrdiff_t(l) * C;
        const std::ptrdiff_t iStep = bRows ? C : std::ptrdiff_t(iWidth) * C;
        fLine(pIn + iOffset, pOut + iOffset, iStep, bRows ? iWidth : iHeight);
    }
}

template <int C, typename T>
void DirectGaussian(const T *pIn, T *pTemp, T *pOut, int iWidth, int iHeight, double fSigma)
{
    const int iReach = int(std::ceil(3. * fSigma));
    std::vector<float> aKernel(std::size_t(2 * iReach + 1));
    for (int d = -iReach; d <= iReach; ++d)
        aKernel[std::size_t(d + iReach)] = float(std::exp(-0.5 * d * d / (fSigma * fSigma)));
    const auto Line = [&](const T *pFrom, T *pTo, std::ptrdiff_t iStep, int n) {
        for (int c = 0; c < n; ++c)
        {
            float aSum[C] = {}, fWeight = 0.f;
            for (int d = std::max(-iReach, -c); d <= std::min(iReach, n - 1 - c); ++d)
            {
                const float w = aKernel[std::size_t(d + iReach)];
                for (int k = 0; k < C; ++k)
                    aSum[k] += w * float(pFrom[(c + d) * iStep + k]);
                fWeight += w;
            }
            for (int k = 0; k < C; ++k)
                pTo[c * iStep + k] = T(aSum[k] / fWeight);
        }
    };
    Pass<C>(pIn, pTemp, iWidth, iHeight, true, Line);
    Pass<C>(pTemp, pOut, iWidth, iHeight, false, Line);
}

template <int C, typename T>
void SingleBox(const T *pIn, T *pTemp, T *pOut, int iWidth, int iHeight, int iRadius)
{
    const auto Line = [&](const T *pFrom, T *pTo, std::ptrdiff_t iStep, int n) {
        float aSum[C] = {};
        int iCount = 0;
        for (int c = -iRadius - 1; c < n; ++c)
        {
            if (const int i = c + iRadius; i >= 0 && i < n)
            {
                for (int k = 0; k < C; ++k)
                    aSum[k] += float(pFrom[i * iStep + k]);
                ++iCount;
            }
            if (c >= 0)
                for (int k = 0; k < C; ++k)
                    pTo[c * iStep + k] = T(aSum[k] / float(iCount));
            if (const int i = c - iRadius; i >= 0 && i < n)
            {
                for (int k = 0; k < C; ++k)
                    aSum[k] -= float(pFrom[i * iStep + k]);
                --iCount;
            }
        }
    };
    Pass<C>(pIn, pTemp, iWidth, iHeight, true, Line);
    Pass<C>(pTemp, pOut, iWidth, iHeight, false, Line);
}

template <typename F>
double Seconds(F fCall)
{
    QElapsedTimer cTimer;
    cTimer.start();
    fCall();
    return double(cTimer.nsecsElapsed()) * 1e-9;
}

/// Arguments: layout (0 RGBA8 4096², 1 gray8 2048², 2 RGBA float 2048²), radius, threads.
template <int C, typename T>
void RunBlur(benchmark::State &cState, int iSide, void (*pBlur)(const T *, T *, int, int, const BoxRadii &))
{
    const float fRadius = float(cState.range(1));
    const int iThreads = int(cState.range(2));
    const int iPrevious = omp_get_max_threads();
    omp_set_num_threads(iThreads);
    const std::size_t n = std::size_t(iSide) * iSide * C;
    std::vector<T> aIn(n), aOut(n), aTemp(n);
    std::mt19937 cRandom(5);
    for (T &x : aIn)
        x = T(cRandom() % 256);
    const BoxRadii cRadii = MakeBoxRadii(fRadius, iSide);
    double fBlur = 0., fGauss = 0., fBox = 0., fCopy = 0.;
    for (auto _ : cState)
    {
        fBlur += Seconds([&] { pBlur(aIn.data(), aOut.data(), iSide, iSide, cRadii); });
        benchmark::DoNotOptimize(aOut.data());
        cState.PauseTiming();
        fGauss += Seconds([&] { DirectGaussian<C>(aIn.data(), aTemp.data(), aOut.data(), iSide, iSide, KernelSigma(cRadii)); });
        fBox += Seconds([&] { SingleBox<C>(aIn.data(), aTemp.data(), aOut.data(), iSide, iSide, cRadii.r[0]); });
        fCopy += Seconds([&] { std::memcpy(aOut.data(), aIn.data(), n * sizeof(T)); });
        benchmark::DoNotOptimize(aOut.data());
        cState.ResumeTiming();
    }
    omp_set_num_threads(iPrevious);
    const double fPixels = double(iSide) * iSide * double(cState.iterations());
    const double fBytes = double(n * sizeof(T)) * double(cState.iterations());
    cState.counters["mpix_s"] = fPixels / fBlur * 1e-6;
    cState.counters["gauss_mpix_s"] = fPixels / fGauss * 1e-6;
    cState.counters["box_mpix_s"] = fPixels / fBox * 1e-6;
    cState.counters["vs_gauss"] = fBlur / fGauss;
    cState.counters["vs_box"] = fBlur / fBox;
    cState.counters["GB_s"] = 4. * fBytes / fBlur * 1e-9;
    cState.counters["memcpy_GB_s"] = 2. * fBytes / fCopy * 1e-9;
}

void BM_Blur(benchmark::State &cState)
{
    switch (cState.range(0))
    {
    case 0:
        return RunBlur<4, uint8_t>(cState, 4096, &BlurRGBA8);
    case 1:
        return RunBlur<1, uint8_t>(cState, 2048, &BlurGray8);
    default:
        return RunBlur<4, float>(cState, 2048, &BlurRGBAFloat);
    }
}
BENCHMARK(BM_Blur)
    ->ArgNames({"layout", "radius", "threads"})
    ->ArgsProduct({{0, 1, 2}, {2, 16, 64}, {1, 2}})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

} // namespace
