// The images a stroke paints from: the brush stencil prepared from the scene's stencil at the
// stroke's start (colour mode, image, visibility, projection, opacity texture, inversion), the
// capture sizes of Clone and Blur, and a Blur stroke refused when no image filter exists.
#include "PaintSceneFixture.h"

#include "BrushStencil.h"
#include "ClassDesc.h"
#include "Image.h"
#include "ImageFilter.h"
#include "TextureUnprojector.h"
#include "ImageStore/ImageStore.h"
#include "app/MainWindowParts.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "texture/KalvexTexture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

/// A brush whose scene stencil is the test's: an image, a placement, an opacity image and an
/// inversion.
class StencilledBrush : public Pigmentstroke
{
public:
    // These overrides answer for the stencil alone. Other mask types get no image, an identity
    // matrix and a disabled state, so the stencil is the one mask that can affect the result.
    Image *MaskImage(MaskType eType) const override { return eType == mtStencil ? m_pImage : nullptr; }
    Matrix MaskMatrix(MaskType eType) const override { return eType == mtStencil ? m_cMatrix : Matrix().SetIdentity(); }
    Image *MaskOpacityImage(MaskType eType) const override { return eType == mtStencil ? m_pOpacity : nullptr; }
    bool IsMaskInverted(MaskType eType) const override { return eType == mtStencil && m_bInverted; }
    bool IsMaskEnabled(MaskType eType) const override { return eType == mtStencil; }

    // Both images are borrowed: the test that sets them owns them and has to keep them alive while
    // the brush paints.
    Image *m_pImage = nullptr;
    Image *m_pOpacity = nullptr;
    // It gets no value here, so each test calls SetIdentity() before setting single entries.
    Matrix m_cMatrix;
    bool m_bInverted = false;
};

// Sets up four 8-bit channels but writes no pixel. Tests that look at colours fill the image
// themselves, as QuadrantImage() does.
std::unique_ptr<Image> GreyImage(unsigned iSide)
{
    // The volatile pointer keeps this otherwise unused call, and with it the reference to the
    // class, in the program before the kernel is asked for an image.
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pImage->Create(iSide, iSide, 4, Image::e8integer, false, PixelDescriptor::eRGBA);
    return pImage;
}

} // namespace

TEST(PigmentstrokeStencil, CaptureSizesFollowTheViewWithinTheirLimits)
{
    struct Case
    {
        int w, h;
        bool bClone;
        QSize cSize;
    } aCases[] = {
        {3000, 1000, true, QSize(4096, 1365)}, {3000, 1000, false, QSize(2048, 682)},
        {800, 600, true, QSize(1600, 1200)},   {800, 600, false, QSize(800, 600)},
    };
    // Clone captures at twice the view's size, up to 4096 wide, and Blur at the view's own size,
    // up to 2048. The height keeps the view's proportions and is truncated: 4096 * 1000 / 3000 =
    // 1365.3 gives 1365, and 2048 * 1000 / 3000 = 682.7 gives 682.
    for (const Case &c : aCases)
        EXPECT_EQ(Pigmentstroke::CaptureSize(c.w, c.h, c.bClone), c.cSize) << c.w << " × " << c.h << " " << c.bClone;
}

TEST(PigmentstrokeStencilGL, TheStrokeStartTakesTheScenesStencil)
{
    test::GLTestContext cContext;
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    test::PaintSceneFixture f;
    test::PaintTools cTools;
    std::unique_ptr<Image> pImage = GreyImage(8), pOpacity = GreyImage(8);
    StencilledBrush b;
    ASSERT_NE(b.m_pStencil, nullptr);
    b.m_pImage = pImage.get();
    b.m_cMatrix.SetIdentity();
    // A single entry unlike the identity's, which is looked for in the dab's projection once the
    // stroke has begun.
    b.m_cMatrix(0, 3) = 2.5f;
    struct Case
    {
        const char *m_pTool;
        bool m_bOpacity;
        bool m_bInverted;
        unsigned m_iColourMode;
        // Each case expects a different mode, so a choice that ignored the tool, or for Projection
        // the inversion, would fail.
        int m_iShaderMode;
    } aCases[] = {
        {"Projection", false, false, 1, 3},
        {"Projection", false, true, 1, 4},
        {"Paint Brush", false, true, 0, 1},
        {"Paint Brush", true, false, 0, 7},
    };
    // One brush runs through all the cases, so each stroke's start has to replace what the last
    // one set. The fourth case, for instance, must drop the inversion of the third.
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_pTool << " opacity " << c.m_bOpacity << " inverted " << c.m_bInverted);
        b.SetActiveConfiguration(cTools.Named(c.m_pTool));
        // The mask settings have to be in place before BeginStroke(), which is where the brush
        // takes them over.
        b.m_pOpacity = c.m_bOpacity ? pOpacity.get() : nullptr;
        b.m_bInverted = c.m_bInverted;
        // Set anew for each case: the stroke's start should bring it to 0 and its end back to
        // exactly this value.
        b.m_pStencil->SetVisibility(0.6f);
        // Cleared just before the stroke, so that the count of the opacity message below covers
        // this start alone.
        f.m_cLog.Clear();
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        EXPECT_EQ(b.m_pStencil->ColorMode(), c.m_iColourMode);
        EXPECT_FLOAT_EQ(b.m_pStencil->Visibility(), 0.0f) << "hidden while painting";
        EXPECT_EQ(b.m_pStencil->IsInverted(), c.m_bInverted);
        EXPECT_FLOAT_EQ(b.m_cDabProjection(0, 3), 2.5f);
        EXPECT_EQ(b.m_pOpacityTexture != nullptr, c.m_bOpacity);
        EXPECT_EQ(f.m_cLog.Text().count(QStringLiteral("Pigmentstroke::SetupStencil: Found opacity image\n")),
                  c.m_bOpacity ? 1 : 0);
        // Read while the stroke is still open, together with the other state the start has
        // prepared.
        EXPECT_EQ(b.ShaderMode(), c.m_iShaderMode);
        b.EndStroke();
        EXPECT_FLOAT_EQ(b.m_pStencil->Visibility(), 0.6f) << "given back";
    }
}

TEST(PigmentstrokeStencil, BlurWithoutAnImageFilterIsRefusedOnTheStatusLine)
{
    // Only the framework's base class, which filters nothing, is registered here.
    ASSERT_EQ(Kernel()->PreferredDescendant(ImageFilter::StaticClass()), ImageFilter::StaticClass());
    // The lambda below captures nothing and reaches the list only because it is static. A static
    // list also keeps its entries when the test is repeated in one process, hence the clear.
    static QStringList s_aStatus;
    s_aStatus.clear();
    detail::CurrentMainWindowParts().m_pSetStatus = [](int iType, const QString &sText) {
        s_aStatus << QStringLiteral("%1 %2").arg(iType).arg(sText);
    };
    test::PaintSceneFixture f;
    test::PaintTools cTools;
    Pigmentstroke b;
    b.SetActiveConfiguration(cTools.Named("Blur"));
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    // Taken out as soon as the stroke's start has returned, so later status messages no longer end
    // up in the list.
    detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
    // The whole list is compared, so a second message would fail as well as a missing one. The
    // leading 2 is the message type the hook was given.
    EXPECT_EQ(s_aStatus, QStringList{QStringLiteral("2 The Blur tool needs an image filter, and none is installed.")});
    EXPECT_TRUE(f.m_cLog.Text().contains(QStringLiteral("Pigmentstroke: stroke refused: ")));
    EXPECT_EQ(b.m_iFramebuffer, 0u) << "the GL state is left as it was";
    EXPECT_EQ(b.m_pSourceStencil, nullptr) << "nothing captured";
    // A refused stroke is still closed like any other, since the caller ends what it has begun.
    b.EndStroke();
}

namespace {

/// An unprojector whose view gives no picture, as when the view cannot be rendered.
class BlankUnprojector : public TextureUnprojector
{
public:
    // The arguments do not matter: each request is counted and answered with no texture, which the
    // brush has to take as a failed capture.
    Texture *DoUnproject(int, int, bool) override
    {
        ++s_iCalls;
        return nullptr;
    }
    // Has the form of a factory for the class descriptor. The new object is handed over to the
    // caller.
    static Node *Create(unsigned) { return new BlankUnprojector(); }
    // Static because the unprojector is created through its descriptor and the test never holds
    // the instance. The test sets it back to zero before the stroke.
    static inline int s_iCalls = 0;
};

/// A paint layer outside any channel: the source is then the "Diffuse" channel.
class LooseLayer : public Layer
{
public:
    LayerContainer *Container() const override { return nullptr; }
};

} // namespace

TEST(PigmentstrokeStencil, CloneWithoutAPictureOfTheViewIsRefused)
{
    // Registered for this test only, above every other unprojector.
    const ClassDesc cBlank(TextureUnprojector::StaticClass(), TextureUnprojector::StaticClass(),
                           QStringLiteral("BlankUnprojector"), QStringLiteral("BlankUnprojector"), &BlankUnprojector::Create,
                           1000, 0);
    // Made after the class descriptor and destroyed before it, so the blank unprojector stays
    // registered for as long as the scene exists.
    test::PaintSceneFixture f;
    LooseLayer cLayer;
    // The stroke's start looks up its source from the active layer, so the layer has to be set
    // before it.
    f.m_cServices.m_cInterface.SetActivePaintLayer(&cLayer);
    test::PaintTools cTools;
    Pigmentstroke b;
    b.SetActiveConfiguration(cTools.Named("Clone"));
    BlankUnprojector::s_iCalls = 0;
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    // Exactly one request: the capture was really tried, so the refusal comes from its empty
    // result, and it was not tried again.
    EXPECT_EQ(BlankUnprojector::s_iCalls, 1);
    EXPECT_TRUE(f.m_cLog.Text().contains(
        QStringLiteral("Pigmentstroke: stroke refused: the view could not be captured as the source")));
    EXPECT_EQ(b.m_iFramebuffer, 0u) << "the GL state is left as it was";
    EXPECT_EQ(b.m_pMesh.Value(), nullptr) << "no dab of this stroke paints";
    b.EndStroke();
}

namespace {

/// The stencil coordinates and world positions of each draw of a flood.
class FloodRecordingBrush : public StencilledBrush
{
public:
    // Runs in step with m_aWorld: the same index in both is the same vertex. Clear them together.
    std::vector<TC> m_aStencil;
    std::vector<Vector> m_aWorld;

protected:
    // Copies the vertices before the base class draws, so whatever the drawing does to the brush's
    // arrays cannot alter the record. Only the first m_iCollectedVertices entries are read, and
    // successive draws are appended.
    void RenderDab() override
    {
        for (unsigned i = 0; i < m_iCollectedVertices; ++i)
        {
            m_aStencil.push_back(m_aStencilCoordinates[i]);
            m_aWorld.push_back(m_aWorldPositions[i]);
        }
        StencilledBrush::RenderDab();
    }
};

/// The stencil of the projection tests: 8 × 8 pixels in four quadrants of their own colour, so
/// that a turned or mirrored projection shows.
constexpr int s_iQuadrantImage = 8;
// RGBA bytes in the order Quadrant() returns: red at low x and low y, blue at high x, green at
// high y, yellow at both. All are opaque and no two are alike.
constexpr uint8_t s_aQuadrants[4][4] = {{255, 0, 0, 255}, {0, 0, 255, 255}, {0, 255, 0, 255}, {255, 255, 0, 255}};
// Bit 0 is the half in x and bit 1 the half in y: pixel (5, 2) is in quadrant 1 and pixel (2, 6)
// in quadrant 2.
int Quadrant(int x, int y)
{
    return (x < s_iQuadrantImage / 2 ? 0 : 1) + (y < s_iQuadrantImage / 2 ? 0 : 2);
}
std::unique_ptr<Image> QuadrantImage()
{
    std::unique_ptr<Image> pImage = GreyImage(s_iQuadrantImage);
    std::vector<uint8_t> aPixels(size_t(s_iQuadrantImage) * s_iQuadrantImage * 4);
    // Four bytes per pixel, row by row: pixel (5, 2) starts at byte (2 * 8 + 5) * 4 = 84.
    for (int y = 0; y < s_iQuadrantImage; ++y)
        for (int x = 0; x < s_iQuadrantImage; ++x)
            std::copy_n(s_aQuadrants[Quadrant(x, y)], 4, &aPixels[(size_t(y) * s_iQuadrantImage + size_t(x)) * 4]);
    // The buffer is described with the image's own pixel layout, so it must hold what GreyImage()
    // has set up, four 8-bit channels.
    const PixelDescriptor cLayout = pImage->getDescriptor().pixel;
    pImage->setTile(0, 0, s_iQuadrantImage, s_iQuadrantImage, aPixels.data(), &cLayout);
    return pImage;
}

} // namespace

// The brush keeps the projection of its last dab. This test makes sure a flood does not reuse it
// but takes the matrix its own stroke started with.
TEST(PigmentstrokeStencilGL, AFloodProjectsThroughTheStencilMatrixWhateverTheLastDabUsed)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    test::PaintSceneFixture f(4);
    f.m_pLevel->RecalculateNormals(true);
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTile->Create(64, 64, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
    // The pool gets a bare pointer while the test owns the tile. The tile is destroyed before the
    // fixture, so the pool has to be emptied at the end of the test.
    f.m_cPool.m_aTiles.push_back(pTile.get());
    std::unique_ptr<Image> pImage = GreyImage(8);
    // Before any dab, and after a Projection dab through the stencil where it was before it moved.
    for (const bool bDabFirst : {false, true})
    {
        SCOPED_TRACE(bDabFirst ? "after a dab" : "before any dab");
        Pigmentstroke::DeleteDabImages();
        FloodRecordingBrush b;
        b.m_pImage = pImage.get();
        b.m_cMatrix.SetIdentity();
        // This stroke paints with the identity matrix and leaves that projection in the brush,
        // ready to be used by mistake in the flood.
        if (bDabFirst)
        {
            b.SetActiveConfiguration(cTools.Named("Projection"));
            b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
            AxisAlignedBoundingBox cDirty;
            const SurfacePoint cPoint = f.Point(5);
            b.AddPatch(&cPoint, cPoint.WorldPosition(), 0.5f, 1.0f, b.BrushStrength(), cDirty);
            b.EndStroke();
            // Without a recorded draw there would be no old projection to leave behind, and this
            // round would only repeat the first.
            ASSERT_FALSE(b.m_aStencil.empty());
            // Drops the dab's vertices, which follow the old matrix and would fail the comparison
            // below.
            b.m_aStencil.clear();
            b.m_aWorld.clear();
        }
        // Row vectors: the translation is the last row.
        b.m_cMatrix(0, 0) = 2.0f;
        // With the two offsets a point lands on pixel (2x + 2.5, y - 1). World (1, 3) gives (4.5,
        // 2), and divided by the image's 8 pixels that is (0.5625, 0.25). The axes have different
        // scales and offsets, so exchanging them would show.
        b.m_cMatrix(3, 0) = 2.5f;
        b.m_cMatrix(3, 1) = -1.0f;
        b.SetActiveConfiguration(cTools.Named("Projection"));
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        b.Flood(f.m_pLevel, 1.0f, false);
        b.EndStroke();
        // An empty record would let the loop below pass without checking anything.
        ASSERT_FALSE(b.m_aStencil.empty());
        for (size_t i = 0; i < b.m_aStencil.size(); ++i)
        {
            const Vector &p = b.m_aWorld[i];
            EXPECT_NEAR(b.m_aStencil[i].u, (2.0f * p.x + 2.5f) / 8.0f, 1e-5f) << i;
            EXPECT_NEAR(b.m_aStencil[i].v, (p.y - 1.0f) / 8.0f, 1e-5f) << i;
        }
    }
    // Done while the context still exists, since the cached dab may hold a texture.
    Pigmentstroke::DeleteDabImages();
    f.m_cPool.m_aTiles.clear();
}

TEST(PigmentstrokeStencilGL, AFloodPaintsTheStencilAsTheProjectionOfEachTexelGivesItAndNothingOutsideItsMask)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    constexpr int s_iTile = 64, s_iImage = s_iQuadrantImage;
    // The tile's fill colour in bytes: 0.2, 0.4 and 0.6 times 255. Change it together with the
    // Create() call below.
    const uint8_t aBase[3] = {51, 102, 153};
    test::PaintSceneFixture f(4);
    f.m_pLevel->RecalculateNormals(true);
    const test::DataFolderScope cData;
    test::PaintTools cTools;
    std::unique_ptr<Image> pImage = QuadrantImage();
    const auto &aQuadrants = s_aQuadrants;
    // An opacity image as a changed document's difference mask gives it: one 8-bit channel,
    // 255 over the left half of the stencil, 0 elsewhere.
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    std::unique_ptr<Image> pMask(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
    pMask->Create(s_iImage, s_iImage, 1, Image::e8integer, false, PixelDescriptor::eRGBA);
    for (int y = 0; y < s_iImage; ++y)
    {
        // One byte per pixel here, so x indexes the row directly: columns 0 to 3 are open and 4 to
        // 7 closed.
        auto *pRow = static_cast<uint8_t *>(pMask->Data(y, true));
        for (int x = 0; x < s_iImage; ++x)
            pRow[x] = x < s_iImage / 2 ? 255 : 0;
    }

    for (const bool bMasked : {false, true})
    {
        SCOPED_TRACE(bMasked ? "through the opacity mask" : "without a mask");
        // A new tile for each round, so paint from the unmasked round cannot be taken for a result
        // of the masked one.
        std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
        pTile->Create(s_iTile, s_iTile, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
        f.m_cPool.m_aTiles.clear();
        f.m_cPool.m_aTiles.push_back(pTile.get());
        Pigmentstroke::DeleteDabImages();
        StencilledBrush b;
        b.m_pImage = pImage.get();
        b.m_pOpacity = bMasked ? pMask.get() : nullptr;
        // The plane's 4 × 4 units onto the image's 8 × 8 pixels: stencil coordinates equal the UVs.
        b.m_cMatrix.SetIdentity();
        // World x = 3 becomes pixel 6 and so stencil coordinate 6 / 8 = 0.75, the same as 3 / 4
        // across the plane. The reference can therefore use a texel's UV directly as its place in
        // the image.
        b.m_cMatrix(0, 0) = b.m_cMatrix(1, 1) = 2.0f;
        b.SetActiveConfiguration(cTools.Named("Projection"));
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        b.Flood(f.m_pLevel, 1.0f, false);
        b.EndStroke();

        const test::Pixels<uint8_t> cTexels = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
        int iPainted = 0, iKept = 0, iFailures = 0;
        for (int y = 0; y < s_iTile; ++y)
            for (int x = 0; x < s_iTile; ++x)
            {
                // The texel's stencil point, looked up in the image; texels where the filter
                // blends two quadrants, or the image's edge with the clear border, are left out.
                const float u = (float(x) + 0.5f) / s_iTile, v = (float(y) + 0.5f) / s_iTile;
                // Skips 1.5 image pixels on either side of the middle and one pixel at each edge.
                // What remains is 0.125 to 0.3125 and 0.6875 to 0.875, or texels 8 to 19 and 44 to
                // 55 of each axis.
                const auto Blended = [](float t) {
                    return std::abs(t - 0.5f) < 1.5f / s_iImage || t < 1.0f / s_iImage || t > 1.0f - 1.0f / s_iImage;
                };
                if (Blended(u) || Blended(v))
                    continue;
                // Outside the mask the layer keeps its colour.
                const bool bOutside = bMasked && u > 0.5f;
                const uint8_t *pExpected = bOutside ? aBase : aQuadrants[Quadrant(int(u * s_iImage), int(v * s_iImage))];
                const uint8_t *p = &cTexels.values[(size_t(y) * s_iTile + size_t(x)) * 4];
                // The conditional picks the counter itself, so each tested texel is counted as
                // either kept or painted.
                ++(bOutside ? iKept : iPainted);
                for (int c = 0; c < 3; ++c)
                {
                    const int iExpected = int(pExpected[c]);
                    // Two steps of 255 are allowed for rounding. At most five differences are
                    // reported per round, which is enough to fail it.
                    if (std::abs(int(p[c]) - iExpected) > 2 && iFailures++ < 5)
                        ADD_FAILURE() << "texel " << x << ", " << y << " channel " << c << ": " << int(p[c]) << " for "
                                      << iExpected;
                }
            }
        // The 24 tested texels per axis make 576, and with the mask 288 on each side. The limits
        // lie just below these, so a filter that skipped too much would be noticed.
        EXPECT_GT(iPainted, bMasked ? 250 : 500);
        if (bMasked)
        {
            EXPECT_GT(iKept, 250);
        }
        Pigmentstroke::DeleteDabImages();
        // Empties the pool before the tile goes out of scope at the end of this round.
        f.m_cPool.m_aTiles.clear();
    }
}

// Unlike the flood, a dab fades towards its rim, so the expected colour mixes the layer's with the
// stencil's by the falloff at each texel.
TEST(PigmentstrokeStencilGL, AProjectionStrokePaintsTheStencilsColoursOrTheirInverseUnderTheBrush)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    constexpr int s_iTile = 64, s_iImage = s_iQuadrantImage;
    const uint8_t aBase[3] = {51, 102, 153};
    std::unique_ptr<Image> pImage = QuadrantImage();
    const auto &aQuadrants = s_aQuadrants;

    for (const bool bInverted : {false, true})
    {
        SCOPED_TRACE(bInverted ? "inverted" : "plain");
        // Scene, tile and brush are all made anew for each round, so the inverted round starts
        // from an unpainted layer.
        test::PaintSceneFixture f(4);
        f.m_pLevel->RecalculateNormals(true);
        const test::DataFolderScope cData;
        test::PaintTools cTools;
        std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
        pTile->Create(s_iTile, s_iTile, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
        f.m_cPool.m_aTiles.push_back(pTile.get());
        Pigmentstroke::DeleteDabImages();
        StencilledBrush b;
        b.m_pImage = pImage.get();
        b.m_bInverted = bInverted;
        // The plane's 4 × 4 units onto the image's 8 × 8 pixels: stencil coordinates equal the UVs.
        b.m_cMatrix.SetIdentity();
        b.m_cMatrix(0, 0) = b.m_cMatrix(1, 1) = 2.0f;
        b.SetActiveConfiguration(cTools.Named("Projection"));
        // The limit is raised before the strength, so the strength never exceeds it. Full strength
        // is needed because the reference weights by the falloff alone.
        b.m_fMaxBrushStrength = 100.0f;
        b.SetBrushStrength(100.0f);
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        AxisAlignedBoundingBox cDirty;
        // One dab of radius 1.6 at the plane's middle: over all four quadrants, not over the
        // plane's edges.
        const SurfacePoint cPoint = f.Point(5, 1.0f, 1.0f);
        const Vector cCentre = cPoint.WorldPosition();
        // The reference supposes the dab at the middle of the plane, where u and v are 0.5.
        // Anywhere else the later differences would mean nothing, so this check is fatal.
        ASSERT_NEAR(cCentre.x, 2.0f, 1e-5f);
        ASSERT_NEAR(cCentre.y, 2.0f, 1e-5f);
        constexpr float s_fRadius = 1.6f;
        b.AddPatch(&cPoint, cCentre, s_fRadius, 1.0f, b.BrushStrength(), cDirty);
        b.EndStroke();

        const test::Pixels<uint8_t> cTexels = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
        int iPainted = 0, iStrong = 0, iFailures = 0;
        std::vector<bool> aQuadrantSeen(4, false);
        for (int y = 0; y < s_iTile; ++y)
            for (int x = 0; x < s_iTile; ++x)
            {
                const float u = (float(x) + 0.5f) / s_iTile, v = (float(y) + 0.5f) / s_iTile;
                const uint8_t *p = &cTexels.values[(size_t(y) * s_iTile + size_t(x)) * 4];
                // The plane is 4 units wide, so UVs times 4 are world positions, and the distance
                // is in the same unit as the radius.
                const float fDistance = std::hypot(4.0f * u - cCentre.x, 4.0f * v - cCentre.y);
                // The margin of a tenth leaves the rim alone: beyond 1.76 units nothing may
                // change, and between there and the inner limit of about 1.55 nothing is checked.
                if (fDistance > s_fRadius * 1.1f)
                {
                    // Outside the brush nothing changes.
                    for (int c = 0; c < 3; ++c)
                        if (std::abs(int(p[c]) - int(aBase[c])) > 1 && iFailures++ < 5)
                            ADD_FAILURE() << "texel " << x << ", " << y << " outside the dab changed";
                    continue;
                }
                // Inside, away from where the filter blends two quadrants and from the dab's
                // rim, the stencil's colour (or its inverse) over the layer's by the falloff.
                const auto Blended = [](float t) { return std::abs(t - 0.5f) < 1.5f / s_iImage; };
                // The rim margin of 3/64 of a unit is three quarters of a texel, which is 4/64
                // wide. The image's edges need no exclusion here, as the dab does not reach them.
                if (Blended(u) || Blended(v) || fDistance > s_fRadius - 3.0f / s_iTile)
                    continue;
                const int q = Quadrant(int(u * s_iImage), int(v * s_iImage));
                // Taken after the stroke has ended, from the same brush and configuration that
                // painted.
                const float w = b.FalloffValue(fDistance / s_fRadius);
                ++iPainted;
                iStrong += w > 0.9f ? 1 : 0;
                aQuadrantSeen[size_t(q)] = true;
                for (int c = 0; c < 3; ++c)
                {
                    // The inverse is taken per colour channel: red (255, 0, 0) turns into (0, 255,
                    // 255).
                    const float fStencil = bInverted ? 255.0f - float(aQuadrants[q][c]) : float(aQuadrants[q][c]);
                    // At a falloff of 0.5, red over the base's 51 gives 51 + 0.5 * 204 = 153, and
                    // inverted, where the stencil's red is 0, 25.5.
                    const float fExpected = aBase[c] + w * (fStencil - aBase[c]);
                    if (std::abs(float(p[c]) - fExpected) > 2.5f && iFailures++ < 5)
                        ADD_FAILURE() << "texel " << x << ", " << y << " channel " << c << ": " << int(p[c]) << " for "
                                      << fExpected << " (falloff " << w << ", quadrant " << q << ")";
                }
            }
        EXPECT_GT(iPainted, 200);
        // The blend margin keeps the nearest tested texels 0.78 units from the centre on both
        // axes, about 1.1 units or 0.69 of the radius away. The strong texels counted here lie at
        // least that far out.
        EXPECT_GT(iStrong, 20) << "the brush's middle paints the stencil at full strength";
        // Each quadrant must have been tested at least once, since a missing one could hide a
        // turned or mirrored picture.
        EXPECT_EQ(aQuadrantSeen, std::vector<bool>(4, true));
        Pigmentstroke::DeleteDabImages();
        f.m_cPool.m_aTiles.clear();
    }
}
