// libFuzzer target of the scene-edit undo records: arbitrary bytes are opened as a stream file
// holding a record kind and one record, the way the undo history hands records back, and the
// record read is executed twice (do, then undo) on a small scene: one 3 × 3 grid geometry with
// a subdivided level above it. A damaged record must end in an Error or leave what it cannot
// apply alone; a crash, a sanitizer report, a hang, any other exception or a level whose faces
// no longer link both ways is a finding. Removal records may name files: the temporary folder
// is a private one, so only files of this run can be reached.
#include "FuzzRecordRead.h"
#include "SceneEditRecords.h"
#include "mesh/XGeometry.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"
#include "support/TestLevels.h"

#include <QtCore/QTemporaryDir>

#include <cstdlib>

namespace {

/// Every side of a live face that names a neighbour is named back by it.
bool LinksBothWays(const XSubdivisionLevel &cLevel)
{
    const unsigned S = cLevel.SideCount();
    const unsigned n = cLevel.FaceCount();
    if (cLevel.AdjacencyCount() < n * S)
        return true;
    for (unsigned f = 0; f < n; ++f)
        for (unsigned k = 0; k < S; ++k)
        {
            const unsigned v = S == 4 ? cLevel.QuadAdjacency(f, k) : cLevel.TriangleAdjacency(f, k);
            if (v & kalvex::Topology::s_iNoNeighbour)
                continue;
            const unsigned g = v / S, m = v % S;
            if (g >= n || (S == 4 ? cLevel.QuadAdjacency(g, m) : cLevel.TriangleAdjacency(g, m)) != f * S + k)
                return false;
        }
    return true;
}

struct Record
{
    std::unique_ptr<kalvex::Node> m_pRecord;
    void Serialize(kalvex::Stream &cStream)
    {
        int32_t iKind = -1;
        cStream >> iKind;
        m_pRecord = fuzz::NewSceneEditRecord(iKind);
        if (m_pRecord)
            m_pRecord->Serialize(cStream);
    }
    bool Execute()
    {
        if (auto *pInternal = dynamic_cast<Operations::Operation *>(m_pRecord.get()))
            return pInternal->ExecuteAndInvert();
        if (auto *pExported = dynamic_cast<kalvex::Operation *>(m_pRecord.get()))
            return pExported->ExecuteAndInvert();
        return false;
    }
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-scene-edit-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    static QTemporaryDir s_cTemporary;
    qputenv("TMPDIR", s_cTemporary.path().toUtf8());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        auto *pScene = new kalvex::XScene();
        kalvex::detail::MakeSceneCurrent(pScene);
        auto *pGeometry = new kalvex::XGeometry();
        pGeometry->AddLevel(kalvex::test::MakeLevel(kalvex::test::Grid(3, 3)).release(), false);
        pGeometry->GetHighestLevel()->MapNextLevel(true);
        pScene->AddGeometry(pGeometry, nullptr);
        XSubdivisionLevel *pLow = pGeometry->GetLowestLevel();
        {
            kalvex::XStream cStream;
            Record cRecord;
            if (!fuzz::ReadRecordRaised(cStream, cRecord))
            {
                try
                {
                    // Do, then undo; a record that removed the geometry brings it back.
                    cRecord.Execute();
                    if (kalvex::XScene::Current()->GeometryCount() != 0 && !LinksBothWays(*pLow))
                        std::abort();
                    cRecord.Execute();
                }
                catch (kalvex::Error *pError)
                {
                    pError->Discard();
                }
                if (kalvex::XScene::Current()->GeometryCount() != 0 && !LinksBothWays(*pLow))
                    std::abort();
            }
        }
        delete pScene;
        kalvex::detail::MakeSceneCurrent(nullptr);
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
