// A geometry base of 1 M control points and a normal element of 1 M items: its content written
// into and read back from one in-memory stream (into an emptied geometry and into one holding the
// content already), beside memcpy of the same number of bytes into and out of the same buffer
// (and, for the emptied geometry, out into a new buffer);
// and its bounding box beside Eigen's AlignedBox3d::extend over the same points.
#include "PqxSdkBench.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxStream.h"
#include "geometry/KPqxGeometries.h"
#include "geometry/KPqxLayer.h"
#include "geometry/KPqxLayerElements.h"

#include <Eigen/Geometry>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace pqxsdk_2012_0;
using pqxbench::Clock;
using pqxbench::Report;
using pqxbench::Since;

namespace {

constexpr int kPoints = 1000000;

/// Writes into and reads from one buffer sized once; nothing grows while timed.
class BufferStream : public KPqxStream
{
public:
    explicit BufferStream(size_t pCapacity)
        : mBytes(pCapacity)
    {
    }
    size_t Write(const void *pData, size_t pSize) override
    {
        const size_t lTaken = pSize < mBytes.size() - mWritten ? pSize : mBytes.size() - mWritten;
        std::memcpy(mBytes.data() + mWritten, pData, lTaken);
        mWritten += lTaken;
        return lTaken;
    }
    size_t Read(void *pData, size_t pSize) const override
    {
        const size_t lGiven = pSize < mWritten - mRead ? pSize : mWritten - mRead;
        std::memcpy(pData, mBytes.data() + mRead, lGiven);
        mRead += lGiven;
        return lGiven;
    }
    void Rewind() { mWritten = mRead = 0; }
    void RewindReading() { mRead = 0; }
    size_t Written() const { return mWritten; }
    unsigned char *Data() { return mBytes.data(); }

private:
    std::vector<unsigned char> mBytes;
    size_t mWritten = 0;
    mutable size_t mRead = 0;
};

struct ContentBench
{
    ContentBench()
        : mManager(KPqxSdkManager::Create())
        , mGeometry(KPqxGeometryBase::Create(mManager, "geometry"))
        , mRead(KPqxGeometryBase::Create(mManager, "read"))
    {
        std::mt19937 lRandom(7);
        std::uniform_real_distribution<double> lCoordinate(-100.0, 100.0);
        mGeometry->InitControlPoints(kPoints);
        KPqxVector4 *lPoints = mGeometry->GetControlPoints();
        for (int i = 0; i < kPoints; ++i)
            lPoints[i] = KPqxVector4(lCoordinate(lRandom), lCoordinate(lRandom), lCoordinate(lRandom), 1.0);
        mGeometry->InitNormals();
        auto &lNormals = mGeometry->GetLayer(0)->GetNormals()->GetDirectArray();
        for (int i = 0; i < kPoints; ++i)
            lNormals.SetAt(i, KPqxVector4(0, 0, 1, 0));
    }
    ~ContentBench() { mManager->Destroy(); }

    KPqxSdkManager *mManager;
    KPqxGeometryBase *mGeometry;
    KPqxGeometryBase *mRead;
};

void GeometryContentWriteAndRead(benchmark::State &cState)
{
    ContentBench lBench;
    // Points and normals, 32 bytes each, plus the counts and the layer's entries.
    BufferStream lStream(size_t(kPoints) * 64 + 4096);
    if (!lBench.mGeometry->ContentWriteTo(lStream))
        cState.SkipWithError("the content was not written");
    const size_t lBytes = lStream.Written();
    std::vector<unsigned char> lPlain(lBytes);
    double lWrite = 0.0, lFresh = 0.0, lRead = 0.0, lCopyIn = 0.0, lCopyOut = 0.0, lCopyFresh = 0.0;
    for (auto _ : cState) {
        lStream.Rewind();
        Clock::time_point t0 = Clock::now();
        bool lDone = lBench.mGeometry->ContentWriteTo(lStream);
        lWrite += Since(t0);
        // Into an emptied geometry (its memory touched for the first time), then once more
        // into the same geometry, which reads over the blocks it holds.
        lBench.mRead->ContentClear();
        t0 = Clock::now();
        lDone = lBench.mRead->ContentReadFrom(lStream) && lDone;
        lFresh += Since(t0);
        lStream.RewindReading();
        t0 = Clock::now();
        lDone = lBench.mRead->ContentReadFrom(lStream) && lDone;
        lRead += Since(t0);
        if (!lDone)
            cState.SkipWithError("the content did not go both ways");
        t0 = Clock::now();
        std::memcpy(lStream.Data(), lPlain.data(), lBytes);
        benchmark::ClobberMemory();
        lCopyIn += Since(t0);
        t0 = Clock::now();
        std::memcpy(lPlain.data(), lStream.Data(), lBytes);
        benchmark::ClobberMemory();
        lCopyOut += Since(t0);
        // The plain side of the emptied geometry: memory of its own, touched by the copy.
        t0 = Clock::now();
        {
            std::unique_ptr<unsigned char[]> lFreshBytes(new unsigned char[lBytes]);
            std::memcpy(lFreshBytes.get(), lStream.Data(), lBytes);
            benchmark::DoNotOptimize(lFreshBytes.get());
            benchmark::ClobberMemory();
        }
        lCopyFresh += Since(t0);
    }
    const double lPerIteration = 1000.0 / double(cState.iterations());
    cState.counters["ContentWriteTo ms"] = lWrite * lPerIteration;
    cState.counters["ContentReadFrom ms"] = lRead * lPerIteration;
    cState.counters["fresh ContentReadFrom ms"] = lFresh * lPerIteration;
    cState.counters["memcpy in ms"] = lCopyIn * lPerIteration;
    cState.counters["memcpy out ms"] = lCopyOut * lPerIteration;
    cState.counters["write/memcpy"] = lWrite / lCopyIn;
    cState.counters["read/memcpy"] = lRead / lCopyOut;
    cState.counters["fresh memcpy out ms"] = lCopyFresh * lPerIteration;
    cState.counters["fresh read/fresh memcpy"] = lFresh / lCopyFresh;
    cState.counters["MB"] = double(lBytes) / 1e6;
}

void GeometryComputeBBox(benchmark::State &cState)
{
    ContentBench lBench;
    const KPqxVector4 *lPoints = lBench.mGeometry->GetControlPoints();
    double lSdk = 0.0, lPlain = 0.0;
    for (auto _ : cState) {
        Clock::time_point t0 = Clock::now();
        lBench.mGeometry->ComputeBBox();
        lSdk += Since(t0);
        t0 = Clock::now();
        Eigen::AlignedBox3d lBox;
        for (int i = 0; i < kPoints; ++i)
            lBox.extend(Eigen::Vector3d(lPoints[i][0], lPoints[i][1], lPoints[i][2]));
        benchmark::DoNotOptimize(lBox);
        lPlain += Since(t0);
    }
    Report(cState, "ComputeBBox ms", lSdk, "AlignedBox3d ms", lPlain);
}

} // namespace

BENCHMARK(GeometryContentWriteAndRead)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(GeometryComputeBBox)->Unit(benchmark::kMillisecond)->Iterations(20);
