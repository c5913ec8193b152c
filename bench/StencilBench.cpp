// The camera's screen pictures: loading a 4096 × 4096 stencil (the file read, the grey copy or
// the normalised picture of a vector displacement stamp, and the texture upload), and drawing
// the stencil and the image plane in a view of 800 × 600 through the machine's OpenGL
// (llvmpipe in CI). Milliseconds, each drawing ended with glFinish.
#include "Kernel.h"
#include "foundation/Interactivity.h"
#include "render/ImagePlane.h"
#include "render/Stencil.h"
#include "render/XCamera.h"
#include "render/sceneview/SceneViewFixture.h"

#include <QtCore/QDir>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

#include <benchmark/benchmark.h>

namespace {

using namespace kalvex;

// A 4096 × 4096 picture of smooth colour ramps, written once per name. Asked for before a
// fixture exists, whose temporary folder goes with it.
QString BigPicture(const QString &sName)
{
    static QTemporaryDir s_cFolder;
    const QString sPath = QDir(s_cFolder.path()).filePath(sName);
    if (!QFile::exists(sPath))
    {
        QImage cImage(4096, 4096, QImage::Format_ARGB32);
        for (int y = 0; y < cImage.height(); ++y)
        {
            auto *pRow = reinterpret_cast<QRgb *>(cImage.scanLine(y));
            for (int x = 0; x < cImage.width(); ++x)
                pRow[x] = qRgba(x / 16, y / 16, (x + y) / 32, 255);
        }
        cImage.save(sPath, "PNG", 100);
    }
    return sPath;
}

void FinishFrame(SceneView &cView)
{
    cView.makeCurrent();
    QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(QOpenGLContext::currentContext())->glFinish();
    cView.doneCurrent();
}

void LoadStencil(benchmark::State &cState, const char *pName)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    const QString sFile = BigPicture(QString::fromLatin1(pName));
    test::ViewFixture f(800, 600);
    f.Paint();
    Stencil &s = *f.Camera()->Stencil();
    for (auto _ : cState)
        s.SetImageFile(sFile + QStringLiteral("%Force"), 0.57f, false, true);
}

void DrawPicture(benchmark::State &cState, bool bImagePlane)
{
    detail::SetNonInteractive(true);
    if (!test::EnsureWidgetsApplication())
    {
        cState.SkipWithError("no display");
        return;
    }
    const QString sFile = BigPicture(QStringLiteral("ramps.png"));
    test::ViewFixture f(800, 600);
    f.Paint();
    if (bImagePlane)
        f.Camera()->ImagePlane()->SetImageFile(sFile, 0.8f, false, true);
    else
        f.Camera()->Stencil()->SetImageFile(sFile, 0.57f, false, true);
    f.Paint();
    for (auto _ : cState)
    {
        // The image plane is drawn in the frame; the stencil over the stored picture.
        if (bImagePlane)
            f.Camera()->RequestRedraw();
        f.m_pView->updateGL();
        FinishFrame(*f.m_pView);
    }
}

} // namespace

BENCHMARK_CAPTURE(LoadStencil, greyscale_4096, "ramps.png")->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(LoadStencil, vector_displacement_4096, "ramps_vdm.png")->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(DrawPicture, stencil_paint_800x600, false)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(DrawPicture, image_plane_frame_800x600, true)->Unit(benchmark::kMillisecond)->Iterations(10);
