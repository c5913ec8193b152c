// The joint weight brush on a flat level of 1000 × 1000 quads (about 1 M vertices) with one
// joint selected: a stroke of 100 patches of radius 40 (about 5,000 vertices each), committed
// or live, plain or smoothing, beside a plain loop over the same vertex squares that computes
// the distance, the falloff and the new weight into a float array, and beside the mesh's vertex
// walk over the same patches with a tester that only compares distances (the part of a patch
// that is the walk itself); and a flood of the whole
// level; and the stroke's undo record written to a file through the scene stream and read
// back, beside QFile and a plain memcpy of as many bytes. Milliseconds or MB/s, the best of
// the iterations.
#include "AxisAlignedBoundingBox.h"
#include "Rovez/Bone.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Rovez/WeightPainter.h"
#include "SurfacePoint.h"
#include "VertexEnumerator.h"
#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"
#include "scene/SceneTestSupport.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/TestMeshes.h"

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace {

using namespace kalvex;

constexpr unsigned s_iSide = 1000;
constexpr float s_fRadius = 40.0f;
constexpr int s_iPatches = 100;

struct PaintedLevel
{
    PaintedLevel()
    {
        detail::SetNonInteractive(true);
        // A level without weights joins the active skeleton: this one gets a skeleton of its own.
        Skeleton::s_pActiveSkeleton = nullptr;
        m_pGeometry = m_cScene.AddGeometry(test::Grid(s_iSide, s_iSide));
        m_pLevel = m_pGeometry->GetLowestLevel();
        m_pData = dynamic_cast<MeshBoneData *>(m_pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = m_pData->m_pSkeleton;
        auto *pJoint = new Bone(m_pSkeleton, -1);
        pJoint->AddGeometry(m_pGeometry);
        m_pSkeleton->AddChild(pJoint);
        m_pSkeleton->SelectBone(pJoint, false);
    }
    /// The vertex of the patch's centre: a diagonal path across the middle of the level.
    static unsigned Centre(int iPatch)
    {
        const unsigned i = 200 + unsigned(iPatch) * 6, j = 300 + unsigned(iPatch) * 4;
        return j * (s_iSide + 1) + i;
    }

    test::SceneFixture m_cScene;
    XGeometry *m_pGeometry = nullptr;
    XSubdivisionLevel *m_pLevel = nullptr;
    MeshBoneData *m_pData = nullptr;
    Skeleton *m_pSkeleton = nullptr;
};

PaintedLevel &WeightLevel()
{
    static PaintedLevel *s_pLevel = new PaintedLevel();
    return *s_pLevel;
}

double WeightSeconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// One stroke of the benchmark's patches, each at its centre vertex.
void PaintStroke(WeightPainter &cBrush, PaintedLevel &l)
{
    cBrush.BeginStroke(l.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    for (int p = 0; p < s_iPatches; ++p)
    {
        const unsigned v = PaintedLevel::Centre(p);
        const SurfacePoint cPoint(l.m_pLevel, v, v - v / (s_iSide + 1));
        AxisAlignedBoundingBox cDirty;
        cBrush.AddPatch(&cPoint, l.m_pLevel->VertexPosition(v), s_fRadius, 1.0f, 1.0f, cDirty);
    }
    cBrush.EndStroke();
}

/// Accepts the vertices within the radius of the centre and does nothing else.
struct DistanceTester : VertexEnumerator
{
    bool Tester(Mesh *pMesh, unsigned iVertex, unsigned) override
    {
        return (pMesh->VertexPosition(iVertex) - m_cCentre).Length() <= s_fRadius;
    }
    Vector m_cCentre;
};

void BM_WeightStroke(benchmark::State &state)
{
    PaintedLevel &l = WeightLevel();
    const bool bLive = state.range(0) != 0, bSmooth = state.range(1) != 0;
    WeightPainter cBrush;
    cBrush.m_cInteractive.SetValue(bLive, Attribute::tfSilent);
    cBrush.m_cSmooth.SetValue(bSmooth, Attribute::tfSilent);
    double fStroke = 1e9, fLoop = 1e9, fWalk = 1e9;
    DistanceTester cWalk;
    std::vector<float> aPlain(l.m_pLevel->VertexCount(), 0.5f);
    float fSink = 0.0f;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        PaintStroke(cBrush, l);
        fStroke = std::min(fStroke, WeightSeconds(t0));
        t0 = std::chrono::steady_clock::now();
        for (int p = 0; p < s_iPatches; ++p)
        {
            const Vector c = l.m_pLevel->VertexPosition(PaintedLevel::Centre(p));
            const int r = int(s_fRadius);
            for (int j = int(c.y) - r; j <= int(c.y) + r; ++j)
                for (int i = int(c.x) - r; i <= int(c.x) + r; ++i)
                {
                    const unsigned v = unsigned(j) * (s_iSide + 1) + unsigned(i);
                    const float d = (l.m_pLevel->VertexPosition(v) - c).Length();
                    if (d > s_fRadius)
                        continue;
                    const float fFalloff = 1.0f - d / s_fRadius;
                    aPlain[v] = std::clamp(aPlain[v] + 0.001f * fFalloff, 0.0f, 1.0f);
                }
        }
        fLoop = std::min(fLoop, WeightSeconds(t0));
        fSink += aPlain[PaintedLevel::Centre(0)];
        t0 = std::chrono::steady_clock::now();
        for (int p = 0; p < s_iPatches; ++p)
        {
            const unsigned v = PaintedLevel::Centre(p);
            cWalk.m_cCentre = l.m_pLevel->VertexPosition(v);
            l.m_pLevel->EnumerateVertices(v - v / (s_iSide + 1), &cWalk);
        }
        fWalk = std::min(fWalk, WeightSeconds(t0));
    }
    benchmark::DoNotOptimize(fSink);
    state.counters["patch ms"] = fStroke * 1e3 / s_iPatches;
    state.counters["plain loop ms"] = fLoop * 1e3 / s_iPatches;
    state.counters["patch/plain"] = fStroke / fLoop;
    state.counters["vertex walk ms"] = fWalk * 1e3 / s_iPatches;
}

void BM_WeightFlood(benchmark::State &state)
{
    PaintedLevel &l = WeightLevel();
    WeightPainter cBrush;
    cBrush.m_cInteractive.SetValue(true, Attribute::tfSilent);
    double fFlood = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        cBrush.BeginStroke(l.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        cBrush.Flood(l.m_pLevel, 1.0f, false);
        cBrush.EndStroke();
        fFlood = std::min(fFlood, WeightSeconds(t0));
        // Undone untimed, so that every flood starts from the same weights rather than from
        // the last flood's, which leave nothing to change.
        cBrush.ExecuteAndInvert();
    }
    state.counters["flood ms"] = fFlood * 1e3;
}

/// The record of a whole stroke (committed: 32 bytes per touched vertex, live: 48), as the
/// undo history writes and reads it.
void BM_WeightRecordThroughStream(benchmark::State &state)
{
    PaintedLevel &l = WeightLevel();
    WeightPainter cBrush;
    cBrush.m_cInteractive.SetValue(state.range(0) != 0, Attribute::tfSilent);
    PaintStroke(cBrush, l);
    const qsizetype iStates = cBrush.IsLive() ? WeightPainter::s_aSavedStates.size() : WeightPainter::s_aNewSavedStates.size();
    // Written as the history writes a recorded stroke; the level is not in this file.
    cBrush.m_bRecording = true;
    cBrush.m_pMesh = nullptr;

    QTemporaryDir cFolder;
    const QString sStream = cFolder.filePath(QStringLiteral("record.kvx"));
    const QString sPlain = cFolder.filePath(QStringLiteral("plain.bin"));
    double fWrite = 1e9, fRead = 1e9, fFileWrite = 1e9, fFileRead = 1e9, fCopy = 1e9;
    qint64 iBytes = 0;
    for (auto _ : state)
    {
        auto t0 = std::chrono::steady_clock::now();
        {
            XStream cOut;
            cOut.Open(sStream, true);
            cOut.WritePointer(&cBrush);
            if (!cOut.Close())
            {
                state.SkipWithError("the record was not written");
                return;
            }
        }
        fWrite = std::min(fWrite, WeightSeconds(t0));
        iBytes = QFile(sStream).size();

        t0 = std::chrono::steady_clock::now();
        {
            XStream cIn;
            cIn.Open(sStream, false);
            std::unique_ptr<Node> pRead(cIn.ReadPointer());
            const qsizetype iRead = cBrush.IsLive() ? WeightPainter::s_aSavedStates.size() : WeightPainter::s_aNewSavedStates.size();
            if (!dynamic_cast<WeightPainter *>(pRead.get()) || iRead != iStates)
            {
                state.SkipWithError("the record did not come back");
                return;
            }
        }
        fRead = std::min(fRead, WeightSeconds(t0));

        const QByteArray aPlain(qsizetype(iBytes), '\x5a');
        t0 = std::chrono::steady_clock::now();
        {
            QFile cFile(sPlain);
            if (!cFile.open(QIODevice::WriteOnly) || cFile.write(aPlain) != aPlain.size() || !cFile.flush())
            {
                state.SkipWithError("the plain file was not written");
                return;
            }
        }
        fFileWrite = std::min(fFileWrite, WeightSeconds(t0));

        t0 = std::chrono::steady_clock::now();
        {
            QFile cFile(sPlain);
            if (!cFile.open(QIODevice::ReadOnly))
                return;
            const QByteArray aRead = cFile.readAll();
            benchmark::DoNotOptimize(aRead.constData());
        }
        fFileRead = std::min(fFileRead, WeightSeconds(t0));

        std::vector<char> aCopy(size_t(iBytes), '\0');
        t0 = std::chrono::steady_clock::now();
        std::memcpy(aCopy.data(), aPlain.constData(), size_t(iBytes));
        benchmark::DoNotOptimize(aCopy.data());
        fCopy = std::min(fCopy, WeightSeconds(t0));
    }
    const double fMB = double(iBytes) * 1e-6;
    state.counters["states"] = double(iStates);
    state.counters["record MB"] = fMB;
    state.counters["stream write MB/s"] = fMB / fWrite;
    state.counters["stream read MB/s"] = fMB / fRead;
    state.counters["QFile write MB/s"] = fMB / fFileWrite;
    state.counters["QFile read MB/s"] = fMB / fFileRead;
    state.counters["memcpy MB/s"] = fMB / fCopy;
}

} // namespace

BENCHMARK(BM_WeightStroke)->ArgNames({"live", "smooth"})->Args({0, 0})->Args({0, 1})->Args({1, 0})->Args({1, 1})
    ->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WeightFlood)->Iterations(3)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WeightRecordThroughStream)->ArgNames({"live"})->Arg(0)->Arg(1)->Iterations(5)->Unit(benchmark::kMillisecond)
    ->UseRealTime();
