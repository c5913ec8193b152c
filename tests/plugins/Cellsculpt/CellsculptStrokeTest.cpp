// The voxel sketching tool chosen and stroked through the controller with
// scripted picks: its strokes keep no per-stroke vertex record, dabs reach the
// volume, and choosing another tool deletes the brush and takes its volumes out
// of the scene. Another plug-in tool's stroke keeps the record, which shows the
// fixture makes one where it should.
#include "Cellsculpt/Cellsculpt.h"
#include "Cellsculpt/VoxelVolume.h"

#include "Geometry.h"
#include "Scene.h"
#include "interaction/StrokeFixture.h"
#include "objectmodel/KernelState.h"

#include <gtest/gtest.h>

namespace kalvex::test {

namespace {

class CellsculptStroke : public StrokeFixture
{
protected:
    CellsculptStroke() : m_pGeometry(Add(Grid(4, 4)))
    {
        detail::SetTestMode(true);
        Cellsculpt::RegisterTools();
        detail::SetTestMode(false);
        m_cPlugin.m_pBrushClass = Cellsculpt::StaticClass();
        m_cPlugin.m_sConfigurationName = QStringLiteral("Pop/Push");
    }

    unsigned VolumeGeometryCount() const
    {
        unsigned n = 0;
        const Scene &cScene = *m_cScene.m_pScene;
        for (unsigned g = 0; g < cScene.GeometryCount(); ++g)
            n += cScene.Geometry(g)->Name(nullptr).startsWith(QLatin1String("Volume ")) ? 1 : 0;
        return n;
    }

    XGeometry *m_pGeometry;
};

} // namespace

TEST_F(CellsculptStroke, StrokesKeepNoVertexRecordAndAnotherToolRemovesTheVolumes)
{
    I().SelectBrush(&m_cPlugin, false);
    auto *pBrush = dynamic_cast<Cellsculpt *>(I().CurrentOperation());
    ASSERT_NE(pBrush, nullptr);
    ASSERT_NE(pBrush->ActiveConfiguration(), nullptr);
    EXPECT_EQ(pBrush->ActiveConfiguration()->Name(), QStringLiteral("Pop/Push"));
    PickAlways(*m_pGeometry, Vector(1.0f, 1.0f, 0.0f));
    I().SetNormalizedCursor(0.25f, 0.25f);
    I().StrokeInput(true, 0);
    ASSERT_TRUE(I().IsStrokeInProgress());
    ASSERT_NE(I().StrokeOperation(), nullptr);
    EXPECT_EQ(I().StrokeOperation()->m_pStrokeRecord, nullptr) << "no per-stroke vertex record";
    I().SetNormalizedCursor(0.3f, 0.25f);
    I().StrokeInput(false, 0);
    I().EndStroke(false);
    ASSERT_NE(pBrush->Volume(), nullptr);
    EXPECT_NE(pBrush->Stamp(), nullptr) << "the stroke's dabs reached the brush";
    EXPECT_EQ(VolumeGeometryCount(), 2u);

    I().SelectBrush(&m_cBuiltIn, false);
    EXPECT_EQ(I().CurrentOperation(), nullptr);
    EXPECT_EQ(VolumeGeometryCount(), 0u);

    // Another plug-in tool's stroke does keep the record.
    m_cPlugin.m_pBrushClass = RecordingBrushOperation::StaticClass();
    m_cPlugin.m_sConfigurationName = QStringLiteral("First");
    I().SelectBrush(&m_cPlugin, false);
    I().StrokeInput(true, 0);
    ASSERT_NE(I().StrokeOperation(), nullptr);
    EXPECT_NE(I().StrokeOperation()->m_pStrokeRecord, nullptr);
    I().EndStroke(false);
}

} // namespace kalvex::test
