/*
 * Paints small scenes through a view whose fake filter asks for extra textures by a bit mask, then
 * reads the textures, formats and uniforms back from OpenGL and compares them with values worked
 * out on the CPU. RequirementView ties this together: a test sets a mask, calls Paint, and looks
 * at the result through R, Extra and Read. The skinning tests add a bone palette to the scene, or
 * hand one straight to the skinning functions. Raw OpenGL calls need the view's context current.
 * Read and InternalFormat take it and release it again, so code that holds the context itself has
 * to make it current anew after calling them.
 */
#include "FakeFilters.h"
#include "SceneViewFixture.h"

#include "CurrentGLFunctions.h"
#include "RenderTarget.h"
#include "ScreenRect.h"
#include "Image.h"
#include "ShaderProgramContext.h"
#include "SurfacePoint.h"
#include "TransformationPalette.h"
#include "VertexDataProvider.h"
#include "../ShippedShader.h"
#include "Texture.h"
#include "foundation/DataDirectory.h"
#include "objectmodel/MeshRendererChoice.h"
#include "foundation/XTransformation.h"
#include "render/SceneViewRequirements.h"
#include "render/XCamera.h"
#include "support/RayCastPicker.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtGui/QOpenGLContext>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Pass = detail::RequirementPass;

/// A view of the size with the shipped shaders as its data and one visible filter of the mask.
struct RequirementView
{
    // The old data directory is read in the initialiser list, before the body replaces it. The new
    // one is set before the first paint, which is when the pass programs are loaded, so a test can
    // pass a directory without shaders to see how a failed load behaves.
    explicit RequirementView(int iMask, int iSize = 256, const QString &sData = QStringLiteral(KALVEX_OUTPUT_DIR))
        : m_sPreviousData(detail::DataDirectory()), m_cView(iSize, iSize)
    {
        detail::SetDataDirectory(sData);
        m_pFilter = AddFilter(iMask);
    }
    // The data directory is a global setting, so it is put back for whatever test runs next in the
    // same process.
    ~RequirementView() { detail::SetDataDirectory(m_sPreviousData); }

    // The view receives the filter by raw pointer and nothing in this fixture deletes it. The
    // pointer is returned so that a test can change the mask between paints. The constructor's
    // call takes index 0, a later one index 1.
    FakeFilter *AddFilter(int iMask)
    {
        auto *pFilter = new FakeFilter();
        pFilter->m_iMask = iMask;
        pFilter->TreeNode::SetVisible(true);
        m_cView.m_pView->AddFilter(pFilter);
        return pFilter;
    }
    // The redraw request covers a full frame, so the textures are refreshed throughout. A test
    // that wants only a region drawn has to call m_cView.Paint itself.
    void Paint()
    {
        m_cView.Camera()->RequestRedraw();
        m_cView.Paint();
    }
    const detail::SceneViewRequirements &R() const { return m_cView.m_pView->Requirements(); }
    // Null while no filter's mask asks for that pass. A mask change or a resize can replace the
    // texture, so fetch the pointer again after the next Paint instead of keeping it.
    Texture *Extra(Pass::Kind e) const { return R().m_aPasses[size_t(e)].m_pTexture; }

    /// The texture's RGBA floats, rows from the bottom.
    std::vector<float> Read(const Texture *pTexture)
    {
        m_cView.m_pView->makeCurrent();
        auto *pGL = detail::CurrentGLFunctions();
        // Four floats per texel whatever the internal format, since OpenGL converts on reading: a
        // 256 × 256 texture gives 262144 floats. Rows of RGBA floats are multiples of 16 bytes, so
        // the default pack alignment adds no padding between them.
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
        // Asks OpenGL what was really allocated, as a check independent of the format the Texture
        // object reports about itself.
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
    // The filter added by the constructor; tests alter its m_iMask and paint again to see the
    // targets follow.
    FakeFilter *m_pFilter = nullptr;
};

Vector Texel(const std::vector<float> &a, int iWidth, int x, int yFromBottom)
{
    // Row-major, four floats per texel: in a texture 256 wide, x = 3 and y = 2 give (2 * 256 + 3)
    // * 4 = 2060.
    const size_t i = size_t(yFromBottom * iWidth + x) * 4;
    return Vector(a[i], a[i + 1], a[i + 2]);
}

// The fourth float of the same texel. Passes clear it to 1, while the draw buffer test clears its
// own textures to 0 so that any drawing shows up here.
float Alpha(const std::vector<float> &a, int iWidth, int x, int yFromBottom)
{
    return a[size_t(yFromBottom * iWidth + x) * 4 + 3];
}

/// A 200 × 200 quad in the plane z = 0 facing +z, centred at the origin.
PlainMesh BigQuad()
{
    // The corners run counter-clockwise when seen from +z, which is what makes the face point that
    // way.
    return PlainMesh{{Vector(-100, -100, 0), Vector(100, -100, 0), Vector(100, 100, 0), Vector(-100, 100, 0)}, {{0, 1, 2, 3}}};
}

// The tolerance is absolute and applies to each component; 0 demands exact equality, as used for
// cleared texels.
void ExpectVectorNear(const Vector &a, const Vector &b, float fTolerance, const char *pWhat)
{
    EXPECT_NEAR(a.x, b.x, fTolerance) << pWhat;
    EXPECT_NEAR(a.y, b.y, fTolerance) << pWhat;
    EXPECT_NEAR(a.z, b.z, fTolerance) << pWhat;
}

} // namespace

// Expected values come from a pick through the same pixel, not from the textures, so an error in a
// pass cannot hide in the comparison.
TEST(FilterRequirement, TexturesHoldPositionNormalDepthAndFaceNormalUnderEachPixel)
{
    KALVEX_REQUIRE_VIEW();
    const ClassDesc *pPreviousPicker = detail::ScreenSpacePickerClass();
    // The picker class is shared by the whole process, hence the saved value. The inner block ends
    // the view's life before the old class is put back.
    detail::SetScreenSpacePickerClass(RayCastPicker::StaticClass());
    {
        RequirementView v(16 | 32 | 512 | 1024);
        v.m_cView.m_pView->m_bShowGrid = false;
        XGeometry *pQuad = v.m_cView.m_cScene.AddGeometry(BigQuad());
        // BigQuad supplies only points and a face, so the normals the Normal pass is to show are
        // computed here.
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
            // Vectors are rows multiplied from the left, so a normal goes through the inverse
            // transpose to stay perpendicular under any placement. The copy leaves the geometry's
            // own matrix alone. With no rotation the result is (0, 0, 1).
            const Vector cWorldNormal = (Vector(0, 0, 1) * Matrix(cWorld).Invert().Transpose()).Normalized();
            for (const Vector &cLocal : {Vector(0, 0, 0), Vector(60, -40, 0), Vector(-70, 60, 0)})
            {
                float x = 0.0f, y = 0.0f;
                cCamera.ProjectToWindow(cLocal * cWorld, x, y, nullptr);
                // A texel holds the surface at the pixel's centre, not at the projected point. So
                // the pixel is found first and the pick goes through its centre: x = 100.7 gives
                // pixel 100 and a pick at 100.5. Comparing with cLocal * cWorld instead would be
                // off by up to a pixel's width on the surface.
                const int ix = int(std::floor(x)), iy = int(std::floor(y));
                ASSERT_TRUE(ix >= 0 && ix < 256 && iy >= 0 && iy < 256) << c.pName;
                SurfacePoint cPoint;
                ASSERT_TRUE(cCamera.Pick(float(ix) + 0.5f, float(iy) + 0.5f, cPoint)) << c.pName;
                const Vector cHit = cPoint.WorldPosition();
                // Window rows count from the top and texture rows from the bottom: window row 0 is
                // texture row 255.
                const int iRow = 255 - iy;
                // 0.2 units, a thousandth of the quad's edge.
                ExpectVectorNear(Texel(aPosition, 256, ix, iRow), cHit, 200.0f * 1e-3f, c.pName);
                // The normal texture is half float, with steps of about 0.0005 just below 1, so
                // this tolerance covers a few steps.
                ExpectVectorNear(Texel(aNormal, 256, ix, iRow), cWorldNormal, 2e-3f, c.pName);
                const Vector cViewPoint = cHit * cView;
                // The camera looks along −z in view space, so a point in front has a negative z
                // and the stored depth is its positive counterpart, in the first channel.
                EXPECT_NEAR(Texel(aDepth, 256, ix, iRow).x, -cViewPoint.z, 200.0f * 1e-3f) << c.pName;
                // The camera is the origin of view space, so a positive dot product of hit point
                // and normal means the normal points away from it. A hit at (0, 0, -300) with
                // normal (0, 0, -1) gives 300 and the normal is flipped to (0, 0, 1).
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
                // Column 0 of row 255 is the top left pixel. The clear value (0, 0, 0, 1) is
                // stored exactly in both float formats, which is why no tolerance is given.
                ExpectVectorNear(Texel(*pTexels, 256, 0, 255), Vector(0, 0, 0), 0.0f, c.pName);
                EXPECT_EQ(Alpha(*pTexels, 256, 0, 255), 1.0f) << c.pName;
            }
        }
    }
    detail::SetScreenSpacePickerClass(pPreviousPicker);
}

// The steps build on one another: the counters taken at mask 18 are compared again after the
// second filter, and the load count even after the resize. Inserting a step in between shifts the
// expected numbers.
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
    EXPECT_EQ(cView.Target()->Texture(RenderTarget::slColor0), pColor2);

    // 2 -> 18: new colour texture, still float, and the normal texture.
    v.m_pFilter->m_iMask = 18;
    v.Paint();
    EXPECT_EQ(cView.ColorTexture()->Format(), Image::e16float);
    ASSERT_NE(v.Extra(Pass::Normal), nullptr);
    EXPECT_EQ(v.Extra(Pass::Normal)->Format(), Image::e16float);
    EXPECT_EQ(v.InternalFormat(v.Extra(Pass::Normal)), GL_RGBA16F);
    // Filters get the texture through the view port state, so it must be the very one the pass
    // drew into.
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
    // The normal program was already loaded for mask 18, so only face normal, position and linear
    // depth are new.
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
    EXPECT_EQ(cView.Target()->Texture(RenderTarget::slColor0), cView.ColorTexture()) << "colour is attached again after the passes";

    // Back to 18 and to 2: the textures no longer asked for are deleted.
    cView.RemoveFilter(1);
    // The filter at index 1 is gone, so the combined mask falls back to 18: bit 16 still asks for
    // normals, while nothing asks for position any more.
    v.Paint();
    EXPECT_NE(v.Extra(Pass::Normal), nullptr);
    EXPECT_EQ(v.Extra(Pass::Position), nullptr);
    v.m_pFilter->m_iMask = 2;
    v.Paint();
    EXPECT_EQ(v.Extra(Pass::Normal), nullptr);

    // A resize rebuilds at the next frame.
    v.m_pFilter->m_iMask = 18;
    // Normals are asked for again so that the resize has a pass texture to rebuild. The build
    // counter is read after this paint, which leaves the resize as the only cause of the next
    // build.
    v.Paint();
    const int iBeforeResize = v.R().m_iTargetBuilds;
    cView.resize(48, 48);
    v.Paint();
    EXPECT_EQ(v.R().m_iTargetBuilds, iBeforeResize + 1);
    ASSERT_NE(v.Extra(Pass::Normal), nullptr);
    EXPECT_EQ(v.Extra(Pass::Normal)->Width(), 48u);
    // Dropping passes, asking for them again and resizing replaced textures only; the compiled
    // programs were kept throughout.
    EXPECT_EQ(v.R().m_iProgramLoads, iLoads + 3);
}

// The data directory does not exist, so no shader text is found and the pass programs stay 0. The
// textures must still exist and hold defined values, since filters read them.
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
        // The loop looks at texel 0, a corner, and at texel 16 * 32 + 16 = 528, the middle of the
        // 32 × 32 texture, where the quad would appear if anything were drawn.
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
    // Bit 2 adds no pass; it only makes the mask differ from the last one.
    v.m_pFilter->m_iMask = 2 | 16 | 32;
    v.Paint();
    // One attempt each for position and normal. The counter includes attempts that fail, which is
    // how a retry becomes visible here.
    EXPECT_EQ(v.R().m_iProgramLoads, iLoads + 2);
}

// Slot 0 always holds the view's colour texture, so the expected count is the smaller of the
// number asked for and the filled extra slots plus one. With one extra filled and three asked for,
// two are drawn.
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
    // The draw buffer settings belong to the bound framebuffer, so the target has to be active for
    // the queries below to report its state.
    cTarget.Activate();
    const struct
    {
        int iFilled; // colour slots 1.. filled
        int iAsked;
        int iDrawn;
    } aCases[] = {{0, 3, 1}, {1, 3, 2}, {2, 3, 3}, {3, 4, 4}, {3, 2, 2}};
    for (const auto &c : aCases)
    {
        // Slots are emptied before aExtra is cleared, so no texture is deleted while the target
        // still refers to it.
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
            // -1 is no valid answer, so a query that writes nothing fails the comparison instead
            // of matching GL_NONE, which is 0.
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

TEST(FilterRequirement, GeometryIsDrawnIntoTheFirstThreeFilledColourSlots)
{
    KALVEX_REQUIRE_VIEW();
    RequirementView v(2, 64);
    SceneView &cView = *v.m_cView.m_pView;
    cView.m_bShowGrid = false;
    v.m_cView.m_cScene.AddGeometry(BigQuad());
    v.Paint(); // builds the target; the mask stays, so the slots filled below stay too
    cView.makeCurrent();
    auto *pGL = detail::CurrentGLFunctions();
    RenderTarget &cTarget = *cView.Target();
    std::vector<std::unique_ptr<Texture>> aExtra;
    for (int s = 1; s <= 3; ++s)
    {
        aExtra.emplace_back(dynamic_cast<Texture *>(Kernel()->CreateClassInstance(Texture::StaticClass())));
        aExtra.back()->Create(64, 64, 4, Image::e32float);
        const float aZero[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        // Clears the texture directly, without the framebuffer. A new texture's contents are
        // otherwise undefined, and alpha 0 serves below as the mark for "nothing was drawn here".
        pGL->glClearTexImage(aExtra.back()->OpenGLName(), 0, GL_RGBA, GL_FLOAT, aZero);
        cTarget.Attach(aExtra.back().get(), RenderTarget::Slot(s));
    }
    cView.doneCurrent();
    v.Paint();
    // Slots 1 and 2 get the quad over the centre, the frame's clear only reaches slot 0, and
    // slot 3 is beyond the geometry's three draw buffers.
    for (int s = 1; s <= 3; ++s)
    {
        const auto aTexels = v.Read(aExtra[size_t(s - 1)].get());
        const bool bDrawn = Alpha(aTexels, 64, 32, 32) > 0.0f;
        EXPECT_EQ(bDrawn, s < 3) << "slot " << s;
        EXPECT_EQ(Alpha(aTexels, 64, 0, 0), 0.0f) << "slot " << s;
    }
    // Read released the context, so it is taken again for detaching. The textures must leave the
    // target here because aExtra deletes them before the view goes.
    cView.makeCurrent();
    for (int s = 1; s <= 3; ++s)
        cTarget.Detach(RenderTarget::Slot(s));
    cView.doneCurrent();
}

namespace {

/// Every bone i moves by (i + m_fFirst, 0, 0), as a matrix or as a dual quaternion.
class TestPalette : public TransformationPalette
{
public:
    // With the default first value bone 0 already moves by 1, so skinning can be told apart from
    // no skinning. With 0 the shift equals the bone's index, which makes a palette entry identify
    // its bone.
    TestPalette(int iCount, TransformationType eType, float fFirst = 1.0f) : m_iCount(iCount), m_eType(eType), m_fFirst(fFirst) {}
    int TransformationCount() const override { return m_iCount; }
    TransformationType Type() const override { return m_eType; }
    Matrix AsMatrix(int iIndex) const override
    {
        Matrix m;
        m.SetIdentity();
        // Row 3 holds the translation, matching points multiplied as rows from the left.
        m(3, 0) = float(iIndex) + m_fFirst;
        return m;
    }
    DualQuaternion AsDualQuaternion(int iIndex) const override
    {
        // The dual part is half the translation, with the scalar first, as the rotation is the
        // identity. A shift of 1 is stored as (0, 0.5, 0, 0), and bone 40 with first value 0 as
        // (0, 20, 0, 0).
        return DualQuaternion(Quaternion(), Quaternion(0.0f, 0.5f * (float(iIndex) + m_fFirst), 0.0f, 0.0f));
    }
    void SetupVertexProcessing() override {}
    void RestoreVertexProcessing() override {}

    int m_iCount;
    TransformationType m_eType;
    float m_fFirst;
};

/// Joint 0 with weight 1 at every vertex, in the components the posing plug-in's weights node
/// describes (joint indices to attribute 4, weights to attribute 5).
class JointZeroWeights : public VertexDataProvider
{
public:
    int ComponentCount() const override { return 2; }
    ComponentDescription Component(int iComponent) const override
    {
        return iComponent == 0 ? ComponentDescription{3, 4, 4} : ComponentDescription{0, 4, 5};
    }
    const void *VertexData(unsigned, int iComponent) const override
    {
        // One static array per component answers for any vertex index, so the returned pointers
        // stay valid after the call and the mesh may have any number of vertices.
        static const uint16_t s_aJoints[4] = {0, 0, 0, 0};
        static const float s_aWeights[4] = {1, 0, 0, 0};
        return iComponent == 0 ? static_cast<const void *>(s_aJoints) : s_aWeights;
    }
    void SetVertexData(unsigned, int, unsigned, const void *) override {}
    QVector<DirtyVertex> &DirtyVertexList() override { return m_aDirty; }

    QVector<DirtyVertex> m_aDirty;
};

/// A 200 × 200 quad in the plane x = z, seen at a slant by the default camera.
PlainMesh SlantedQuad()
{
    // The slant is what makes a shift along x measurable. It moves the plane from x − z = 0 to x −
    // z = 1, while a quad in z = 0 would slide within its own plane and show the same positions.
    return PlainMesh{{Vector(-100, -100, -100), Vector(100, -100, 100), Vector(100, 100, 100), Vector(-100, 100, -100)}, {{0, 1, 2, 3}}};
}

} // namespace

TEST(FilterRequirement, PosedGeometryIsMovedByItsBonePalette)
{
    KALVEX_REQUIRE_VIEW();
    RequirementView v(32, 64);
    v.m_cView.m_pView->m_bShowGrid = false;
    XGeometry *pQuad = v.m_cView.m_cScene.AddGeometry(SlantedQuad());
    pQuad->GetLowestLevel()->AddChild(new JointZeroWeights(), false);
    // An empty palette has to behave like none at all: no shift and the skinning switch off. Both
    // kinds of bone must give the same shift of 1.
    const struct
    {
        const char *pName;
        int iBones; // -1: no palette
        TransformationPalette::TransformationType eType;
        float fShift;
        int iSkinning;
    } aCases[] = {{"no palette", -1, TransformationPalette::ttMatrix, 0.0f, 0},
                  {"empty palette", 0, TransformationPalette::ttMatrix, 0.0f, 0},
                  {"matrix bone", 1, TransformationPalette::ttMatrix, 1.0f, 1},
                  {"dual quaternion bone", 1, TransformationPalette::ttDualQuaternion, 1.0f, 1}};
    std::vector<float> aMatrixTexels;
    for (const auto &c : aCases)
    {
        TestPalette *pPalette = c.iBones >= 0 ? new TestPalette(c.iBones, c.eType) : nullptr;
        if (pPalette)
            pQuad->AddChild(pPalette, false);
        v.Paint();
        const auto a = v.Read(v.Extra(Pass::Position));
        // Every pixel of the plane x − z = shift that the quad covers.
        int iCovered = 0;
        // Cleared texels have x and z at 0 and are skipped. A covered one of the shifted quad
        // might hold x = 31 and z = 30, a difference of 1.
        for (int i = 0; i < 64 * 64; ++i)
            if (a[size_t(i) * 4] != 0.0f || a[size_t(i) * 4 + 2] != 0.0f)
            {
                ++iCovered;
                EXPECT_NEAR(a[size_t(i) * 4] - a[size_t(i) * 4 + 2], c.fShift, 1e-2f) << c.pName << " texel " << i;
            }
        // At least an eighth of the 4096 texels must be covered, otherwise the loop above could
        // pass without having checked anything.
        EXPECT_GT(iCovered, 64 * 8) << c.pName;
        // The matrix case must stay ahead of the dual quaternion case in the table, because the
        // latter is compared with the texels kept here.
        if (c.eType == TransformationPalette::ttMatrix && c.iBones == 1)
            aMatrixTexels = a;
        else if (c.iBones == 1)
        {
            for (size_t i = 0; i < a.size(); ++i)
                ASSERT_NEAR(a[i], aMatrixTexels[i], 1e-3f) << c.pName << " same texels as the matrix palette, float " << i;
        }

        v.m_cView.m_pView->makeCurrent();
        // Uniforms keep their values in the program after the draw, so what the last paint set can
        // still be queried.
        const detail::SkinningParameters &s = v.R().m_aPasses[Pass::Position].m_cSkinning;
        GLint iSkinning = -1, iMatrixMode = -1;
        detail::CurrentGLFunctions()->glGetUniformiv(s.m_iProgram, s.m_cSkinning.m_iLocation, &iSkinning);
        detail::CurrentGLFunctions()->glGetUniformiv(s.m_iProgram, s.m_cMatrixMode.m_iLocation, &iMatrixMode);
        v.m_cView.m_pView->doneCurrent();
        EXPECT_EQ(iSkinning, c.iSkinning) << c.pName;
        // The matrix mode matters only with skinning on, so its value is left unchecked otherwise.
        if (c.iSkinning)
        {
            EXPECT_EQ(iMatrixMode, c.eType == TransformationPalette::ttMatrix ? 1 : 0) << c.pName;
        }
        if (pPalette)
        {
            // Taken out of the tree before deletion, so the geometry keeps no pointer to it and
            // the next case starts without a palette.
            pQuad->RemoveChild(pPalette);
            delete pPalette;
        }
    }
}

TEST(FilterRequirement, PalettesFillUniformsOrTexelsUpToTheirCapacity)
{
    KALVEX_REQUIRE_VIEW();
    RequirementView v(32, 32);
    // A paint with a pass in the mask comes first because the test uses the palette texture and
    // image it leaves in the requirements.
    v.Paint();
    SceneView &cView = *v.m_cView.m_pView;
    // The context stays current to the end of the test; this is why texels are read with direct
    // calls below and not through v.Read, which would release it.
    cView.makeCurrent();
    QOpenGLFunctions_4_5_Compatibility &gl = *detail::CurrentGLFunctions();
    ShaderProgram::Context cPrograms;
    const QByteArray aVertex = ShippedShader("Shaders/FilterRequirementShaders/PositionOutputVertex.bin");
    QByteArray aTextureVertex = aVertex;
    // GLSL wants #version ahead of other directives, so the define goes right behind it. The
    // replacement works on a copy and aVertex keeps the uniform form.
    aTextureVertex.replace("#version 120\n", "#version 120\n#define PALETTE_TEXTURE\n");
    const QByteArray aFragment = ShippedShader("Shaders/FilterRequirementShaders/PositionOutputFragment.bin");
    // The two halves are destroyed once combined; only the combined handle is returned, and the
    // caller has to destroy it.
    auto Program = [&](const QByteArray &aText) {
        const auto iVertex = cPrograms.CreateProgram(aText.constData(), ShaderProfile::GLSLVertex);
        const auto iFragment = cPrograms.CreateProgram(aFragment.constData(), ShaderProfile::GLSLFragment);
        const auto iProgram = cPrograms.CombinePrograms(iFragment, iVertex);
        cPrograms.DestroyProgram(iVertex);
        cPrograms.DestroyProgram(iFragment);
        cPrograms.LoadProgram(iProgram);
        return iProgram;
    };
    const ShaderProgram::ProgramHandle iUniformProgram = Program(aVertex);
    const ShaderProgram::ProgramHandle iTextureProgram = Program(aTextureVertex);
    ASSERT_NE(iUniformProgram, 0u);
    ASSERT_NE(iTextureProgram, 0u);
    Texture *pTexture = v.R().m_pPaletteTexture;
    Image *pImage = v.R().m_pPaletteImage;
    ASSERT_NE(pTexture, nullptr);
    ASSERT_NE(pImage, nullptr);
    EXPECT_EQ(pTexture->Width(), 512u);
    EXPECT_EQ(pTexture->Height(), 4u);
    EXPECT_EQ(pTexture->Format(), Image::e32float);

    // Uniform form: 100 bones fill the 75 entries; the entry holds the bone's rows.
    detail::SkinningParameters cUniform;
    // Both programs get the same texture and image. Which form is used follows from what the
    // program declares, so this one stays in uniform mode.
    detail::SetupSkinning(cPrograms, cUniform, iUniformProgram, pTexture, pImage);
    EXPECT_FALSE(cUniform.m_bTextureMode);
    ASSERT_EQ(cUniform.m_aPalette.size(), 75u);
    EXPECT_TRUE(std::all_of(cUniform.m_aPalette.begin(), cUniform.m_aPalette.end(), [](const ShaderParameter &p) { return !p.IsNull(); }));
    const TestPalette cHundred(100, TransformationPalette::ttMatrix, 0.0f);
    detail::ApplySkinning(cPrograms, cUniform, &cHundred);
    float aEntry[12] = {};
    // Entry 74 is the last of 75, so it must hold bone 74 while bones 75 to 99 find no place. The
    // twelve floats are three rows of four, with the translation moved from the matrix's row 3 to
    // the end of each row: a shift of 74 makes the first (1, 0, 0, 74).
    gl.glGetUniformfv(iUniformProgram, cUniform.m_aPalette[74].m_iLocation, aEntry);
    const float aBone74[12] = {1, 0, 0, 74, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(aEntry[i], aBone74[i]) << i;

    // Texture form: bone i in texel column i, rows 3, 2, 1; cut at the texture's 512 columns.
    detail::SkinningParameters cTextured;
    detail::SetupSkinning(cPrograms, cTextured, iTextureProgram, pTexture, pImage);
    EXPECT_TRUE(cTextured.m_bTextureMode);
    EXPECT_TRUE(cTextured.m_aPalette[0].IsNull()) << "a palette parameter the program lacks";
    // In the second case 600 bones meet 512 columns, so the last column holds bone 511 and the
    // rest are dropped. In the third, row 3 is the real part and row 2 the dual part, with half of
    // bone 40's shift, 20.
    const struct
    {
        int iBones;
        TransformationPalette::TransformationType eType;
        int iColumn;
        float aRows[3][4]; // rows 3, 2, 1
    } aCases[] = {{100, TransformationPalette::ttMatrix, 99, {{1, 0, 0, 99}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
                  {600, TransformationPalette::ttMatrix, 511, {{1, 0, 0, 511}, {0, 1, 0, 0}, {0, 0, 1, 0}}},
                  {100, TransformationPalette::ttDualQuaternion, 40, {{1, 0, 0, 0}, {0, 20, 0, 0}, {0, 0, 1, 0}}}};
    for (const auto &c : aCases)
    {
        TestPalette cPalette(c.iBones, c.eType, 0.0f);
        detail::ApplySkinning(cPrograms, cTextured, &cPalette);
        std::vector<float> aTexels(512 * 4 * 4);
        gl.glBindTexture(GL_TEXTURE_2D, pTexture->OpenGLName());
        gl.glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_FLOAT, aTexels.data());
        gl.glBindTexture(GL_TEXTURE_2D, 0);
        // Row r of the table lies in texture row 3 - r: for r = 0 and column 99 the first float is
        // at (3 * 512 + 99) * 4 = 6540.
        for (int r = 0; r < 3; ++r)
            for (int k = 0; k < 4; ++k)
                EXPECT_EQ(aTexels[size_t(((3 - r) * 512 + c.iColumn) * 4 + k)], c.aRows[r][k]) << c.iBones << " row " << 3 - r << " " << k;
        // The uniform carries the texture's width and not the bone count, so it is 512 for 100
        // bones too.
        float fWidth = 0.0f;
        gl.glGetUniformfv(iTextureProgram, cTextured.m_cTextureWidth.m_iLocation, &fWidth);
        EXPECT_EQ(fWidth, 512.0f);
    }
    cPrograms.DestroyProgram(iUniformProgram);
    cPrograms.DestroyProgram(iTextureProgram);
    cView.doneCurrent();
}

TEST(FilterRequirement, RegionFramesRewriteOnlyTheirPartOfTheTextures)
{
    KALVEX_REQUIRE_VIEW();
    RequirementView v(32, 64);
    v.m_cView.m_pView->m_bShowGrid = false;
    XGeometry *pQuad = v.m_cView.m_cScene.AddGeometry(BigQuad());
    v.Paint();
    const auto aBefore = v.Read(v.Extra(Pass::Position));
    // Raising the quad from z = 0 to z = 40 changes the position under each pixel it covers, so
    // redrawn texels can be told from old ones.
    dynamic_cast<XTransformation *>(pQuad->Transformation())->SetPosition(Vector(0, 0, 40));
    // The left half of the view only (x from 0 to 0.5), whatever the move asked for.
    while (v.m_cView.Camera()->IsRedrawPending())
        v.m_cView.Camera()->EndRedrawFrame();
    v.m_cView.Camera()->AddRedrawRect(ScreenRect(0.0f, 0.0f, 0.5f, 1.0f));
    // Called on the fixture's view directly, because RequirementView::Paint would request a full
    // redraw and undo the region.
    v.m_cView.Paint();
    const auto aAfter = v.Read(v.Extra(Pass::Position));
    // The frame's scissor: the region widened to whole pixels by the camera.
    const int iRight = SceneView::s_aScissor[0] + SceneView::s_aScissor[2];
    // Entries 0 and 2 are the left edge and the width. The region's right edge lies at 0.5 * 64 =
    // 32; the limit of 40 leaves room for the widening and still ensures that 24 columns or more
    // are checked as untouched.
    ASSERT_GT(SceneView::s_aScissor[2], 0);
    ASSERT_LT(iRight, 40);
    int iChangedLeft = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            const size_t i = size_t(y * 64 + x) * 4;
            const bool bChanged = !std::equal(&aBefore[i], &aBefore[i] + 4, &aAfter[i]);
            if (x >= iRight)
                ASSERT_FALSE(bChanged) << x << ", " << y;
            else if (bChanged)
                ++iChangedLeft;
        }
    // A quarter of the left half's 2048 texels must have changed, which shows that the region
    // really was drawn.
    EXPECT_GT(iChangedLeft, 32 * 16);
}

// The hidden cases expect the centre to keep its clear value. The "shown" case guards them: it
// proves that the quad does cover the centre when nothing hides it.
TEST(FilterRequirement, HiddenGeometryAndLevelsAreLeftOut)
{
    KALVEX_REQUIRE_VIEW();
    const char *aCases[] = {"geometry hidden", "level hidden", "all faces hidden", "view hides geometry", "shown"};
    for (const char *pCase : aCases)
    {
        // A new view and scene for each case, so that one case's hiding does not carry over into
        // the next.
        RequirementView v(32, 32);
        v.m_cView.m_pView->m_bShowGrid = false;
        XGeometry *pQuad = v.m_cView.m_cScene.AddGeometry(BigQuad());
        const QString sCase = QLatin1String(pCase);
        if (sCase == QLatin1String("geometry hidden"))
            pQuad->SetVisible(false);
        else if (sCase == QLatin1String("level hidden"))
            pQuad->GetActiveLevel()->SetVisible(false);
        else if (sCase == QLatin1String("all faces hidden"))
            pQuad->GetActiveLevel()->SelectAndHideFaces(Store<unsigned int>());
        else if (sCase == QLatin1String("view hides geometry"))
            v.m_cView.m_pView->m_bShowGeometry = false;
        v.Paint();
        const auto a = v.Read(v.Extra(Pass::Position));
        const bool bDrawn = sCase == QLatin1String("shown");
        // The texel at column 16, row 16: (16 * 32 + 16) * 4 = 2112.
        const size_t iCentre = size_t(16 * 32 + 16) * 4;
        EXPECT_EQ(a[iCentre] != 0.0f || a[iCentre + 1] != 0.0f || a[iCentre + 2] != 0.0f, bDrawn) << pCase;
        EXPECT_EQ(a[iCentre + 3], 1.0f) << pCase;
    }
}
