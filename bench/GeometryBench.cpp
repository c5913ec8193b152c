// The hot geometry value operations: normalising, four-lane arithmetic, matrix products and
// inverses, and box against segment. Each benchmark prints "time_per_op", the time of one
// operation (one vector, one matrix, one test) over arrays too large for the caches.
#include "AxisAlignedBoundingBox.h"
#include "HWVector.h"
#include "Matrix.h"
#include "Vector.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

using kalvex::AxisAlignedBoundingBox;
using kalvex::Matrix;
using kalvex::Vector;

// Even at 12 bytes per vector, ten million take 120 MB, so the loops stream from main memory.
constexpr size_t s_iVectorCount = 10'000'000;
constexpr size_t s_iMatrixCount = 1'000'000;

// Seconds per item, printed with an SI prefix ("1.2n" is 1.2 ns).
void SetTimePerOperation(benchmark::State &cState, size_t iCount)
{
    // The count is per iteration: the library multiplies it by the iterations, divides by the time
    // and then inverts. With 10,000,000 items, 5 iterations in 0.1 s give 0.1 / 50,000,000 = 2 ns.
    cState.counters["time_per_op"] = benchmark::Counter(
        double(iCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// A fixed seed gives the same vectors on each call, so benchmarks that pass the same seed start
// from equal input. Components lie between -10 and 10.
std::vector<Vector> RandomVectors(size_t iCount, unsigned int iSeed)
{
    std::mt19937 cEngine(iSeed);
    std::uniform_real_distribution<float> cUniform(-10.0f, 10.0f);
    std::vector<Vector> aVectors(iCount);
    for (Vector &cV : aVectors)
        cV.Set(cUniform(cEngine), cUniform(cEngine), cUniform(cEngine));
    return aVectors;
}

// Converts the output of RandomVectors, so a seed stands for the same vectors in both types. The
// temporary scalar array is freed on return.
std::vector<HWVector> RandomHWVectors(size_t iCount, unsigned int iSeed)
{
    const std::vector<Vector> aVectors = RandomVectors(iCount, iSeed);
    // std::vector honours the 16-byte alignment of HWVector.
    return std::vector<HWVector>(aVectors.begin(), aVectors.end());
}

std::vector<Matrix> RandomMatrices(size_t iCount, unsigned int iSeed)
{
    std::mt19937 cEngine(iSeed);
    std::uniform_real_distribution<float> cUniform(-1.0f, 1.0f);
    std::vector<Matrix> aMatrices(iCount);
    for (Matrix &cM : aMatrices)
        for (int i = 0; i < 16; ++i)
            cM[i] = cUniform(cEngine) + (i % 5 == 0 ? 3.0f : 0.0f); // well conditioned
    return aMatrices;
}

void VectorNormalize(benchmark::State &cState)
{
    std::vector<Vector> aVectors = RandomVectors(s_iVectorCount, 1);
    for (auto _ : cState)
    {
        // Works in place, so from the second round on the input already has unit length.
        for (Vector &cV : aVectors)
            cV.Normalize();
        // Makes the compiler assume that memory is read here, so it cannot drop the stores of a
        // round.
        benchmark::ClobberMemory();
    }
    SetTimePerOperation(cState, s_iVectorCount);
}
BENCHMARK(VectorNormalize)->Unit(benchmark::kMillisecond);

void VectorNormalizeApprox(benchmark::State &cState)
{
    // Seed 1 as in VectorNormalize, so the two figures compare the methods on equal starting data.
    std::vector<Vector> aVectors = RandomVectors(s_iVectorCount, 1);
    for (auto _ : cState)
    {
        for (Vector &cV : aVectors)
            cV.NormalizeApprox();
        benchmark::ClobberMemory();
    }
    SetTimePerOperation(cState, s_iVectorCount);
}
BENCHMARK(VectorNormalizeApprox)->Unit(benchmark::kMillisecond);

void HWVectorNormalize(benchmark::State &cState)
{
    // Again seed 1, which makes this the four-lane counterpart of VectorNormalize.
    std::vector<HWVector> aVectors = RandomHWVectors(s_iVectorCount, 1);
    for (auto _ : cState)
    {
        for (HWVector &cV : aVectors)
            cV.Normalize();
        benchmark::ClobberMemory();
    }
    SetTimePerOperation(cState, s_iVectorCount);
}
BENCHMARK(HWVectorNormalize)->Unit(benchmark::kMillisecond);

void HWVectorCross(benchmark::State &cState)
{
    std::vector<HWVector> aA = RandomHWVectors(s_iVectorCount, 2);
    const std::vector<HWVector> aB = RandomHWVectors(s_iVectorCount, 3);
    for (auto _ : cState)
    {
        // The result replaces the left operand, so each round continues from the one before. The
        // two seeds differ because a cross product of equal vectors would be zero.
        for (size_t i = 0; i < s_iVectorCount; ++i)
            aA[i] = aA[i] & aB[i];
        benchmark::ClobberMemory();
    }
    SetTimePerOperation(cState, s_iVectorCount);
}
BENCHMARK(HWVectorCross)->Unit(benchmark::kMillisecond);

void HWVectorDot(benchmark::State &cState)
{
    const std::vector<HWVector> aA = RandomHWVectors(s_iVectorCount, 2);
    const std::vector<HWVector> aB = RandomHWVectors(s_iVectorCount, 3);
    // Filled, so that first-touch page faults stay out of the timing.
    std::vector<HWVector> aDot(s_iVectorCount, HWVector(0.0f));
    for (auto _ : cState)
    {
        // The operands stay constant and the results go to a third array, so every round repeats
        // the same work over two read streams and one write stream.
        for (size_t i = 0; i < s_iVectorCount; ++i)
            aDot[i] = aA[i] | aB[i];
        benchmark::ClobberMemory();
    }
    SetTimePerOperation(cState, s_iVectorCount);
}
BENCHMARK(HWVectorDot)->Unit(benchmark::kMillisecond);

void MatrixProduct(benchmark::State &cState)
{
    const std::vector<Matrix> aA = RandomMatrices(s_iMatrixCount, 4);
    const std::vector<Matrix> aB = RandomMatrices(s_iMatrixCount, 5);
    std::vector<Matrix> aProduct = RandomMatrices(s_iMatrixCount, 6); // touched, overwritten
    for (auto _ : cState)
    {
        // As in HWVectorDot, the inputs are not changed and each round computes the same products.
        for (size_t i = 0; i < s_iMatrixCount; ++i)
            aProduct[i] = aA[i] * aB[i];
        benchmark::ClobberMemory();
    }
    SetTimePerOperation(cState, s_iMatrixCount);
}
BENCHMARK(MatrixProduct)->Unit(benchmark::kMillisecond);

void MatrixInvert(benchmark::State &cState)
{
    // Inverting twice leads back to the start apart from rounding, so the values alternate between
    // two sets instead of drifting away.
    std::vector<Matrix> aMatrices = RandomMatrices(s_iMatrixCount, 6);
    for (auto _ : cState)
    {
        // In place: the next round inverts the inverses back.
        for (Matrix &cM : aMatrices)
            cM.Invert();
        benchmark::ClobberMemory();
    }
    SetTimePerOperation(cState, s_iMatrixCount);
}
BENCHMARK(MatrixInvert)->Unit(benchmark::kMillisecond);

void BoxSegmentTest(benchmark::State &cState)
{
    // Segments through a cloud of unit-ish boxes: some start inside, some cross, most miss.
    const std::vector<Vector> aStarts = RandomVectors(s_iVectorCount, 7);
    // Seeds 7 and 8 make start and end independent, so segment lengths and directions vary.
    const std::vector<Vector> aEnds = RandomVectors(s_iVectorCount, 8);
    // The number must stay a power of two and agree with the mask 1023 in the loop.
    const std::vector<Vector> aCentres = RandomVectors(1024, 9);
    std::vector<AxisAlignedBoundingBox> aBoxes;
    for (const Vector &cCentre : aCentres)
        aBoxes.emplace_back(cCentre, 3.0f);
    for (auto _ : cState)
    {
        int iHits = 0;
        float fSum = 0.0f;
        for (size_t i = 0; i < s_iVectorCount; ++i)
        {
            // Has no initial value and is read only after a hit.
            float fT;
            // The mask takes the remainder by 1024: segment 1025 tests box 1. The few boxes are
            // reused while the segments stream past.
            if (aBoxes[i & 1023].IsTouching(aStarts[i], aEnds[i], fT))
            {
                ++iHits;
                fSum += fT;
            }
        }
        // Both results are handed over so that neither the test nor the computed fT can be
        // optimised away.
        benchmark::DoNotOptimize(iHits);
        benchmark::DoNotOptimize(fSum);
    }
    SetTimePerOperation(cState, s_iVectorCount);
}
BENCHMARK(BoxSegmentTest)->Unit(benchmark::kMillisecond);

} // namespace
