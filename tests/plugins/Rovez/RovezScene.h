#pragma once
// A current scene for the posing tests, to which they add placed geometries, and a posed strip
// with weights for the weight tests.

#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kalvex::test {

/// A current scene with the services it needs; no skeleton is active at the start.
struct SceneFixture
{
    SceneFixture()
    {
        detail::MakeSceneCurrent(m_pScene);
        Skeleton::s_pActiveSkeleton = nullptr;
    }
    ~SceneFixture()
    {
        detail::MakeSceneCurrent(nullptr);
        delete m_pScene;
    }
    SceneFixture(const SceneFixture &) = delete;
    SceneFixture &operator=(const SceneFixture &) = delete;

    /// A geometry with one level (a grid) under a placement at the position, turned and scaled.
    XGeometry *AddGeometry(const Vector &cPosition, const Vector &cDegrees = Vector(), const Vector &cScale = Vector(1, 1, 1),
                           const PlainMesh &cMesh = Grid(3, 2))
    {
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(MakeLevel(cMesh).release(), false);
        auto *pPlacement = new XTransformation();
        pPlacement->SetPosition(cPosition);
        pPlacement->SetRotation(cDegrees);
        pPlacement->SetScale(cScale);
        m_pScene->AddGeometry(pGeometry, pPlacement);
        return pGeometry;
    }

    ServiceFixture m_cServices;
    XScene *m_pScene = new XScene();
};

/// A weight record from (joint, weight) pairs, the remaining slots empty.
inline MeshBoneData::VertexData Record(std::initializer_list<std::pair<int, float>> aSlots)
{
    MeshBoneData::VertexData r;
    r.m_aWeights[0] = 0.0f;
    int i = 0;
    for (const auto &[iBone, fWeight] : aSlots)
    {
        r.m_aBones[i] = uint8_t(iBone);
        r.m_aWeights[i++] = fWeight;
    }
    return r;
}

inline void ExpectRecord(const MeshBoneData::VertexData &cActual, const MeshBoneData::VertexData &cExpected)
{
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(cActual.m_aBones[i], cExpected.m_aBones[i]) << "slot " << i;
        EXPECT_NEAR(cActual.m_aWeights[i], cExpected.m_aWeights[i], 2e-7) << "slot " << i;
    }
}

/// A strip of 3 × 1 quads (8 vertices) whose level has weights, linked the way posing links
/// them, and joints: 1 below the skeleton (joint 0), 2 and 3 below 1.
struct PosedStrip
{
    PosedStrip()
    {
        m_pGeometry = m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), Grid(3, 1));
        m_pData = dynamic_cast<MeshBoneData *>(m_pGeometry->LowestLevel()->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = m_pData ? m_pData->m_pSkeleton : nullptr;
        if (!m_pSkeleton)
        {
            ADD_FAILURE() << "no weights or no skeleton";
            return;
        }
        m_pSkeleton->AddGeometry(m_pGeometry);
        m_pFirst = AddJoint(*m_pSkeleton);
        m_pSecond = AddJoint(*m_pFirst);
        m_pThird = AddJoint(*m_pFirst);
    }

    Bone *AddJoint(Bone &cParent, int iIndex = -1)
    {
        auto *pJoint = new Bone(m_pSkeleton, iIndex);
        pJoint->AddGeometry(m_pGeometry);
        cParent.AddChild(pJoint);
        return pJoint;
    }
    MeshBoneData::VertexData &At(unsigned v) { return m_pData->m_aVertexData[v]; }

    SceneFixture m_cScene;
    XGeometry *m_pGeometry = nullptr;
    MeshBoneData *m_pData = nullptr;
    Skeleton *m_pSkeleton = nullptr;
    Bone *m_pFirst = nullptr, *m_pSecond = nullptr, *m_pThird = nullptr;
};

} // namespace kalvex::test
