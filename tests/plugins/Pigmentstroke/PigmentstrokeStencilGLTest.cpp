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
#include "support/gl/GLTestContext.h"

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;

namespace {

/// A brush whose scene stencil is the test's: an image, a placement, an opacity image and an
/// inversion.
class StencilledBrush : public Pigmentstroke
{
public:
    Image *MaskImage(MaskType eType) const override { return eType == mtStencil ? m_pImage : nullptr; }
    Matrix MaskMatrix(MaskType eType) const override { return eType == mtStencil ? m_cMatrix : Matrix().SetIdentity(); }
    Image *MaskOpacityImage(MaskType eType) const override { return eType == mtStencil ? m_pOpacity : nullptr; }
    bool IsMaskInverted(MaskType eType) const override { return eType == mtStencil && m_bInverted; }
    bool IsMaskEnabled(MaskType eType) const override { return eType == mtStencil; }

    Image *m_pImage = nullptr;
    Image *m_pOpacity = nullptr;
    Matrix m_cMatrix;
    bool m_bInverted = false;
};

std::unique_ptr<Image> GreyImage(unsigned iSide)
{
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
    b.m_cMatrix(0, 3) = 2.5f;
    struct Case
    {
        const char *m_pTool;
        bool m_bOpacity;
        bool m_bInverted;
        unsigned m_iColourMode;
        int m_iShaderMode;
    } aCases[] = {
        {"Projection", false, false, 1, 3},
        {"Projection", false, true, 1, 4},
        {"Paint Brush", false, true, 0, 1},
        {"Paint Brush", true, false, 0, 7},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(testing::Message() << c.m_pTool << " opacity " << c.m_bOpacity << " inverted " << c.m_bInverted);
        b.SetActiveConfiguration(cTools.Named(c.m_pTool));
        b.m_pOpacity = c.m_bOpacity ? pOpacity.get() : nullptr;
        b.m_bInverted = c.m_bInverted;
        b.m_pStencil->SetVisibility(0.6f);
        f.m_cLog.Clear();
        b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
        EXPECT_EQ(b.m_pStencil->ColorMode(), c.m_iColourMode);
        EXPECT_FLOAT_EQ(b.m_pStencil->Visibility(), 0.0f) << "hidden while painting";
        EXPECT_EQ(b.m_pStencil->IsInverted(), c.m_bInverted);
        EXPECT_FLOAT_EQ(b.m_cDabProjection(0, 3), 2.5f);
        EXPECT_EQ(b.m_pOpacityTexture != nullptr, c.m_bOpacity);
        EXPECT_EQ(f.m_cLog.Text().count(QStringLiteral("Pigmentstroke::SetupStencil: Found opacity image\n")),
                  c.m_bOpacity ? 1 : 0);
        EXPECT_EQ(b.ShaderMode(), c.m_iShaderMode);
        b.EndStroke();
        EXPECT_FLOAT_EQ(b.m_pStencil->Visibility(), 0.6f) << "given back";
    }
}

TEST(PigmentstrokeStencil, BlurWithoutAnImageFilterIsRefusedOnTheStatusLine)
{
    // Only the framework's base class, which filters nothing, is registered here.
    ASSERT_EQ(Kernel()->PreferredDescendant(ImageFilter::StaticClass()), ImageFilter::StaticClass());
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
    detail::CurrentMainWindowParts().m_pSetStatus = nullptr;
    EXPECT_EQ(s_aStatus, QStringList{QStringLiteral("2 The Blur tool needs an image filter, and none is installed.")});
    EXPECT_TRUE(f.m_cLog.Text().contains(QStringLiteral("Pigmentstroke: stroke refused: ")));
    EXPECT_EQ(b.m_iFramebuffer, 0u) << "the GL state is left as it was";
    EXPECT_EQ(b.m_pSourceStencil, nullptr) << "nothing captured";
    b.EndStroke();
}

namespace {

/// An unprojector whose view gives no picture, as when the view cannot be rendered.
class BlankUnprojector : public TextureUnprojector
{
public:
    Texture *DoUnproject(int, int, bool) override
    {
        ++s_iCalls;
        return nullptr;
    }
    static Node *Create(unsigned) { return new BlankUnprojector(); }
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
    test::PaintSceneFixture f;
    LooseLayer cLayer;
    f.m_cServices.m_cInterface.SetActivePaintLayer(&cLayer);
    test::PaintTools cTools;
    Pigmentstroke b;
    b.SetActiveConfiguration(cTools.Named("Clone"));
    BlankUnprojector::s_iCalls = 0;
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    EXPECT_EQ(BlankUnprojector::s_iCalls, 1);
    EXPECT_TRUE(f.m_cLog.Text().contains(
        QStringLiteral("Pigmentstroke: stroke refused: the view could not be captured as the source")));
    EXPECT_EQ(b.m_iFramebuffer, 0u) << "the GL state is left as it was";
    EXPECT_EQ(b.m_pMesh.Value(), nullptr) << "no dab of this stroke paints";
    b.EndStroke();
}
