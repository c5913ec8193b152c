// Posing figures: Bone::TransformToLive of 1 M points by a joint in rigid mode (dual
// quaternion) and in general mode (matrix), each beside a plain loop that applies the same
// matrix with Eigen in the same run, on one thread; "live/Eigen" is the ratio of the times.
// Joint weights on a level of 1 M vertices under a skeleton of 40 joints: subtree weights
// beside a plain loop over the records, adding and removing one joint's weight on every
// vertex, creating a joint from a 1 M-entry region, and the weight records through a stream
// beside memcpy of the same bytes. Making a pose permanent on that level (Skeleton::FinalizeMesh)
// with the linear and the dual-quaternion blend, beside a plain loop computing the same blends
// with Eigen. Ten smoothing passes over the weights of a 1 M-vertex grid beside ten plain passes
// that read every record's four neighbours (the memory floor). The initial parent weights of 50
// joints on 1 M vertices beside one plain pass over the records per joint, and carrying the
// weights of a 10,000-quad level 0 with 40 joints to its level 4 (ten smoothing passes timed
// apart). PosingDrawBench.cpp adds the frame of a posed cylinder drawn on the graphics card.
#include "ClassDesc.h"
#include "LayerMeshData.h"
#include "RandomJointWeights.h"
#include "Rovez/Bone.h"
#include "Rovez/LayerAdjuster.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/PosingOperation.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "Stream.h"
#include "mesh/XGeometry.h"
#include "objectmodel/XStream.h"
#include "subdivision/XSubdivisionLevel.h"

#include <Eigen/Core>
#include <Eigen/Geometry>
#include <Eigen/StdVector>

#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>
#include <memory>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

// Must not be smaller than s_iVertices: BM_FinalizeMesh takes its rest positions from the first
// s_iVertices of these points. Both are 1,048,576 now.
constexpr size_t s_iPoints = 1u << 20;

// Built on the first call and kept until the program ends, so no timed loop pays for drawing the
// points as long as Points() is called before the clock starts. The fixed seed gives both
// transformation modes the same input, with coordinates from -10 up to 10.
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

// Elapsed time on the steady clock, which does not jump when the system time is changed. The
// result is in seconds; callers multiply by 1e3 for milliseconds or divide a count by it for a
// rate.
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
        // Factors 1.5, 1 and 0.5 along x, y and z. A unit dual quaternion holds a rotation and a
        // shift but no scale, so this step needs the matrix mode; the caller checks that the joint
        // really got there.
        Matrix cScale;
        cScale.SetIdentity();
        cScale(0, 0) = 1.5f;
        cScale(2, 2) = 0.5f;
        cBone.AddTransformation(cScale);
    }
    return cBone;
}

// Both loops run over the same points within one iteration, so their ratio is taken under the same
// machine load. Each keeps its own best time, which need not come from the same iteration.
void BM_TransformToLive(benchmark::State &state)
{
    const int iMode = int(state.range(0));
    const Bone cBone = PosedBone(iMode);
    // An error set before the loop keeps the range-for from running its body, so no time is taken
    // in the wrong mode.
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
        // The indices are swapped on purpose: cM(0, 1) goes to cRotation(1, 0). Without the swap
        // Eigen would apply the inverse turn in rigid mode and the two loops would no longer do
        // the same work.
        for (int c = 0; c < 3; ++c)
            cRotation(c, r) = cM(r, c);
        cTranslation(r) = cM(3, r);
    }
    // Larger than any real run, so the first measurement replaces it.
    double fOurs = 1e9, fEigen = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (size_t i = 0; i < aPoints.size(); ++i)
            aLive[i] = cBone.TransformToLive(aPoints[i]);
        // Makes the result visible to the outside as far as the compiler knows; otherwise it could
        // drop the loop, since nobody reads aLive afterwards.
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
// The records are drawn for this many joints. Joint numbers are passed as uint8_t, so the count
// has to stay within 256.
constexpr int s_iJoints = 40;

/// A skeleton of 40 joints (joint i below joint (i − 1) / 3) whose geometry has one level of
/// 1 M vertices, each weighted to four distinct joints.
struct PosedLevel
{
    // Makes joints 1 to 39; slot 0 is there as soon as the skeleton is. The loop counts on joint i
    // landing in slot i, and since (i - 1) / 3 is less than i, the parent exists when it is looked
    // up. Joints 1, 2 and 3 hang below 0, joints 4, 5 and 6 below 1, and so on.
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
        // A fixed seed, so every run of the program measures the same weights.
        std::mt19937 cRandom(5);
        bench::FillRandomJointWeights(m_pData->m_aVertexData, s_iJoints, cRandom);
        // The snapshot that Restore() goes back to. It must be taken after the random fill and is
        // not written again.
        m_aRecords = m_pData->m_aVertexData;
    }

    // Puts back the records only; joints, positions and parent weights stay as a benchmark left
    // them. QVector shares its data on assignment, so this is cheap, and the full copy is made at
    // the first write to either array.
    void Restore() { m_pData->m_aVertexData = m_aRecords; }

    Skeleton *m_pSkeleton;
    XGeometry *m_pGeometry;
    MeshBoneData *m_pData;
    QVector<MeshBoneData::VertexData> m_aRecords;
};

// One instance for the whole program, made on first use and not deleted, because building it takes
// long. Benchmarks therefore see each other's changes: each one calls Restore() before it uses the
// records in m_pData, or reads m_aRecords directly, and joints added by one remain for those that
// follow.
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
    // Joints 7, 8 and 9 lie below it, and 22 to 30 below those.
    const uint8_t iJoint = 2; // a joint with a subtree of its own
    MeshBoneData::SubtreeMarks cMarks;
    // Fills a table with one factor per joint number, which the plain loop multiplies by the
    // weights. With 1 inside the subtree and 0 outside, a record with joints 7, 1, 22, 5 and
    // weights 0.4, 0.3, 0.2, 0.1 sums to 0.4 + 0.2 = 0.6.
    cMarks.Mark(l.m_pSkeleton->Bone(iJoint));
    const float *pMarks = cMarks.m_aMarks.data();
    double fOurs = 1e9, fPlain = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        float fSum = 0.0f;
        // The sum gives every call a use, so the compiler cannot leave any of them out.
        for (unsigned v = 0; v < s_iVertices; ++v)
            fSum += md.VertexWeight(v, iJoint, true, true);
        benchmark::DoNotOptimize(fSum);
        fOurs = std::min(fOurs, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        float fPlainSum = 0.0f;
        // After Restore() the array may still be shared with the snapshot. Looping over it as
        // non-const would make QVector copy all the records first, inside the timed part; as_const
        // reads the shared data in place.
        for (const MeshBoneData::VertexData &r : std::as_const(md.m_aVertexData))
        {
            const float f = pMarks[r.m_aBones[0]] * r.m_aWeights[0] + pMarks[r.m_aBones[1]] * r.m_aWeights[1] +
                            pMarks[r.m_aBones[2]] * r.m_aWeights[2] + pMarks[r.m_aBones[3]] * r.m_aWeights[3];
            // A sum at or above 1.000001 counts as exactly 1, so 1.02 becomes 1, while a smaller
            // rounding excess passes unchanged.
            fPlainSum += f >= 1.000001f ? 1.0f : f;
        }
        benchmark::DoNotOptimize(fPlainSum);
        fPlain = std::min(fPlain, Seconds(t1));
    }
    // Millions of vertices per second: 1,048,576 vertices in 0.01 s give about 105.
    state.counters["M/s"] = s_iVertices / fOurs * 1e-6;
    state.counters["plain M/s"] = s_iVertices / fPlain * 1e-6;
    state.counters["ours/plain"] = fOurs / fPlain;
}

// Removal works on the records that adding has just left, so the order of the two loops matters.
// Taking weight off does not bring back the starting records, hence the Restore() at the start of
// each iteration, before the clock.
void BM_AddAndRemoveWeight(benchmark::State &state)
{
    PosedLevel &l = Level();
    MeshBoneData &md = *l.m_pData;
    // Its chain of parents is 13 / 3 = 4, then 3 / 3 = 1, then 0.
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
    // Leaves the shared level as it was found.
    l.Restore();
    state.counters["add s"] = fAdd;
    state.counters["remove s"] = fRemove;
}

// Times one CreateChildBone call per iteration, then takes the new joint out of the skeleton
// again, so that each call starts from the same tree and the same records.
void BM_CreateChildBone(benchmark::State &state)
{
    PosedLevel &l = Level();
    QVector<float> aRegion(qsizetype(s_iVertices), 0.0f);
    // Every third vertex gets 0.5, which makes 349,526 vertices in the region; the others stay at
    // 0.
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
            // SkipWithError does not end a range-for loop by itself, so the return is needed; the
            // code below would also use the null pointer.
            return;
        }
        // Undone by hand: the moved joints go back, the slot is freed.
        auto *pParent = dynamic_cast<Bone *>(pNew->Parent());
        // The loop ends because AddChild takes the child away from pNew, so that FirstChild()
        // gives the next one and finally null.
        while (TreeNode *pChild = pNew->FirstChild())
            pParent->AddChild(pChild);
        pParent->RemoveChild(pNew);
        // Has to come before the delete, as it reads the joint's index. If the slot kept its
        // pointer, the skeleton would go on pointing at a deleted joint.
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
    // Keeps the pointer without owning the bytes, so the array must outlive the stream. Reading
    // starts at the first byte; writing appends after what the array already holds.
    explicit MemoryStream(QByteArray *pBytes, bool bStoring) : m_pBytes(pBytes), m_bStoring(bStoring) {}

    bool IsStoring() const override { return m_bStoring; }
    // Both comparisons are strict: for the current version itself, IsOlderThan and IsNewerThan are
    // both false.
    bool IsOlderThan(int iVersion) const override { return s_iCurrentVersion < iVersion; }
    bool IsNewerThan(int iVersion) const override { return s_iCurrentVersion > iVersion; }
    int Version() const override { return s_iCurrentVersion; }
    // Gives the version the class has now, so loading takes the same path as data just stored.
    int ClassVersion(const ClassDesc *pClass) const override { return pClass->FileVersion(); }
    uint64_t Write(const void *pData, uint64_t iSize) override
    {
        m_pBytes->append(static_cast<const char *>(pData), qsizetype(iSize));
        return iSize;
    }
    uint64_t Read(void *pData, uint64_t iSize) override
    {
        // Never reads past the end: with 10 bytes left, a request for 16 copies 10 and returns 10,
        // and the next one returns 0. The caller has to look at the returned count to notice.
        iSize = std::min<uint64_t>(iSize, uint64_t(m_pBytes->size() - m_iAt));
        std::memcpy(pData, m_pBytes->constData() + m_iAt, iSize);
        m_iAt += qsizetype(iSize);
        return iSize;
    }
    // Puts a number in place of the node, and ReadPointer() has to take that number out again, or
    // everything read after it would be shifted.
    void WritePointer(Node *) override { *this << int32_t(-1); }
    Node *ReadPointer() override
    {
        ReadInt();
        return nullptr;
    }

private:
    QByteArray *m_pBytes;
    bool m_bStoring;
    // The reading position in bytes; writing does not use it.
    qsizetype m_iAt = 0;
};

// Four times over the same bytes: storing, loading, a copy into memory used again in each
// iteration, and a copy into newly reserved memory. The last one is the fair partner for loading,
// which also has to allocate.
void BM_WeightRecordsThroughStream(benchmark::State &state)
{
    PosedLevel &l = Level();
    l.Restore();
    MeshBoneData cSaved;
    cSaved.m_aVertexData = l.m_aRecords;
    const uint64_t iBytes = uint64_t(s_iVertices) * sizeof(MeshBoneData::VertexData);
    QByteArray aFile, aCopy(qsizetype(iBytes), Qt::Uninitialized);
    // The extra 4096 bytes leave room for what Serialize stores beside the records, so that the
    // array need not grow and move during the timed write.
    aFile.reserve(qsizetype(iBytes + 4096));
    double fWrite = 1e9, fRead = 1e9, fCopy = 1e9, fFreshCopy = 1e9;
    for (auto _ : state)
    {
        aFile.resize(0); // keeps its capacity, as a file stream keeps its buffer
        const auto t0 = std::chrono::steady_clock::now();
        MemoryStream cOut(&aFile, true);
        cSaved.Serialize(cOut);
        fWrite = std::min(fWrite, Seconds(t0));

        // Started before cLoaded exists, so the allocation of its records counts as part of
        // reading.
        const auto t1 = std::chrono::steady_clock::now();
        MeshBoneData cLoaded;
        MemoryStream cIn(&aFile, false);
        cLoaded.Serialize(cIn);
        benchmark::DoNotOptimize(cLoaded.m_aVertexData.constData());
        fRead = std::min(fRead, Seconds(t1));
        // Compares the number of records, not their contents.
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
        // The size stays 0: the bytes go into reserved room only. A resize would first initialise
        // every record and add a second pass over the memory.
        QVector<MeshBoneData::VertexData> aFresh;
        aFresh.reserve(cSaved.m_aVertexData.size());
        std::memcpy(static_cast<void *>(aFresh.data()), cSaved.m_aVertexData.constData(), iBytes);
        benchmark::DoNotOptimize(aFresh.data());
        fFreshCopy = std::min(fFreshCopy, Seconds(t3));
    }
    // Megabytes here are 10^6 bytes.
    state.counters["write MB/s"] = double(iBytes) / fWrite * 1e-6;
    state.counters["read MB/s"] = double(iBytes) / fRead * 1e-6;
    state.counters["memcpy MB/s"] = double(iBytes) / fCopy * 1e-6;
    state.counters["memcpy to new MB/s"] = double(iBytes) / fFreshCopy * 1e-6;
}

/// The undo record of a baked pose: one mesh shape of a million positions and 64 joint
/// states, written to a file through the scene stream and read back, beside writing and
/// reading the same bytes with QFile in the same run.
void BM_BakeRecordThroughStream(benchmark::State &state)
{
    constexpr unsigned iVertices = 1000000;
    PosingOperation cRecord;
    cRecord.m_eType = PosingOperation::typeUnbakePose;
    MeshShape cShape;
    cShape.m_aValues.resize(iVertices);
    for (unsigned v = 0; v < iVertices; ++v)
        cShape.m_aValues[v] = Vector(float(v), 0.5f * float(v), 1.0f);
    cRecord.m_aMeshShapes.append(cShape);
    cRecord.m_aJointStates.resize(64);
    QTemporaryDir cFolder;
    const QString sStream = cFolder.filePath(QStringLiteral("record.kvx"));
    const QString sPlain = cFolder.filePath(QStringLiteral("plain.bin"));
    // The size of the contents alone: the positions plus 64 joint states counted as 208 bytes
    // each. The same figure is used for all four rates, so they can be compared directly.
    const uint64_t iBytes = uint64_t(iVertices) * sizeof(Vector) + 64 * 208;
    QByteArray aPlain(qsizetype(iBytes), '\x5a');
    double fWrite = 1e9, fRead = 1e9, fFileWrite = 1e9, fFileRead = 1e9;
    for (auto _ : state)
    {
        // The inner block ends the stream's life before the time is read, so opening, closing and
        // destroying it are all included.
        const auto t0 = std::chrono::steady_clock::now();
        {
            XStream cOut;
            cOut.Open(sStream, true);
            cOut.WritePointer(&cRecord);
            // The result of Close() decides whether the record counts as written.
            if (!cOut.Close())
            {
                state.SkipWithError("the record was not written");
                return;
            }
        }
        fWrite = std::min(fWrite, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        {
            XStream cIn;
            cIn.Open(sStream, false);
            // The node that was read belongs to this pointer. It is declared after cIn and so is
            // deleted before the stream goes, still within the timed part.
            std::unique_ptr<Node> pRead(cIn.ReadPointer());
            auto *pOperation = dynamic_cast<PosingOperation *>(pRead.get());
            // The order of the tests matters: the pointer is checked before it is used, and the
            // number of shapes before shape 0 is looked at.
            if (!pOperation || pOperation->m_aMeshShapes.size() != 1 || pOperation->m_aMeshShapes[0].m_aValues.size() != iVertices)
            {
                state.SkipWithError("the record did not come back");
                return;
            }
            benchmark::DoNotOptimize(pOperation->m_aMeshShapes[0].m_aValues.constData());
        }
        fRead = std::min(fRead, Seconds(t1));

        const auto t2 = std::chrono::steady_clock::now();
        {
            QFile cFile(sPlain);
            // flush() hands QFile's buffer to the operating system. It does not wait for the disk,
            // so the rate may be that of the system's file cache.
            if (!cFile.open(QIODevice::WriteOnly) || cFile.write(aPlain) != aPlain.size() || !cFile.flush())
            {
                state.SkipWithError("the plain file was not written");
                return;
            }
        }
        fFileWrite = std::min(fFileWrite, Seconds(t2));

        const auto t3 = std::chrono::steady_clock::now();
        {
            QFile cFile(sPlain);
            if (!cFile.open(QIODevice::ReadOnly))
                return;
            const QByteArray aRead = cFile.readAll();
            benchmark::DoNotOptimize(aRead.constData());
        }
        fFileRead = std::min(fFileRead, Seconds(t3));
    }
    state.counters["stream write MB/s"] = double(iBytes) / fWrite * 1e-6;
    state.counters["stream read MB/s"] = double(iBytes) / fRead * 1e-6;
    state.counters["QFile write MB/s"] = double(iBytes) / fFileWrite * 1e-6;
    state.counters["QFile read MB/s"] = double(iBytes) / fFileRead * 1e-6;
    // The plain file's time divided by the stream's, the other way round from "ours/plain"
    // elsewhere: 10 ms for the file and 20 ms for the stream give 0.5, and higher is better for
    // the stream.
    state.counters["write ratio"] = fFileWrite / fWrite;
    state.counters["read ratio"] = fFileRead / fRead;
}

/// The same blend as the skeleton's, written with Eigen: per joint a matrix (p' = M·p + t in
/// column form) or a unit dual quaternion; terms turned to the heaviest one's hemisphere.
struct EigenJoint
{
    Eigen::Matrix3f m_cLinear;
    Eigen::Vector3f m_cShift;
    Eigen::Vector4f m_cReal; ///< x, y, z, w
    Eigen::Vector4f m_cDual;
};

// Where p ends up under the weighted blend of up to four joints. It does not check the joint
// numbers, so aJoints needs an entry for every number a record can hold.
Eigen::Vector3f EigenBlend(const std::vector<EigenJoint> &aJoints, const MeshBoneData::VertexData &r, const Eigen::Vector3f &p,
                           bool bLinear)
{
    // The weight given to no joint, which stays with the unmoved position: weights 0.5, 0.2, 0.1
    // and 0.1 leave 0.1. In both blends it enters as a fifth term with the identity, so a vertex
    // without weights stays where it is.
    const float fRest = 1.0f - r.m_aWeights[0] - r.m_aWeights[1] - r.m_aWeights[2] - r.m_aWeights[3];
    if (bLinear)
    {
        // The rest adds to the matrix but not to the shift, as the identity moves nothing.
        Eigen::Matrix3f cM = fRest * Eigen::Matrix3f::Identity();
        Eigen::Vector3f cT = Eigen::Vector3f::Zero();
        for (int k = 0; k < 4; ++k)
        {
            const EigenJoint &j = aJoints[r.m_aBones[k]];
            cM += r.m_aWeights[k] * j.m_cLinear;
            cT += r.m_aWeights[k] * j.m_cShift;
        }
        return cM * p + cT;
    }
    // On equal weights the earlier slot wins, because the comparison is strict.
    int iHeaviest = 0;
    for (int k = 1; k < 4; ++k)
        if (r.m_aWeights[k] > r.m_aWeights[iHeaviest])
            iHeaviest = k;
    // The rest can be the heaviest term too. Weights 0.3 and 0.2 leave a rest of 0.5, so the
    // identity becomes the pivot; with 0.5 and 0.1 the rest is 0.4 and the first joint is the
    // pivot.
    const Eigen::Vector4f cPivot = fRest > r.m_aWeights[iHeaviest] ? Eigen::Vector4f(0, 0, 0, 1)
                                                                  : aJoints[r.m_aBones[iHeaviest]].m_cReal;
    // The dot product of the identity with the pivot is just the pivot's w, so its sign tells
    // whether the rest has to be flipped.
    Eigen::Vector4f cReal = (cPivot.w() < 0.0f ? -fRest : fRest) * Eigen::Vector4f(0, 0, 0, 1);
    Eigen::Vector4f cDual = Eigen::Vector4f::Zero();
    for (int k = 0; k < 4; ++k)
    {
        const EigenJoint &j = aJoints[r.m_aBones[k]];
        // q and -q stand for the same turn but cancel when added: half of each gives zero, and the
        // division by the norm below would fail. The flipped weight goes to the real and the dual
        // part alike, since changing one alone would reverse the shift.
        const float w = j.m_cReal.dot(cPivot) < 0.0f ? -r.m_aWeights[k] : r.m_aWeights[k];
        cReal += w * j.m_cReal;
        cDual += w * j.m_cDual;
    }
    const float fInverse = 1.0f / cReal.norm();
    // Both parts are divided by the length of the real part. Eigen takes the four numbers in the
    // order x, y, z, w, the order in which EigenJoint stores them.
    const Eigen::Quaternionf q(cReal * fInverse), d(cDual * fInverse);
    // Turns p by q, then adds the shift, which is twice the vector part of d times the conjugate
    // of q. vec() drops the scalar part, which blending can leave different from zero.
    return q * p + 2.0f * (d * q.conjugate()).vec();
}

void BM_FinalizeMesh(benchmark::State &state)
{
    const bool bLinear = state.range(0) == Bone::tmMatrix;
    PosedLevel &l = Level();
    l.Restore();
    // Static because this benchmark runs once per mode on the same geometry; otherwise the second
    // run would attach a second reference.
    static SkeletonReference *s_pReference = [&] {
        auto *pReference = new SkeletonReference();
        l.m_pGeometry->AddChild(pReference);
        pReference->m_pSkeleton.SetValue(l.m_pSkeleton, Attribute::tfSilent);
        return pReference;
    }();
    benchmark::DoNotOptimize(s_pReference);
    SubdivisionLevel *pLevel = l.m_pGeometry->LowestLevel();
    std::vector<Vector> aRest(Points().begin(), Points().begin() + s_iVertices);
    // Every joint turned about an axis of its own; for the linear blend the skeleton also
    // scales, which every joint below it takes on.
    for (int i = 0; i < s_iJoints; ++i)
    {
        // The skeleton is shared and may still carry the pose of an earlier run. Clearing every
        // joint, slot 0 included, makes the turns below start from the identity.
        Bone *pJoint = l.m_pSkeleton->Bone(uint8_t(i));
        pJoint->Finalize();
        pJoint->m_mAccumulated.SetIdentity();
        pJoint->m_iTransformationMode = Bone::tmNone;
    }
    // The angle grows from 0.05 for joint 1 to 1.95 for joint 39. Joint 0 is left out, so in the
    // rigid run it stays unturned, and in the linear run it gets just the scale.
    for (int i = 1; i < s_iJoints; ++i)
        l.m_pSkeleton->Bone(uint8_t(i))->AddRotation(Vector(float(i), 0, 1), Vector(1, float(i % 3), 1), 0.05f * float(i));
    if (bLinear)
    {
        Matrix cScale;
        cScale.SetIdentity();
        cScale(1, 1) = 1.2f;
        l.m_pSkeleton->AddTransformation(cScale);
    }
    // The skeleton picks its blend from the state of its joints; this makes sure that it picked
    // the one the Eigen loop is going to compute.
    if ((l.m_pSkeleton->Type() == TransformationPalette::ttMatrix) != bLinear)
        state.SkipWithError("the skeleton is not in the blend asked for");

    // One entry for every value of a uint8_t, so that EigenBlend can look up a joint number
    // without a range check.
    std::vector<EigenJoint> aJoints(256);
    for (int i = 0; i < 256; ++i)
    {
        const Matrix cM = l.m_pSkeleton->AsMatrix(i);
        const DualQuaternion cD = l.m_pSkeleton->AsDualQuaternion(i);
        EigenJoint &j = aJoints[size_t(i)];
        for (int r = 0; r < 3; ++r)
        {
            for (int c = 0; c < 3; ++c)
                j.m_cLinear(c, r) = cM(r, c);
            j.m_cShift(r) = cM(3, r);
        }
        j.m_cReal = Eigen::Vector4f(cD.real.x, cD.real.y, cD.real.z, cD.real.w);
        j.m_cDual = Eigen::Vector4f(cD.dual.x, cD.dual.y, cD.dual.z, cD.dual.w);
    }
    std::vector<Eigen::Vector3f> aEigen(s_iVertices);
    double fOurs = 1e9, fEigen = 1e9;
    for (auto _ : state)
    {
        // FinalizeMesh overwrites the positions. Without this the next iteration would pose a mesh
        // that is already posed, and the comparison with Eigen below would fail. It is done before
        // the clock starts.
        for (unsigned v = 0; v < s_iVertices; ++v)
            pLevel->SetVertexPosition(v, aRest[v]);
        const auto t0 = std::chrono::steady_clock::now();
        l.m_pSkeleton->FinalizeMesh(pLevel);
        fOurs = std::min(fOurs, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        // Reads the snapshot, which after Restore() holds the same weights as the level, and the
        // rest positions from aRest instead of the changed level.
        for (unsigned v = 0; v < s_iVertices; ++v)
            aEigen[v] = EigenBlend(aJoints, l.m_aRecords[v], Eigen::Vector3f(aRest[v].x, aRest[v].y, aRest[v].z), bLinear);
        benchmark::DoNotOptimize(aEigen.data());
        fEigen = std::min(fEigen, Seconds(t1));
    }
    // The two agree.
    for (unsigned v = 0; v < s_iVertices; v += 4099)
    {
        const Vector &q = pLevel->VertexPosition(v);
        if ((Eigen::Vector3f(q.x, q.y, q.z) - aEigen[v]).norm() > 1e-3f)
        {
            state.SkipWithError("the blends differ");
            break;
        }
    }
    if (bLinear)
        for (int i = 0; i < s_iJoints; ++i)
            l.m_pSkeleton->Bone(uint8_t(i))->m_iTransformationMode = Bone::tmNone;
    state.counters["FinalizeMesh s"] = fOurs;
    state.counters["Eigen s"] = fEigen;
    state.counters["ours/Eigen"] = fOurs / fEigen;
}

/// A flat grid of n × n quads with unit spacing.
XSubdivisionLevel *QuadGrid(unsigned n)
{
    // Vertex (i, j) has the number j * (n + 1) + i. Building the adjacency is left to the caller,
    // who also takes over the new level.
    auto *pLevel = new XSubdivisionLevel(n * n, (n + 1) * (n + 1), 0, 0, true);
    for (unsigned j = 0; j <= n; ++j)
        for (unsigned i = 0; i <= n; ++i)
            pLevel->SetVertexPosition(j * (n + 1) + i, Vector(float(i), float(j), 0.0f));
    for (unsigned j = 0; j < n; ++j)
        for (unsigned i = 0; i < n; ++i)
        {
            // The corners go round the quad. With n = 2, quad 3 starts at vertex 1 * 3 + 1 = 4 and
            // gets the corners 4, 5, 8 and 7.
            const unsigned v = j * (n + 1) + i, f = j * n + i;
            pLevel->SetQuadIndex(f, 0, v);
            pLevel->SetQuadIndex(f, 1, v + 1);
            pLevel->SetQuadIndex(f, 2, v + n + 2);
            pLevel->SetQuadIndex(f, 3, v + n + 1);
        }
    return pLevel;
}

/// Turning the offsets of two layers that store every vertex of a million-vertex level, beside
/// a plain loop over the same arrays (index look-up, 3 × 3 product, store); then the offsets
/// into their vertex frames and back.
void BM_LayerAdjuster(benchmark::State &state)
{
    constexpr unsigned n = 999; // quads a side: 1000² vertices
    auto *pGeometry = new XGeometry();
    XSubdivisionLevel *pLevel = QuadGrid(n);
    pLevel->BuildAdjacency(true);
    pGeometry->AddLevel(pLevel, false);
    const unsigned iVertices = pLevel->VertexCount();
    for (int l = 0; l < 2; ++l)
    {
        LayerMeshData *pLayer = pLevel->AddLayer();
        if (!pLayer)
        {
            state.SkipWithError("no layer");
            return;
        }
        // Every vertex gets an offset in both layers, 0.01 along x in the first and 0.02 in the
        // second, so that TransformVertex has two offsets to turn per vertex.
        for (unsigned v = 0; v < iVertices; ++v)
            pLayer->SetVertexDelta(pLayer->LayerVertexIndex(v, true), v, Vector(0.01f * float(l + 1), 0.0f, 0.02f), false);
        pLayer->FinishChanges();
    }
    const LayerAdjuster cAdjuster(pLevel);
    Matrix cTurn;
    cTurn.SetIdentity();
    // A turn by 0.3 about z for row vectors: (1, 0, 0) becomes about (0.955, 0.296, 0). The
    // offsets turn further with each iteration but keep their length, so the work stays the same.
    cTurn(0, 0) = cTurn(1, 1) = std::cos(0.3f);
    cTurn(0, 1) = std::sin(0.3f);
    cTurn(1, 0) = -std::sin(0.3f);
    // The plain loop's arrays: per layer an index per vertex and the offsets.
    std::vector<uint32_t> aIndex(iVertices);
    std::vector<Vector> aOffsets[2];
    // Each entry names its own position. The table is there to make the plain loop pay for a
    // look-up per offset.
    for (unsigned v = 0; v < iVertices; ++v)
        aIndex[v] = v;
    for (std::vector<Vector> &a : aOffsets)
        a.assign(iVertices, Vector(0.01f, 0.0f, 0.02f));
    double fOurs = 1e9, fPlain = 1e9, fConvert = 1e9;
    for (auto _ : state)
    {
        const auto t0 = std::chrono::steady_clock::now();
        for (unsigned v = 0; v < iVertices; ++v)
            cAdjuster.TransformVertex(v, cTurn);
        fOurs = std::min(fOurs, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        for (std::vector<Vector> &a : aOffsets)
            for (unsigned v = 0; v < iVertices; ++v)
            {
                Vector &o = a[aIndex[v]];
                const Vector r = cTurn.TransformDirection(o);
                // Stores only a result that differs. Written as a negated equality, the test also
                // lets a NaN through, which compares unequal to everything.
                if (!(r.x == o.x && r.y == o.y && r.z == o.z))
                    o = r;
            }
        benchmark::DoNotOptimize(aOffsets[1].data());
        fPlain = std::min(fPlain, Seconds(t1));

        const auto t2 = std::chrono::steady_clock::now();
        // Creating the adjuster is part of this time. The two conversions undo each other up to
        // rounding, so the next iteration again starts with absolute offsets.
        LayerAdjuster cFrames(pLevel);
        cFrames.ConvertToRelative();
        cFrames.ConvertToAbsolute();
        fConvert = std::min(fConvert, Seconds(t2));
    }
    // Per vertex, not per offset: both figures cover the offsets of two layers.
    state.counters["TransformVertex ns/vertex"] = fOurs / iVertices * 1e9;
    state.counters["plain ns/vertex"] = fPlain / iVertices * 1e9;
    state.counters["ours/plain"] = fOurs / fPlain;
    state.counters["relative+absolute ms"] = fConvert * 1e3;
}

void BM_SmoothWeights(benchmark::State &state)
{
    constexpr unsigned n = 1023; // quads a side: 1024² vertices
    static XSubdivisionLevel *s_pGrid = QuadGrid(n);
    PosedLevel &l = Level();
    // 1024 * 1024 is exactly s_iVertices, so this takes all the records. A larger grid would get
    // fewer records than it has vertices.
    const QVector<MeshBoneData::VertexData> aStart = l.m_aRecords.mid(0, qsizetype((n + 1) * (n + 1)));
    double fOurs = 1e9, fPlain = 1e9;
    for (auto _ : state)
    {
        QVector<MeshBoneData::VertexData> aRecords = aStart;
        // Makes the private copy now. Otherwise the first write in SmoothWeights would copy the
        // shared records on the clock.
        aRecords.detach();
        const auto t0 = std::chrono::steady_clock::now();
        MeshBoneData::SmoothWeights(10, s_pGrid, aRecords);
        fOurs = std::min(fOurs, Seconds(t0));

        // Ten passes that read each vertex's four grid neighbours' weights and write the mean.
        QVector<MeshBoneData::VertexData> aPlain = aStart;
        // The non-const data() likewise separates aPlain from aStart before t1 is taken.
        MeshBoneData::VertexData *p = aPlain.data();
        const auto t1 = std::chrono::steady_clock::now();
        for (int iPass = 0; iPass < 10; ++iPass)
            for (unsigned v = n + 2; v + n + 2 < unsigned(aPlain.size()); ++v)
                for (int k = 0; k < 4; ++k)
                    p[v].m_aWeights[k] = 0.25f * (p[v - 1].m_aWeights[k] + p[v + 1].m_aWeights[k] + p[v - n - 1].m_aWeights[k] +
                                                  p[v + n + 1].m_aWeights[k]);
        benchmark::DoNotOptimize(p);
        fPlain = std::min(fPlain, Seconds(t1));
    }
    state.counters["vertices"] = double((n + 1) * (n + 1));
    state.counters["10 passes s"] = fOurs;
    state.counters["plain s"] = fPlain;
    state.counters["ours/plain"] = fOurs / fPlain;
}

void BM_InitializeParentWeights(benchmark::State &state)
{
    PosedLevel &l = Level();
    l.Restore();
    // Ten more joints, 50 in all, under the deepest ones.
    static const bool s_bGrown = [&] {
        // Joint 40 goes below 30, and so on up to 49 below 39. They stay in the shared skeleton
        // for every benchmark that runs later, and being static this happens once.
        for (int i = s_iJoints; i < 50; ++i)
        {
            auto *pJoint = new Bone(l.m_pSkeleton, -1);
            l.m_pSkeleton->Bone(uint8_t(i - 10))->AddChild(pJoint);
        }
        return true;
    }();
    benchmark::DoNotOptimize(s_bGrown);
    double fOurs = 1e9, fPlain = 1e9;
    for (auto _ : state)
    {
        // Each iteration starts without parent weights, so the second has the same work as the
        // first.
        l.m_pData->m_aParentWeights.clear();
        const auto t0 = std::chrono::steady_clock::now();
        l.m_pData->InitializeSkeletonParentWeights();
        fOurs = std::min(fOurs, Seconds(t0));

        const auto t1 = std::chrono::steady_clock::now();
        std::vector<float> aValues(s_iVertices);
        // 49 passes, for joints 1 to 49; slot 0 is the root of the tree and has no parent joint.
        // All passes write to the same array, whose allocation is timed as well.
        for (int j = 1; j < 50; ++j)
            for (unsigned v = 0; v < s_iVertices; ++v)
                aValues[v] = l.m_aRecords[v].Weight(uint8_t(j));
        benchmark::DoNotOptimize(aValues.data());
        fPlain = std::min(fPlain, Seconds(t1));
    }
    // Parent weights are not covered by Restore(), so they are removed here.
    l.m_pData->m_aParentWeights.clear();
    state.counters["s"] = fOurs;
    state.counters["plain s"] = fPlain;
    state.counters["ours/plain"] = fOurs / fPlain;
}

void BM_WeightsToLevelFour(benchmark::State &state)
{
    constexpr unsigned n = 100; // quads a side: 10,000 quads on level 0
    auto *pGeometry = new XGeometry();
    XSubdivisionLevel *pBase = QuadGrid(n);
    pBase->BuildAdjacency(true);
    pGeometry->AddLevel(pBase, false);
    SubdivisionLevel *pTop = pBase;
    // Each step goes on from the level the last one returned, so pTop ends at level 4 and the
    // geometry has five levels with the base.
    for (int i = 0; i < 4; ++i)
        pTop = pTop->Subdivide(false, true, false);
    if (!pTop || pGeometry->LevelCount() != 5)
    {
        state.SkipWithError("level 4 was not made");
        return;
    }
    PosedLevel &l = Level();
    auto *pReference = new SkeletonReference();
    pGeometry->AddChild(pReference);
    pReference->m_pSkeleton.SetValue(l.m_pSkeleton, Attribute::tfSilent);
    pReference->m_pGeometry = pGeometry;
    auto *pSource = new MeshBoneData();
    pSource->m_pSkeleton = l.m_pSkeleton;
    // Has to come before the loop below, which writes to records that exist once the data hangs on
    // a level. Level 0 has 101 * 101 = 10,201 vertices, far fewer than the snapshot has records.
    pBase->AddChild(pSource);
    for (unsigned v = 0; v < pSource->VertexCount(); ++v)
        pSource->m_aVertexData[v] = l.m_aRecords[v];
    double fOurs = 1e9, fSmooth = 1e9, fPlain = 1e9;
    for (auto _ : state)
    {
        // Takes away the weights of the iteration before. Together with the next line, which names
        // level 0 as the last one changed, it makes every transfer start from level 0 again.
        pTop->DeleteChildByClass(MeshBoneData::StaticClass());
        pReference->SetLastModifiedLevelIndex(0);
        auto *pData = new MeshBoneData();
        // Set before the data is attached, because AddChild already does the transfer.
        pData->m_pSkeleton = l.m_pSkeleton;
        const auto t0 = std::chrono::steady_clock::now();
        pTop->AddChild(pData); // carries the weights over from level 0
        fOurs = std::min(fOurs, Seconds(t0));

        QVector<MeshBoneData::VertexData> aRecords = pData->m_aVertexData;
        const auto t1 = std::chrono::steady_clock::now();
        // Repeats ten passes on the finished weights just to time them. The figure is an estimate
        // of their share in the transfer, not a part measured within it.
        MeshBoneData::SmoothWeights(10, pTop, aRecords);
        fSmooth = std::min(fSmooth, Seconds(t1));

        const auto t2 = std::chrono::steady_clock::now();
        // The copy belongs to this time: the loop writes, so all the records are duplicated first
        // and then changed in one pass.
        QVector<MeshBoneData::VertexData> aCopy = pData->m_aVertexData;
        for (MeshBoneData::VertexData &r : aCopy)
            r.m_aWeights[0] += 1.0f;
        benchmark::DoNotOptimize(aCopy.data());
        fPlain = std::min(fPlain, Seconds(t2));
    }
    state.counters["level 4 vertices"] = double(pTop->VertexCount());
    state.counters["transfer s"] = fOurs;
    state.counters["of which 10 passes s"] = fSmooth;
    state.counters["plain pass s"] = fPlain;
    // Comes after the last use of pTop, which belongs to this geometry. The skeleton is the shared
    // one and must live on.
    delete pGeometry;
}

} // namespace

// Benchmarks run in the order of registration by default, so the ten joints added here are present
// in all the later ones. With a filter that leaves this one out, they see 40 joints; the weight
// records are the same either way.
BENCHMARK(BM_InitializeParentWeights)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightsToLevelFour)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmoothWeights)->Iterations(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LayerAdjuster)->Iterations(3)->Unit(benchmark::kMillisecond);
// The constants arrive as state.range(0), one run per mode.
BENCHMARK(BM_FinalizeMesh)->ArgName("mode")->Arg(Bone::tmRigid)->Arg(Bone::tmMatrix)->Iterations(3)->Unit(benchmark::kMillisecond);
// Without a fixed number of iterations the library repeats the loop until the timing is steady
// enough.
BENCHMARK(BM_SubtreeWeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AddAndRemoveWeight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CreateChildBone)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WeightRecordsThroughStream)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BakeRecordThroughStream)->Iterations(5)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TransformToLive)->ArgName("mode")->Arg(Bone::tmRigid)->Arg(Bone::tmMatrix)->Unit(benchmark::kMillisecond);
