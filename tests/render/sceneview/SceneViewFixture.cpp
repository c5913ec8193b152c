#include "SceneViewFixture.h"

#include "ImageStore/ImageStore.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "Plugin.h"
#include "Preferences.h"
#include "app/DocumentsFolder.h"
#include "app/MeshRendererChoice.h"

#include <gtest/gtest.h>
#include "render/XCamera.h"

#include <QtCore/QLibrary>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace kalvex::test {

bool EnsureWidgetsApplication()
{
    if (qApp)
        return qobject_cast<QApplication *>(qApp) != nullptr;
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    static int s_iArgc = 1;
    static char s_aName[] = "test_sceneview";
    static char *s_aArgv[] = {s_aName, nullptr};
    new QApplication(s_iArgc, s_aArgv);
    return true;
}

void InitializeViewPlugins()
{
    static const bool s_bDone = [] {
        // The concrete image and the renderer are linked, not loaded: naming their classes
        // keeps the libraries.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        detail::SetMeshRendererClass(KVMeshRenderer::StaticClass());
        // The texture plug-in and the default material are loaded as the program loads them.
        for (const char *pName : {"Texture.kvp", "StandardMaterial.kvp"})
        {
            QLibrary cLibrary(QStringLiteral(KALVEX_PLUGIN_DIR "/") + QLatin1String(pName));
            if (!cLibrary.load())
                ADD_FAILURE() << cLibrary.errorString().toStdString();
        }
        static QTemporaryDir s_cDocuments;
        detail::SetDocumentsFolder(s_cDocuments.path());
        static Preferences *s_pPreferences = new Preferences();
        (void)s_pPreferences;
        for (const Plugin &cPlugin : Plugin::s_aPlugins)
            if (cPlugin.m_sName == QLatin1String("Texture") && cPlugin.m_pInitialize)
                cPlugin.m_pInitialize();
        return true;
    }();
    (void)s_bDone;
}

ViewFixture::ViewFixture(int iWidth, int iHeight)
{
    InitializeViewPlugins();
    m_cScene.m_pScene->CreateDefaultCameras();
    m_pView = new SceneView(dynamic_cast<XCamera *>(m_cScene.m_pScene->ActiveCamera()));
    m_pView->resize(iWidth, iHeight);
}

ViewFixture::~ViewFixture()
{
    delete m_pView;
}

QImage ViewFixture::Paint()
{
    return m_pView->grabFramebuffer();
}

int ColorDistance(QRgb iPixel, const kalvex::Color &cColor)
{
    auto Channel = [](float f) { return int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return std::max({std::abs(qRed(iPixel) - Channel(cColor.r)), std::abs(qGreen(iPixel) - Channel(cColor.g)),
                     std::abs(qBlue(iPixel) - Channel(cColor.b))});
}

} // namespace kalvex::test
