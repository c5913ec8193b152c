// Skeleton hierarchies of an imported scene as skeletons of the posing plug-in.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/SkeletonNodeImporter.h"

#include "Transformation.h"
#include "TreeNode.h"
#include "Vector.h"

#include "Rovez/Bone.h"
#include "Rovez/Skeleton.h"

#include "geometry/KPqxMesh.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxNode.h"
#include "support/pqx/PqxTestScenes.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace kalvex::test::pqxskeletons {

using pqxsdk_2012_0::KPqxNode;
using pqxsdk_2012_0::KPqxSkeleton;

// Builds trees of skeleton nodes and checks the joints, pivots and limits that come out of
// importing them. AddJointNode makes the source nodes, which must all be in place before the root
// is imported. The import returns a placement transformation whose first child is the skeleton,
// and the joints hang below that in the order of their nodes. ChildJoints reads this tree one
// level at a time. The caller owns the placement, so it has to be kept for as long as the skeleton
// or its joints are used.
class PqxSkeletonImport : public PqxImportFixture
{
protected:
    /// A node below the parent holding a skeleton of the kind, moved by the translation.
    KPqxNode *AddJointNode(const char *pName, KPqxNode *pParent, KPqxSkeleton::EType eKind,
                           const pqxsdk_2012_0::pqxDouble3 &cTranslation = {{0.0, 0.0, 0.0}})
    {
        KPqxNode *pNode = AddPqxNode(pName, pParent);
        auto *pAttribute = KPqxSkeleton::Create(m_pPqxScene, pName);
        pAttribute->SetSkeletonType(eKind);
        // The attribute is what makes a node a candidate for a joint; the "Body" node below
        // carries a mesh instead and yields none.
        pNode->SetNodeAttribute(pAttribute);
        // The translation is relative to the parent, so places in the scene add up along the
        // chain.
        pNode->LclTranslation.Set(cTranslation);
        return pNode;
    }

    // Takes ownership of the raw pointer the import returns. A node that is refused as a root
    // gives an empty pointer.
    std::unique_ptr<Transformation> ImportSkeleton(KPqxNode *pRoot)
    {
        return std::unique_ptr<Transformation>(m_cData.SkeletonTransformation(pRoot));
    }

    // Looks at direct children only and keeps their order, which lets the tests pick joints by
    // index. Children that are not bones are skipped.
    static std::vector<Bone *> ChildJoints(const TreeNode &cParent)
    {
        std::vector<Bone *> aJoints;
        for (TreeNode *pChild = cParent.FirstChild(); pChild; pChild = pChild->NextSibling())
            if (auto *pJoint = dynamic_cast<Bone *>(pChild))
                aJoints.push_back(pJoint);
        return aJoints;
    }
};

TEST_F(PqxSkeletonImport, TheJointTreeMirrorsTheSkeletonNodesAtTheirPlacesInTheScene)
{
    KPqxNode *pHips = AddJointNode("Hips", nullptr, KPqxSkeleton::eRoot, {{1.0, 2.0, 3.0}});
    KPqxNode *pSpine = AddJointNode("Spine", pHips, KPqxSkeleton::eLimbNode, {{0.0, 1.5, 0.0}});
    AddJointNode("Neck", pSpine, KPqxSkeleton::eLimbNode, {{0.0, 0.25, 0.0}});
    pqxsdk_2012_0::test::PqxSceneAddMeshNode(*m_pPqxScene, pHips, "Body",
                                             pqxsdk_2012_0::test::PqxCubeMesh(m_pPqxScene));
    // BelowTip has the same kind as Arm, which does become a joint, so it is missing from the
    // result only because it hangs below the effector.
    KPqxNode *pTip = AddJointNode("Tip", pSpine, KPqxSkeleton::eEffector);
    AddJointNode("BelowTip", pTip, KPqxSkeleton::eLimb);
    AddJointNode("Arm", pHips, KPqxSkeleton::eLimb, {{-1.0, 0.0, 0.0}});

    std::unique_ptr<Transformation> pPlacement = ImportSkeleton(pHips);
    ASSERT_NE(pPlacement, nullptr);
    // Hips is at x = 1, yet the placement stays at 0: the positions go into the pivots of the
    // joints, not into the transformation above them.
    EXPECT_EQ(pPlacement->Position().x, 0.0f) << "the placement stays where it was made";
    auto *pSkeleton = dynamic_cast<Skeleton *>(pPlacement->FirstChild());
    ASSERT_NE(pSkeleton, nullptr);
    EXPECT_EQ(pSkeleton->Name(), QStringLiteral("Skeleton_0"));
    const std::vector<Bone *> aRoot = ChildJoints(*pSkeleton);
    ASSERT_EQ(aRoot.size(), 1u);
    EXPECT_EQ(aRoot[0]->Name(), QStringLiteral("Hips"));
    const std::vector<Bone *> aHips = ChildJoints(*aRoot[0]);
    ASSERT_EQ(aHips.size(), 2u) << "the mesh node is no joint";
    EXPECT_EQ(aHips[0]->Name(), QStringLiteral("Spine"));
    EXPECT_EQ(aHips[1]->Name(), QStringLiteral("Arm"));
    const std::vector<Bone *> aSpine = ChildJoints(*aHips[0]);
    ASSERT_EQ(aSpine.size(), 1u) << "the effector and what hangs below it are no joints";
    EXPECT_EQ(aSpine[0]->Name(), QStringLiteral("Neck"));
    EXPECT_EQ(pSkeleton->BoneCount(), 5) << "the skeleton's own slot and four joints";
    for (Bone *pJoint : {aRoot[0], aHips[0], aHips[1], aSpine[0]})
        EXPECT_EQ(pJoint->m_pSkeleton, pSkeleton) << pJoint->Name().toStdString();

    struct PlaceRow
    {
        Bone *m_pJoint;
        Vector m_cPivot;
    };
    // Pivots are places in the scene, not offsets from the parent. Neck gets y = 2.0 + 1.5 + 0.25
    // = 3.75 and Arm gets x = 1.0 - 1.0 = 0.0. These numbers are exact in float, so they can be
    // compared without a tolerance.
    for (const PlaceRow &cRow : {PlaceRow{aRoot[0], Vector(1.0f, 2.0f, 3.0f)}, PlaceRow{aHips[0], Vector(1.0f, 3.5f, 3.0f)},
                                 PlaceRow{aSpine[0], Vector(1.0f, 3.75f, 3.0f)}, PlaceRow{aHips[1], Vector(0.0f, 2.0f, 3.0f)}})
    {
        SCOPED_TRACE(cRow.m_pJoint->Name().toStdString());
        EXPECT_EQ(cRow.m_pJoint->Pivot().x, cRow.m_cPivot.x);
        EXPECT_EQ(cRow.m_pJoint->Pivot().y, cRow.m_cPivot.y);
        EXPECT_EQ(cRow.m_pJoint->Pivot().z, cRow.m_cPivot.z);
    }

    // A skeleton node whose parent holds a skeleton is part of that skeleton, no root; the
    // next skeleton of the process is numbered on.
    EXPECT_EQ(ImportSkeleton(pSpine), nullptr);
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Fatal error importing: KPqxNode - Spine\n"));
    std::unique_ptr<Transformation> pSecond = ImportSkeleton(AddJointNode("Other", nullptr, KPqxSkeleton::eRoot));
    ASSERT_NE(pSecond, nullptr);
    // The refused import of Spine used up no number, so this skeleton directly follows Skeleton_0.
    EXPECT_EQ(pSecond->FirstChild()->Name(), QStringLiteral("Skeleton_1"));
}

TEST_F(PqxSkeletonImport, ASkeletonOfMoreThan255NodesIsRefusedAndSwitchesJointsOff)
{
    struct LimitRow
    {
        // Counts the root as well as the links below it.
        int m_iNodes;
        bool m_bImported;
    };
    // The rows sit on both sides of the limit. With slot 0 taken by the skeleton itself, 255
    // joints fill slots 1 to 255, the last index a uint8_t can hold.
    for (const LimitRow &cRow : {LimitRow{255, true}, LimitRow{256, false}})
    {
        SCOPED_TRACE(cRow.m_iNodes);
        m_cLog.Clear();
        PqxImportData cData;
        cData.m_pPqxScene = m_pPqxScene;
        // Switched on by hand so that the refusal can be seen to switch it off.
        cData.m_bImportJoints = true;
        KPqxNode *pRoot = AddJointNode("Root", nullptr, KPqxSkeleton::eRoot);
        KPqxNode *pLast = pRoot;
        // Starts at 1 because the root is already there: 255 nodes are the root and 254 links.
        for (int i = 1; i < cRow.m_iNodes; ++i)
            pLast = AddJointNode("Link", pLast, KPqxSkeleton::eLimbNode);
        std::unique_ptr<Transformation> pPlacement(cData.SkeletonTransformation(pRoot));
        EXPECT_EQ(pPlacement != nullptr, cRow.m_bImported);
        // A refusal reaches beyond the one skeleton: it clears the joint switch of the whole
        // import data, while a successful import leaves it set.
        EXPECT_EQ(cData.m_bImportJoints, cRow.m_bImported);
        if (pPlacement)
        {
            auto *pSkeleton = dynamic_cast<Skeleton *>(pPlacement->FirstChild());
            ASSERT_NE(pSkeleton, nullptr);
            EXPECT_EQ(pSkeleton->BoneCount(), cRow.m_iNodes + 1);
            // One joint per node, each under the one before, the last in the table's last slot.
            int iDepth = 0;
            // Follows first children down the chain, raising the depth before each lookup so that
            // the first joint is compared with slot 1. Stopping at the first mismatch keeps a
            // broken chain from reporting hundreds of failures.
            for (TreeNode *pJoint = pSkeleton->FirstChild(); pJoint; pJoint = pJoint->FirstChild())
                ASSERT_EQ(dynamic_cast<Bone *>(pJoint), pSkeleton->Bone(uint8_t(++iDepth)));
            EXPECT_EQ(iDepth, cRow.m_iNodes);
            EXPECT_TRUE(m_cLog.Text().isEmpty());
        }
        else
            EXPECT_EQ(m_cLog.Text(), QStringLiteral("Error: The skeleton rooted at joint Root has too many joints. The "
                                                    "maximum number of joints Kalvex supports is 255, and this skeleton "
                                                    "has 256 joints. This skeleton cannot be imported.Fatal error "
                                                    "importing: KPqxNode - Root\n"));
        // Takes the deepest node, which is why the loop above keeps pLast. The row's nodes must
        // not be used after this.
        pqxsdk_2012_0::test::PqxSceneDestroyDeepChain(pLast);
    }
}

} // namespace kalvex::test::pqxskeletons
