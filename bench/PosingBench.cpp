// Posing figures: Bone::TransformToLive of 1 M points by a joint in rigid mode (dual
// quaternion) and in general mode (matrix), each beside a plain loop that applies the same
// matrix with Eigen in the same run, on one thread; "live/Eigen" is the ratio of the times.
// Joint weights on a level of 1 M vertices under a skeleton of 40 joints: subtree weights
// beside a plain loop over the records, adding and removing one joint's weight on every
// vertex, creating a joint from a 1 M-entry region, and the weight records through a stream
// beside memcpy of the same bytes.
#include "ClassDesc.h"
#include "Rovez/Bone.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "subdivision/XSubdivisionLevel.h"

#include <Eigen/Core>
#include <Eigen/StdVector>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

constexpr size_t s_iPoints = 1u << 20;

const std::vector<Vector> &Points()
{
    static const std::vector<Vector> s_aPoints = [] {
        std::mt19937 cRandom(3);
        std::uniform_real_distribution<float> cPlace(-10.0f, 10.0f);
        std::vector<Vector> aPoints(s_iPoints);
        for (Vector &v : aPoints)
            v = Vector(cPlace(cRandom), cPlace(cRandom), cPlace(cRandom));
        return aPoints;
    }();
    return s_aPoints;
}

double Seconds(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// A joint turned about a tilted axis and moved; in mode 2 also scaled unevenly.
Bone PosedBone(int iMode)
{
    Bone cBone;
    cBone.AddRotation(Vector(1, 2, 3), Vector(1, 1, 0), 0.8f);
    if (iMode == Bone::tmMatrix)
    {
        Matrix cScale;
        cScale.SetIdentity();
        cScale(0, 0) = 1.5f;
        cScale(2, 2) = 0.5f;
        cBone.AddTransformation(cScale);
    }
    return cBone;
}

void BM_TransformToLive(benchmark::State &state)
{
    const int iMode = int(state.range(0));
    const Bone cBone = PosedBone(iMode);
    if (cBone.m_iTransformationMode != iMode)
        state.SkipWithError("the joint is not in the mode asked for");
    const std::vector<Vector> &aPoints = Points();
    std::vector<Vector> aLive(aPoints.size());
    std::vector<Eigen::Vector3f> aEigen(aPoints.size());
    // The same transformation in Eigen's column form: p' = R·p + t, R the transpose of our
    // upper 3×3 and t our row 3.
    const Matrix cM = cBone.Transformation();
    Eigen::Matrix3f cRotation;
    Eigen::Vector3f cTranslation;
    for (int r = 0; r < 3; ++r)
    {
        for (int c = 0; c < 3; ++c)
            cRotation(c, r) = cM(r, c);
        cTranslation(r) = cM(3, r);
    }
    double fOurs = 1e9, fEigen = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < aPoints.size(); ++i)
            aLive[i] = cBone.TransformToLive(aPoints[i]);
        benchmark::DoNotOptimize(aLive.data());
        fOurs = std::min(fOurs, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < aPoints.size(); ++i)
            aEigen[i] = cRotation * Eigen::Vector3f(aPoints[i].x, aPoints[i].y, aPoints[i].z) + cTranslation;
        benchmark::DoNotOptimize(aEigen.data());
        fEigen = std::min(fEigen, Seconds(t1));
    }
    state.counters["points"] = double(aPoints.size());
    state.counters["live ms"] = fOurs * 1e3;
    state.counters["Eigen ms"] = fEigen * 1e3;
    state.counters["live/Eigen"] = fOurs / fEigen;
}

constexpr unsigned s_iVertices = 1u << 20;
constexpr int s_iJoints = 40;

/// A skeleton of 40 joints (joint i below joint (i − 1) / 3) whose geometry has one level of
/// 1 M vertices, each weighted to four distinct joints.
struct PosedLevel
{
    PosedLevel()
    {
        m_pSkeleton = new Skeleton();
        m_pGeometry = new XGeometry();
        m_pGeometry->AddLevel(new XSubdivisionLevel(0, s_iVertices, 0, 0, true), false);
        m_pSkeleton->AddGeometry(m_pGeometry);
        for (int i = 1; i < s_iJoints; ++i)
        {
            auto *pJoint = new Bone(m_pSkeleton, -1);
            pJoint->AddGeometry(m_pGeometry);
            m_pSkeleton->Bone(uint8_t((i - 1) / 3))->AddChild(pJoint);
        }
        m_pData = new MeshBoneData();
        m_pData->m_pSkeleton = m_pSkeleton;
        m_pGeometry->LowestLevel()->AddChild(m_pData);
        std::mt19937 cRandom(5);
        std::uniform_int_distribution<int> cJoint(1, s_iJoints - 1);
        std::uniform_real_distribution<float> cWeight(0.05f, 1.0f);
        for (MeshBoneData::VertexData &r : m_pData->m_aVertexData)
        {
            float fSum = 0.0f;
            for (int k = 0; k < 4; ++k)
            {
                int j = cJoint(cRandom);
                while (std::find(r.m_aBones, r.m_aBones + k, uint8_t(j)) != r.m_aBones + k)
                    j = cJoint(cRandom);
                r.m_aBones[k] = uint8_t(j);
                fSum += r.m_aWeights[k] = cWeight(cRandom);
            }
            for (float &w : r.m_aWeights)
                w /= fSum;
        }
        m_aRecords = m_pData->m_aVertexData;
    }

    void Restore() { m_pData->m_aVertexData = m_aRecords; }

    Skeleton *m_pSkeleton;
    XGeometry *m_pGeometry;
    MeshBoneData *m_pData;
    QVector<MeshBoneData::VertexData> m_aRecords;
};

PosedLevel &Level()
{
    static PosedLevel *s_pLevel = new PosedLevel();
    return *s_pLevel;
}

void BM_SubtreeWeight(benchmark::State &state)
{
    PosedLevel &l = Level();
    l.Restore();
    MeshBoneData &md = *l.m_pData;
    const uint8_t iJoint = 2; // a joint with a subtree of its own
    MeshBoneData::SubtreeMarks cMarks;
    cMarks.Mark(l.m_pSkeleton->Bone(iJoint));
    const float *pMarks = cMarks.m_aMarks.data();
    double fOurs = 1e9, fPlain = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        float fSum = 0.0f;
        for (unsigned v = 0; v < s_iVertices; ++v)
            fSum += md.VertexWeight(v, iJoint, true, true);
        benchmark::DoNotOptimize(fSum);
        fOurs = std::min(fOurs, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        float fPlainSum = 0.0f;
        for (const MeshBoneData::VertexData &r : std::as_const(md.m_aVertexData))
        {
            const float f = pMarks[r.m_aBones[0]] * r.m_aWeights[0] + pMarks[r.m_aBones[1]] * r.m_aWeights[1] +
                            pMarks[r.m_aBones[2]] * r.m_aWeights[2] + pMarks[r.m_aBones[3]] * r.m_aWeights[3];
            fPlainSum += f >= 1.000001f ? 1.0f : f;
        }
        benchmark::DoNotOptimize(fPlainSum);
        fPlain = std::min(fPlain, Seconds(t1));
    }
    state.counters["M/s"] = s_iVertices / fOurs * 1e-6;
    state.counters["plain M/s"] = s_iVertices / fPlain * 1e-6;
    state.counters["ours/plain"] = fOurs / fPlain;
}

void BM_AddAndRemoveWeight(benchmark::State &state)
{
    PosedLevel &l = Level();
    MeshBoneData &md = *l.m_pData;
    const uint8_t iJoint = 14; // three joints deep
    double fAdd = 1e9, fRemove = 1e9;
    for (auto _ : state)
    {
        l.Restore();
        const auto t0 = std::chrono::steady_clock::now();
        for (unsigned v = 0; v < s_iVertices; ++v)
            md.AddWeight(v, iJoint, 0.1f, true);
        fAdd = std::min(fAdd, Seconds(t0));
        const auto t1 = std::chrono::steady_clock::now();
        for (unsigned v = 0; v < s_iVertices; ++v)
            md.RemoveWeight(v, iJoint, -0.2f, true);
        fRemove = std::min(fRemove, Seconds(t1));
    }
    l.Restore();
    state.counters["add s"] = fAdd;
    state.counters["remove s"] = fRemove;
}

void BM_CreateChildBone(benchmark::State &state)
{
    PosedLevel &l = Level();
    QVector<float> aRegion(qsizetype(s_iVertices), 0.0f);
    for (unsigned v = 0; v < s_iVertices; v += 3)
        aRegion[v] = 0.5f;
    double fBest = 1e9;
    for (auto _ : state)
    {
        l.Restore();
        const auto t0 = std::chrono::steady_clock::now();
        Bone *pNew = l.m_pSkeleton->CreateChildBone(aRegion, Vector(), l.m_pData, -1);
        fBest = std::min(fBest, Seconds(t0));
        if (!pNew)
        {
            state.SkipWithError("no joint was made");
            return;
        }
        // Undone by hand: the moved joints go back, the slot is freed.
        auto *pParent = dynamic_cast<Bone *>(pNew->Parent());
        while (TreeNode *pChild = pNew->FirstChild())
            pParent->AddChild(pChild);
        pParent->RemoveChild(pNew);
        l.m_pSkeleton->m_aBones[pNew->m_iIndex] = nullptr;
        delete pNew;
    }
    l.Restore();
    state.counters["s"] = fBest;
}

/// A stream in memory, storing or loading at the current versions; node references are
/// stored as none.
class MemoryStream : public Stream
{
public:
    explicit MemoryStream(QByteArray *pBytes, bool bStoring) : m_pBytes(pBytes), m_bStoring(bStoring) {}

    bool IsStoring() const override { return m_bStoring; }
    bool IsOlderThan(int iVersion) const override { return s_iCurrentVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return s_iCurrentVersion > iVersion; }
    int Version() const override { return s_iCurrentVersion; }
    int ClassVersion(const ClassDesc *pClass) const override { return pClass->FileVersion(); }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_pBytes->append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        iSize = std::min<uint64_t>(iSize, uint64_t(m_pBytes->size() - m_iAt));
        std::memcpy(pData, m_pBytes->constData() + m_iAt, iSize);
        m_iAt += qsizetype(iSize);
        return iSize;
    }
    void WritePointer(Node *) override { *this << int32_t(-1); }
    Node *ReadPointer() override
    {
        ReadInt();
        return nullptr;
    }

private:
    QByteArray *m_pBytes;
    bool m_bStoring;
    qsizetype m_iAt = 0;
};

void BM_WeightRecordsThroughStream(benchmark::State &state)
{
    PosedLevel &l = Level();
    l.Restore();
    MeshBoneData cSaved;
    cSaved.m_aVertexData = l.m_aRecords;
    const uint64_t iBytes = uint64_t(s_iVertices) * sizeof(MeshBoneData::VertexData);
    QByteArray aFile, aCopy(qsizetype(iBytes), Qt::Uninitialized);
    aFile.reserve(qsizetype(iBytes + 4096));
    double fWrite = 1e9, fRead = 1e9, fCopy = 1e9, fFreshCopy = 1e9;
    for (auto _ : state)
    {
        aFile.resize(0); // keeps its capacity, as a file stream keeps its buffer
        const auto t0 = std::chrono::steady_clock::now();
        MemoryStream cOut(&aFile, true);
        cSaved.Serialize(cOut);
        fWrite = std::min(fWrite, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        MeshBoneData cLoaded;
        MemoryStream cIn(&aFile, false);
        cLoaded.Serialize(cIn);
        benchmark::DoNotOptimize(cLoaded.m_aVertexData.constData());
        fRead = std::min(fRead, Seconds(t1));
        if (cLoaded.m_aVertexData.size() != cSaved.m_aVertexData.size())
        {
            state.SkipWithError("the records did not come back");
            return;
        }

        const auto t2 = std::chrono::steady_clock::now();
        std::memcpy(aCopy.data(), cSaved.m_aVertexData.constData(), iBytes);
        benchmark::DoNotOptimize(aCopy.data());
        fCopy = std::min(fCopy, Seconds(t2));

        // Reading must place the records in new memory; so does this copy.
        const auto t3 = std::chrono::steady_clock::now();
        QVector<MeshBoneData::VertexData> aFresh;
        aFresh.reserve(cSaved.m_aVertexData.size());
        std::memcpy(static_cast<void *>(aFresh.data()), cSaved.m_aVertexData.constData(), iBytes);
        benchmark::DoNotOptimize(aFresh.data());
        fFreshCopy = std::min(fFreshCopy, Seconds(t3));
    }
    state.counters["write MB/s"] = double(iBytes) / fWrite * 1e-6;
    state.counters["read MB/s"] = double(iBytes) / fRead * 1e-6;
    state.counters["memcpy MB/s"] = double(iBytes) / fCopy * 1e-6;
    state.counters["memcpy to new MB/s"] = double(iBytes) / fFreshCopy * 1e-6;
}

} // namespace

BENCHMARK(BM_SubtreeWeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAndRemoveWeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateChildBone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightRecordsThroughStream)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformToLive)->ArgName("mode")->Arg(Bone::tmRigid)->Arg(Bone::tmMatrix)->Unit(benchmark::kMillisecond);
