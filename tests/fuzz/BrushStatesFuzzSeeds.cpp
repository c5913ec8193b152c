// Writes the seed corpus of the brush states target into the folder given as the argument:
// the states of a registered tool whose brush holds a falloff curve and a stamp, and the same
// followed by a tool whose brush class is unknown.
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "FuzzSeedFiles.h"
#include "NURBSCurve.h"

#include <QtCore/QDir>

using namespace kalvex;

namespace {

struct States
{
    void Serialize(Stream &cStream) { BrushOperation::SerializeConfigurationStates(cStream); }
};

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    BrushConfiguration cClay(BrushOperation::StaticClass(), 1, QStringLiteral("Clay"), QStringLiteral("Clay"),
                             BrushConfiguration::pcSculptTools, QStringLiteral("Builds up"));
    BrushConfiguration cGone(nullptr, 2, QStringLiteral("Gone"), QStringLiteral("Gone"),
                             BrushConfiguration::pcPaintTools, QString());
    BrushOperation::AddConfiguration(&cClay);
    BrushOperation cBrush;
    NURBSCurve cCurve(3, false);
    cCurve.AddCP(Vector(0, 1, 0), -1);
    cCurve.AddCP(Vector(0.5f, 0.5f, 0), -1);
    cCurve.AddCP(Vector(1, 0, 0), -1);
    cBrush.SetFalloff(&cCurve);
    cBrush.SetStamp(true, QStringLiteral("stamps/dots.png"));
    cBrush.SetBrushSize(0.5f);
    cBrush.StoreConfiguration(&cClay);
    States cStates;
    bool bWritten = fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("one.kvx")), cStates);
    BrushOperation::AddConfiguration(&cGone);
    cBrush.StoreConfiguration(&cGone);
    bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("unknown.kvx")), cStates);
    BrushOperation::s_aConfigurationStates.clear();
    BrushOperation::s_aConfigurations.SetItemCount(0);
    return bWritten ? 0 : 1;
}
