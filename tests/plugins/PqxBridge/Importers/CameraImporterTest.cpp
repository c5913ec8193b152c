// Imported cameras: the name, the field of view from either aperture mode, the orthographic
// flag, roll, aspect and film offset against a 1000 × 500 view, the background image on the
// image plane, and sizes that cannot be divided by.
#include "PqxImportFixture.h"
#include "SizedTestSceneView.h"

#include "PqxBridge/Exporters/CameraExporter.h"
#include "PqxBridge/Exporters/PqxExportOptions.h"
#include "PqxBridge/Importers/CameraImporter.h"

#include "AttributeInstance.h"
#include "Camera.h"
#include "ImageStore/ImageStore.h"
#include "TreeNode.h"
#include "ViewPort.h"
#include "app/KernelFolders.h"
#include "render/SceneViewLink.h"
#include "render/XCamera.h"

#include "core/values/KPqxDataType.h"
#include "geometry/KPqxFileTexture.h"
#include "scene/KPqxCamera.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kalvex::test::pqxcameraimport {

namespace {

using pqxsdk_2012_0::KPqxCamera;

// The SDK reads the value through a pointer, and the type given must match what it points to. The
// address of the parameter is enough, as it is needed just during the call.
void SetPqxNumber(pqxsdk_2012_0::KPqxProperty &cProperty, double fValue)
{
    cProperty.Set(&fValue, pqxsdk_2012_0::ePqxDouble);
}

} // namespace

// The suite bears the name of the class it tests and hides it in this namespace, so the importer
// itself has to be written as kalvex::CameraImporter.
class CameraImporter : public PqxImportFixture
{
protected:
    // The project folder outlives a single test, so it is cleared here; otherwise a later test
    // could resolve relative image names against a folder that has been deleted.
    ~CameraImporter() override { detail::SetProjectFilesDirectory(QString()); }

    /// A camera attribute on a node of the scene; film 0.945 inches high and 1.26 wide.
    KPqxCamera *SdkCamera(const char *pName, const char *pNode = "shot")
    {
        KPqxCamera *pCamera = KPqxCamera::Create(m_pPqxScene, pName);
        // The importer needs the node: it refuses a camera that no node holds, and it takes the
        // node's name when the camera has none.
        AddPqxNode(pNode)->SetNodeAttribute(pCamera);
        SetPqxNumber(pCamera->FilmHeight, 0.945);
        SetPqxNumber(pCamera->FilmWidth, 1.26);
        return pCamera;
    }
    // The caller owns the result. It is null when the importer makes nothing or makes something
    // that is no camera.
    std::unique_ptr<Camera> Import(KPqxCamera *pCamera)
    {
        kalvex::CameraImporter cImporter;
        return std::unique_ptr<Camera>(dynamic_cast<Camera *>(cImporter.Create(pCamera, m_cData)));
    }

    SizedTestSceneView m_cView;
};

TEST_F(CameraImporter, TheCameraTakesNameViewRollAspectAndOffset)
{
    KPqxCamera *pHorizontal = SdkCamera("lens");
    pHorizontal->SetApertureMode(KPqxCamera::eHorizontal);
    SetPqxNumber(pHorizontal->FocalLength, 35.0);
    SetPqxNumber(pHorizontal->Roll, 90.0);
    SetPqxNumber(pHorizontal->FilmOffsetX, 0.63); // half the film width
    std::unique_ptr<Camera> pCamera = Import(pHorizontal);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->Name(), QStringLiteral("lens"));
    // The film height 0.945 inches is 24.003 mm. Half of it over the focal length 35 gives a half
    // angle of about 18.93 degrees, so the view is about 37.85 degrees or 0.6607 in radians. The
    // odd factor is the cameras' own degree conversion and has to be used here as well.
    EXPECT_NEAR(pCamera->FOV(), float(2.0 * std::atan(0.945 * 25.4 / 70.0) * 180.0 / M_PI) * 0.017452778f, 1e-5);
    // The import switches the source camera itself to the vertical mode, so the SDK object is not
    // left as it was.
    EXPECT_EQ(pHorizontal->GetApertureMode(), KPqxCamera::eVertical);
    // The roll of 90 degrees is converted with the same factor and changes its sign.
    EXPECT_NEAR(pCamera->Angle2D(), -1.57075f, 1e-5);
    // The aspect is the view's height over its width, 500 / 1000, and does not come from the film
    // size.
    EXPECT_FLOAT_EQ(pCamera->AspectRatio(), 0.5f);
    // The film offset moves the picture the opposite way: half a film width to the right becomes
    // -2.
    EXPECT_NEAR(pCamera->Position2D().x, -2.0f, 1e-5);
    EXPECT_NEAR(pCamera->Position2D().y, 0.0f, 1e-6);

    KPqxCamera *pVertical = SdkCamera("", "closeup");
    pVertical->SetApertureMode(KPqxCamera::eVertical);
    // In the vertical mode the angle is taken as given, without going through focal length and
    // film height.
    SetPqxNumber(pVertical->FieldOfViewY, 40.0);
    const int iOrthogonal = 1;
    pVertical->CameraProjectionType.Set(&iOrthogonal, pqxsdk_2012_0::ePqxEnum);
    pCamera = Import(pVertical);
    EXPECT_EQ(pCamera->Name(), QStringLiteral("closeup"));
    EXPECT_FLOAT_EQ(pCamera->FOV(), 40.0f * 0.017452778f);
    const auto *pOrtho = dynamic_cast<const AttributeInstance<bool> *>(pCamera->AttributeByID(QStringLiteral("ortho")));
    ASSERT_NE(pOrtho, nullptr);
    EXPECT_TRUE(pOrtho->Value());

    // With neither a camera name nor a node name left, the name is built from the camera's ID,
    // which keeps it unique. This fallback does not count as a problem.
    KPqxCamera *pNameless = SdkCamera("", "");
    pCamera = Import(pNameless);
    EXPECT_EQ(pCamera->Name(), QStringLiteral("Camera_%1").arg(pCamera->ID()));
    EXPECT_FALSE(dynamic_cast<const AttributeInstance<bool> *>(pCamera->AttributeByID(QStringLiteral("ortho")))->Value());
    EXPECT_FALSE(m_cData.m_bProblems);

    // Nothing for a source of another class or a camera no node holds.
    EXPECT_EQ(Import(reinterpret_cast<KPqxCamera *>(pqxsdk_2012_0::KPqxFileTexture::Create(m_pPqxScene, "t"))), nullptr);
    EXPECT_EQ(Import(KPqxCamera::Create(m_pPqxScene, "loose")), nullptr);
}

TEST_F(CameraImporter, AnExportedFieldOfViewComesBack)
{
    std::unique_ptr<PqxExportOptions> pContext(static_cast<PqxExportOptions *>(PqxExportOptions::CreateInstances(1)));
    pContext->m_pScene = m_pPqxScene;
    // The aspect must not affect the result, since both sides use the vertical angle. The film
    // height is about 0.414 inches and the focal length 12.7 mm, so twice the arc tangent of 0.414
    // gives the 45 degrees back.
    for (const float fAspect : {1.0f, 1.5f})
    {
        SCOPED_TRACE(fAspect);
        XCamera cExported;
        cExported.SetFOV(0.7853982f);
        cExported.SetAspectRatio(fAspect);
        KPqxCamera *pSdk = kalvex::CameraExporter::CreateCamera(cExported, *pContext);
        ASSERT_NE(pSdk, nullptr);
        // CreateCamera() makes the attribute alone. Without a node to hold it the import would
        // return null.
        AddPqxNode("shot")->SetNodeAttribute(pSdk);
        std::unique_ptr<Camera> pCamera = Import(pSdk);
        ASSERT_NE(pCamera, nullptr);
        // Degrees come back with the cameras' own factor, 3e-5 below pi / 180 relatively.
        EXPECT_NEAR(pCamera->FOV(), 0.7853982f * 0.017452778f / 0.017453292f, 1e-6);
    }
}

TEST_F(CameraImporter, TheBackgroundImageGoesOnTheImagePlane)
{
    QTemporaryDir cRoot;
    // The plane loads the image it is given: real pictures, the second one only where the
    // project folder and the relative name lead.
    const QString sImage = cRoot.filePath(QStringLiteral("plate.png"));
    ImageStore cPicture;
    cPicture.Create(2, 2, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    cPicture.Save(sImage, true, nullptr, 0.0f, 0.0f, false);
    QDir(cRoot.path()).mkpath(QStringLiteral("maps"));
    cPicture.Save(cRoot.filePath(QStringLiteral("maps/plate.png")), true, nullptr, 0.0f, 0.0f, false);
    struct PlaneCase
    {
        QString sFile;
        const char *pRelative;
        QString sShown;
    };
    // The project folder is taken from the path of a scene file; that file need not exist.
    detail::SetProjectFilesDirectory(cRoot.filePath(QStringLiteral("s.kvx")));
    // The first image exists at its full path and is used from there. In the second case that path
    // leads nowhere, so the relative name is joined to the project folder, with its backslash
    // turned into a slash.
    const PlaneCase aCases[] = {
        {sImage, "", sImage},
        {cRoot.filePath(QStringLiteral("gone/plate.png")), "maps\\plate.png", cRoot.path() + QStringLiteral("/maps/plate.png")},
    };
    for (const PlaneCase &c : aCases)
    {
        SCOPED_TRACE(c.sShown.toStdString());
        KPqxCamera *pSource = SdkCamera("lens");
        // The scale is measured against the film height: 1.89 / 0.945 gives the plane the scale 2
        // checked below.
        SetPqxNumber(pSource->BackPlaneScaleX, 1.89);
        auto *pPlate = pqxsdk_2012_0::KPqxFileTexture::Create(m_pPqxScene, "plate");
        pPlate->SetFileName(c.sFile.toUtf8().constData());
        pPlate->SetRelativeFileName(c.pRelative);
        ASSERT_TRUE(pSource->BackgroundTexture.ConnectSrcObject(pPlate));
        std::unique_ptr<Camera> pCamera = Import(pSource);
        ASSERT_NE(pCamera, nullptr);
        TreeNode *pFirst = dynamic_cast<TreeNode *>(pCamera.get())->FirstChild();
        ASSERT_NE(pFirst, nullptr);
        // The image plane is the camera's second child; the first one is another node.
        Node *pPlane = pFirst->NextSibling();
        ASSERT_NE(pPlane, nullptr);
        EXPECT_EQ(pPlane->AttributeByID(QStringLiteral("File"))->AsString(), c.sShown);
        EXPECT_FLOAT_EQ(dynamic_cast<AttributeInstance<float> *>(pPlane->AttributeByID(QStringLiteral("Visibility")))->Value(), 0.5f);
        EXPECT_FALSE(dynamic_cast<AttributeInstance<bool> *>(pPlane->AttributeByID(QStringLiteral("QuietSet")))->Value());
        EXPECT_FLOAT_EQ(dynamic_cast<AttributeInstance<float> *>(pPlane->AttributeByID(QStringLiteral("Scale")))->Value(), 2.0f);
    }
}

TEST_F(CameraImporter, SizesThatCannotBeDividedByAreReportedOnce)
{
    // The film size stays valid, so the view's height of 0 is the sole reason for the report.
    m_cView.m_cViewPort.m_iHeight = 0;
    KPqxCamera *pSource = SdkCamera("lens");
    // An offset other than 0 is needed here, as the position would be 0 without it in any case.
    SetPqxNumber(pSource->FilmOffsetX, 0.63);
    std::unique_ptr<Camera> pCamera = Import(pSource);
    ASSERT_NE(pCamera, nullptr);
    EXPECT_EQ(pCamera->Position2D().x, 0.0f);
    // The whole log is compared, so a second report for the same camera would fail the test. The
    // camera is still created, with its offset left at 0.
    EXPECT_EQ(m_cLog.Text(), QStringLiteral("Camera lens: zero or invalid view or film size\n"));
    EXPECT_TRUE(m_cData.m_bProblems);
}

} // namespace kalvex::test::pqxcameraimport
