// libFuzzer target of the vertex undo record: arbitrary bytes are opened as a stream file and
// read as one vertex record, as undo reads it from its history file, with one level of the
// scene (identifier 0x0105, a 6 × 6 grid) for records to name; the record is then executed
// twice, as undo and redo do. Records naming vertices or faces the level does not have must be
// skipped, counts the file cannot hold refused with an Error; a crash, a sanitizer report, a
// hang or any other exception is a finding. The same bytes are read as a curve record too.
#include "FuzzRecordRead.h"
#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/VertexOperation.h"
#include "objectmodel/SceneServices.h"
#include "support/TestLevels.h"

namespace {

constexpr int s_iLevelID = 0x0105;

/// A scene of one level.
class LevelScene : public kalvex::detail::SceneServices
{
public:
    int LevelID(const kalvex::SubdivisionLevel *pLevel) const override
    {
        return pLevel == m_pLevel ? s_iLevelID : -1;
    }
    kalvex::SubdivisionLevel *LevelByID(int iID) const override { return iID == s_iLevelID ? m_pLevel : nullptr; }
    void RedrawActiveCamera(int) override {}

    kalvex::SubdivisionLevel *m_pLevel = nullptr;
};

LevelScene s_cScene;

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-vertex-record-fuzz-%2.kvx"));
    fuzz::RemoveInputFileAtExit();
    kalvex::detail::SceneServices::Install(&s_cScene);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    if (!fuzz::WriteInputFile(pData, iSize))
        return 0;
    const QSet<kalvex::Node *> aBefore = fuzz::ExistingNodes();
    {
        std::unique_ptr<XSubdivisionLevel> pLevel = kalvex::test::MakeLevel(kalvex::test::Grid(6, 6));
        pLevel->RecalculateNormals(true);
        s_cScene.m_pLevel = pLevel.get();
        {
            kalvex::XStream cStream;
            Operations::VertexOperation cRecord;
            if (!fuzz::ReadRecordRaised(cStream, cRecord))
            {
                // Work per execution is bounded by the records the file holds on a mesh of 36 faces.
                cRecord.ExecuteAndInvert();
                cRecord.ExecuteAndInvert();
            }
        }
        s_cScene.m_pLevel = nullptr;
        kalvex::XStream cCurveStream;
        Operations::CurveOperation cCurve(nullptr, Operations::CurveOperation::StrokeAlongCurve);
        fuzz::ReadRecordRaised(cCurveStream, cCurve);
    }
    fuzz::DeleteNodesAfter(aBefore);
    return 0;
}
