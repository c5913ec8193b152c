#pragma once
// A current scene for the posing tests, to which they add placed geometries, and a posed strip
// with weights for the weight tests.

#include "MeshRenderer.h"
#include "Rovez/Displayer.h"
#include "RovezMeshes.h"
#include "Rovez/MeshBoneData.h"
#include "Rovez/Skeleton.h"
#include "Rovez/SkeletonReference.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/ServiceFixture.h"
#include "support/TestLevels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>
#include <vector>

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

/// A joint display in place of the plug-in's for the holder's lifetime.
struct DisplayInPlace
{
    DisplayInPlace() : m_pPrevious(std::exchange(Skeleton::s_pDisplayer, &m_cDisplay)) {}
    ~DisplayInPlace() { Skeleton::s_pDisplayer = m_pPrevious; }
    DisplayInPlace(const DisplayInPlace &) = delete;
    DisplayInPlace &operator=(const DisplayInPlace &) = delete;
    Displayer m_cDisplay;
    Displayer *m_pPrevious;
};

inline SkeletonReference *ReferenceOf(const Geometry *pGeometry)
{
    return dynamic_cast<SkeletonReference *>(pGeometry->ChildByClass(SkeletonReference::StaticClass(), 0u));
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

/// Records the vertices a renderer is told about.
class RecordingRenderer : public MeshRenderer
{
public:
    void OnVertexPositionChange(unsigned iVertex, unsigned iSecond) override
    {
        m_aMoved.push_back(iVertex);
        EXPECT_EQ(iSecond, 0u);
    }
    std::vector<unsigned> m_aMoved;
};

/// A cylinder of 8 × 4 quads whose level has weights: joint 1 below the skeleton holds the
/// rings under y = 2, joint 2 below joint 1 those above, the middle ring half each. Joint 2's
/// pivot is the cylinder's middle.
struct PosedCylinder
{
    static constexpr unsigned s_iSegments = 8;
    static constexpr unsigned s_iRings = 4;

    PosedCylinder()
    {
        m_pGeometry = m_cScene.AddGeometry(Vector(), Vector(), Vector(1, 1, 1), Cylinder(s_iSegments, s_iRings));
        m_pLevel = m_pGeometry->LowestLevel();
        m_pData = dynamic_cast<MeshBoneData *>(m_pLevel->ChildByClass(MeshBoneData::StaticClass(), true));
        m_pSkeleton = m_pData ? m_pData->m_pSkeleton : nullptr;
        if (!m_pSkeleton)
        {
            ADD_FAILURE() << "no weights or no skeleton";
            return;
        }
        m_pLower = new Bone(m_pSkeleton, -1);
        m_pSkeleton->AddChild(m_pLower);
        m_pUpper = new Bone(m_pSkeleton, -1);
        m_pUpper->m_vPivot = Vector(0, 2, 0);
        m_pLower->AddChild(m_pUpper);
        Weigh(*m_pData);
    }

    /// The cylinder's weights on a level whose first vertices are the cylinder's (finer levels
    /// keep them); the vertices a finer level adds follow their height.
    void Weigh(MeshBoneData &cData) const
    {
        const auto *pMesh = dynamic_cast<const Mesh *>(cData.Parent());
        for (unsigned v = 0; v < cData.VertexCount(); ++v)
        {
            const float y = pMesh->VertexPosition(v).y;
            const float fUpper = std::clamp(y - 1.5f, 0.0f, 1.0f);
            cData.m_aVertexData[v] = fUpper <= 0.0f   ? Record({{1, 1.0f}})
                                     : fUpper >= 1.0f ? Record({{2, 1.0f}})
                                                      : Record({{1, 1.0f - fUpper}, {2, fUpper}});
        }
    }

    SceneFixture m_cScene;
    XGeometry *m_pGeometry = nullptr;
    SubdivisionLevel *m_pLevel = nullptr;
    MeshBoneData *m_pData = nullptr;
    Skeleton *m_pSkeleton = nullptr;
    Bone *m_pLower = nullptr, *m_pUpper = nullptr;
};

/// Whether the node is a direct child of the scene.
inline bool IsInScene(const Scene *pScene, const TreeNode *pNode)
{
    for (const TreeNode *p = pScene->FirstChild(); p; p = p->NextSibling())
        if (p == pNode)
            return true;
    return false;
}

} // namespace kalvex::test
