/*
 * Stores a camera's settings as template files and applies them again when the bookmark is
 * activated. Capture writes one file for the camera and one each for its transformation, image
 * plane and stencil where they exist, and remembers the camera's name. Activate looks that name
 * up, loads the same files, brings pictures and orientation in line with them and makes the camera
 * active. Both methods build the file names from m_sBookmarkName and fixed suffixes, which must
 * stay the same on both sides.
 */
#include "gui/widgets/BookmarkItem.h"

#include "Camera.h"
#include "Kernel.h"
#include "Scene.h"
#include "foundation/Interactivity.h"
#include "foundation/XTransformation.h"
#include "gui/widgets/PresetFolder.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/LoadTimeObjects.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "render/XCamera.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QTemporaryFile>
#include <QtWidgets/QMessageBox>

namespace GUI {

namespace {

/// The scene's last camera of the name, or null.
kalvex::XCamera *CameraNamed(const kalvex::Scene &cScene, const QString &sName)
{
    // The loop does not stop at a match, so of several cameras sharing the name the one with the
    // highest index wins.
    kalvex::XCamera *pFound = nullptr;
    for (unsigned i = 0; i < cScene.CameraCount(); ++i)
        if (auto *pCamera = dynamic_cast<kalvex::XCamera *>(cScene.Camera(i)); pCamera && pCamera->Name() == sName)
            pFound = pCamera;
    return pFound;
}

// Cancel is the default button, and any answer other than Apply counts as a refusal.
bool AskToUseActiveCamera()
{
    const int iAnswer = kalvex::Kernel()->MessageBox(
        kalvex::Kernel::mtQuestion, QCoreApplication::translate("GUI::BookmarkItem", "Camera Bookmark"),
        QCoreApplication::translate("GUI::BookmarkItem",
                                    "The camera associated with this bookmark no longer exists, or has been renamed."),
        QMessageBox::Apply | QMessageBox::Cancel, QMessageBox::Cancel,
        {{QMessageBox::Apply, QCoreApplication::translate("GUI::BookmarkItem", "Apply bookmark to current camera")},
         {QMessageBox::Cancel, QCoreApplication::translate("GUI::BookmarkItem", "Cancel")}});
    return iAnswer == QMessageBox::Apply;
}

/// Loads the picture its file attribute names again (an empty name loads nothing) and
/// rebuilds what it shows.
void ReloadPicture(kalvex::Stencil &cStencil)
{
    const QString sFile = cStencil.m_sFile.Value();
    if (!sFile.isEmpty() && cStencil.LoadImageFile(sFile))
        cStencil.UpdateTexture();
}

} // namespace

const QString &BookmarkItem::s_sType = kalvex::detail::s_aTrayItemKinds[4];

BookmarkItem::BookmarkItem(const QString &sName, const QString &sImagePath, QTemporaryFile *pImageFile,
                           const QString &sCameraName, Making eMaking)
    : TrayItem(sName, sImagePath, pImageFile, QString(), QString(), true), m_sCameraName(sCameraName),
      m_sBookmarkName(sName)
{
    m_sKind = s_sType;
    m_sLabel.clear();
    m_sToolTip = detail::PictureCard(m_sImagePath, sName);
    if (eMaking == Making::Capture)
        Capture();
}

QString BookmarkItem::Folder() const
{
    return detail::PresetsFolder(QStringLiteral("cameras")) + QLatin1Char('/') + m_sBookmarkName;
}

void BookmarkItem::Capture()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    auto *pCamera = dynamic_cast<kalvex::XCamera *>(pScene ? pScene->ActiveCamera() : nullptr);
    const QString sFolder = detail::CapturePresetFolder(
        QStringLiteral("cameras"), m_sBookmarkName,
        QCoreApplication::translate("GUI::BookmarkItem", "A camera bookmark named \"%1\" already exists. Replace it?")
            .arg(m_sBookmarkName));
    // Without a folder or an XCamera no template is written, and m_sCameraName keeps the name
    // given to the constructor.
    if (sFolder.isEmpty() || !pCamera)
        return;
    // For a bookmark named "Front" the files are Front.xml, Front-transform.xml,
    // Front-imageplane.xml and Front-stencil.xml.
    const QString sBase = sFolder + QLatin1Char('/') + m_sBookmarkName;
    pCamera->SaveTemplate(sBase + QStringLiteral(".xml"), true);
    if (kalvex::XTransformation *pTransformation = pCamera->TransformationImpl())
        pTransformation->SaveTemplate(sBase + QStringLiteral("-transform.xml"), false);
    if (kalvex::ImagePlane *pPlane = pCamera->ImagePlane())
        pPlane->SaveTemplate(sBase + QStringLiteral("-imageplane.xml"), false);
    if (kalvex::Stencil *pStencil = pCamera->Stencil())
        pStencil->SaveTemplate(sBase + QStringLiteral("-stencil.xml"), false);
    m_sCameraName = pCamera->Name();
}

void BookmarkItem::Activate()
{
    kalvex::Scene *pScene = kalvex::Kernel()->Scene();
    if (!pScene)
        return;
    kalvex::XCamera *pCamera = CameraNamed(*pScene, m_sCameraName);
    // The user is asked only when the lookup fails. The active camera may not be an XCamera, in
    // which case the cast gives null and nothing is loaded.
    if (!pCamera && AskToUseActiveCamera())
        pCamera = dynamic_cast<kalvex::XCamera *>(pScene->ActiveCamera());
    if (pCamera)
    {
        const QString sBase = Folder() + QLatin1Char('/') + m_sBookmarkName;
        pCamera->LoadTemplate(sBase + QStringLiteral(".xml"), false);
        kalvex::XTransformation *pTransformation = pCamera->TransformationImpl();
        if (pTransformation)
            pTransformation->LoadTemplate(sBase + QStringLiteral("-transform.xml"), false);
        if (kalvex::ImagePlane *pPlane = pCamera->ImagePlane())
        {
            pPlane->LoadTemplate(sBase + QStringLiteral("-imageplane.xml"), false);
            // The template restores only the attributes, including the file name; the picture
            // itself has to be loaded from that name.
            ReloadPicture(*pPlane);
        }
        if (kalvex::Stencil *pStencil = pCamera->Stencil())
        {
            pStencil->LoadTemplate(sBase + QStringLiteral("-stencil.xml"), false);
            ReloadPicture(*pStencil);
        }
        // Runs after the templates are loaded, because the camera's own orientation is set from
        // the rotation just restored.
        if (pTransformation)
        {
            pTransformation->Update(true, true, true);
            const kalvex::Vector cDegrees = pTransformation->Rotation();
            // Converts degrees to radians by multiplying by pi and by 1/180: 90 degrees becomes
            // about 1.5708.
            const kalvex::Vector cRadians(cDegrees.x * 3.1415927f * 0.0055555557f, cDegrees.y * 3.1415927f * 0.0055555557f,
                                          cDegrees.z * 3.1415927f * 0.0055555557f);
            pCamera->SetYawPitchRoll(cRadians);
            pCamera->SetReferenceOrientation(cRadians);
            pTransformation->ContentChanged();
        }
        pScene->SetActiveCamera(pCamera);
    }
    // Reached even when no camera was found or the user cancelled, as long as there is a scene.
    detail::RedrawActiveCamera();
    kalvex::detail::DialogServices::Current().RefreshSceneInfo();
}

// The caller owns the result and must keep it while the picture is needed, since QTemporaryFile
// deletes its file on destruction. Null means that creating or writing the file failed.
std::unique_ptr<QTemporaryFile> NewBookmarkPicture(const QByteArray &aBytes)
{
    auto pFile = std::make_unique<QTemporaryFile>(
        QStringLiteral("%1/%2").arg(QDir::tempPath(), QStringLiteral("KalvexBookmarkItemXXXXXX.png")));
    if (!pFile->open())
        return nullptr;
    // A short write or a failed flush counts as failure, so a truncated picture is not returned.
    const bool bWritten = pFile->write(aBytes) == aBytes.size() && pFile->flush();
    // Closing keeps the file on disk, so it can be opened by name while the object lives.
    pFile->close();
    return bWritten ? std::move(pFile) : nullptr;
}

} // namespace GUI
