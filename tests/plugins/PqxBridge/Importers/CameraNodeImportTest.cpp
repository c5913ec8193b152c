// Imported camera nodes: the placement turned a quarter turn, the aim at the look-at target or
// 10 units ahead as the point the camera orbits, the reset state, and shared camera attributes.
#include "PqxImportFixture.h"
#include "SizedTestSceneView.h"

#include "PqxBridge/Importers/CameraNodeImporter.h"
#include "PqxBridge/Importers/PqxImportData.h"

#include "AttributeInstance.h"
#include "Camera.h"
#include "NodeEventType.h"
#include "Transformation.h"
#include "Vector.h"

#include "core/values/KPqxDataType.h"
#include "scene/KPqxCamera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace kalvex::test::pqxcameranodes {

using pqxsdk_2012_0::KPqxCamera;
using pqxsdk_2012_0::KPqxNode;
using pqxsdk_2012_0::pqxDouble3;

class PqxCameraImport : public PqxImportFixture
{
protected:
    PqxCameraImport() { m_cData.m_pLoadData = &m_cLoad; }

    /// A node of the name below the root holding a camera attribute of its own, at the place
    /// and turned as given.
    KPqxNode *AddCameraNode(const char *pName, const pqxDouble3 &cAt, const pqxDouble3 &cDegrees)
    {
        KPqxNode *pNode = AddPqxNode(pName);
        auto *pCamera = KPqxCamera::Create(m_pPqxScene, pName);
        double fFilm = 0.945;
        pCamera->FilmHeight.Set(&fFilm, pqxsdk_2012_0::ePqxDouble);
        fFilm = 1.26;
        pCamera->FilmWidth.Set(&fFilm, pqxsdk_2012_0::ePqxDouble);
        pNode->SetNodeAttribute(pCamera);
        pNode->LclTranslation.Set(cAt);
        pNode->LclRotation.Set(cDegrees);
        return pNode;
    }

    Transformation *ImportNode(KPqxNode *pNode)
    {
        Node *pResult = m_cData.Importer<CameraNodeImporter>(pNode)->Get(pNode, m_cData);
        auto *pPlacement = dynamic_cast<Transformation *>(pResult);
        if (pPlacement)
            m_aResults.emplace_back(pResult);
        return pPlacement;
    }

    static Camera *CameraOf(const Transformation *pPlacement)
    {
        return pPlacement ? dynamic_cast<Camera *>(pPlacement->FirstChild()) : nullptr;
    }

    static Vector VectorValue(const Camera &cCamera, const char *pName)
    {
        const auto *pValue = dynamic_cast<const AttributeInstance<Vector> *>(cCamera.AttributeByID(QLatin1String(pName)));
        return pValue ? pValue->Value() : Vector(NAN, NAN, NAN);
    }

    static void ExpectNear(const Vector &cActual, const Vector &cExpected, const char *pWhat)
    {
        SCOPED_TRACE(pWhat);
        EXPECT_NEAR(cActual.x, cExpected.x, 1e-4f);
        EXPECT_NEAR(cActual.y, cExpected.y, 1e-4f);
        EXPECT_NEAR(cActual.z, cExpected.z, 1e-4f);
    }

    SizedTestSceneView m_cView;
    Scene::LoadData m_cLoad;
    std::vector<std::unique_ptr<Node>> m_aResults;
};

TEST_F(PqxCameraImport, WithoutATargetTheCameraOrbitsThePointTenUnitsAhead)
{
    // The SDK's camera looks along its node's +X: turned 30 degrees about Y that is
    // (cos 30, 0, -sin 30).
    Transformation *pPlacement = ImportNode(AddCameraNode("shot", pqxDouble3{{1.0, 2.0, 3.0}}, pqxDouble3{{0.0, 30.0, 0.0}}));
    Camera *pCamera = CameraOf(pPlacement);
    ASSERT_NE(pCamera, nullptr);
    const float fCos = float(std::cos(M_PI / 6.0)), fSin = float(std::sin(M_PI / 6.0));
    const Vector cAhead(1.0f + 10.0f * fCos, 2.0f, 3.0f - 10.0f * fSin);
    ExpectNear(VectorValue(*pCamera, "rotationcenter"), cAhead, "rotationcenter");
    ExpectNear(VectorValue(*pCamera, "aim"), cAhead, "aim");
    ExpectNear(pCamera->Position(), Vector(1.0f, 2.0f, 3.0f), "position");
    // Aimed there with the turned up vector: the view runs from the camera to the point.
    ExpectNear(pPlacement->LocalToWorldMatrix().Transform(Vector(0.0f, 0.0f, -10.0f), 1.0f), cAhead, "view");
    ExpectNear(pPlacement->LocalToWorldMatrix().Transform(Vector(0.0f, 1.0f, 0.0f), 0.0f), Vector(0.0f, 1.0f, 0.0f), "up");
    EXPECT_FALSE(m_cData.m_bProblems) << m_cLoad.DiagnosticMessages().join(QLatin1Char('|')).toStdString();
}

TEST_F(PqxCameraImport, ATargetNodeIsTheAimAndTheRotationCentre)
{
    KPqxNode *pNode = AddCameraNode("shot", pqxDouble3{{0.0, 0.0, 10.0}}, pqxDouble3{{0.0, 0.0, 0.0}});
    KPqxNode *pTarget = AddPqxNode("look");
    pTarget->LclTranslation.Set(pqxDouble3{{1.0, 2.0, 3.0}});
    pNode->SetTarget(pTarget);
    Transformation *pPlacement = ImportNode(pNode);
    Camera *pCamera = CameraOf(pPlacement);
    ASSERT_NE(pCamera, nullptr);
    for (const char *pName : {"rotationcenter", "aim"})
    {
        SCOPED_TRACE(pName);
        EXPECT_EQ(pCamera->AttributeByID(QLatin1String(pName))->AsString(), QStringLiteral("1 2 3"));
    }
    // The camera now looks from its place at the target.
    const Vector cView = pPlacement->LocalToWorldMatrix().Transform(Vector(0.0f, 0.0f, -1.0f), 0.0f);
    ExpectNear(cView.Normalized(), (Vector(1.0f, 2.0f, 3.0f) - Vector(0.0f, 0.0f, 10.0f)).Normalized(), "view");
}

TEST_F(PqxCameraImport, TheResetRunsWithEveryOptionOffAndTheOptionsComeBack)
{
    Transformation *pPlacement = ImportNode(AddCameraNode("shot", pqxDouble3{{4.0, 5.0, 6.0}}, pqxDouble3{{0.0, 0.0, 0.0}}));
    Camera *pCamera = CameraOf(pPlacement);
    ASSERT_NE(pCamera, nullptr);
    // The reset during the import moved nothing: every option was off.
    ExpectNear(pCamera->Position(), Vector(4.0f, 5.0f, 6.0f), "after the import");
    Attribute *pOptions = pCamera->AttributeByID(QStringLiteral("resetop"));
    ASSERT_NE(pOptions, nullptr);
    std::unique_ptr<Node> pFresh(Kernel()->CreateClassInstance(Camera::StaticClass()));
    EXPECT_EQ(pOptions->AsString(), pFresh->AttributeByID(QStringLiteral("resetop"))->AsString());
    // With the options given back, a reset takes the camera to its preset place.
    pCamera->OnNodeEvent(*pCamera->AttributeByID(QStringLiteral("reset")), etValueChanged);
    const Vector cAfter = pCamera->Position();
    EXPECT_FALSE(std::fabs(cAfter.x - 4.0f) < 1e-4f && std::fabs(cAfter.y - 5.0f) < 1e-4f &&
                 std::fabs(cAfter.z - 6.0f) < 1e-4f);
}

TEST_F(PqxCameraImport, ACameraHeldByTwoNodesIsImportedForTheFirstOnly)
{
    KPqxNode *pFirst = AddCameraNode("First", pqxDouble3{{0.0, 0.0, 0.0}}, pqxDouble3{{0.0, 0.0, 0.0}});
    KPqxNode *pSecond = AddPqxNode("Second");
    pSecond->SetNodeAttribute(pFirst->GetCamera());
    ASSERT_NE(ImportNode(pFirst), nullptr);
    EXPECT_EQ(ImportNode(pSecond), nullptr);
    EXPECT_EQ(m_cLoad.DiagnosticMessages(),
              (QStringList{QStringLiteral("Camera Second is instanced multiple times. Kalvex does not support instances. "
                                          "Only one instance of this camera will be imported."),
                           QStringLiteral("Fatal error importing: KPqxNode - Second\n")}));
    // Nothing for a node without a camera.
    EXPECT_EQ(m_cData.Importer<CameraNodeImporter>(AddPqxNode("Empty"))->Create(AddPqxNode("Other"), m_cData), nullptr);
}

} // namespace kalvex::test::pqxcameranodes
