// Posing steps that take a skeleton apart and rebuild it, on a geometry of one level of 1 M
// vertices in a current scene: a pose made permanent and taken back (the pair beside
// Skeleton::Finalize alone plus two memcpy of the positions, in the same run); a skeleton of
// 64 joints deleted and rebuilt (each beside a memcpy of the level's 20-byte joint slots);
// and one joint deleted while two levels hold weights (with the bytes per vertex the step
// keeps for undo).
#include "RandomJointWeights.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/PosingOperation.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "objectmodel/XStream.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/ServiceFixture.h"

#include <QtCore/QFileInfo>
#include <QtCore/QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <memory>
#include <random>
#include <vector>

using namespace kalvex;

namespace {

// 1u << 20 is 1,048,576. The same count sizes each level, the buffers the reference copies go
// through and the divisor of the bytes per vertex, so the figures stay comparable when it is
// changed.
constexpr unsigned s_iLevelVertices = 1u << 20;

// Reads a clock that never runs backwards, so a span cannot come out negative. The result is in
// seconds; the counters multiply it by 1e3.
double SecondsSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

/// A current scene holding one geometry whose levels (of 1 M vertices each) carry joint
/// weights of a skeleton with the given number of joints (joint i below joint (i − 1) / 3),
/// each vertex weighted to four distinct joints.
struct PosedScene
{
    // The joint count includes the skeleton itself, which is joint 0: 8 makes seven new bones.
    // When the level carries no joint data, the constructor returns early with m_pSkeleton null,
    // and each benchmark has to test for that before it goes on.
    PosedScene(int iJoints, unsigned iLevels)
    {
        detail::MakeSceneCurrent(m_pScene);
        Skeleton::s_pActiveSkeleton = nullptr;
        m_pGeometry = new XGeometry();
        // The fixed seed gives the same positions and weights on every run. One generator serves
        // both, so a change in the number of positions drawn also changes the weights.
        std::mt19937 cRandom(7);
        std::uniform_real_distribution<float> cPlace(-10.0f, 10.0f);
        for (unsigned l = 0; l < iLevels; ++l)
        {
            auto *pLevel = new XSubdivisionLevel(0, s_iLevelVertices, 0, 0, true);
            for (unsigned v = 0; v < s_iLevelVertices; ++v)
                pLevel->SetVertexPosition(v, Vector(cPlace(cRandom), cPlace(cRandom), cPlace(cRandom)));
            m_pGeometry->AddLevel(pLevel, false);
        }
        m_pGeometry->SetActiveLevel(m_pGeometry->LowestLevel());
        m_pScene->AddGeometry(m_pGeometry, new XTransformation());
        m_pData = dynamic_cast<MeshBoneData *>(m_pGeometry->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = m_pData ? m_pData->m_pSkeleton : nullptr;
        if (!m_pSkeleton)
            return;
        // The parent index (i - 1) / 3 is below i, so the parent is already in the skeleton when
        // its child is attached: joints 1 to 3 go below 0, joint 4 below 1, joint 7 below 2.
        for (int i = 1; i < iJoints; ++i)
        {
            auto *pJoint = new Bone(m_pSkeleton, -1);
            pJoint->m_vPivot = Vector(float(i), 0, 0);
            pJoint->AddGeometry(m_pGeometry);
            m_pSkeleton->Bone(uint8_t((i - 1) / 3))->AddChild(pJoint);
        }
        // Runs after all joints are made, since the weights refer to joints by index below
        // iJoints. A level without joint data is passed over.
        for (unsigned l = 0; l < iLevels; ++l)
            if (auto *pData = dynamic_cast<MeshBoneData *>(m_pGeometry->Level(l)->ChildByClass(MeshBoneData::StaticClass(), true)))
                bench::FillRandomJointWeights(pData->m_aVertexData, iJoints, cRandom);
    }
    // The scene stops being the current one before it is deleted, so nothing can reach it as
    // current during or after its destruction.
    ~PosedScene()
    {
        detail::MakeSceneCurrent(nullptr);
        delete m_pScene;
    }
    // The destructor deletes m_pScene, so a copy would delete the same scene twice.
    PosedScene(const PosedScene &) = delete;
    PosedScene &operator=(const PosedScene &) = delete;

    /// Every joint but the skeleton turned a little about an axis of its own.
    void Pose() const
    {
        for (int i = 1; i < m_pSkeleton->BoneCount(); ++i)
            m_pSkeleton->Bone(uint8_t(i))->AddRotation(Vector(float(i), 0, 1), Vector(1, float(i % 3), 1), 0.05f * float(i));
    }

    /// A step of the kind run directly, as undo and redo run it.
    static bool Run(PosingOperation &cOperation, Skeleton *pSkeleton, int32_t eType)
    {
        cOperation.m_pSkeleton.SetValue(pSkeleton, Attribute::tfSilent);
        cOperation.m_eType = eType;
        // A successful call leaves the operation holding its own inverse. The callers therefore
        // keep the object and call ExecuteAndInvert on it again to take the step back.
        return cOperation.ExecuteAndInvert();
    }

    // Declared first, so the services exist before the initializer below creates the scene, and go
    // only after the destructor body has deleted it.
    test::ServiceFixture m_cServices;
    XScene *m_pScene = new XScene();
    XGeometry *m_pGeometry = nullptr;
    MeshBoneData *m_pData = nullptr;
    Skeleton *m_pSkeleton = nullptr;
};

void BM_BakeAndUnbakePose(benchmark::State &state)
{
    PosedScene s(8, 1);
    if (!s.m_pSkeleton)
        return state.SkipWithError("no skeleton");
    SubdivisionLevel *pLevel = s.m_pGeometry->LowestLevel();
    std::vector<Vector> aPositions(s_iLevelVertices), aCopy(s_iLevelVertices);
    double fPair = 1e9, fReference = 1e9;
    for (auto _ : state)
    {
        // Outside the timing, and needed in each iteration, because the reference below ends by
        // making the pose permanent.
        s.Pose();
        PosingOperation cOperation;
        const auto t0 = std::chrono::steady_clock::now();
        // The second call runs only if the bake succeeded, and undoes it with what the first call
        // recorded.
        if (!PosedScene::Run(cOperation, s.m_pSkeleton, PosingOperation::typeBakePose) || !cOperation.ExecuteAndInvert())
            return state.SkipWithError("the pose was not baked and taken back");
        fPair = std::min(fPair, SecondsSince(t0));
        // Pose turned joint 1, so a mode of tmNone here means that the undo did not bring the
        // rotation back.
        if (s.m_pSkeleton->Bone(1)->m_iTransformationMode == Bone::tmNone)
            return state.SkipWithError("taking the bake back lost the pose");

        // The reference: the same pose made permanent alone, and the positions copied out and back.
        const auto t1 = std::chrono::steady_clock::now();
        s.m_pSkeleton->Finalize();
        for (unsigned v = 0; v < s_iLevelVertices; ++v)
            aPositions[v] = pLevel->VertexPosition(v);
        std::memcpy(aCopy.data(), aPositions.data(), aPositions.size() * sizeof(Vector));
        std::memcpy(aPositions.data(), aCopy.data(), aCopy.size() * sizeof(Vector));
        // Nothing reads the copied positions, so without this the compiler could drop the copies.
        benchmark::DoNotOptimize(aPositions.data());
        fReference = std::min(fReference, SecondsSince(t1));
    }
    state.counters["bake+unbake ms"] = fPair * 1e3;
    state.counters["Finalize+2 memcpy ms"] = fReference * 1e3;
    state.counters["ratio"] = fPair / fReference;
}

void BM_DeleteAndRestoreSkeleton(benchmark::State &state)
{
    PosedScene s(64, 1);
    if (!s.m_pSkeleton)
        return state.SkipWithError("no skeleton");
    const uint64_t iBytes = uint64_t(s_iLevelVertices) * sizeof(MeshBoneData::VertexData);
    // Both buffers are written when they are constructed, so the timed memcpy does not pay for
    // touching their memory the first time.
    std::vector<char> aFrom(iBytes, 1), aTo(iBytes);
    double fDelete = 1e9, fRestore = 1e9, fCopy = 1e9;
    // Rebuilding may yield another object, so the loop follows the skeleton through this pointer.
    // s.m_pSkeleton is not updated and must not be used once the first delete has run.
    Skeleton *pSkeleton = s.m_pSkeleton;
    for (auto _ : state)
    {
        PosingOperation cOperation;
        const auto t0 = std::chrono::steady_clock::now();
        if (!PosedScene::Run(cOperation, pSkeleton, PosingOperation::typeDeleteSkeleton))
            return state.SkipWithError("the skeleton was not deleted");
        fDelete = std::min(fDelete, SecondsSince(t0));
        const auto t1 = std::chrono::steady_clock::now();
        if (!cOperation.ExecuteAndInvert())
            return state.SkipWithError("the skeleton was not rebuilt");
        fRestore = std::min(fRestore, SecondsSince(t1));
        // The operation names the skeleton it rebuilt, which is the one the next iteration
        // deletes.
        pSkeleton = cOperation.m_pSkeleton.Value();
        if (!pSkeleton || pSkeleton->BoneCount() != 64)
            return state.SkipWithError("the rebuilt skeleton differs");

        const auto t2 = std::chrono::steady_clock::now();
        std::memcpy(aTo.data(), aFrom.data(), iBytes);
        benchmark::DoNotOptimize(aTo.data());
        fCopy = std::min(fCopy, SecondsSince(t2));
    }
    state.counters["delete ms"] = fDelete * 1e3;
    state.counters["restore ms"] = fRestore * 1e3;
    state.counters["memcpy 20 MB ms"] = fCopy * 1e3;
    state.counters["delete/memcpy"] = fDelete / fCopy;
    state.counters["restore/memcpy"] = fRestore / fCopy;
}

void BM_DeleteJointWithTwoWeightedLevels(benchmark::State &state)
{
    PosedScene s(8, 2);
    if (!s.m_pSkeleton)
        return state.SkipWithError("no skeleton");
    s.m_pData->InitializeSkeletonParentWeights();
    double fDelete = 1e9, fCreate = 1e9;
    uint64_t iRecordBytes = 0;
    QTemporaryDir cFolder;
    const QString sRecord = cFolder.filePath(QStringLiteral("record.kvx"));
    for (auto _ : state)
    {
        PosingOperation cOperation;
        // Joint 7 is the last of joints 0 to 7 and a leaf: by the parent rule, children of 7 would
        // start at index 22.
        cOperation.m_iJoint = 7;
        const auto t0 = std::chrono::steady_clock::now();
        if (!PosedScene::Run(cOperation, s.m_pSkeleton, PosingOperation::typeDeleteJoint))
            return state.SkipWithError("the joint was not deleted");
        fDelete = std::min(fDelete, SecondsSince(t0));
        {
            // Written between the delete and its undo, while the operation holds what is needed to
            // make the joint again, and outside both timed spans. The stream is closed before the
            // file size is read, so that the size covers the whole record.
            XStream cOut;
            cOut.Open(sRecord, true);
            cOut.WritePointer(&cOperation);
            cOut.Close();
        }
        iRecordBytes = uint64_t(QFileInfo(sRecord).size());
        const auto t1 = std::chrono::steady_clock::now();
        if (!cOperation.ExecuteAndInvert())
            return state.SkipWithError("the joint was not made again");
        fCreate = std::min(fCreate, SecondsSince(t1));
    }
    state.counters["delete ms"] = fDelete * 1e3;
    state.counters["undo ms"] = fCreate * 1e3;
    // The divisor is the vertex count of one level, while the record covers the step on both: a
    // record of 8,388,608 bytes would show as 8.
    state.counters["record bytes/vertex"] = double(iRecordBytes) / double(s_iLevelVertices);
}

} // namespace

// The iteration count is fixed and each time counter is the fastest of the three. The benchmark's
// own time also includes posing and the reference work, so the counters are the figures to
// compare.
BENCHMARK(BM_BakeAndUnbakePose)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteAndRestoreSkeleton)->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DeleteJointWithTwoWeightedLevels)->Iterations(3)->Unit(benchmark::kMillisecond);
