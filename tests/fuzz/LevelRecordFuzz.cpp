// libFuzzer target of the level record: arbitrary bytes are opened as a stream file and read
// as the record of a geometry's lowest level, the way a scene carries levels (files older than
// version 300 nest the finer levels in it; newer ones link levels stored elsewhere in the
// file). A damaged record must end in an Error that leaves the level without CC positions,
// symmetry table or finer levels; a record read in full whose links a scene load accepts must
// give a chain that ends, counts that fit and faces that name only vertices they have. A crash,
// a sanitizer report, a hang or any other exception is a finding.
#include "FuzzRecordRead.h"
#include "mesh/XGeometry.h"
#include "objectmodel/XStream.h"
#include "subdivision/LevelLinkCheck.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtCore/QFileInfo>

namespace {

/// The levels' temporary files go to a folder of this process, removed at exit.
QString &FilesFolder()
{
    static QString s_sFolder;
    return s_sFolder;
}

bool SoundLevel(XSubdivisionLevel &cLevel)
{
    if (!kalvex::detail::LevelChainEnds(cLevel) || !kalvex::detail::LevelAdjacencyReadable(cLevel))
        return false;
    if (cLevel.m_aCCPositions.ItemCount() != 0 && cLevel.m_aCCPositions.ItemCount() != cLevel.VertexCount())
        return false;
    if (cLevel.m_aSymmetryTable.ItemCount() != 0 && cLevel.m_aSymmetryTable.ItemCount() != cLevel.FaceCount())
        return false;
    if (!fuzz::FacesNameOwnVertices(cLevel))
        return false;
    cLevel.Index();
    return true;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-level-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    FilesFolder() = fuzz::InputFile() + QStringLiteral(".d");
    QDir().mkpath(FilesFolder());
    qputenv("TMPDIR", FilesFolder().toLocal8Bit());
    std::atexit([] { QDir(FilesFolder()).removeRecursively(); });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        kalvex::XStream cStream;
        auto *pGeometry = new kalvex::XGeometry();
        auto *pLevel = new XSubdivisionLevel();
        pGeometry->AddLevel(pLevel, false);
        const bool bRaised = fuzz::ReadRecordRaised(cStream, *pLevel);
        if (bRaised && (pLevel->NextLevel(false) || pLevel->m_aCCPositions.ItemCount() || pLevel->m_aSymmetryTable.ItemCount()))
            std::abort();
        // A scene load checks the links of every level it read and refuses the whole file when
        // one is at fault (a chain that loops, adjacency that no level below can give); only
        // what passes that check must be sound.
        QVector<XSubdivisionLevel *> aChain;
        QVector<kalvex::Node *> aNodes;
        for (XSubdivisionLevel *p = pLevel; !bRaised && p && aChain.size() <= qsizetype(kalvex::detail::s_iMaxLevelChain);
             p = p->NextLevel(false))
        {
            aChain.push_back(p);
            aNodes.push_back(p);
        }
        if (!bRaised && kalvex::detail::FindLevelLinkFault(aNodes) < 0)
            for (XSubdivisionLevel *p : std::as_const(aChain))
                if (!SoundLevel(*p))
                    std::abort();
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
