/*
 * Brings up enough of the program to hold one imported mesh and reports where that mesh lands in a
 * view. Open works in a fixed order: plug-ins, documents and data folders, plug-in initialisers,
 * renderer and picker classes, scene, import, camera focus. Much of that is process-wide state
 * which the destructor leaves in place, apart from the current scene. WindowBox later projects the
 * box Open stored, so it does not follow geometry changed after the import.
 */
#include "ViewerScene.h"

#include "ClassDesc.h"
#include "Error.h"
#include "Plugin.h"
#include "Preferences.h"
#include "foundation/DataDirectory.h"
#include "foundation/DocumentsFolder.h"
#include "objectmodel/MeshRendererChoice.h"
#include "foundation/Interactivity.h"
#include "render/XCamera.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/RayCastPicker.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QLibrary>

#include <algorithm>
#include <cstdio>

namespace kalvex::test {

namespace {

/// The plug-ins beside the program ("../plugins" of the build tree) or in the build's folder:
/// the texture, material and renderer first, then every other ".kvp" of the folder they came
/// from, which it answers.
bool LoadPlugins(QString &outError, QString &outFolder)
{
    const QStringList aFolders = {QCoreApplication::applicationDirPath() + QStringLiteral("/../../../plugins"),
                                  QStringLiteral(KALVEX_PLUGIN_DIR)};
    QString sFolder;
    for (const char *pName : {"Texture.kvp", "StandardMaterial.kvp", "MeshRenderer.kvp"})
    {
        bool bLoaded = false;
        for (const QString &sCandidate : aFolders)
        {
            // QLibrary's destructor does not unload, so the plug-in stays loaded after this local
            // object is gone.
            QLibrary cLibrary(QDir(sCandidate).filePath(QLatin1String(pName)));
            if (cLibrary.load())
            {
                bLoaded = true;
                // The first plug-in found fixes the folder, even if a later one has to come from
                // the other candidate.
                if (sFolder.isEmpty())
                    sFolder = sCandidate;
                break;
            }
            // This text remains when the next candidate loads, so outError can be filled on
            // success; callers must go by the returned pointer.
            outError = cLibrary.errorString();
        }
        if (!bLoaded)
            return false;
    }
    const QDir cFolder(sFolder);
    // The three required plug-ins are listed again here, and loading them twice is harmless. A
    // failure in this loop is only reported, not fatal.
    for (const QString &sName : cFolder.entryList({QStringLiteral("*.kvp")}, QDir::Files, QDir::Name))
    {
        QLibrary cLibrary(cFolder.filePath(sName));
        if (!cLibrary.load())
            std::fprintf(stderr, "kalvex-view: %s not loaded: %s\n", qPrintable(sName), qPrintable(cLibrary.errorString()));
    }
    outFolder = sFolder;
    return true;
}

} // namespace

std::unique_ptr<ViewerScene> ViewerScene::Open(const QString &sFile, QString &outError)
{
    detail::SetNonInteractive(true);
    // The constructor is private, so std::make_unique cannot be used. Each early return below
    // destroys the viewer and with it any scene already made.
    std::unique_ptr<ViewerScene> pViewer(new ViewerScene());
    QString sPluginFolder;
    if (!LoadPlugins(outError, sPluginFolder))
        return nullptr;
    // Must come before Preferences is built, which takes the data folder from it.
    detail::SetDocumentsFolder(pViewer->m_cDocuments.path());
    new Preferences(); // the kernel keeps it for the process
    // The shader files are in the build's folder above the plug-ins (the preferences have
    // set the data folder to the documents' one).
    detail::SetDataDirectory(QDir(sPluginFolder + QStringLiteral("/..")).canonicalPath());
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_pInitialize)
            cPlugin.m_pInitialize();
    try
    {
        detail::ChooseMeshRendererClass();
    }
    catch (Error *pError)
    {
        outError = pError->Message();
        pError->Discard();
        return nullptr;
    }
    detail::SetScreenSpacePickerClass(RayCastPicker::StaticClass());

    pViewer->m_pScene = new XScene();
    detail::MakeSceneCurrent(pViewer->m_pScene);
    pViewer->m_pScene->CreateDefaultMaterial();
    pViewer->m_pScene->CreateDefaultCameras();
    pViewer->m_pCamera = dynamic_cast<XCamera *>(pViewer->m_pScene->ActiveCamera());
    if (!pViewer->m_pCamera)
    {
        outError = QStringLiteral("the default scene has no perspective camera");
        return nullptr;
    }

    try
    {
        Scene::LoadData cData(true, -1, 0);
        // Import can fail by returning false or by throwing an Error; both end as a null result
        // with a reason.
        if (!pViewer->m_pScene->Import(sFile, cData, false, true))
        {
            outError = QStringLiteral("%1 holds no mesh that could be imported").arg(sFile);
            return nullptr;
        }
    }
    catch (Error *pError)
    {
        outError = QStringLiteral("%1: %2").arg(sFile, pError->Message());
        pError->Discard();
        return nullptr;
    }
    pViewer->m_cBox = pViewer->m_pScene->BoundingBox();
    const AxisAlignedBoundingBox &b = pViewer->m_cBox;
    const Vector cCentre((b.low.x + b.high.x) * 0.5f, (b.low.y + b.high.y) * 0.5f, (b.low.z + b.high.z) * 0.5f);
    // A box from (0, 0, 0) to (4, 2, 6) gives the centre (2, 1, 3) and the size 6, its longest
    // side.
    pViewer->m_pCamera->Focus(cCentre, std::max({b.XSize(), b.YSize(), b.ZSize()}));
    return pViewer;
}

ViewerScene::~ViewerScene()
{
    if (m_pScene)
    {
        // The scene stops being current before it is deleted, so no dangling pointer stays behind.
        // The temporary documents folder, a member, outlives this body.
        detail::MakeSceneCurrent(nullptr);
        delete m_pScene;
    }
}

QRectF ViewerScene::WindowBox(int iWidth, int iHeight) const
{
    // The limits start inverted so that the first corner narrows them. The size serves only here
    // and is not passed to the projection.
    float x0 = float(iWidth), y0 = float(iHeight), x1 = 0.0f, y1 = 0.0f;
    for (int i = 0; i < 8; ++i)
    {
        // Bits 0, 1 and 2 of i pick high or low for x, y and z: i = 5 is high x, low y, high z.
        const Vector p((i & 1) ? m_cBox.high.x : m_cBox.low.x, (i & 2) ? m_cBox.high.y : m_cBox.low.y,
                       (i & 4) ? m_cBox.high.z : m_cBox.low.z);
        float x = 0.0f, y = 0.0f;
        m_pCamera->ProjectToWindow(p, x, y, nullptr);
        x0 = std::min(x0, x);
        y0 = std::min(y0, y);
        x1 = std::max(x1, x);
        y1 = std::max(y1, y);
    }
    return QRectF(QPointF(x0, y0), QPointF(x1, y1));
}

} // namespace kalvex::test
