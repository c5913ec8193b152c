// Writes the seed corpus of the light record target into the folder given as the argument:
// one kind byte, then a light record as the stream writes it (each kind, a locked light with
// a stored camera matrix, a shadowed one at the largest map).
#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"

#include <QtCore/QDir>
#include <QtCore/QFile>

#include <functional>

using namespace kalvex;

namespace {

bool Write(const QDir &cFolder, const QString &sName, char iKind, XLight &cLight)
{
    const QString sRecord = cFolder.filePath(sName + QStringLiteral(".record"));
    {
        XStream cStream;
        cStream.Open(sRecord, true);
        if (!cStream.IsValid())
            return false;
        cLight.Serialize(cStream);
        if (!cStream.Close() || cStream.m_bError)
            return false;
    }
    QFile cRecord(sRecord);
    QFile cSeed(cFolder.filePath(sName + QStringLiteral(".kvx")));
    if (!cRecord.open(QIODevice::ReadOnly) || !cSeed.open(QIODevice::WriteOnly))
        return false;
    const bool bWritten = cSeed.write(&iKind, 1) == 1 && cSeed.write(cRecord.readAll()) >= 0;
    cRecord.remove();
    return bWritten;
}

} // namespace

int main(int argc, char **argv)
{
    detail::SetNonInteractive(true);
    if (argc < 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QDir cFolder(QString::fromLocal8Bit(argv[1]));
    XLight cGeneric;
    DirectionalLight cDirectional;
    PointLight cPoint;
    IBLLight cImage;
    bool bWritten = Write(cFolder, QStringLiteral("generic"), 0, cGeneric);
    bWritten &= Write(cFolder, QStringLiteral("point"), 2, cPoint);
    bWritten &= Write(cFolder, QStringLiteral("image"), 3, cImage);
    cDirectional.m_bLockedToCamera.SetValue(true, Attribute::tfSilent);
    cDirectional.m_bCastShadows.SetValue(true, Attribute::tfSilent);
    cDirectional.m_iDepthMapResolution.SetValue(6, Attribute::tfSilent);
    cDirectional.SetIntensity(0.3f);
    bWritten &= Write(cFolder, QStringLiteral("directional"), 1, cDirectional);
    return bWritten ? 0 : 1;
}
