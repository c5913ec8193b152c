// Writes the seed corpus of the layer record target into the folder given as the argument:
// sculpt layer records with and without layer data and paint layer records of a move and of
// a saved tile, as undo writes them.
#include "brush/Operations/PaintLayerOperation.h"
#include "brush/Operations/SculptLayerOperation.h"
#include "FuzzSeedFiles.h"
#include "LayerVertexData.h"
#include "objectmodel/MemoryStream.h"

#include <QtCore/QDir>

using namespace kalvex;

namespace {

/// Layer data of two entries: two records on level 0, none on level 1.
void FillLayerData(Operations::SculptLayerData &cData)
{
    detail::MemoryStream cBytes;
    const int32_t aCounts[] = {2, 2, 0};
    cBytes.Write(&aCounts[0], 4);
    cBytes.Write(&aCounts[1], 4);
    const LayerVertexData aRecords[] = {{Vector(0, 0.5f, 0), 1.0f, 3}, {Vector(1, 0, 0), 0.5f, 5}};
    cBytes.Write(aRecords, sizeof(aRecords));
    cBytes.Write(&aCounts[2], 4);
    cBytes.Reopen(false);
    cData.Read(cBytes);
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    bool bWritten = true;
    for (int iKind : {2, 8, 13})
    {
        Operations::SculptLayerOperation cSculpt(nullptr, iKind, nullptr, QStringLiteral("Layer 1"));
        if (iKind != 8)
            FillLayerData(cSculpt.m_cLayerData);
        bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("sculpt%1.kvx").arg(iKind)), cSculpt);
    }
    Operations::PaintLayerOperation cMove(nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
    cMove.m_sFileName = QStringLiteral("<1024,black,transparent,8,png>");
    bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("paintmove.kvx")), cMove);
    Operations::PaintLayerOperation cTile(nullptr, nullptr, nullptr, QStringLiteral("t"), 16,
                                          AxisAlignedBoundingBox(Vector(0, 0, 0), Vector(1, 1, 0)));
    cTile.m_iPosition = 2;
    bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("painttile.kvx")), cTile);
    return bWritten ? 0 : 1;
}
