// A Clone stroke on the graphics card: the view's picture is red on its left half and blue on
// its right, the source is Ctrl-clicked on the red side close to the middle and the stroke
// paints on the blue side. Each texel under the dab must take the colour of the picture at its
// own screen point moved by the offset between dab and source, and nothing outside the dab
// may change.
#include "PaintSceneFixture.h"

#include "ClassDesc.h"
#include "Image.h"
#include "TextureUnprojector.h"
#include "ImageStore/ImageStore.h"
#include "render/XCamera.h"
#include "foundation/XTransformation.h"
#include "support/gl/GLReadBack.h"
#include "support/gl/GLTestContext.h"
#include "support/paint/HeadlessPaintView.h"
#include "texture/KalvexTexture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace kalvex;

namespace {

const uint8_t s_aRed[4] = {230, 20, 20, 255};
const uint8_t s_aBlue[4] = {20, 20, 230, 255};

/// The view's picture as the capture gives it: red left of the middle column, blue right of it.
class HalvesUnprojector : public TextureUnprojector
{
public:
    Texture *DoUnproject(int iWidth, int iHeight, bool) override
    {
        s_iWidth = iWidth;
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        pImage->Create(unsigned(iWidth), unsigned(iHeight), 4, Image::e8integer, false, PixelDescriptor::eRGBA);
        for (int y = 0; y < iHeight; ++y)
        {
            auto *pRow = static_cast<uint8_t *>(pImage->Data(y, true));
            for (int x = 0; x < iWidth; ++x)
                std::copy_n(x < iWidth / 2 ? s_aRed : s_aBlue, 4, pRow + 4 * x);
        }
        auto *pTexture = dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass()));
        pTexture->CopyFrom(pImage.get());
        return pTexture;
    }
    static Node *Create(unsigned) { return new HalvesUnprojector(); }
    static inline int s_iWidth = 0;
};

/// A paint layer outside any channel: the source is then the "Diffuse" channel.
class ChannelFreeLayer : public Layer
{
public:
    LayerContainer *Container() const override { return nullptr; }
};

} // namespace

TEST(PigmentstrokeCloneGL, AStrokePaintsThePictureAtTheSourceOffsetAndNothingElse)
{
    test::GLTestContext cContext(32, 16);
    KALVEX_REQUIRE_GL(cContext.IsCurrent());
    // Registered for this test only, above every other unprojector.
    const ClassDesc cHalves(TextureUnprojector::StaticClass(), TextureUnprojector::StaticClass(),
                            QStringLiteral("HalvesUnprojector"), QStringLiteral("HalvesUnprojector"), &HalvesUnprojector::Create,
                            1000, 0);
    constexpr int s_iTile = 128;
    const uint8_t aBase[3] = {51, 102, 153};
    test::PaintSceneFixture f(4);
    f.m_pLevel->RecalculateNormals(true);
    const test::DataFolderScope cData;
    ChannelFreeLayer cLayer;
    f.m_cServices.m_cInterface.SetActivePaintLayer(&cLayer);
    test::PaintTools cTools;
    test::HeadlessPaintView cView;
    f.m_pScene->CreateDefaultCameras();
    // The 4 × 4 plane seen from the front, its middle (x = 2) on the view's middle column.
    XCamera *pCamera = cView.AimAt(*f.m_pScene, AxisAlignedBoundingBox(Vector(0.0f, 0.0f, 0.0f), Vector(4.0f, 4.0f, 0.0f)));
    ASSERT_NE(pCamera, nullptr);
    XCamera &cCamera = *pCamera;
    // As the view does before each frame: the camera's view matrix from its placement, the
    // view's size and the projection that the stencils read.
    const XTransformation *pPlacement = cCamera.TransformationImpl();
    ASSERT_NE(pPlacement, nullptr);
    cCamera.SetViewMatrix(pPlacement->InversePlacementMatrix());
    cCamera.SetViewport(0, 0, test::HeadlessPaintView::s_iSide, test::HeadlessPaintView::s_iSide);
    cCamera.SetViewToTargetScale(1.0f, 1.0f);
    cCamera.UpdateProjection(true);
    Pigmentstroke::ClearClonePositions();
    std::unique_ptr<Texture> pTile(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(KalvexTexture::StaticClass())));
    pTile->Create(s_iTile, s_iTile, 4, Image::e8integer, Color(0.2f, 0.4f, 0.6f, 1.0f));
    f.m_cPool.m_aTiles.push_back(pTile.get());
    Pigmentstroke::DeleteDabImages();

    Pigmentstroke b;
    b.SetActiveConfiguration(cTools.Named("Clone"));
    b.m_fMaxBrushStrength = 100.0f;
    b.SetBrushStrength(100.0f);
    constexpr float s_fRadius = 0.8f;
    const auto Dab = [&](float x, float y) {
        // The plane's faces are unit quads, four in a row.
        const unsigned iFace = unsigned(y) * 4 + unsigned(x);
        const SurfacePoint cPoint = f.Point(iFace, x - std::floor(x), y - std::floor(y));
        AxisAlignedBoundingBox cDirty;
        b.AddPatch(&cPoint, cPoint.WorldPosition(), s_fRadius, 1.0f, b.BrushStrength(), cDirty);
        return cPoint.WorldPosition();
    };
    // The source on the red side, 0.5 left of the middle: the dab's source straddles it.
    b.BeginStroke(f.m_pLevel, BrushOperation::Modifier(2), BrushOperation::ttDefault);
    const Vector vSource = Dab(1.5f, 2.0f);
    b.EndStroke();
    b.BeginStroke(f.m_pLevel, BrushOperation::mNone, BrushOperation::ttDefault);
    const Vector vCentre = Dab(3.0f, 2.0f);
    b.EndStroke();
    ASSERT_GT(HalvesUnprojector::s_iWidth, 0) << "the stroke captured the view; log: " << f.m_cLog.Text().toStdString();

    // Where the picture is read for a world point: its screen point (from -1 to 1 across the
    // view) moved back by the screen offset between the dab and the source, in the capture's
    // columns from its middle.
    const Vector vShift = cCamera.Project(vCentre) - cCamera.Project(vSource);
    const float fColumnsPerUnit = 0.5f * float(HalvesUnprojector::s_iWidth);
    const test::Pixels<uint8_t> cTexels = test::TexImage<uint8_t>(pTile->OpenGLName(), GL_RGBA);
    int iRed = 0, iBlue = 0, iFailures = 0;
    for (int y = 0; y < s_iTile; ++y)
        for (int x = 0; x < s_iTile; ++x)
        {
            const float u = (float(x) + 0.5f) / s_iTile, v = (float(y) + 0.5f) / s_iTile;
            const Vector vWorld(4.0f * u, 4.0f * v, 0.0f);
            const uint8_t *p = &cTexels.values[(size_t(y) * s_iTile + size_t(x)) * 4];
            const float fDistance = std::hypot(vWorld.x - vCentre.x, vWorld.y - vCentre.y);
            if (fDistance > s_fRadius * 1.1f)
            {
                for (int c = 0; c < 3; ++c)
                    if (std::abs(int(p[c]) - int(aBase[c])) > 1 && iFailures++ < 5)
                        ADD_FAILURE() << "texel " << x << ", " << y << " outside the dab changed";
                continue;
            }
            const float fColumn = (cCamera.Project(vWorld).x - vShift.x) * fColumnsPerUnit;
            // Texels whose source lies on the picture's middle, or on the dab's rim, are left out.
            if (std::abs(fColumn) < 3.0f || fDistance > s_fRadius - 3.0f * 4.0f / s_iTile)
                continue;
            const bool bRed = fColumn < 0.0f;
            const uint8_t *pSource = bRed ? s_aRed : s_aBlue;
            ++(bRed ? iRed : iBlue);
            const float w = b.FalloffValue(fDistance / s_fRadius);
            for (int c = 0; c < 3; ++c)
            {
                const float fExpected = aBase[c] + w * (float(pSource[c]) - aBase[c]);
                if (std::abs(float(p[c]) - fExpected) > 3.0f && iFailures++ < 5)
                    ADD_FAILURE() << "texel " << x << ", " << y << " channel " << c << ": " << int(p[c]) << " for "
                                  << fExpected << " (falloff " << w << (bRed ? ", red source)" : ", blue source)");
            }
        }
    EXPECT_GT(iRed, 100) << "most of the dab copies the red side";
    EXPECT_GT(iBlue, 10) << "the part whose source lies past the middle copies blue";
    Pigmentstroke::ClearClonePositions();
    Pigmentstroke::DeleteDabImages();
    f.m_cPool.m_aTiles.clear();
}
