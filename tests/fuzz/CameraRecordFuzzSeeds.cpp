// Writes the seed corpus of the camera record target into the folder given as the argument:
// camera records as the stream writes them (a new camera, an orthographic one with locks, a
// turned one with a pending redraw region).
#include "FuzzSeedFiles.h"
#include "foundation/XTransformation.h"
#include "render/XCamera.h"

#include <QtCore/QDir>

#include <functional>

using namespace kalvex;

namespace {

bool Write(const QString &sFile, const std::function<void(XCamera &)> &fShape)
{
    XCamera cCamera;
    fShape(cCamera);
    return fuzz::WriteRecordFile(sFile, cCamera);
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    bool bWritten = Write(cFolder->filePath(QStringLiteral("new.kvx")), [](XCamera &) {});
    bWritten &= Write(cFolder->filePath(QStringLiteral("orthographic.kvx")), [](XCamera &cCamera) {
        cCamera.SetOrthographic(true);
        cCamera.SetAim(Vector(1.0f, 2.0f, 3.0f));
        cCamera.m_cRotationCenter.SetValue(Vector(4.0f, 5.0f, 6.0f), Attribute::tfSilent);
        cCamera.m_bLockRotate.SetValue(true, Attribute::tfSilent);
        cCamera.SetViewport(0, 0, 640, 480);
    });
    bWritten &= Write(cFolder->filePath(QStringLiteral("turned.kvx")), [](XCamera &cCamera) {
        XTransformation cTransformation;
        cTransformation.AddChild(&cCamera, false);
        cCamera.SetYawPitchRoll(Vector(0.5f, 1.0f, 1.5f));
        cTransformation.RemoveChild(&cCamera);
        cCamera.AddRedrawRect(ScreenRect(0.25f, 0.25f, 0.5f, 0.75f));
        cCamera.SetFOV(0.9f);
        cCamera.SetNear(0.1f);
        cCamera.SetFar(100.0f);
    });
    return bWritten ? 0 : 1;
}
