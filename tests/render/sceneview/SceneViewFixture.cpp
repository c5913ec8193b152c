/*
 * Builds what a scene view needs before it can be painted in a test, and reads the results back as
 * pixels. The order matters: the application comes first, then the plug-ins and preferences, then
 * a scene with cameras, and last the view that looks through the active one. The application and
 * the preferences are created once and kept for the whole process, while each fixture has its own
 * scene and view.
 */
#include "SceneViewFixture.h"

#include "ImageStore/ImageStore.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "Plugin.h"
#include "Preferences.h"
#include "foundation/DocumentsFolder.h"
#include "objectmodel/MeshRendererChoice.h"

#include <gtest/gtest.h>
#include "Texture.h"
#include "render/XCamera.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <QtCore/QLibrary>
#include <QtCore/QTemporaryDir>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace kalvex::test {

bool EnsureWidgetsApplication()
{
    // An application made elsewhere counts only if it is a QApplication, since widgets cannot be
    // created under a plainer kind.
    if (qApp)
        return qobject_cast<QApplication *>(qApp) != nullptr;
    // With no display and no platform chosen, Qt would abort the process while constructing the
    // application, so the answer is given before trying.
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        return false;
    // QApplication keeps references to argc and argv for its whole life, so they have to be
    // static.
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
        // Static, because the directory is deleted with this object and has to last as long as the
        // process uses it.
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
    // This runs before the member m_cScene is destroyed, so the view goes while its camera still
    // exists.
    delete m_pView;
}

QImage ViewFixture::Paint()
{
    return m_pView->grabFramebuffer();
}

void GiveSquareUVs(XSubdivisionLevel &cLevel, float fSize)
{
    cLevel.SetTCCount(cLevel.VertexCount());
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
    {
        // With fSize 200, x = -100 gives u = 0 and x = 100 gives u = 1.
        const Vector p = cLevel.VertexPosition(v);
        cLevel.VertexTC(v) = TC(p.x / fSize + 0.5f, p.y / fSize + 0.5f);
    }
    // There is one coordinate per vertex, in the same order, so the position indices serve as
    // coordinate indices too.
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            cLevel.SetQuadTCI(f, k, cLevel.QuadIndex(f, k));
}

XGeometry *ViewFixture::AddSquare(unsigned n, float fSize, bool bFacingCamera)
{
    PlainMesh cMesh = Grid(n, n);
    // With n = 2 and fSize 100, the grid coordinates 0, 1 and 2 become -50, 0 and 50.
    for (Vector &p : cMesh.m_aPositions)
        p = Vector((p.x / float(n) - 0.5f) * fSize, (p.y / float(n) - 0.5f) * fSize, 0.0f);
    // Reversing the corner order turns the winding round, and with it the normals computed below.
    if (!bFacingCamera)
        for (auto &aFace : cMesh.m_aFaces)
            std::reverse(aFace.begin(), aFace.end());
    XGeometry *pGeometry = m_cScene.AddGeometry(cMesh);
    pGeometry->GetLowestLevel()->RecalculateNormals(true);
    return pGeometry;
}

std::vector<uint8_t> TexturePixels(const Texture &cTexture)
{
    auto *pGL = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext());
    std::vector<uint8_t> aPixels(size_t(cTexture.Width()) * cTexture.Height() * 4);
    pGL->glBindTexture(GL_TEXTURE_2D, cTexture.OpenGLName());
    pGL->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, aPixels.data());
    pGL->glBindTexture(GL_TEXTURE_2D, 0);
    return aPixels;
}

int ColorDistance(QRgb iPixel, const kalvex::Color &cColor)
{
    // Converts a float channel to a byte by clamping and rounding, so 0.5 becomes 128 and 1.7
    // becomes 255. Alpha is left out of the comparison.
    auto Channel = [](float f) { return int(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f)); };
    return std::max({std::abs(qRed(iPixel) - Channel(cColor.r)), std::abs(qGreen(iPixel) - Channel(cColor.g)),
                     std::abs(qBlue(iPixel) - Channel(cColor.b))});
}

} // namespace kalvex::test
