// Joints made from skeleton attributes and placed at their nodes' origins in the scene.
#include "PqxImportFixture.h"

#include "PqxBridge/Importers/JointImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"
#include "PqxBridge/Importers/SkeletonNodeImporter.h"

#include "Rovez/Bone.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/objects/KPqxAnimCurveKey.h"
#include "geometry/KPqxSkeleton.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"
#include "system/KTime.h"

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test::pqxjoints {

using JointImporter = PqxImportFixture;

// Covers the accepted case: a skeleton attribute that nodes hold gives a free-standing joint, made
// once per attribute.
TEST_F(JointImporter, ASkeletonAttributeBecomesAJointNamedAfterItsNode)
{
    using namespace pqxsdk_2012_0;
    KPqxSkeleton *pSkeleton = KPqxSkeleton::Create(m_pPqxScene, "attribute");
    // One attribute hangs on two nodes, so the name check below shows which source wins: the node
    // attached first, "Hips", not "Spine" and not the attribute's own name "attribute".
    AddPqxNode("Hips")->SetNodeAttribute(pSkeleton);
    AddPqxNode("Spine")->SetNodeAttribute(pSkeleton);

    auto *pImporter = m_cData.Importer<kalvex::JointImporter>(pSkeleton);
    // The joint comes back without a parent, so the test has to own it.
    std::unique_ptr<Node> pMade(pImporter->Get(pSkeleton, m_cData));
    auto *pJoint = dynamic_cast<Bone *>(pMade.get());
    ASSERT_NE(pJoint, nullptr);
    EXPECT_EQ(pJoint->Name(), QStringLiteral("Hips"));
    // No skeleton and index -1 are the values of a joint that is not yet part of one, the same
    // pair the pivot test passes to Bone's constructor.
    EXPECT_EQ(pJoint->m_pSkeleton, nullptr);
    EXPECT_EQ(pJoint->m_iIndex, -1);
    EXPECT_EQ(pJoint->Parent(), nullptr);
    // A second request for the same attribute must return the joint made before, not another one.
    // Two nodes sharing an attribute therefore share one joint.
    EXPECT_EQ(pImporter->Get(pSkeleton, m_cData), pMade.get());
    EXPECT_FALSE(m_cData.m_bProblems);
}

TEST_F(JointImporter, AnythingButAHeldSkeletonAttributeGivesNullAndIsReported)
{
    using namespace pqxsdk_2012_0;
    // Each source fails for a single reason: this one has the right type but no node holds it,
    // while the camera below has a node but the wrong type.
    KPqxObject *pLoose = KPqxSkeleton::Create(m_pPqxScene, "loose");
    KPqxObject *pCamera = KPqxCamera::Create(m_pPqxScene, "lens");
    AddPqxNode("camera node")->SetNodeAttribute(static_cast<KPqxCamera *>(pCamera));
    struct RefusedRow
    {
        KPqxObject *m_pSource;
        const char *m_pReport;
    };
    // The report names the class and then the object. For a null source both are empty, which
    // leaves the two spaces after the colon in the last row.
    for (const RefusedRow &cRow : {RefusedRow{pLoose, "Fatal error importing: KPqxSkeleton - loose\n"},
                                   RefusedRow{pCamera, "Fatal error importing: KPqxCamera - lens\n"},
                                   RefusedRow{nullptr, "Fatal error importing:  - \n"}})
    {
        SCOPED_TRACE(cRow.m_pReport);
        // The rows share the fixture's log and problem flag. Without this reset the flag would
        // still be true from the row before, and its check would prove nothing.
        m_cLog.Clear();
        m_cData.m_bProblems = false;
        kalvex::JointImporter cImporter;
        EXPECT_EQ(cImporter.Get(cRow.m_pSource, m_cData), nullptr);
        EXPECT_EQ(m_cLog.Text(), QString::fromUtf8(cRow.m_pReport));
        EXPECT_TRUE(m_cData.m_bProblems);
    }
}

TEST_F(JointImporter, TheJointPivotIsTheNodesOriginInTheScene)
{
    using namespace pqxsdk_2012_0;
    struct PivotRow
    {
        const char *m_pCase;
        pqxDouble3 m_cParentTranslation;
        pqxDouble3 m_cParentScaling;
        pqxDouble3 m_cChildTranslation;
        Vector m_cPivot;
    };
    // Both rows tell the scene position from the local one. In the first, 10 + 1 gives x = 11,
    // where the local translation alone would give 1. In the second, the parent's scale of 2 turns
    // the child's x of 1 into 2.
    const PivotRow aRows[] = {
        {"translations add up", {{10.0, 0.0, 0.0}}, {{1.0, 1.0, 1.0}}, {{1.0, 2.0, 3.0}}, Vector(11.0f, 2.0f, 3.0f)},
        {"the parent's scaling moves the child", {{0.0, 0.0, 0.0}}, {{2.0, 2.0, 2.0}}, {{1.0, 0.0, 0.0}}, Vector(2.0f, 0.0f, 0.0f)},
    };
    for (const PivotRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        KPqxNode *pParent = AddPqxNode("parent");
        pParent->LclTranslation.Set(cRow.m_cParentTranslation);
        pParent->LclScaling.Set(cRow.m_cParentScaling);
        KPqxNode *pChild = AddPqxNode("child", pParent);
        pChild->LclTranslation.Set(cRow.m_cChildTranslation);
        Bone cJoint(nullptr, -1);
        SkeletonNodeImporter::SetJointPivot(pChild, &cJoint, m_cData);
        const Vector cPivot = cJoint.Pivot();
        EXPECT_NEAR(cPivot.x, cRow.m_cPivot.x, 1e-5f);
        EXPECT_NEAR(cPivot.y, cRow.m_cPivot.y, 1e-5f);
        EXPECT_NEAR(cPivot.z, cRow.m_cPivot.z, 1e-5f);
    }

    // An animated node is placed where it rests: the time taken is the one at which no
    // animation is evaluated.
    ASSERT_TRUE(m_pPqxScene->CreateAnimStack("take"));
    auto *pLayer = m_pPqxScene->RootProperty.GetSrcObject<KPqxAnimStack>(0)->RootProperty.GetSrcObject<KPqxAnimLayer>(0);
    ASSERT_NE(pLayer, nullptr);
    KPqxNode *pMoving = AddPqxNode("moving");
    // This is the property's resting value. Both keys below hold other values, 1 and 4, so a pivot
    // at 5 can only come from the unanimated property.
    pMoving->LclTranslation.Set(pqxDouble3{{5.0, 0.0, 0.0}});
    KPqxAnimCurve *pCurve = pMoving->LclTranslation.GetCurve(pLayer, "Lcl Translation", "X", true);
    ASSERT_NE(pCurve, nullptr);
    pCurve->AddKey(KTime(0), KPqxAnimCurveKey(KTime(0), 1.0f));
    pCurve->AddKey(KTime(KTime::kTicksPerSecond), KPqxAnimCurveKey(KTime(KTime::kTicksPerSecond), 4.0f));
    // At time 0 the curve has to win over the resting value and put the node at x = 1. If the
    // curve were not in effect, the check for 5 below would pass without showing anything.
    ASSERT_NEAR(m_pPqxScene->GetEvaluator()->GetNodeGlobalTransform(pMoving, KTime(0)).GetT()[0], 1.0, 1e-9)
        << "the curve moves the node";
    Bone cResting(nullptr, -1);
    SkeletonNodeImporter::SetJointPivot(pMoving, &cResting, m_cData);
    EXPECT_NEAR(cResting.Pivot().x, 5.0f, 1e-5f);

    // Without a node the joint keeps its pivot; without a joint nothing happens.
    Bone cKept(nullptr, -1);
    // A pivot away from zero lets the check tell a joint that was left alone from one that was
    // reset to the origin.
    cKept.SetPivot(Vector(4.0f, 5.0f, 6.0f));
    SkeletonNodeImporter::SetJointPivot(nullptr, &cKept, m_cData);
    EXPECT_EQ(cKept.Pivot().y, 5.0f);
    SkeletonNodeImporter::SetJointPivot(AddPqxNode("alone"), nullptr, m_cData);
    // The flag has not been reset since the test began, so this also says that neither a missing
    // node nor a missing joint counts as an import problem.
    EXPECT_FALSE(m_cData.m_bProblems);
}

} // namespace kalvex::test::pqxjoints
