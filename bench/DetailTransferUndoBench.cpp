// The undo record of a detail transfer onto a target whose highest level has 1 M vertices
// (a 500 × 500 grid subdivided once, joint weights on both levels), from a 100 × 100-face
// source subdivided once:
//   BM_TransferUndoRecord: the operation's record (state, positions, the highest level's
//     weights, every level's weights, the transfer node's settings) written to an undo file and
//     read back, beside memcpy of the same number of bytes (target: at least 50 % of memcpy's
//     rate), and the undo itself on the operation read back (target: below 0.3 s). The transfer
//     that makes the record runs once, untimed.
#include "BenchSupport.h"

#include "Bakeworks/AttributeTransfer.h"
#include "Bakeworks/AttributeTransferOperation.h"

#include "ClassDesc.h"
#include "Kernel.h"
#include "SubdivisionLevel.h"
#include "VertexDataProvider.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/SceneTestSupport.h"

#include <benchmark/benchmark.h>

#include <array>
#include <chrono>
#include <cstring>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

// Joint weights kept in plain arrays, which every level of the target starts with. Its priority
// is below the posing plug-in's, so weights that a transfer or its undo creates are the
// plug-in's, as in the program.
class BenchWeights : public VertexDataProvider
{
    KALVEX_DECLARE_CLASS(BenchWeights)

public:
    int ComponentCount() const override { return 2; }
    const void *VertexData(unsigned iVertex, int iComponent) const override
    {
        Fit(iVertex);
        return iComponent == 0 ? static_cast<const void *>(m_aJoints[iVertex].data())
                               : static_cast<const void *>(m_aWeights[iVertex].data());
    }
    void SetVertexData(unsigned iVertex, int iComponent, unsigned iElement, const void *pValue) override
    {
        Fit(iVertex);
        if (iComponent == 0)
            std::memcpy(&m_aJoints[iVertex][iElement & 3], pValue, sizeof(uint16_t));
        else
            std::memcpy(&m_aWeights[iVertex][iElement & 3], pValue, sizeof(float));
    }

private:
    void Fit(unsigned iVertex) const
    {
        if (iVertex >= m_aJoints.size())
        {
            m_aJoints.resize(iVertex + 1);
            m_aWeights.resize(iVertex + 1);
        }
    }
    mutable std::vector<std::array<uint16_t, 4>> m_aJoints;
    mutable std::vector<std::array<float, 4>> m_aWeights;
};

test::PlainMesh Scaled(test::PlainMesh m, float fScale, float fLift)
{
    for (Vector &p : m.m_aPositions)
        p = Vector(p.x * fScale, p.y * fScale, p.z + fLift);
    return m;
}

void Weigh(SubdivisionLevel &cLevel)
{
    auto *pData = dynamic_cast<VertexDataProvider *>(cLevel.ChildByClass(BenchWeights::StaticClass(), true));
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        for (unsigned k = 0; k < 4; ++k)
        {
            const uint16_t iJoint = uint16_t((v + k) % 40);
            const float fWeight = k == 0 ? 0.7f : 0.1f;
            pData->SetVertexData(v, 0, k, &iJoint);
            pData->SetVertexData(v, 1, k, &fWeight);
        }
}

void BM_TransferUndoRecord(benchmark::State &state)
{
    bench::QuietLog cQuiet;
    test::SceneFixture cScene;
    XGeometry *pTarget = cScene.AddGeometry(test::Grid(500, 500), 2);
    XGeometry *pSource = cScene.AddGeometry(Scaled(test::Grid(100, 100), 5.0f, 0.5f), 2);
    for (SubdivisionLevel *p = pTarget->LowestLevel(); p; p = p->NextLevel())
        Weigh(*p);
    pTarget->ChangeActiveLevel(pTarget->HighestLevel());

    auto pOperation = std::make_unique<AttributeTransferOperation>();
    pOperation->SetSourceGeometry(pSource);
    pOperation->SetTargetGeometry(pTarget);
    pOperation->SetSearchMethod(0);
    pOperation->SetSearchDistance(4.0f);
    pOperation->SetTransferSculptLayers(false);
    if (!pOperation->ExecuteAndInvert())
    {
        state.SkipWithError("the transfer did not run");
        return;
    }

    test::TemporaryFolder cFolder;
    double fWrite = 1e9, fRead = 1e9, fCopy = 1e9, fUndo = 0.0;
    uint64_t iBytes = 0;
    for (auto _ : state)
    {
        for (int iRound = 0; iRound < 3; ++iRound)
        {
            OperationBuffer cBuffer(cFolder.path() + QStringLiteral("/undo%1.tmp").arg(iRound));
            auto t0 = std::chrono::steady_clock::now();
            cBuffer.Store(pOperation.get(), false);
            fWrite = std::min(fWrite, bench::SecondsSince(t0));
            iBytes = cBuffer.CurrentPosition() - 4;

            std::vector<char> aFrom(iBytes, 1), aTo(iBytes);
            t0 = std::chrono::steady_clock::now();
            std::memcpy(aTo.data(), aFrom.data(), iBytes);
            benchmark::DoNotOptimize(aTo.data());
            fCopy = std::min(fCopy, bench::SecondsSince(t0));

            bool bJoined = false;
            t0 = std::chrono::steady_clock::now();
            std::unique_ptr<Node> pRead(cBuffer.Pop(bJoined));
            fRead = std::min(fRead, bench::SecondsSince(t0));
            auto *pUndo = dynamic_cast<AttributeTransferOperation *>(pRead.get());
            if (iRound == 2 && pUndo)
            {
                t0 = std::chrono::steady_clock::now();
                if (!pUndo->ExecuteAndInvert())
                    state.SkipWithError("the undo was refused");
                fUndo = bench::SecondsSince(t0);
            }
        }
    }
    const double fMegabytes = double(iBytes) * 1e-6;
    state.counters["record MB"] = fMegabytes;
    state.counters["write MB/s"] = fMegabytes / fWrite;
    state.counters["read MB/s"] = fMegabytes / fRead;
    state.counters["memcpy MB/s"] = fMegabytes / fCopy;
    state.counters["write/memcpy"] = fCopy / fWrite;
    state.counters["read/memcpy"] = fCopy / fRead;
    state.counters["undo s"] = fUndo;
    state.counters["target vertices"] = double(pTarget->HighestLevel()->VertexCount());
}
BENCHMARK(BM_TransferUndoRecord)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

ClassDesc BenchWeights::s_cMyClass(VertexDataProvider::StaticClass(), VertexDataProvider::StaticClass(),
                                   QStringLiteral("BenchWeights"), QStringLiteral("BenchWeights"),
                                   &BenchWeights::CreateInstances, -1, 0);
