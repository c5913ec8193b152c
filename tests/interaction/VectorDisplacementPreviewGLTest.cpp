// The preview of vector displacement stamps drawn on Mesa's llvmpipe.
#include "Block.h"
#include "Image.h"
#include "Kernel.h"
#include "PixelDescriptor.h"
#include "objectmodel/VectorDisplacementPreview.h"
#include "support/gl/GLTestContext.h"
#include "texture/KalvexTexture.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace kalvex::test {
namespace {

/// A flat stamp (every displacement 0) of the size.
std::unique_ptr<Image> FlatStamp(unsigned iWidth, unsigned iHeight)
{
    // The kernel hands out a general class instance; the cast gives null if it is not an Image.
    // The caller owns the stamp.
    std::unique_ptr<Image> pStamp(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pStamp->Create(iWidth, iHeight, 3, Image::e32float, false, PixelDescriptor::eRGBA);
    pStamp->Clear();
    return pStamp;
}

struct Preview
{
    // Takes ownership of the image, which must not be null, and reads all its pixels once as four
    // bytes each, whatever format the image itself has.
    explicit Preview(Image *pImage) : m_pImage(pImage)
    {
        const int w = int(pImage->Width()), h = int(pImage->Height());
        m_aPixels.resize(size_t(w) * size_t(h) * 4);
        const PixelDescriptor cBytes(4, PixelDescriptor::eUChar);
        pImage->getSubTile(0, 0, w, h, m_aPixels.data(), 0, 0, w, h, &cBytes);
    }
    // Does not check its range: x and y must lie inside the image. In a 64-pixel-wide one, At(20,
    // 40) reads from byte (40 · 64 + 20) · 4 = 10320.
    std::array<int, 4> At(int x, int y) const
    {
        const unsigned char *p = &m_aPixels[(size_t(y) * m_pImage->Width() + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    std::unique_ptr<Image> m_pImage;
    std::vector<unsigned char> m_aPixels;
};

// Wanted channels run from 0 to 1 and are scaled to bytes; 1.5 levels of slack absorb rounding in
// the drawing and the conversion.
void ExpectNear(const std::array<int, 4> &aSeen, const std::array<float, 4> &aWanted, const char *pWhere)
{
    for (int c = 0; c < 4; ++c)
        EXPECT_NEAR(aSeen[size_t(c)], aWanted[size_t(c)] * 255.0f, 1.5f) << pWhere << " channel " << c;
}

// Walks the global list of blocks. A block may have no name, so that is tested before the
// comparison.
bool HasBlockNamed(const char *pName)
{
    for (const Block *pBlock = Block::Head(); pBlock; pBlock = pBlock->Next())
        if (pBlock->Name() && std::strcmp(pBlock->Name(), pName) == 0)
            return true;
    return false;
}

// The first three channels are 0.8, 0.9 and 1 times the fourth, 0.576.
const std::array<float, 4> s_aFill = {0.4608f, 0.5184f, 0.576f, 0.576f};

} // namespace

TEST(VectorDisplacementPreview, SizesFollowTheRequestUpTo1024)
{
    // Storing into a volatile pointer obliges the compiler to keep this reference to
    // KalvexTexture, although the value is never read.
    [[maybe_unused]] const ClassDesc *volatile pTexture = KalvexTexture::StaticClass();
    GLTestContext cContext;
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 compatibility context";
    struct Case
    {
        unsigned iStamp;
        int iAsked;
        unsigned iWanted;
    };
    // Asking for 0 takes the stamp's own size, capped at 1024: 2048 becomes 1024 and 40 stays 40.
    // An explicit 64 is used as it is.
    for (const Case &c : {Case{2048, 0, 1024}, Case{2048, 64, 64}, Case{40, 0, 40}})
    {
        std::unique_ptr<Image> pStamp = FlatStamp(c.iStamp, c.iStamp);
        std::unique_ptr<Image> pPreview(CreateVectorDisplacementPreview(pStamp.get(), c.iAsked, c.iAsked));
        ASSERT_NE(pPreview, nullptr);
        EXPECT_EQ(pPreview->Width(), c.iWanted) << c.iStamp << " " << c.iAsked;
        EXPECT_EQ(pPreview->Height(), c.iWanted);
        EXPECT_FALSE(HasBlockNamed("vdmpreview")) << "the working buffer is freed on return";
    }
}

TEST(VectorDisplacementPreview, AFlatStampShowsTheCheckerShadedWithTheLightAndKeepsTheFillAtTheBorder)
{
    [[maybe_unused]] const ClassDesc *volatile pTexture = KalvexTexture::StaticClass();
    GLTestContext cContext;
    if (!cContext.IsCurrent())
        GTEST_SKIP() << "no OpenGL 4.5 compatibility context";
    QOpenGLFunctions_4_5_Compatibility &cGL = cContext.GL();
    // The depth test is switched off and the matrix moved before the first preview, so that the
    // checks at the end can tell restored state from state reset to a default.
    cGL.glDisable(GL_DEPTH_TEST);
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadIdentity();
    cGL.glTranslatef(1.0f, 2.0f, 3.0f);

    // Too small for a quad: the fill colour alone.
    std::unique_ptr<Image> pTiny = FlatStamp(3, 3);
    Preview cTiny(CreateVectorDisplacementPreview(pTiny.get(), 0, 0));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x)
            ExpectNear(cTiny.At(x, y), s_aFill, "3 x 3");

    std::unique_ptr<Image> pStamp = FlatStamp(64, 64);
    Preview cFlat(CreateVectorDisplacementPreview(pStamp.get(), 0, 0));
    // A flat surface faces straight up: the shade is the light's share along the normal,
    // (0, -1, 0) · (1, -1, 1)/√3 = 1/√3.
    const float r = 1.0f / std::sqrt(3.0f);
    // Quads start at cell 1 and end at cell w − 3; squares are 16 cells wide. Rows count from
    // the bottom of the drawing.
    ExpectNear(cFlat.At(20, 40), {0.8f * r, 0.9f * r, r, 1.0f}, "odd square (1 + 2)");
    // Squares are found by dividing by 16: x = 5 gives 0 and y = 40 gives 2, an even sum and the
    // darker colour.
    ExpectNear(cFlat.At(5, 40), {0.7f * r, 0.8f * r, 0.9f * r, 1.0f}, "even square (0 + 2)");
    ExpectNear(cFlat.At(40, 40), {0.7f * r, 0.8f * r, 0.9f * r, 1.0f}, "even square (2 + 2)");
    for (int i = 0; i < 64; i += 9)
    {
        // The fill's first three channels nearly equal those of an odd square (0.8 · 0.576 against
        // 0.8 · 0.577), so it is the alpha of 0.576 instead of 1 that proves no quad covers the
        // border. Steps of 9 run from 0 to 63 and include the corners.
        ExpectNear(cFlat.At(0, i), s_aFill, "left column");
        ExpectNear(cFlat.At(63, i), s_aFill, "right column");
        ExpectNear(cFlat.At(i, 0), s_aFill, "first row");
        ExpectNear(cFlat.At(i, 63), s_aFill, "last row");
    }

    // What the drawing changed is as it was.
    EXPECT_FALSE(cGL.glIsEnabled(GL_DEPTH_TEST));
    GLfloat aMatrix[16];
    cGL.glGetFloatv(GL_MODELVIEW_MATRIX, aMatrix);
    // OpenGL returns matrices column by column, so the translation (1, 2, 3) sits in elements 12
    // to 14.
    EXPECT_FLOAT_EQ(aMatrix[12], 1.0f);
    EXPECT_FLOAT_EQ(aMatrix[14], 3.0f);
}

} // namespace kalvex::test
