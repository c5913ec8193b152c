// Writes the seed corpus of the sculpt record target into the folder given as the argument:
// a patch map of a small grid followed by a brush record, with default and changed settings,
// and an empty map.
#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/PatchMap.h"

#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>

using namespace kalvex;

namespace {

bool Write(const QDir &cFolder, const QString &sName, PatchMap &cMap, Briskcarve &cBrush)
{
    XStream cStream;
    cStream.Open(cFolder.filePath(sName + QStringLiteral(".kvx")), true);
    if (!cStream.IsValid())
        return false;
    cMap.Serialize(cStream);
    cBrush.Serialize(cStream);
    return cStream.Close() && !cStream.m_bError;
}

} // namespace

int main(int argc, char **argv)
{
    detail::SetNonInteractive(true);
    if (argc < 2 || !QDir().mkpath(QString::fromLocal8Bit(argv[1])))
        return 1;
    const QDir cFolder(QString::fromLocal8Bit(argv[1]));
    auto pMesh = test::MakeXMesh(test::Grid(3, 3));
    auto *pMap = dynamic_cast<PatchMap *>(pMesh->ChildByClass(PatchMap::StaticClass(), true));
    if (!pMap)
        return 1;
    Briskcarve cBrush;
    bool bWritten = Write(cFolder, QStringLiteral("grid"), *pMap, cBrush);
    cBrush.m_fBuildUpRate = 0.25f;
    cBrush.m_bBilinearSample = true;
    cBrush.m_bAffectAllLayers = true;
    cBrush.m_bGlobalPlane = true;
    cBrush.m_bUpdatePlane = false;
    PatchMap cEmpty;
    bWritten &= Write(cFolder, QStringLiteral("changed"), cEmpty, cBrush);
    return bWritten ? 0 : 1;
}
