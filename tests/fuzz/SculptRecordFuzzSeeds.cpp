// Writes the seed corpus of the sculpt record target into the folder given as the argument:
// patch map records of a small grid and of an empty map, and the brushes file's states of two
// sculpt tools, one with changed settings.
#include "Briskcarve/Briskcarve.h"
#include "Briskcarve/BriskcarveTools.h"
#include "Briskcarve/PatchMap.h"

#include "BrushConfiguration.h"
#include "foundation/Interactivity.h"
#include "objectmodel/XStream.h"
#include "support/TestMeshes.h"

#include <QtCore/QDir>

#include <functional>

using namespace kalvex;

namespace {

bool Write(const QDir &cFolder, const QString &sName, const std::function<void(Stream &)> &fWrite)
{
    XStream cStream;
    cStream.Open(cFolder.filePath(sName + QStringLiteral(".kvx")), true);
    if (!cStream.IsValid())
        return false;
    fWrite(cStream);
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
    bool bWritten = Write(cFolder, QStringLiteral("map"), [&](Stream &s) { pMap->Serialize(s); });
    PatchMap cEmpty;
    bWritten &= Write(cFolder, QStringLiteral("emptymap"), [&](Stream &s) { cEmpty.Serialize(s); });

    BriskcarveTools::Register();
    Briskcarve cBrush;
    cBrush.SetActiveConfiguration(BrushOperation::Configuration(0));
    cBrush.m_fBuildUpRate = 0.25f;
    cBrush.m_bBilinearSample = true;
    cBrush.m_bAffectAllLayers = true;
    cBrush.m_bGlobalPlane = true;
    cBrush.m_bUpdatePlane = false;
    cBrush.SetActiveConfiguration(BrushOperation::Configuration(14));
    cBrush.SetActiveConfiguration(BrushOperation::Configuration(8));
    bWritten &= Write(cFolder, QStringLiteral("states"), [](Stream &s) { BrushOperation::SerializeConfigurationStates(s); });
    BrushOperation::s_aConfigurationStates.clear();
    return bWritten ? 0 : 1;
}
