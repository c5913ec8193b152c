// Writes the seed corpus of the stencil record target into the folder given as the argument:
// records as the stream writes them, of a new stencil, a placed and tiled one, an image plane
// with a depth and a projection plane. The target picks the class by the input's length, so
// each record is written by the class the length selects.
#include "FuzzSeedFiles.h"
#include "render/ImagePlane.h"
#include "render/ProjectionPlane.h"

#include <QtCore/QDir>

using namespace kalvex;

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    Stencil cNew;
    bool bWritten = fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("new.kvx")), cNew);
    Stencil cPlaced;
    cPlaced.m_fRotation.SetValue(0.5f, Attribute::tfSilent);
    cPlaced.m_cTranslation.SetValue(Vector(0.25f, -0.5f, 0.0f), Attribute::tfSilent);
    cPlaced.m_fScale.SetValue(2.0f, Attribute::tfSilent);
    cPlaced.m_bUseTiles.SetValue(true, Attribute::tfSilent);
    cPlaced.m_bFlipY.SetValue(true, Attribute::tfSilent);
    cPlaced.m_sFile.SetValue(QStringLiteral("stencils/rock_vdm.tif"), Attribute::tfSilent);
    bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("placed.kvx")), cPlaced);
    ImagePlane cPlane;
    cPlane.m_fDepth.SetValue(0.5f, Attribute::tfSilent);
    cPlane.m_sFile.SetValue(QStringLiteral("front.png"), Attribute::tfSilent);
    bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("imageplane.kvx")), cPlane);
    ProjectionPlane cLayer;
    cLayer.m_fVisibility.SetValue(0.3f, Attribute::tfSilent);
    bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("projectionplane.kvx")), cLayer);
    return bWritten ? 0 : 1;
}
