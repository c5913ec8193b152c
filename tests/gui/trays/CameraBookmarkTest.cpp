// Camera bookmarks: capturing the active camera with its placement, image plane and stencil
// into the bookmark's folder, restoring them into the camera of the bookmark, and re-making a
// bookmark without writing anything.
#include "PresetFixture.h"

#include "Transformation.h"
#include "gui/widgets/BookmarkItem.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Every test starts from the same view, set up here: an active camera "persp" at (1, 2, 3), turned
// 90 degrees about x, with a stencil visibility of 0.25. A bookmark taken in that state writes it
// to a folder under the test's data path. The tests then change the camera, its name or the active
// camera, activate the item and look for the first values again. The changed values must therefore
// differ from those set here, or a restore that did nothing would pass.
class CameraBookmark : public ::testing::Test, protected PresetFixture
{
protected:
    CameraBookmark()
    {
        m_pCamera = AddCamera(QStringLiteral("persp"));
        // The bookmark captures the active camera and remembers its name, so both must be set
        // before a test calls Add.
        m_pScene->SetActiveCamera(m_pCamera);
        Place(*m_pCamera, Vector(1, 2, 3), Vector(90, 0, 0));
        m_pCamera->Stencil()->m_fVisibility.SetValue(0.25f, 0);
    }
    XCamera *AddCamera(const QString &sName)
    {
        auto *pCamera = new XCamera();
        m_pScene->AddCamera(pCamera);
        pCamera->SetName(sName);
        return pCamera;
    }
    // The rotation is in degrees, while the camera's yaw and reference orientation are compared in
    // radians further down.
    static void Place(XCamera &cCamera, const Vector &cPosition, const Vector &cDegrees)
    {
        cCamera.Transformation()->SetPosition(cPosition);
        cCamera.Transformation()->SetRotation(cDegrees);
    }
    /// The item "Add Camera Bookmark" makes.
    std::unique_ptr<GUI::BookmarkItem> Add(const QString &sName)
    {
        // The cast yields an empty pointer when the factory returns null or an item of another
        // type, which the capture test asserts on before it reads the item.
        return std::unique_ptr<GUI::BookmarkItem>(dynamic_cast<GUI::BookmarkItem *>(
            GUI::CreateTrayItem(GUI::BookmarkItem::s_sType, sName, QStringLiteral("/tmp/f.png"), nullptr, sName)));
    }
    QString Folder() const { return DataPath(QStringLiteral("Presets/cameras/Front")); }
    // A file that cannot be opened reads as an empty array, the same as an empty file.
    QByteArray Bytes(const QString &sFile) const
    {
        QFile cFile(Folder() + QLatin1Char('/') + sFile);
        return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
    }

    XCamera *m_pCamera = nullptr;
};

TEST_F(CameraBookmark, CaptureWritesTheFourTemplatesAndNamesTheCamera)
{
    std::unique_ptr<GUI::BookmarkItem> pItem = Add(QStringLiteral("Front"));
    ASSERT_TRUE(pItem);
    // The names come sorted, and '-' sorts before '.', which puts Front.xml last.
    EXPECT_EQ(QDir(Folder()).entryList(QDir::Files, QDir::Name),
              (QStringList{"Front-imageplane.xml", "Front-stencil.xml", "Front-transform.xml", "Front.xml"}));
    EXPECT_EQ(pItem->CameraName(), QStringLiteral("persp"));
    // The camera name travels as the item's extra text, the same field a tray file keeps for a
    // bookmark.
    EXPECT_EQ(pItem->Extra(), QStringLiteral("persp"));
    EXPECT_EQ(pItem->BookmarkName(), QStringLiteral("Front"));
    EXPECT_EQ(pItem->Name(), QStringLiteral("Front"));
    EXPECT_TRUE(pItem->IsSceneItem());
    EXPECT_TRUE(pItem->Label().isEmpty());
    EXPECT_EQ(pItem->ToolTipTemplate(),
              QStringLiteral("<body><img src=\"/tmp/f.png\" width=\"256\" height=\"256\"><br><font size=\"+2\">Front</font></body>"));
}

TEST_F(CameraBookmark, PickingRestoresTheViewAndBothCopiesOfTheOrbitAngles)
{
    std::unique_ptr<GUI::BookmarkItem> pItem = Add(QStringLiteral("Front"));
    XCamera *pOther = AddCamera(QStringLiteral("side"));
    // With another camera active, the restore has to find "persp" by its stored name and make it
    // active again.
    m_pScene->SetActiveCamera(pOther);
    Place(*m_pCamera, Vector(7, 7, 7), Vector(0, 45, 0));
    m_pCamera->SetYawPitchRoll(Vector(0.1f, 0.2f, 0.3f));
    m_pCamera->Stencil()->m_fVisibility.SetValue(0.75f, 0);

    pItem->Activate();
    EXPECT_EQ(m_pScene->ActiveCamera(), m_pCamera);
    EXPECT_EQ(m_pCamera->Transformation()->Position(), Vector(1, 2, 3));
    EXPECT_NEAR(m_pCamera->Transformation()->Rotation().x, 90.0f, 1e-4f);
    EXPECT_FLOAT_EQ(m_pCamera->Stencil()->m_fVisibility.Value(), 0.25f);
    // The captured 90 degrees are 90 * pi / 180 = 1.5707964 radians. The yaw and the x of the
    // reference orientation must both take that value, or one of them would still hold the angles
    // set before Activate.
    EXPECT_FLOAT_EQ(m_pCamera->Yaw(), 1.5707964f);
    EXPECT_FLOAT_EQ(m_pCamera->Pitch(), 0.0f);
    EXPECT_FLOAT_EQ(m_pCamera->ReferenceOrientation().x, 1.5707964f);
    EXPECT_FLOAT_EQ(m_pCamera->ReferenceOrientation().z, 0.0f);
}

TEST_F(CameraBookmark, ARenamedCameraAsksBeforeTheActiveOneTakesTheBookmark)
{
    std::unique_ptr<GUI::BookmarkItem> pItem = Add(QStringLiteral("Front"));
    // The item still holds "persp", so its lookup by name finds no camera and it has to ask.
    m_pCamera->SetName(QStringLiteral("renamed"));
    Place(*m_pCamera, Vector(7, 7, 7), Vector(0, 45, 0));

    m_cPresenter.m_aAnswers.push_back(QMessageBox::Cancel);
    pItem->Activate();
    ASSERT_EQ(m_cPresenter.m_aBoxes.size(), 1);
    EXPECT_EQ(m_cPresenter.m_aBoxes[0],
              QStringLiteral("Camera Bookmark|The camera associated with this bookmark no longer exists, or has been renamed."));
    QStringList aButtons = m_cPresenter.m_aButtonTexts[0];
    // Sorting keeps the comparison independent of the order in which the box lists its buttons.
    aButtons.sort();
    EXPECT_EQ(aButtons, (QStringList{"Apply bookmark to current camera", "Cancel"}));
    EXPECT_EQ(m_cPresenter.m_aDefaults[0], QStringLiteral("Cancel"));
    EXPECT_EQ(m_pCamera->Transformation()->Position(), Vector(7, 7, 7));

    m_cPresenter.m_aAnswers.push_back(QMessageBox::Apply);
    pItem->Activate();
    EXPECT_EQ(m_pCamera->Transformation()->Position(), Vector(1, 2, 3));
}

TEST_F(CameraBookmark, ReMakingABookmarkWritesNothingAndAnExistingOneIsKeptOnNo)
{
    std::unique_ptr<GUI::BookmarkItem> pItem = Add(QStringLiteral("Front"));
    const QByteArray aBefore = Bytes(QStringLiteral("Front-transform.xml"));
    Place(*m_pCamera, Vector(7, 7, 7), Vector(0, 45, 0));

    // The scene loader and a moved button re-make the item: the folder stays as it was.
    GUI::BookmarkItem cLoaded(QStringLiteral("Front"), QString(), nullptr, QStringLiteral("persp"));
    // The camera stands at (7, 7, 7) by now, so a capture in the constructor would have changed
    // these bytes.
    EXPECT_EQ(Bytes(QStringLiteral("Front-transform.xml")), aBefore);
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty());

    std::unique_ptr<GUI::BookmarkItem> pRefused = Add(QStringLiteral("Front"));
    ASSERT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
    EXPECT_EQ(m_cBoxes.m_aBoxes[0].m_sText, QStringLiteral("A camera bookmark named \"Front\" already exists. Replace it?"));
    EXPECT_EQ(Bytes(QStringLiteral("Front-transform.xml")), aBefore);

    // The item that wrote nothing still restores the view, because it reads the folder the first
    // capture filled.
    cLoaded.Activate();
    EXPECT_EQ(m_pCamera->Transformation()->Position(), Vector(1, 2, 3));
}

} // namespace
