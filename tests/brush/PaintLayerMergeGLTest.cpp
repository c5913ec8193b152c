#include "brush/Operations/PaintLayerOperation.h"

#include "Color.h"
#include "ImageStore/ImageStore.h"
#include "PaintLayerFixtures.h"
#include "PaintLayerGLMixer.h"
#include "support/gl/GLTestContext.h"
#include "support/ServiceFixture.h"
#include "texture/KalvexTexture.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;
using Operations::PaintLayerOperation;

// Below the graphics card's textures: what the registry makes for a texture is a real one.
ClassDesc PaintTestTile::s_cMyClass(Texture::StaticClass(), Texture::StaticClass(), QStringLiteral("PaintTestTile"),
                                    QStringLiteral("PaintTestTile"), &PaintTestTile::CreateInstances, -1, 0);

namespace {

/// A live 4 × 4 texture of the graphics card filled with the colour.
Texture *ColouredTile(float fRed, float fGreen, float fBlue)
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(ImageStore::StaticClass())));
    pImage->Create(4, 4, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
            for (unsigned c = 0; c < 4; ++c)
                pImage->SetValueAt(x, y, c, c == 0 ? fRed : c == 1 ? fGreen : c == 2 ? fBlue : 1.0f);
    auto *pTile = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
    pTile->SetLive(true);
    pTile->Create(4, 4, 4, Image::e8integer);
    pTile->CopyFrom(pImage.get());
    return pTile;
}

std::vector<int> FirstTexel(QOpenGLFunctions_4_5_Compatibility &cGL, const Texture &cTexture)
{
    std::vector<unsigned char> aBytes(size_t(cTexture.Width()) * cTexture.Height() * 4);
    cGL.glBindTexture(GL_TEXTURE_2D, cTexture.OpenGLName());
    cGL.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, aBytes.data());
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return {aBytes[0], aBytes[1], aBytes[2]};
}

/// A channel of the material whose new tiles are live textures of the graphics card, blended
/// by the mixer given; the tile maker is reset when the object goes.
struct GLPaintChannel
{
    explicit GLPaintChannel(TextureMixer &cMixer)
    {
        PaintTestTiles::s_fMakeTile = [](unsigned iSize, enum Image::Format eFormat) {
            auto *pTile = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
            pTile->SetLive(true);
            pTile->Create(iSize, iSize, 4, eFormat);
            return pTile;
        };
        m_cChannel.SetName(QStringLiteral("Color"));
        m_cChannel.m_pMixer = &cMixer;
        m_cChannel.m_cTiles.m_aTiles[{0, 0}].reset(new PaintTestTile());
        m_cMaterial.m_aChannels = {&m_cChannel};
    }
    ~GLPaintChannel() { PaintTestTiles::s_fMakeTile = nullptr; }
    GLPaintChannel(const GLPaintChannel &) = delete;
    GLPaintChannel &operator=(const GLPaintChannel &) = delete;

    PaintTestChannel m_cChannel;
    PaintTestMaterial m_cMaterial;
};

TEST(PaintLayerMergeGL, TwoLayersMergeThroughTheGraphicsCard)
{
    ServiceFixture cServices;
    GLTestContext cContext;
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 context";
    ASSERT_EQ(Kernel()->PreferredDescendant(Texture::StaticClass()), KalvexTexture::StaticClass());
    PaintGLMixer cMixer;
    GLPaintChannel cPaint(cMixer);
    PaintTestChannel &cChannel = cPaint.m_cChannel;
    PaintTestMaterial &cMaterial = cPaint.m_cMaterial;
    PaintTestLayer *pLower = cChannel.Add(QStringLiteral("Red"));
    PaintTestLayer *pUpper = cChannel.Add(QStringLiteral("Green"));
    pLower->m_cTiles.m_aTiles[{0, 0}].reset(ColouredTile(1.0f, 0.0f, 0.0f));
    pUpper->m_cTiles.m_aTiles[{0, 0}].reset(ColouredTile(0.0f, 1.0f, 0.0f));
    pUpper->m_fTransparency = 0.5f;
    cChannel.SetActiveLayer(pUpper);

    PaintLayerOperation cMerge(&cMaterial, &cChannel, pLower, PaintLayerOperation::kindMerge, QString(), true, 1.0f);
    ASSERT_TRUE(cMerge.ExecuteAndInvert());
    auto *pMerged = dynamic_cast<PaintTestLayer *>(cChannel.ActiveLayer());
    ASSERT_NE(pMerged, nullptr);
    Texture *pResult = pMerged->m_cTiles.AnyTileAt(Cell(0, 0), false);
    ASSERT_NE(pResult, nullptr);
    const std::vector<int> aTexel = FirstTexel(cContext.GL(), *pResult);
    // Red, then green at half opacity over it: 0.5 × 255 of each, within rounding.
    EXPECT_NEAR(aTexel[0], 128, 2);
    EXPECT_NEAR(aTexel[1], 128, 2);
    EXPECT_EQ(aTexel[2], 0);
    EXPECT_EQ(pMerged->m_sFileName, "<4,black,transparent,8,png>");

    // The undo puts the two layers back and drops the merged one.
    ASSERT_TRUE(cMerge.ExecuteAndInvert());
    EXPECT_EQ(cChannel.Order(), "Red Green");
    EXPECT_EQ(cChannel.ActiveLayer(), pUpper);
}

// Mixes every tile to opaque blue, whatever the layers: a result that differs from the tiles.
class BlueMixer : public TextureMixer
{
public:
    void SetBlendMode(int) override {}
    void SetLayerCount(unsigned) override {}
    void SetLayerData(unsigned, int, float, int, float) override {}
    void Mix(Texture *pTarget, unsigned iWidth, unsigned iHeight, enum Image::Format eFormat) override
    {
        pTarget->Create(iWidth, iHeight, 4, eFormat, Color(0.0f, 0.0f, 1.0f, 1.0f));
    }
};

// Merging a child into its parent paints the parent's texture inside an undoable operation:
// undo steps its version back on the card, and doing the merge again paints it anew.
TEST(PaintLayerMergeGL, MergeIntoTheParentIsUndoneOnTheParentsTexture)
{
    ServiceFixture cServices;
    GLTestContext cContext;
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 context";
    BlueMixer cMixer;
    GLPaintChannel cPaint(cMixer);
    PaintTestChannel &cChannel = cPaint.m_cChannel;
    PaintTestMaterial &cMaterial = cPaint.m_cMaterial;
    PaintTestLayer *pParent = cChannel.Add(QStringLiteral("Parent"));
    PaintTestLayer *pChild = cChannel.AddChild(pParent, QStringLiteral("Child"));
    pParent->m_cTiles.m_aTiles[{0, 0}].reset(ColouredTile(1.0f, 0.0f, 0.0f));
    pChild->m_cTiles.m_aTiles[{0, 0}].reset(ColouredTile(0.0f, 1.0f, 0.0f));
    cChannel.SetActiveLayer(pChild);
    Texture *pTile = pParent->m_cTiles.AnyTileAt(Cell(0, 0), false);
    ASSERT_NE(pTile, nullptr);

    PaintLayerOperation cMerge(&cMaterial, &cChannel, pChild, PaintLayerOperation::kindMergeIntoParent, QString(), true,
                               1.0f);
    ASSERT_TRUE(cMerge.ExecuteAndInvert());
    EXPECT_EQ(FirstTexel(cContext.GL(), *pTile), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pTile->NumVersions(), 2);

    ASSERT_TRUE(cMerge.ExecuteAndInvert()); // undo
    EXPECT_EQ(FirstTexel(cContext.GL(), *pTile), (std::vector<int>{255, 0, 0}));
    ASSERT_TRUE(cMerge.ExecuteAndInvert()); // redo
    EXPECT_EQ(FirstTexel(cContext.GL(), *pTile), (std::vector<int>{0, 0, 255}));
    EXPECT_EQ(pTile->NumVersions(), 2) << "the merge done again replaces the version undone";
}

} // namespace
