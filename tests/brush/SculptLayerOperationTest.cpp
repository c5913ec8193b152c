#include "brush/Operations/SculptLayerOperation.h"

#include "mesh/GeometryTestSupport.h"

#include <gtest/gtest.h>

using namespace kalvex::test;
using Operations::SculptLayerOperation;

namespace {

TEST(SculptLayerOperation, InsertAndSelectUndoThemselves)
{
    GeometryFixture f;
    f.Build(Cube(), 2);
    kalvex::XGeometry &g = *f.m_pGeometry;
    Layer3D *pFirst = g.CreateSculptLayer(nullptr, nullptr);

    SculptLayerOperation cInsert(&g, SculptLayerOperation::kindInsertLayer, pFirst, 1.0f);
    EXPECT_EQ(cInsert.TypeCode(), 13);
    ASSERT_TRUE(cInsert.ExecuteAndInvert());
    ASSERT_EQ(g.LayerCount(), 2u);
    Layer3D *pNew = cInsert.m_pLayer;
    EXPECT_EQ(pNew->m_pPrevious, pFirst) << "after the given layer";
    EXPECT_EQ(cInsert.m_iKind, SculptLayerOperation::kindDeleteLayer);
    ASSERT_TRUE(cInsert.ExecuteAndInvert()) << "undo";
    EXPECT_EQ(g.LayerCount(), 1u);
    ASSERT_TRUE(cInsert.ExecuteAndInvert()) << "redo";
    EXPECT_EQ(g.LayerCount(), 2u);
    EXPECT_EQ(g.Layer(1)->m_pPrevious, pFirst);

    SculptLayerOperation cSelect(&g, SculptLayerOperation::kindSelectLayer, pFirst, 1.0f);
    ASSERT_TRUE(cSelect.ExecuteAndInvert());
    EXPECT_EQ(g.ActiveLayer(), pFirst);
    EXPECT_EQ(f.Level(1)->ActiveLayer(), pFirst->FindLayerLevel(f.Level(1)));
    ASSERT_TRUE(cSelect.ExecuteAndInvert()) << "undo selects the one before";
    EXPECT_EQ(g.ActiveLayer(), nullptr);
    EXPECT_EQ(f.Level(1)->ActiveLayer(), nullptr);

    SculptLayerOperation cFirst(&g, SculptLayerOperation::kindInsertLayer, nullptr, 1.0f);
    ASSERT_TRUE(cFirst.ExecuteAndInvert());
    EXPECT_EQ(g.Layer(0), cFirst.m_pLayer) << "first when no layer is given";
}

} // namespace
