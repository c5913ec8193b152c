// Transformations and cameras as SDK nodes: local values, parents, the SDK's own evaluation of
// the placement, Sendlink placements and the camera attribute's values.
#include "PqxExportFixture.h"

#include "PqxBridge/Exporters/CameraExporter.h"
#include "PqxBridge/Exporters/TransformExporter.h"
#include "PqxBridge/Sendlink/PqxSendlinkData.h"

#include "ClassDesc.h"
#include "foundation/XTransformation.h"
#include "mesh/XGeometry.h"
#include "render/XCamera.h"

#include "core/math/KPqxAffineMatrix.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxNode.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kalvex::test::pqxnodes {

namespace {

// The tolerance of 1e-4 leaves room for the application's float values, which the SDK stores as
// doubles.
void ExpectPqxTriple(const pqxsdk_2012_0::pqxDouble3 &aValue, double x, double y, double z)
{
    EXPECT_NEAR(aValue[0], x, 1e-4);
    EXPECT_NEAR(aValue[1], y, 1e-4);
    EXPECT_NEAR(aValue[2], z, 1e-4);
}

/// The SDK's global placement moves points as the application's matrix does.
void ExpectSamePlacement(pqxsdk_2012_0::KPqxNode &cNode, const Matrix &cPlacement)
{
    // The SDK works this out from the node's local values and those of its parents, so a wrong
    // parent or angle sign shows here even when the local numbers look plausible.
    const pqxsdk_2012_0::KPqxAffineMatrix &cGlobal = cNode.EvaluateGlobalTransform();
    // The origin and the three unit points determine an affine placement completely: the offset
    // and where each axis goes. The last point mixes all axes with different signs.
    for (const Vector &cPoint : {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0), Vector(0, 0, 1), Vector(1, -2, 3)})
    {
        // The weight 1 makes the matrix apply its translation as well; with 0 the point would be
        // treated as a direction.
        const Vector cExpected = cPlacement.Transform(cPoint, 1.0f);
        const pqxsdk_2012_0::KPqxVector4 cMoved = cGlobal.MultNormalize(pqxsdk_2012_0::KPqxVector4(cPoint.x, cPoint.y, cPoint.z));
        EXPECT_NEAR(cMoved.GetAt(0), cExpected.x, 1e-3);
        EXPECT_NEAR(cMoved.GetAt(1), cExpected.y, 1e-3);
        EXPECT_NEAR(cMoved.GetAt(2), cExpected.z, 1e-3);
    }
}

} // namespace

// The suites are named after the classes they test, in a namespace of their own.
using TransformExporter = PqxNodeExportFixture;

TEST_F(TransformExporter, PlacesEachTransformationOnceUnderItsParentWithNegatedAngles)
{
    auto *pOuter = new XTransformation();
    m_cApplicationScene.AddChild(pOuter);
    pOuter->SetName(QStringLiteral("outer"));
    pOuter->SetPosition(Vector(1, 2, 3));
    pOuter->SetRotation(Vector(10, 20, 30));
    pOuter->SetScale(Vector(2, 2, 2));
    auto *pInner = new XTransformation();
    pOuter->AddChild(pInner);
    pInner->SetName(QStringLiteral("inner"));
    pInner->SetPosition(Vector(-4, 0, 1));

    // The inner transformation goes first on purpose. Its parent has to be created on the way, and
    // the later export of the outer one must find that node instead of adding a second; the root's
    // child count of 1 confirms it.
    pqxsdk_2012_0::KPqxNode *pInnerNode = ExportTransformation(pInner);
    ASSERT_NE(pInnerNode, nullptr);
    pqxsdk_2012_0::KPqxNode *pOuterNode = ExportTransformation(pOuter);
    ASSERT_NE(pOuterNode, nullptr);
    EXPECT_EQ(ExportTransformation(pOuter), pOuterNode);
    EXPECT_EQ(pOuterNode->GetParent(), m_pScene->GetRootNode());
    EXPECT_EQ(pInnerNode->GetParent(), pOuterNode);
    EXPECT_EQ(m_pScene->GetRootNode()->GetChildCount(), 1);
    // A transformation is named like its named child.
    EXPECT_EQ(QString::fromUtf8(pOuterNode->GetName()), pOuter->Name());
    ExpectPqxTriple(pOuterNode->LclTranslation.Get(), 1, 2, 3);
    // Translation and scale are copied, but each angle changes its sign: 10, 20, 30 becomes -10,
    // -20, -30. The placement check below shows that the SDK then moves points just as the
    // application does.
    ExpectPqxTriple(pOuterNode->LclRotation.Get(), -10, -20, -30);
    ExpectPqxTriple(pOuterNode->LclScaling.Get(), 2, 2, 2);
    ExpectSamePlacement(*pOuterNode, pOuter->LocalToWorldMatrix());
    EXPECT_FALSE(m_pContext->m_bProblems);
}

TEST_F(TransformExporter, ANodeThatIsNoTransformationGivesNullAndTheFailureLine)
{
    auto pNode = std::make_unique<Node>();
    pNode->SetName(QStringLiteral("plain"));
    // Export is called directly because the object is no transformation. A failure has three signs
    // a caller can rely on: the null result, the problem flag in the context and a line in the
    // log.
    EXPECT_EQ(m_pContext->TransformExporterFor(pNode.get())->Export(pNode.get(), m_pContext.get()), nullptr);
    EXPECT_TRUE(m_pContext->m_bProblems);
    EXPECT_TRUE(m_cLog.Text().contains(QStringLiteral("Fatal error exporting: ")));
}

TEST_F(TransformExporter, SendlinkDataPlacesTheTransformationRelativeToTheRecordedParentWhenTheSettingIsOn)
{
    struct SendlinkRow
    {
        const char *m_pCase;
        bool m_bSetting;
        bool m_bData;
        Vector m_cExpected;
    };
    // The recorded parent sits at 1, 2, 3, so the position 5, 5, 5 becomes 4, 3, 2 relative to it.
    // That needs both the setting and the data; with either one missing the plain position is
    // written.
    const SendlinkRow aRows[] = {
        {"setting on with data", true, true, Vector(4, 3, 2)},
        {"setting on without data", true, false, Vector(5, 5, 5)},
        {"setting off with data", false, true, Vector(5, 5, 5)},
    };
    for (const SendlinkRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        *PqxExportPreferences::s_cProcessSendlinkData->m_pAttribute = cRow.m_bSetting;
        // Each row builds its own transformation, since a node already exported would be returned
        // again with the values of the earlier row.
        auto *pTransformation = new XTransformation();
        m_cApplicationScene.AddChild(pTransformation);
        pTransformation->SetPosition(Vector(5, 5, 5));
        auto *pGeometry = new XGeometry();
        pTransformation->AddChild(pGeometry);
        if (cRow.m_bData)
        {
            auto *pData = new PqxSendlinkData();
            pData->m_cParentMatrix.SetIdentity();
            // The translation is in the fourth row of the matrix, with x, y and z in columns 0 to
            // 2.
            pData->m_cParentMatrix(3, 0) = 1;
            pData->m_cParentMatrix(3, 1) = 2;
            pData->m_cParentMatrix(3, 2) = 3;
            // The data hangs below the geometry, not directly below the transformation, so the
            // exporter has to look two levels down to find it.
            pGeometry->AddChild(pData);
        }
        pqxsdk_2012_0::KPqxNode *pNode = ExportTransformation(pTransformation);
        ASSERT_NE(pNode, nullptr);
        ExpectPqxTriple(pNode->LclTranslation.Get(), cRow.m_cExpected.x, cRow.m_cExpected.y, cRow.m_cExpected.z);
    }
}

using CameraExporter = PqxNodeExportFixture;

TEST_F(CameraExporter, TurnsTheCameraOntoTheSdkViewingAxis)
{
    // A camera is placed by the transformation above it.
    auto *pPlacement = new XTransformation();
    m_cApplicationScene.AddChild(pPlacement);
    auto *pCamera = new XCamera();
    pPlacement->AddChild(pCamera);
    pCamera->SetName(QStringLiteral("view"));
    // The place and target give a slanted view, about 0, -0.371, -0.928. An exporter that ignored
    // the target or swapped axes could not match it by chance.
    pCamera->SetPosition(Vector(0, 200, 500));
    pCamera->SetTarget(Vector(0, 0, 0), Vector(0, 1, 0));
    auto *pNode = dynamic_cast<pqxsdk_2012_0::KPqxNode *>(
        m_pContext->CameraExporterFor(pCamera)->Export(pCamera, m_pContext.get()));
    ASSERT_NE(pNode, nullptr);
    ASSERT_NE(dynamic_cast<pqxsdk_2012_0::KPqxCamera *>(pNode->GetNodeAttribute()), nullptr);
    const pqxsdk_2012_0::KPqxAffineMatrix &cGlobal = pNode->EvaluateGlobalTransform();
    // The SDK camera looks along its local +X with +Y up.
    const pqxsdk_2012_0::KPqxVector4 cOrigin = cGlobal.MultNormalize(pqxsdk_2012_0::KPqxVector4(0, 0, 0));
    // MultNormalize moves points, translation included. Subtracting the moved origin below leaves
    // the pure direction of the axis.
    const pqxsdk_2012_0::KPqxVector4 cAhead = cGlobal.MultNormalize(pqxsdk_2012_0::KPqxVector4(1, 0, 0));
    const pqxsdk_2012_0::KPqxVector4 cAbove = cGlobal.MultNormalize(pqxsdk_2012_0::KPqxVector4(0, 1, 0));
    // The application's Forward() points away from what the camera sees, so it is negated to get
    // the viewing direction.
    const Vector cView = -pCamera->Forward();
    const Vector cUp = pCamera->Up();
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_NEAR(cAhead.GetAt(i) - cOrigin.GetAt(i), (&cView.x)[i], 1e-4);
        EXPECT_NEAR(cAbove.GetAt(i) - cOrigin.GetAt(i), (&cUp.x)[i], 1e-4);
    }
}

TEST_F(CameraExporter, AnIdentityPlacementGetsTheQuarterTurnAloneAndAnEarlierNodeKeepsItsPlace)
{
    auto *pOuter = new XTransformation();
    m_cApplicationScene.AddChild(pOuter);
    pOuter->SetPosition(Vector(7, 0, 0));
    auto *pPlacement = new XTransformation();
    pOuter->AddChild(pPlacement);
    auto *pCamera = new XCamera();
    pPlacement->AddChild(pCamera);
    // The placement's world matrix is made the identity although its parent is at x = 7, which
    // gives it a local offset that the camera export must not carry over.
    pPlacement->SetLocalToWorldMatrix(Matrix().SetIdentity());
    // Exported first as a plain transformation: the camera reuses that node where it hangs.
    pqxsdk_2012_0::KPqxNode *pPlain = ExportTransformation(pPlacement);
    ASSERT_NE(pPlain, nullptr);
    // The parent's node already exists from the export of its child; this call just fetches it for
    // the comparison.
    pqxsdk_2012_0::KPqxNode *pOuterNode = ExportTransformation(pOuter);
    auto *pNode = dynamic_cast<pqxsdk_2012_0::KPqxNode *>(
        m_pContext->CameraExporterFor(pCamera)->Export(pCamera, m_pContext.get()));
    // The same node has to come back, now with the camera's placement. A second node would leave
    // the plain one behind as an empty duplicate in the scene.
    ASSERT_EQ(pNode, pPlain);
    EXPECT_EQ(pNode->GetParent(), pOuterNode);

    XTransformation cTurn;
    // The expected turn is -90 degrees for the second angle, given in radians. Its angles are read
    // back through the application's own decomposition instead of being written down, then negated
    // as for any transformation.
    cTurn.SetLocalToWorldMatrix(Matrix().FromEuler(Vector(0.0f, -1.5707964f, 0.0f)));
    const Vector cRotation = cTurn.Rotation();
    ExpectPqxTriple(pNode->LclTranslation.Get(), 0, 0, 0);
    ExpectPqxTriple(pNode->LclRotation.Get(), -cRotation.x, -cRotation.y, -cRotation.z);
    ExpectPqxTriple(pNode->LclScaling.Get(), 1, 1, 1);
}

TEST_F(CameraExporter, CreateCameraWritesPlanesFilmFocalLengthAndProjection)
{
    struct LensRow
    {
        const char *m_pCase;
        float m_fNear, m_fFar, m_fAspect;
        bool m_bOrthographic;
        double m_dNear, m_dFar, m_dFocal;
        int m_iProjection;
    };
    // The focal length here is 12.7 times the near distance and does not depend on the aspect
    // ratio: 1 gives 12.7, 2 gives 25.4 and 50 gives 635. In the last row the near plane is
    // lowered to the far value 10, while film size and focal length still use the near distance
    // 50.
    const LensRow aRows[] = {
        {"perspective", 1, 1000, 1.5f, false, 1, 1000, 12.7, 0},
        {"orthographic", 1, 1000, 1.5f, true, 1, 1000, 12.7, 1},
        {"square, near 2", 2, 1000, 1.0f, false, 2, 1000, 25.4, 0},
        {"near beyond far", 50, 10, 1.5f, false, 10, 10, 635.0, 0},
    };
    for (const LensRow &cRow : aRows)
    {
        SCOPED_TRACE(cRow.m_pCase);
        XCamera cCamera;
        // The field of view is in radians; this is 45 degrees.
        cCamera.SetFOV(0.7853982f);
        cCamera.SetNear(cRow.m_fNear);
        cCamera.SetFar(cRow.m_fFar);
        cCamera.SetAspectRatio(cRow.m_fAspect);
        cCamera.SetOrthographic(cRow.m_bOrthographic);
        pqxsdk_2012_0::KPqxCamera *pSdk = kalvex::CameraExporter::CreateCamera(cCamera, *m_pContext);
        ASSERT_NE(pSdk, nullptr);
        EXPECT_DOUBLE_EQ(pSdk->NearPlane.Get<double>(pqxsdk_2012_0::ePqxDouble), cRow.m_dNear);
        EXPECT_DOUBLE_EQ(pSdk->FarPlane.Get<double>(pqxsdk_2012_0::ePqxDouble), cRow.m_dFar);
        // For near 1 the height is tan(22.5 degrees), about 0.414, and an aspect of 1.5 makes the
        // width about 0.621. The products are formed in float before they are widened, because the
        // exact comparison would fail on a value computed in double.
        const float fHeight = std::tan(0.7853982f * 0.5f) * cRow.m_fNear;
        EXPECT_DOUBLE_EQ(pSdk->FilmHeight.Get<double>(pqxsdk_2012_0::ePqxDouble), double(fHeight));
        EXPECT_DOUBLE_EQ(pSdk->FilmWidth.Get<double>(pqxsdk_2012_0::ePqxDouble), double(fHeight * cRow.m_fAspect));
        EXPECT_NEAR(pSdk->FocalLength.Get<double>(pqxsdk_2012_0::ePqxDouble), cRow.m_dFocal, 1e-3);
        EXPECT_EQ(pSdk->ApertureMode.Get<int>(pqxsdk_2012_0::ePqxEnum), 3);
        EXPECT_EQ(pSdk->GateFit.Get<int>(pqxsdk_2012_0::ePqxEnum), 1);
        EXPECT_EQ(pSdk->CameraProjectionType.Get<int>(pqxsdk_2012_0::ePqxEnum), cRow.m_iProjection);
    }
}

} // namespace kalvex::test::pqxnodes
