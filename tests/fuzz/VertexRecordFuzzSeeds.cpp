// Writes the seed corpus of the vertex record target into the folder given as the argument:
// vertex records as undo stores them (positions with segments, offsets, a target without a
// level), and curve records of every layout.
#include "FuzzSeedFiles.h"
#include "NURBSCurve.h"
#include "brush/Operations/CurveOperation.h"
#include "brush/Operations/VertexOperation.h"
#include "objectmodel/SceneServices.h"
#include "support/TestLevels.h"

#include <QtCore/QDir>

namespace {

/// Names the one level as the fuzz target's scene does.
class LevelScene : public kalvex::detail::SceneServices
{
public:
    int LevelID(const kalvex::SubdivisionLevel *pLevel) const override { return pLevel == m_pLevel ? 0x0105 : -1; }
    kalvex::SubdivisionLevel *m_pLevel = nullptr;
};

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    LevelScene cScene;
    kalvex::detail::SceneServices::Install(&cScene);
    std::unique_ptr<XSubdivisionLevel> pLevel = kalvex::test::MakeLevel(kalvex::test::Grid(6, 6));
    cScene.m_pLevel = pLevel.get();

    bool bWritten = true;
    {
        Operations::VertexOperation cRecord(pLevel.get(), nullptr);
        cRecord.Target(0).m_aSegments.Add({0, 8, 0});
        cRecord.Target(0).m_aSegments.Add({1, 30, 24});
        for (unsigned v : {8u, 9u, 15u, 30u})
            cRecord.AddVertex(v, kalvex::Vector(float(v), 1.0f, 0.5f), 0);
        bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("segments.kvx")), cRecord);
    }
    {
        Operations::VertexOperation cRecord(pLevel.get(), nullptr);
        for (unsigned v = 0; v < pLevel->VertexCount(); ++v)
            cRecord.AddVertex(v, kalvex::Vector(0.0f, 0.0f, float(v % 2)), 0);
        cRecord.SetPositionsFlag(false);
        cRecord.AddTarget(nullptr, nullptr);
        bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("all.kvx")), cRecord);
    }
    for (const int iKind : {1, 3, 5, 6})
    {
        kalvex::NURBSCurve cCurve(2, true);
        for (int i = 0; i < 4; ++i)
            cCurve.AddCP(kalvex::Vector(float(i * 10), float(i % 2), 0), -1);
        Operations::CurveOperation cRecord(&cCurve, iKind);
        cRecord.m_iIndex = 1;
        bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("curve-%1.kvx").arg(iKind)), cRecord);
    }
    {
        // A removed curve travels in its record.
        auto *pCurve = new kalvex::NURBSCurve(2, true);
        for (int i = 0; i < 3; ++i)
            pCurve->AddCP(kalvex::Vector(float(i * 10), 5.0f, 0), -1);
        Operations::CurveOperation cRecord(pCurve, 2);
        bWritten &= fuzz::WriteRecordFile(cFolder->filePath(QStringLiteral("curve-2.kvx")), cRecord);
    }
    kalvex::detail::SceneServices::Install(nullptr);
    return bWritten ? 0 : 1;
}
