// Hiding a paint layer moves its tiles to main memory and showing it brings them back to the
// graphics card.
#include "PaintLayerFixture.h"

#include "support/gl/GLTestContext.h"

#include "ImageStore/ImageStore.h"
#include "Texture.h"

using namespace kalvex;
using namespace kalvex::test;

TEST(TextureSetGL, VisibilityMovesTheTiles)
{
    KALVEX_REQUIRE_GL_VIEW();
    // The concrete image is linked, not loaded: naming its class keeps the library.
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    PaintChannelFixture c;
    TextureSet *pLayer = c.Add(QStringLiteral("Layer"));
    pLayer->OwnPool()->SetFileName(QStringLiteral("<16,gray,opaque,8>"));
    Texture *pFirst = pLayer->Tile(Cell(0, 0), true);
    Texture *pSecond = pLayer->Tile(Cell(1, 0), true);
    ASSERT_TRUE(pFirst && pSecond);
    ASSERT_EQ(pFirst->Location(), 1u);
    EXPECT_GT(pLayer->GPUMemoryUsageInBytes(), 0);

    pLayer->ClearDirtyArea();
    pLayer->SetVisible(false);
    EXPECT_EQ(pFirst->Location(), 2u);
    EXPECT_EQ(pSecond->Location(), 2u);
    EXPECT_EQ(pLayer->GPUMemoryUsageInBytes(), 0);
    EXPECT_TRUE(pLayer->IsDirty());

    pLayer->SetVisible(true);
    EXPECT_EQ(pFirst->Location(), 1u);
    EXPECT_EQ(pSecond->Location(), 1u);
    EXPECT_GT(pLayer->GPUMemoryUsageInBytes(), 0);
}
