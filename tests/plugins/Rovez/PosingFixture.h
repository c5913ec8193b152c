#pragma once
// The scene the posing operation's kinds are tried on, with the real undo and redo histories,
// and a snapshot of every piece of posing state a kind may change, so that a test compares the
// state before, after and after redo.

#include "RovezScene.h"

#include "LayerMeshData.h"
#include "Preferences.h"
#include "Rovez/Pose.h"
#include "Rovez/PosingOperation.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QByteArray>
#include <QtCore/QStringList>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace kalvex::test {

/// A closed cylinder of quads along y: iRings + 1 rings of iSegments vertices (radius 1) at
/// y = 0 to iRings, then the centres of the bottom and the top; each cap is iSegments / 2
/// quads around its centre (iSegments even).
inline PlainMesh ClosedCylinder(unsigned iSegments, unsigned iRings)
{
    PlainMesh m = Cylinder(iSegments, iRings);
    const unsigned iBottom = unsigned(m.m_aPositions.size());
    m.m_aPositions.emplace_back(0.0f, 0.0f, 0.0f);
    m.m_aPositions.emplace_back(0.0f, float(iRings), 0.0f);
    const unsigned iTop = iBottom + 1, iTopRing = iRings * iSegments;
    for (unsigned i = 0; i < iSegments; i += 2)
    {
        const unsigned j = (i + 1) % iSegments, k = (i + 2) % iSegments;
        m.m_aFaces.push_back({iBottom, i, j, k});
        m.m_aFaces.push_back({iTop, iTopRing + k, iTopRing + j, iTopRing + i});
    }
    return m;
}

/// Everything of a skeleton and its geometry that a posing kind may change.
struct PosingState
{
    struct Joint
    {
        QByteArray m_aBytes; ///< matrices, dual quaternion, mode, pivot, partner as bytes
        bool m_bPresent = false;
        bool operator==(const Joint &) const = default;
    };
    std::vector<Joint> m_aJoints;
    int m_iSelected = -2;
    bool m_bMirrorColoring = false;
    std::vector<QByteArray> m_aWeights;  ///< per level, every record's 20 bytes
    std::vector<QByteArray> m_aPainted;  ///< per level, both painted buffers
    std::vector<QByteArray> m_aPositions; ///< per level
    QStringList m_aPoseNames;
    QByteArray m_aPoseMatrices;
    QStringList m_aItems;
    int m_iChosen = -1;
    bool operator==(const PosingState &) const = default;
};

template <class T>
QByteArray RawBytes(const T &t)
{
    return QByteArray(reinterpret_cast<const char *>(&t), qsizetype(sizeof(T)));
}

template <class T>
QByteArray RawBytes(const QVector<T> &a)
{
    return QByteArray(reinterpret_cast<const char *>(a.constData()), qsizetype(a.size() * sizeof(T)));
}

/// The cylinder of 8 × 6 quads, closed by two caps, with two subdivision levels above it; a
/// skeleton of the root and two chained joints (1 under the root with its pivot at y = 1, 2
/// under 1 at y = 3) whose weights blend over the rings at y = 3 and 4; a saved pose "Rest";
/// and a sculpt layer on the active level (level 0) that moves one vertex. The posing
/// operations run into the real undo and redo histories.
struct PosingFixture
{
    static constexpr unsigned s_iSegments = 8;
    static constexpr unsigned s_iRings = 6;

    PosingFixture()
    {
        m_pPreferences->temppath.SetValue(m_cTemporary.path(), Attribute::tfSilent);
        m_pGeometry = m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), ClosedCylinder(s_iSegments, s_iRings));
        m_pLevel = m_pGeometry->LowestLevel();
        auto *pBase = dynamic_cast<XSubdivisionLevel *>(m_pLevel);
        if (!pBase || !pBase->MapNextLevel(true) || !pBase->NextLevel(false)->MapNextLevel(true))
        {
            ADD_FAILURE() << "the cylinder does not subdivide";
            return;
        }
        m_pGeometry->SetActiveLevel(m_pLevel);
        m_pData = dynamic_cast<MeshBoneData *>(m_pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = m_pData ? m_pData->m_pSkeleton : nullptr;
        if (!m_pSkeleton)
        {
            ADD_FAILURE() << "no weights or no skeleton";
            return;
        }
        m_pFirst = new Bone(m_pSkeleton, -1);
        m_pFirst->m_vPivot = Vector(0, 1, 0);
        m_pFirst->AddGeometry(m_pGeometry);
        m_pSkeleton->AddChild(m_pFirst);
        m_pSecond = new Bone(m_pSkeleton, -1);
        m_pSecond->m_vPivot = Vector(0, 3, 0);
        m_pSecond->AddGeometry(m_pGeometry);
        m_pFirst->AddChild(m_pSecond);
        for (unsigned l = 0; l < m_pGeometry->LevelCount(); ++l)
            if (auto *pData = Weights(l))
                Weigh(*pData);
        m_pSkeleton->CreateNewPose(QStringLiteral("Rest"));
        m_pLayer = m_pLevel->AddLayer();
        if (m_pLayer)
        {
            m_pLayer->SetVertexDelta(m_pLayer->LayerVertexIndex(s_iSegments * 4, true), s_iSegments * 4, Vector(0, 0, 0.25f),
                                     true);
            m_pLayer->FinishChanges();
        }
    }
    ~PosingFixture() { detail::InterfaceServices::Install(m_pPrevious); }
    PosingFixture(const PosingFixture &) = delete;
    PosingFixture &operator=(const PosingFixture &) = delete;

    MeshBoneData *Weights(unsigned iLevel) const
    {
        SubdivisionLevel *pLevel = m_pGeometry->Level(iLevel);
        return pLevel ? dynamic_cast<MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), true)) : nullptr;
    }

    /// Joint 2 takes over from joint 1 between y = 2 and y = 5.
    static void Weigh(MeshBoneData &cData)
    {
        const auto *pMesh = dynamic_cast<const Mesh *>(cData.Parent());
        for (unsigned v = 0; v < cData.VertexCount(); ++v)
        {
            const float fSecond = std::clamp((pMesh->VertexPosition(v).y - 2.0f) / 3.0f, 0.0f, 1.0f);
            cData.m_aVertexData[v] = fSecond <= 0.0f   ? Record({{1, 1.0f}})
                                     : fSecond >= 1.0f ? Record({{2, 1.0f}})
                                                       : Record({{1, 1.0f - fSecond}, {2, fSecond}});
        }
    }

    PosingState State() const
    {
        PosingState s;
        for (const Bone *pBone : m_pSkeleton->m_aBones)
        {
            PosingState::Joint j;
            j.m_bPresent = pBone != nullptr;
            if (pBone)
                j.m_aBytes = RawBytes(pBone->m_mAccumulated) + RawBytes(pBone->m_mLive) + RawBytes(pBone->m_cRigidTransformation) +
                             RawBytes(pBone->m_iTransformationMode) + RawBytes(pBone->m_vPivot) + RawBytes(pBone->m_iMirrorIndex);
            s.m_aJoints.push_back(j);
        }
        s.m_iSelected = m_pSkeleton->m_pSelectedBone ? m_pSkeleton->m_pSelectedBone->m_iIndex : -1;
        s.m_bMirrorColoring = m_pSkeleton->m_bMirrorColoring;
        for (unsigned l = 0; l < m_pGeometry->LevelCount(); ++l)
        {
            const SubdivisionLevel *pLevel = m_pGeometry->Level(l);
            const auto *pData = dynamic_cast<const MeshBoneData *>(pLevel->ChildByClass(MeshBoneData::StaticClass(), 0u));
            s.m_aWeights.push_back(pData ? RawBytes(pData->m_aVertexData) : QByteArray());
            s.m_aPainted.push_back(pData ? RawBytes(pData->m_aPaintedWeights[0]) + "|" + RawBytes(pData->m_aPaintedWeights[1])
                                         : QByteArray());
            QByteArray aPositions;
            for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
                aPositions += RawBytes(pLevel->VertexPosition(v));
            s.m_aPositions.push_back(aPositions);
        }
        for (const Pose *pPose : m_pSkeleton->m_aPoses)
        {
            s.m_aPoseNames << pPose->Name();
            s.m_aPoseMatrices += RawBytes(pPose->m_aMatrices);
        }
        for (unsigned i = 0; i < m_pSkeleton->m_eGoToPose.ItemCount(); ++i)
            s.m_aItems << m_pSkeleton->m_eGoToPose.Item(i);
        s.m_iChosen = m_pSkeleton->m_eGoToPose.Value();
        return s;
    }

    detail::UndoBuffers Buffers() { return {m_cHistory.UndoBuffer(), m_cHistory.RedoBuffer()}; }
    void Undo()
    {
        detail::UndoBuffers cBuffers = Buffers();
        ASSERT_FALSE(cBuffers.m_pUndo->IsEmpty()) << "nothing to undo";
        detail::ReplayOperations(cBuffers, *cBuffers.m_pUndo);
    }
    void Redo()
    {
        detail::UndoBuffers cBuffers = Buffers();
        ASSERT_FALSE(cBuffers.m_pRedo->IsEmpty()) << "nothing to redo";
        detail::ReplayOperations(cBuffers, *cBuffers.m_pRedo);
    }
    bool NothingRecorded() { return m_cHistory.UndoBuffer()->IsEmpty(); }

    /// Runs the change, then undo and redo, and checks the state at each step: after undo as
    /// before, after redo as after the change. Returns the state after the change.
    template <class F>
    PosingState DoUndoRedo(F fChange)
    {
        const PosingState cBefore = State();
        fChange();
        const PosingState cAfter = State();
        EXPECT_FALSE(cAfter == cBefore) << "the change changed nothing";
        Undo();
        EXPECT_TRUE(State() == cBefore) << "undo does not restore the state before";
        Redo();
        EXPECT_TRUE(State() == cAfter) << "redo does not restore the state after";
        return cAfter;
    }

    SceneFixture m_cScene;
    QTemporaryDir m_cTemporary;
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    detail::InterfaceServices m_cHistory;
    detail::InterfaceServices *m_pPrevious = detail::InterfaceServices::Install(&m_cHistory);
    XGeometry *m_pGeometry = nullptr;
    SubdivisionLevel *m_pLevel = nullptr;
    MeshBoneData *m_pData = nullptr;
    Skeleton *m_pSkeleton = nullptr;
    Bone *m_pFirst = nullptr, *m_pSecond = nullptr;
    LayerMeshData *m_pLayer = nullptr;
};

} // namespace kalvex::test
