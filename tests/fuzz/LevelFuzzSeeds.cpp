// Writes the seed corpus of a level fuzz target into the folder given as the second argument:
//   record  level records as the stream writes them (one level with every field set, one with
//           a finer level stored beside it) and hand-built records of versions 40, 80, 200
//           (a nested chain), 350 and 374 (chains linked by siblings and by references);
//   bio     binary level files as the level export writes them (a level without and one with
//           texture coordinates in one file) and a file of no levels.
#include "FuzzSeedFiles.h"
#include "foundation/Interactivity.h"
#include "subdivision/LevelFileBin.h"
#include "subdivision/LevelTempFiles.h"
#include "subdivision/LevelRecordFixtures.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>

using namespace kalvex;
using namespace kalvex::test;

namespace {

bool RecordSeeds(const QDir &cFolder)
{
    auto pLevel = MakeLevel(Grid(2, 2));
    pLevel->m_bStrokeMarksPresent = true;
    pLevel->m_iAppliedDownCount = 3;
    pLevel->m_aCCPositions.SetItemCount(pLevel->VertexCount());
    pLevel->m_aSymmetryTable.SetItemCount(pLevel->FaceCount());
    for (unsigned f = 0; f < pLevel->FaceCount(); ++f)
        pLevel->m_aSymmetryTable[f] = pLevel->FaceCount() - 1 - f;
    const QString sBase = pLevel->TempFileBase();
    for (auto eKind : {detail::LevelTempFiles::fkVertex, detail::LevelTempFiles::fkFace})
    {
        QFile cFile(detail::LevelTempFiles::FileName(sBase, eKind));
        if (!cFile.open(QIODevice::WriteOnly) || cFile.write(QByteArray(40, char(0x5A))) != 40)
            return false;
    }
    bool bWritten = fuzz::WriteRecordFile(cFolder.filePath(QStringLiteral("level.kvx")), *pLevel);
    pLevel->m_aCCPositions.Clear();
    bWritten = bWritten && pLevel->MapNextLevel(true);
    bWritten = bWritten && fuzz::WriteRecordFile(cFolder.filePath(QStringLiteral("chain.kvx")), *pLevel);
    if (XSubdivisionLevel *pNext = pLevel->NextLevel(false))
    {
        pLevel->m_pNextLevel.SetValue(nullptr, Attribute::tfSilent);
        delete pNext;
    }

    const std::pair<const char *, Fixture> aOld[] = {{"v40.kvx", OldLevelRecord(40, Version40Rest())},
                                                     {"v80.kvx", OldLevelRecord(80, Version80Rest())},
                                                     {"v200.kvx", NestedLevelChain(2)},
                                                     {"v350.kvx", TwoLevelChain(350)},
                                                     {"v374.kvx", TwoLevelChain(374)}};
    for (const auto &[pName, cFixture] : aOld)
        bWritten = bWritten && SaveBytes(cFolder.filePath(QString::fromLatin1(pName)), cFixture.Build());
    return bWritten;
}

bool BioSeeds(const QDir &cFolder)
{
    auto pCube = MakeLevel(Cube());
    auto pGrid = MakeLevel(Grid(2, 1));
    pGrid->SetTCCount(pGrid->VertexCount());
    pGrid->AddFaceComponent(Topology::compTCI);
    for (unsigned v = 0; v < pGrid->VertexCount(); ++v)
        pGrid->VertexTC(v) = TC(pGrid->VertexPosition(v).x / 2, pGrid->VertexPosition(v).y);
    for (unsigned f = 0; f < pGrid->FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
            pGrid->SetQuadTCI(f, k, pGrid->QuadIndex(f, k));
    try
    {
        {
            LevelFileBin cFile(cFolder.filePath(QStringLiteral("two.bio")), true, 2);
            uint32_t iVertexBase = 0, iTCBase = 0;
            pCube->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 1.0f);
            pGrid->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 1.0f);
            if (!cFile.Close())
                return false;
        }
        LevelFileBin cEmpty(cFolder.filePath(QStringLiteral("empty.bio")), true, 0);
        return cEmpty.Close();
    }
    catch (Error *pError)
    {
        pError->Discard();
        return false;
    }
}

} // namespace

int main(int argc, char **argv)
{
    detail::SetNonInteractive(true);
    if (argc < 3 || !QDir().mkpath(QString::fromLocal8Bit(argv[2])))
        return 1;
    // The levels' temporary files stay out of the shared temporary folder.
    QTemporaryDir cTemporary;
    qputenv("TMPDIR", cTemporary.path().toLocal8Bit());
    const QDir cFolder(QString::fromLocal8Bit(argv[2]));
    const QString sKind = QString::fromLocal8Bit(argv[1]);
    if (sKind == QStringLiteral("record"))
        return RecordSeeds(cFolder) ? 0 : 1;
    if (sKind == QStringLiteral("bio"))
        return BioSeeds(cFolder) ? 0 : 1;
    return 1;
}
