// Versions of a texture's pixels for undo: an operation reads back only what was painted,
// stepping through the versions puts their pixels back on the card, and the calls that have
// nothing to work on answer false.
#include "support/gl/GLCallRecorder.h"
#include "support/gl/GLCompare.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/gl/TextureFixtures.h"
#include "TextureTestPatterns.h"

#include "texture/KalvexTexture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

using namespace kalvex;
using texture::GLTransfer;

namespace {

constexpr int s_iSize = 256;

// The texture's texels as glGetTexImage gives them, independent of the code under test.
test::Pixels<uint8_t> CardTexels(const Texture &cTexture)
{
    return test::TexImage<uint8_t>(cTexture.OpenGLName(), GL_RGBA);
}

// Paints the rectangle red on the card with a scissored clear, and tells the texture.
void PaintRectangle(Texture &cTexture, const ImgTile &cArea)
{
    QOpenGLFunctions_4_5_Compatibility &cGL = test::ViewGL();
    cTexture.SetAsRenderTarget();
    cGL.glEnable(GL_SCISSOR_TEST);
    cGL.glScissor(cArea.x, cArea.y, cArea.width, cArea.height);
    cGL.glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    cGL.glClear(GL_COLOR_BUFFER_BIT);
    cGL.glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
    cGL.glDisable(GL_SCISSOR_TEST);
    cTexture.RestoreRenderTarget();
    cTexture.AddToDirtyTile(cArea);
}

} // namespace

TEST(TextureVersions, AnOperationReadsBackThePaintedRectangleAndStepsRestoreTheCard)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pImage = test::NewImage(s_iSize, s_iSize, 4, 0);
    test::FillPattern(*pImage);
    auto pTexture = test::NewTexture();
    pTexture->CopyFrom(pImage.get());
    const test::Pixels<uint8_t> cBefore = CardTexels(*pTexture);
    EXPECT_EQ(pTexture->NumVersions(), 1);
    EXPECT_FALSE(pTexture->PrevVersion());

    // The first version of a texture without image reads the whole texture once.
    test::GLCallRecorder cRecorder;
    ASSERT_TRUE(pTexture->BeginUndoableOperation());
    EXPECT_EQ(pTexture->NumVersions(), 2);
    EXPECT_FALSE(pTexture->BeginUndoableOperation()) << "operations do not nest";
    EXPECT_EQ(pTexture->NumVersions(), 2);

    const ImgTile cPainted(40, 50, 30, 20);
    PaintRectangle(*pTexture, cPainted);
    EXPECT_EQ(pTexture->DirtyTile(), ImgTile(40, 50, 31, 21));
    const test::Pixels<uint8_t> cAfter = CardTexels(*pTexture);
    cRecorder.Clear();
    ASSERT_TRUE(pTexture->EndUndoableOperation());
    // Exactly the dirty rectangle the base recorded, and nothing else.
    const std::vector<GLTransfer> aReads = cRecorder.Calls(GLTransfer::ReadPixels);
    ASSERT_EQ(aReads.size(), 1u);
    EXPECT_EQ(ImgTile(aReads[0].x, aReads[0].y, aReads[0].width, aReads[0].height), ImgTile(40, 50, 31, 21));
    EXPECT_EQ(cRecorder.transfers.size(), 1u);
    EXPECT_TRUE(pTexture->DirtyTile().isEmpty());
    EXPECT_FALSE(pTexture->EndUndoableOperation()) << "none is open";
    // The GPU-modified flag is clear: handing out the image reads nothing more.
    cRecorder.Clear();
    ASSERT_NE(pTexture->AsImage(), nullptr);
    EXPECT_TRUE(cRecorder.transfers.empty());
    EXPECT_EQ(pTexture->Location(), 1u);

    pTexture->SetDirty(false);
    EXPECT_TRUE(pTexture->PrevVersion());
    EXPECT_TRUE(test::PixelsMatch(CardTexels(*pTexture), cBefore));
    EXPECT_TRUE(pTexture->IsDirty()) << "restored pixels are unsaved";
    EXPECT_TRUE(pTexture->NextVersion());
    EXPECT_TRUE(test::PixelsMatch(CardTexels(*pTexture), cAfter));

    // A new operation after a step back drops the version stepped over.
    EXPECT_TRUE(pTexture->PrevVersion());
    ASSERT_TRUE(pTexture->BeginUndoableOperation());
    EXPECT_EQ(pTexture->NumVersions(), 2);
    cRecorder.Clear();
    EXPECT_TRUE(pTexture->EndUndoableOperation());
    EXPECT_TRUE(cRecorder.transfers.empty()) << "nothing was painted, nothing is read";
    EXPECT_FALSE(pTexture->NextVersion());
    EXPECT_TRUE(test::PixelsMatch(CardTexels(*pTexture), cBefore));
}

// A texture in memory only ends an operation without reading, whatever its dirty rectangle;
// one without image takes no version and opens no operation.
TEST(TextureVersions, TexturesWithoutPixelsOnTheCardReadNothing)
{
    KALVEX_REQUIRE_GL_VIEW();
    auto pInMemory = test::NewTexture();
    pInMemory->SetLive(false);
    pInMemory->Create(64, 64, 4, Image::e8integer);
    test::GLCallRecorder cRecorder;
    ASSERT_TRUE(pInMemory->BeginUndoableOperation());
    pInMemory->AddToDirtyTile(ImgTile(0, 0, 16, 16));
    EXPECT_TRUE(pInMemory->EndUndoableOperation());
    EXPECT_TRUE(cRecorder.transfers.empty());
    EXPECT_EQ(pInMemory->NumVersions(), 2);
    EXPECT_TRUE(pInMemory->MergeOldestVersions());
    EXPECT_EQ(pInMemory->NumVersions(), 1);

    auto pEmpty = test::NewTexture();
    EXPECT_EQ(pEmpty->NumVersions(), 1);
    EXPECT_FALSE(pEmpty->NewVersion());
    EXPECT_FALSE(pEmpty->PrevVersion());
    EXPECT_FALSE(pEmpty->NextVersion());
    EXPECT_FALSE(pEmpty->MergeOldestVersions());
    EXPECT_FALSE(pEmpty->PurgeNewerVersions());
    EXPECT_FALSE(pEmpty->PurgeAllButCurrentVersion());
    // No version could be taken: no operation is open, so its end has nothing to report.
    EXPECT_FALSE(pEmpty->BeginUndoableOperation());
    EXPECT_FALSE(pEmpty->EndUndoableOperation());
}
