// Writes the seed corpus of the view settings record target into the folder given as the
// argument: the record of a new view and one with every switch turned over.
#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"
#include "render/ViewSettingsRecord.h"

#include <QtCore/QDir>

using namespace kalvex;

namespace {

bool Write(const QString &sFile, ViewSettingsRecord cRecord)
{
    XStream cStream;
    cStream.Open(sFile, true);
    if (!cStream.IsValid())
        return false;
    SerializeViewSettings(cStream, cRecord, nullptr);
    return cStream.Close() && !cStream.m_bError;
}

} // namespace

int main(int argc, char **argv)
{
    detail::SetNonInteractive(true);
    if (argc < 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QDir cFolder(QString::fromLocal8Bit(argv[1]));
    ViewSettingsRecord cTurned;
    for (bool *pSwitch : {&cTurned.m_bShowGrid, &cTurned.m_bGradientBackground, &cTurned.m_bReserved1, &cTurned.m_bLight,
                          &cTurned.m_bSmoothShading, &cTurned.m_bShowGeometry, &cTurned.m_bShowCube, &cTurned.m_bReserved2,
                          &cTurned.m_bSelectionHighlight, &cTurned.m_bShowCurves})
        *pSwitch = !*pSwitch;
    bool bWritten = Write(cFolder.filePath(QStringLiteral("new.kvx")), ViewSettingsRecord());
    bWritten &= Write(cFolder.filePath(QStringLiteral("turned.kvx")), cTurned);
    return bWritten ? 0 : 1;
}
