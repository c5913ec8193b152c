#include "brush/Operations/PaintLayerOperation.h"

#include "Color.h"
#include "ImageStore/ImageStore.h"
#include "PaintLayerFixtures.h"
#include "PaintLayerGLMixer.h"
#include "Stratasheet/TextureSetMixer.h"
#include "foundation/DataDirectory.h"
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

// New tiles of the layers are live textures of the graphics card while it lives.
struct CardTiles
{
    CardTiles()
    {
        PaintTestTiles::s_fMakeTile = [](unsigned iSize, enum Image::Format eFormat) {
            auto *pTile = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass()));
            pTile->SetLive(true);
            pTile->Create(iSize, iSize, 4, eFormat);
            return pTile;
        };
    }
    ~CardTiles() { PaintTestTiles::s_fMakeTile = nullptr; }
    CardTiles(const CardTiles &) = delete;
    CardTiles &operator=(const CardTiles &) = delete;
};

// A channel mixed by the mixer, with two layers of one coloured tile each, the upper active.
struct TwoLayerChannel
{
    TwoLayerChannel(TextureMixer &cMixer, const QString &sLower, Texture *pLowerTile, const QString &sUpper,
                    Texture *pUpperTile)
    {
        m_cChannel.SetName(QStringLiteral("Color"));
        m_cChannel.m_pMixer = &cMixer;
        m_cChannel.m_cTiles.m_aTiles[{0, 0}].reset(new PaintTestTile());
        m_cMaterial.m_aChannels = {&m_cChannel};
        m_pLower = m_cChannel.Add(sLower);
        m_pUpper = m_cChannel.Add(sUpper);
        m_pLower->m_cTiles.m_aTiles[{0, 0}].reset(pLowerTile);
        m_pUpper->m_cTiles.m_aTiles[{0, 0}].reset(pUpperTile);
    }

    // The merged layer's tile, null when the merge failed.
    Texture *Merge(PaintLayerOperation &cMerge)
    {
        if (!cMerge.ExecuteAndInvert())
            return nullptr;
        auto *pMerged = dynamic_cast<PaintTestLayer *>(m_cChannel.ActiveLayer());
        return pMerged ? pMerged->m_cTiles.AnyTileAt(Cell(0, 0), false) : nullptr;
    }

    PaintTestChannel m_cChannel;
    PaintTestMaterial m_cMaterial;
    PaintTestLayer *m_pLower = nullptr;
    PaintTestLayer *m_pUpper = nullptr;
};

TEST(PaintLayerMergeGL, TwoLayersMergeThroughTheGraphicsCard)
{
    ServiceFixture cServices;
    GLTestContext cContext;
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 context";
    ASSERT_EQ(Kernel()->PreferredDescendant(Texture::StaticClass()), KalvexTexture::StaticClass());
    const CardTiles cTiles;
    PaintGLMixer cMixer;
    TwoLayerChannel c(cMixer, QStringLiteral("Red"), ColouredTile(1.0f, 0.0f, 0.0f), QStringLiteral("Green"),
                      ColouredTile(0.0f, 1.0f, 0.0f));
    c.m_pUpper->m_fTransparency = 0.5f;
    c.m_cChannel.SetActiveLayer(c.m_pUpper);

    PaintLayerOperation cMerge(&c.m_cMaterial, &c.m_cChannel, c.m_pLower, PaintLayerOperation::kindMerge, QString(),
                               true, 1.0f);
    Texture *pResult = c.Merge(cMerge);
    ASSERT_NE(pResult, nullptr);
    const std::vector<int> aTexel = FirstTexel(cContext.GL(), *pResult);
    // Red, then green at half opacity over it: 0.5 × 255 of each, within rounding.
    EXPECT_NEAR(aTexel[0], 128, 2);
    EXPECT_NEAR(aTexel[1], 128, 2);
    EXPECT_EQ(aTexel[2], 0);
    EXPECT_EQ(dynamic_cast<PaintTestLayer *>(c.m_cChannel.ActiveLayer())->m_sFileName, "<4,black,transparent,8,png>");
    EXPECT_EQ(dynamic_cast<PaintTestLayer *>(c.m_cChannel.ActiveLayer())->m_sFileName, "<4,black,transparent,8,png>");

    // The undo puts the two layers back and drops the merged one.
    ASSERT_TRUE(cMerge.ExecuteAndInvert());
    EXPECT_EQ(c.m_cChannel.Order(), "Red Green");
    EXPECT_EQ(c.m_cChannel.ActiveLayer(), c.m_pUpper);
}

// The same merge through the layer mixer the paint layers use, in a mode the stand-in cannot
// draw: the upper layer multiplies the lower one.
TEST(PaintLayerMergeGL, TwoLayersMergeThroughTheLayerMixer)
{
    ServiceFixture cServices;
    GLTestContext cContext;
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 context";
    struct DataFolder
    {
        QString m_sPrevious = detail::DataDirectory();
        ~DataFolder() { detail::SetDataDirectory(m_sPrevious); }
    } cData;
    detail::SetDataDirectory(QStringLiteral(KALVEX_OUTPUT_DIR));
    const CardTiles cTiles;
    TextureSetMixer cMixer;
    TwoLayerChannel c(cMixer, QStringLiteral("Orange"), ColouredTile(1.0f, 0.5f, 0.0f), QStringLiteral("Cyan"),
                      ColouredTile(0.5f, 1.0f, 1.0f));
    c.m_pUpper->SetBlendMode(3);
    c.m_cChannel.SetActiveLayer(c.m_pUpper);

    PaintLayerOperation cMerge(&c.m_cMaterial, &c.m_cChannel, c.m_pLower, PaintLayerOperation::kindMerge, QString(),
                               true, 1.0f);
    Texture *pResult = c.Merge(cMerge);
    ASSERT_NE(pResult, nullptr);
    // (1, 0.5, 0) × (0.5, 1, 1); the stand-in would show the upper colour.
    const std::vector<int> aTexel = FirstTexel(cContext.GL(), *pResult);
    EXPECT_NEAR(aTexel[0], 128, 1);
    EXPECT_NEAR(aTexel[1], 128, 1);
    EXPECT_EQ(aTexel[2], 0);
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
    const CardTiles cTiles;
    BlueMixer cMixer;
    PaintTestChannel cChannel;
    PaintTestMaterial cMaterial;
    cChannel.SetName(QStringLiteral("Color"));
    cChannel.m_pMixer = &cMixer;
    cChannel.m_cTiles.m_aTiles[{0, 0}].reset(new PaintTestTile());
    cMaterial.m_aChannels = {&cChannel};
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
