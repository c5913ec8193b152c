#include "FakeFilters.h"
#include "SceneViewFixture.h"

#include "RenderTarget.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "app/DataDirectory.h"
#include "app/MeshRendererChoice.h"
#include "foundation/XTransformation.h"
#include "render/CurrentGLFunctions.h"
#include "render/SceneViewRequirements.h"
#include "render/XCamera.h"
#include "support/RayCastPicker.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtGui/QOpenGLContext>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Pass = detail::RequirementPass;

/// A view of the size with the shipped shaders as its data and one visible filter of the mask.
struct RequirementView
{
    explicit RequirementView(int iMask, int iSize = 256, const QString &sData = QStringLiteral(KALVEX_OUTPUT_DIR))
        : m_sPreviousData(detail::DataDirectory()), m_cView(iSize, iSize)
    {
        detail::SetDataDirectory(sData);
        m_pFilter = AddFilter(iMask);
    }
    ~RequirementView() { detail::SetDataDirectory(m_sPreviousData); }

    FakeFilter *AddFilter(int iMask)
    {
        auto *pFilter = new FakeFilter();
        pFilter->m_iMask = iMask;
        pFilter->TreeNode::SetVisible(true);
        m_cView.m_pView->AddFilter(pFilter);
        return pFilter;
    }
    void Paint()
    {
        m_cView.Camera()->RequestRedraw();
        m_cView.Paint();
    }
    const detail::SceneViewRequirements &R() const { return m_cView.m_pView->Requirements(); }
    Texture *Extra(Pass::Kind e) const { return R().m_aPasses[size_t(e)].m_pTexture; }

    /// The texture's RGBA floats, rows from the bottom.
    std::vector<float> Read(const Texture *pTexture)
    {
        m_cView.m_pView->makeCurrent();
        auto *pGL = detail::CurrentGLFunctions();
        std::vector<float> a(size_t(pTexture->Width() * pTexture->Height() * 4));
        pGL->glBindTexture(GL_TEXTURE_2D, pTexture->OpenGLName());
        pGL->glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, a.data());
        pGL->glBindTexture(GL_TEXTURE_2D, 0);
        m_cView.m_pView->doneCurrent();
        return a;
    }
    /// The OpenGL internal format of the texture.
    int InternalFormat(const Texture *pTexture)
    {
        m_cView.m_pView->makeCurrent();
        auto *pGL = detail::CurrentGLFunctions();
        GLint iFormat = 0;
        pGL->glBindTexture(GL_TEXTURE_2D, pTexture->OpenGLName());
        pGL->glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_INTERNAL_FORMAT, &iFormat);
        pGL->glBindTexture(GL_TEXTURE_2D, 0);
        m_cView.m_pView->doneCurrent();
        return iFormat;
    }

    QString m_sPreviousData;
    ViewFixture m_cView;
    FakeFilter *m_pFilter = nullptr;
};

Vector Texel(const std::vector<float> &a, int iWidth, int x, int yFromBottom)
{
    const size_t i = size_t(yFromBottom * iWidth + x) * 4;
    return Vector(a[i], a[i + 1], a[i + 2]);
}

float Alpha(const std::vector<float> &a, int iWidth, int x, int yFromBottom)
{
    return a[size_t(yFromBottom * iWidth + x) * 4 + 3];
}

/// A 200 × 200 quad in the plane z = 0 facing +z, centred at the origin.
PlainMesh BigQuad()
{
    return PlainMesh{{Vector(-100, -100, 0), Vector(100, -100, 0), Vector(100, 100, 0), Vector(-100, 100, 0)}, {{0, 1, 2, 3}}};
}

void ExpectVectorNear(const Vector &a, const Vector &b, float fTolerance, const char *pWhat)
{
    EXPECT_NEAR(a.x, b.x, fTolerance) << pWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << pWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << pWhat;
}

} // namespace

TEST(FilterRequirement, TexturesHoldPositionNormalDepthAndFaceNormalUnderEachPixel)
{
    KALVEX_REQUIRE_VIEW();
    const ClassDesc *pPreviousPicker = detail::ScreenSpacePickerClass();
    detail::SetScreenSpacePickerClass(RayCastPicker::StaticClass());
    {
        RequirementView v(16 | 32 | 512 | 1024);
        v.m_cView.m_pView->m_bShowGrid = false;
        XGeometry *pQuad = v.m_cView.m_cScene.AddGeometry(BigQuad());
        pQuad->GetActiveLevel()->RecalculateNormals(true);
        struct Case
        {
            const char *pName;
            Vector cTranslation;
            Vector cDegrees;
        } aCases[] = {{"at the origin", Vector(0, 0, 0), Vector(0, 0, 0)},
                      {"moved and turned", Vector(20, -10, 30), Vector(25, -30, 10)}};
        for (const Case &c : aCases)
        {
            auto *pPlacement = dynamic_cast<XTransformation *>(pQuad->Transformation());
            ASSERT_NE(pPlacement, nullptr);
            pPlacement->SetPosition(c.cTranslation);
            pPlacement->SetRotation(c.cDegrees);
            v.Paint();
            XCamera &cCamera = *v.m_cView.Camera();
            const Matrix &cWorld = pQuad->Transformation()->LocalToWorldMatrix();
            const Matrix &cView = cCamera.ViewMatrix();
            const auto aPosition = v.Read(v.Extra(Pass::Position));
            const auto aNormal = v.Read(v.Extra(Pass::Normal));
            const auto aDepth = v.Read(v.Extra(Pass::LinearDepth));
            const auto aFace = v.Read(v.Extra(Pass::FaceNormal));
            const Vector cWorldNormal = (Vector(0, 0, 1) * Matrix(cWorld).Invert().Transpose()).Normalized();
            for (const Vector &cLocal : {Vector(0, 0, 0), Vector(60, -40, 0), Vector(-70, 60, 0)})
            {
                float x = 0.0f, y = 0.0f;
                cCamera.ProjectToWindow(cLocal * cWorld, x, y, nullptr);
                const int ix = int(std::floor(x)), iy = int(std::floor(y));
                ASSERT_TRUE(ix >= 0 && ix < 256 && iy >= 0 && iy < 256) << c.pName;
                SurfacePoint cPoint;
                ASSERT_TRUE(cCamera.Pick(float(ix) + 0.5f, float(iy) + 0.5f, cPoint)) << c.pName;
                const Vector cHit = cPoint.WorldPosition();
                const int iRow = 255 - iy;
                ExpectVectorNear(Texel(aPosition, 256, ix, iRow), cHit, 200.0f * 1e-3f, c.pName);
                ExpectVectorNear(Texel(aNormal, 256, ix, iRow), cWorldNormal, 2e-3f, c.pName);
                const Vector cViewPoint = cHit * cView;
                EXPECT_NEAR(Texel(aDepth, 256, ix, iRow).x, -cViewPoint.z, 200.0f * 1e-3f) << c.pName;
                Vector cViewNormal = (cWorldNormal * Matrix(cView).Invert().Transpose());
                cViewNormal = cViewNormal.Normalized();
                // The face seen from its back shows the normal pointing to the camera.
                if (cViewPoint.x * cViewNormal.x + cViewPoint.y * cViewNormal.y + cViewPoint.z * cViewNormal.z > 0.0f)
                    cViewNormal = cViewNormal * -1.0f;
                ExpectVectorNear(Texel(aFace, 256, ix, iRow), cViewNormal, 5e-3f, c.pName);
            }
            // A corner of the view shows the background in every texture.
            for (const auto *pTexels : {&aPosition, &aNormal, &aDepth, &aFace})
            {
                ExpectVectorNear(Texel(*pTexels, 256, 0, 255), Vector(0, 0, 0), 0.0f, c.pName);
                EXPECT_EQ(Alpha(*pTexels, 256, 0, 255), 1.0f) << c.pName;
            }
        }
    }
    detail::SetScreenSpacePickerClass(pPreviousPicker);
}

TEST(FilterRequirement, TargetsFollowTheMaskAndAreBuiltOnlyWhenItChanges)
{
    KALVEX_REQUIRE_VIEW();
    RequirementView v(2, 64);
    SceneView &cView = *v.m_cView.m_pView;
    v.Paint();
    Texture *pColor2 = cView.ColorTexture();
    ASSERT_NE(pColor2, nullptr);
    EXPECT_EQ(pColor2->Format(), Image::e16float);
    for (Pass::Kind e : {Pass::Normal, Pass::FaceNormal, Pass::Position, Pass::LinearDepth})
        EXPECT_EQ(v.Extra(e), nullptr);

    // 2 -> 18: new colour texture, still float, and the normal texture.
    v.m_pFilter->m_iMask = 18;
    v.Paint();
    EXPECT_EQ(cView.ColorTexture()->Format(), Image::e16float);
    ASSERT_NE(v.Extra(Pass::Normal), nullptr);
    EXPECT_EQ(v.Extra(Pass::Normal)->Format(), Image::e16float);
    EXPECT_EQ(v.InternalFormat(v.Extra(Pass::Normal)), GL_RGBA16F);
    EXPECT_EQ(cView.ViewPortState().m_pNormal, v.Extra(Pass::Normal));

    // An unchanged mask builds and compiles nothing.
    const int iBuilds = v.R().m_iTargetBuilds, iTextures = v.R().m_iTexturesCreated, iLoads = v.R().m_iProgramLoads;
    const Texture *pNormal = v.Extra(Pass::Normal);
    v.Paint();
    v.Paint();
    EXPECT_EQ(v.R().m_iTargetBuilds, iBuilds);
    EXPECT_EQ(v.R().m_iTexturesCreated, iTextures);
    EXPECT_EQ(v.R().m_iProgramLoads, iLoads);
    EXPECT_EQ(v.Extra(Pass::Normal), pNormal);

    // A second filter asking for normals shares the texture; all four bits, their formats.
    v.AddFilter(16 | 32 | 512 | 1024);
    v.Paint();
    EXPECT_EQ(v.R().m_iTexturesCreated, iTextures + 4);
    EXPECT_EQ(v.R().m_iProgramLoads, iLoads + 3) << "each program is compiled once per view";
    const struct
    {
        Pass::Kind e;
        enum Image::Format eFormat;
        int iInternal;
    } aFormats[] = {{Pass::Normal, Image::e16float, GL_RGBA16F}, {Pass::FaceNormal, Image::e16float, GL_RGBA16F},
                    {Pass::Position, Image::e32float, GL_RGBA32F}, {Pass::LinearDepth, Image::e32float, GL_RGBA32F}};
    for (const auto &f : aFormats)
    {
        ASSERT_NE(v.Extra(f.e), nullptr) << f.e;
        EXPECT_EQ(v.Extra(f.e)->Format(), f.eFormat) << f.e;
        EXPECT_EQ(v.InternalFormat(v.Extra(f.e)), f.iInternal) << f.e;
        EXPECT_EQ(v.Extra(f.e)->Width(), 64u) << f.e;
        EXPECT_NE(v.R().m_aPasses[size_t(f.e)].m_iProgram, 0u) << f.e;
    }
    EXPECT_EQ(cView.DepthTexture()->Format(), Image::eDepth6);

    // Back to 18 and to 2: the textures no longer asked for are deleted.
    cView.RemoveFilter(1);
    v.Paint();
    EXPECT_NE(v.Extra(Pass::Normal), nullptr);
    EXPECT_EQ(v.Extra(Pass::Position), nullptr);
    v.m_pFilter->m_iMask = 2;
    v.Paint();
    EXPECT_EQ(v.Extra(Pass::Normal), nullptr);

    // A resize rebuilds at the next frame.
    v.m_pFilter->m_iMask = 18;
    v.Paint();
    const int iBeforeResize = v.R().m_iTargetBuilds;
    cView.resize(48, 48);
    v.Paint();
    EXPECT_EQ(v.R().m_iTargetBuilds, iBeforeResize + 1);
    ASSERT_NE(v.Extra(Pass::Normal), nullptr);
    EXPECT_EQ(v.Extra(Pass::Normal)->Width(), 48u);
    EXPECT_EQ(v.R().m_iProgramLoads, iLoads + 3);
}

TEST(FilterRequirement, PassWithoutProgramLeavesItsTextureClearedAndOthersUntouched)
{
    KALVEX_REQUIRE_VIEW();
    RequirementView v(16 | 32, 32, QStringLiteral("/nonexistent-kalvex-data"));
    v.m_cView.m_cScene.AddGeometry(BigQuad());
    v.Paint();
    ASSERT_NE(v.Extra(Pass::Position), nullptr);
    EXPECT_EQ(v.R().m_aPasses[Pass::Position].m_iProgram, 0u);
    for (Pass::Kind e : {Pass::Position, Pass::Normal})
    {
        const auto a = v.Read(v.Extra(e));
        for (int i : {0, 16 * 32 + 16})
        {
            ExpectVectorNear(Vector(a[size_t(i) * 4], a[size_t(i) * 4 + 1], a[size_t(i) * 4 + 2]), Vector(0, 0, 0), 0.0f, "cleared");
            EXPECT_EQ(a[size_t(i) * 4 + 3], 1.0f);
        }
    }
    // Loading is tried again at the next mask change only.
    const int iLoads = v.R().m_iProgramLoads;
    v.Paint();
    EXPECT_EQ(v.R().m_iProgramLoads, iLoads);
    v.m_pFilter->m_iMask = 2 | 16 | 32;
    v.Paint();
    EXPECT_EQ(v.R().m_iProgramLoads, iLoads + 2);
}

TEST(FilterRequirement, DrawBuffersStopBeforeTheFirstEmptyColourSlot)
{
    KALVEX_REQUIRE_VIEW();
    RequirementView v(2, 32);
    SceneView &cView = *v.m_cView.m_pView;
    v.Paint();
    cView.makeCurrent();
    auto *pGL = detail::CurrentGLFunctions();
    std::vector<std::unique_ptr<Texture>> aExtra;
    RenderTarget &cTarget = *cView.Target();
    cTarget.Activate();
    const struct
    {
        int iFilled; // colour slots 1.. filled
        int iAsked;
        int iDrawn;
    } aCases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 3}, {3, 4, 4}, {3, 2, 2}};
    for (const auto &c : aCases)
    {
        for (int s = 1; s <= 3; ++s)
            cTarget.Detach(RenderTarget::Slot(s));
        aExtra.clear();
        for (int s = 1; s <= c.iFilled; ++s)
        {
            aExtra.emplace_back(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
            aExtra.back()->Create(32, 32, 4, Image::e8integer);
            cTarget.Attach(aExtra.back().get(), RenderTarget::Slot(s));
        }
        cView.SetDrawBuffers(c.iAsked);
        for (int i = 0; i < 4; ++i)
        {
            GLint iBuffer = -1;
            pGL->glGetIntegerv(GL_DRAW_BUFFER0 + i, &iBuffer);
            EXPECT_EQ(iBuffer, i < c.iDrawn ? GLint(GL_COLOR_ATTACHMENT0 + i) : GLint(GL_NONE)) << c.iFilled << " " << c.iAsked << " " << i;
        }
    }
    for (int s = 1; s <= 3; ++s)
        cTarget.Detach(RenderTarget::Slot(s));
    cTarget.Restore();
    cView.doneCurrent();
}
