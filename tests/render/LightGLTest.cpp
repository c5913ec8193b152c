/*
 * Runs lights on a real OpenGL context: first the depth map a light renders for its shadows, then
 * the symbol it draws for itself. ShadowScene brings the context, the scene and a working folder;
 * a test adds geometry and a light, switches shadows on and calls ValidateShadowMap. The result is
 * then read from the depth texture, the shadow matrix, the saved image and the log, and compared
 * with depths worked out by hand. The symbol tests render one light into the 64 × 64 framebuffer
 * and compare the columns it covers.
 */
#include "support/gl/GLTestContext.h"
#include "LightTestSupport.h"

#include "CurrentGLFunctions.h"
#include "Kernel.h"
#include "Texture.h"
#include "TransformationPalette.h"
#include "MeshRenderer.h"
#include "mesh/XGeometry.h"
#include "objectmodel/KernelState.h"
#include "render/DirectionalLight.h"
#include "render/IBLLight.h"
#include "render/PointLight.h"
#include "support/LogCapture.h"
#include "support/TestLevels.h"
#include "texture/KalvexTexture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtGui/QImage>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace kalvex;
using test::GLTestContext;
using test::LightScene;

namespace {

/// Draws the faces it was given with immediate-mode GL, at every level of detail.
class ImmediateRenderer : public MeshRenderer
{
public:
    explicit ImmediateRenderer(test::PlainMesh cMesh) : m_cMesh(std::move(cMesh)) {}
    void Render(const Selector *, bool, const Camera *, const AxisAlignedBoundingBox &) override
    {
        // The functions are those of the context current now, so Render needs one. Camera,
        // selector and box are ignored: the vertices go through whatever matrices and shader the
        // caller has set.
        QOpenGLFunctions_4_5_Compatibility &cGL = *detail::CurrentGLFunctions();
        for (const auto &aFace : m_cMesh.m_aFaces)
        {
            // GL_POLYGON takes a face of any number of corners, so one loop serves triangles and
            // squares alike.
            cGL.glBegin(GL_POLYGON);
            for (uint32_t v : aFace)
                cGL.glVertex3f(m_cMesh.m_aPositions[v].x, m_cMesh.m_aPositions[v].y, m_cMesh.m_aPositions[v].z);
            cGL.glEnd();
        }
    }
    // Level of detail, wire frame and change notices have nothing to act on, because Render sends
    // the stored mesh anew each time.
    float LODLevel() const override { return 0.0f; }
    void SetLODLevel(float) override {}
    bool WireFrameMode() const override { return false; }
    void SetWireFrameMode(bool) override {}
    void OnMeshChange() override {}
    void OnVertexPositionChange(unsigned, unsigned) override {}
    void OnVertexStateChange(unsigned, unsigned) override {}

private:
    test::PlainMesh m_cMesh;
};

/// The square from (−h, −h, z) to (h, h, z), facing +z.
test::PlainMesh Square(float fHalf, float fZ)
{
    test::PlainMesh cMesh;
    // Counterclockwise seen from +z, which is what makes +z the front.
    cMesh.m_aPositions = {Vector(-fHalf, -fHalf, fZ), Vector(fHalf, -fHalf, fZ), Vector(fHalf, fHalf, fZ),
                          Vector(-fHalf, fHalf, fZ)};
    cMesh.m_aFaces = {{0, 1, 2, 3}};
    return cMesh;
}

/// A GL context, the light scene, test mode, and a working folder holding the shipped
/// shaders and a "Logs" folder, as the program's folder does.
struct ShadowScene
{
    // The size has to agree with the 64 columns and rows DrawnColumns walks through. The scene is
    // already built when this body runs, so test mode and the working folder apply only from here
    // on.
    ShadowScene() : m_cGL(64, 64)
    {
        detail::SetTestMode(true);
        m_sPrevious = QDir::currentPath();
        QDir cFolder(m_cFolder.path());
        cFolder.mkdir(QStringLiteral("Logs"));
        // A link and not a copy, so a test can take the shaders away by removing the link while
        // the shipped folder stays.
        QFile::link(QDir(QStringLiteral(KALVEX_OUTPUT_DIR)).filePath(QStringLiteral("Shaders")),
                    cFolder.filePath(QStringLiteral("Shaders")));
        // Relative paths such as "Shaders" and "Logs" now lead into the temporary folder.
        QDir::setCurrent(m_cFolder.path());
    }
    ~ShadowScene()
    {
        // This runs before the members are destroyed, so the temporary folder is no longer the
        // current one when it is deleted.
        QDir::setCurrent(m_sPrevious);
        detail::SetTestMode(false);
    }
    ShadowScene(const ShadowScene &) = delete;
    ShadowScene &operator=(const ShadowScene &) = delete;

    /// A geometry drawn by an immediate renderer, added to the scene.
    void AddGeometry(const test::PlainMesh &cMesh)
    {
        auto *pGeometry = new XGeometry();
        auto pLevel = test::MakeLevel(cMesh);
        pLevel->AddChild(new ImmediateRenderer(cMesh));
        // release() ends the hold of the smart pointer, so the level must not be deleted here
        // afterwards.
        pGeometry->AddLevel(pLevel.release(), false);
        m_cScene.m_pScene->AddGeometry(pGeometry, nullptr);
    }
    QString DepthImage() const { return QDir(m_cFolder.path()).filePath(QStringLiteral("Logs/depthImage_fromlight02.bmp")); }

    // Declared first and so destroyed last: the scene and its lights go while the context still
    // exists for whatever GL objects they hold.
    GLTestContext m_cGL;
    QTemporaryDir m_cFolder;
    QString m_sPrevious;
    LightScene m_cScene;
};

std::vector<float> ReadMatrix(QOpenGLFunctions_4_5_Compatibility &cGL, GLenum eWhich)
{
    // Sixteen floats in OpenGL's column order. The tests only compare two such readings, so the
    // order does not matter to them.
    std::vector<float> aValues(16);
    cGL.glGetFloatv(eWhich, aValues.data());
    return aValues;
}

// The depths of a depth texture, row by row from the bottom.
std::vector<float> TextureDepths(QOpenGLFunctions_4_5_Compatibility &cGL, Texture &cTexture)
{
    // Widened before multiplying, so the product is not formed in 32 bits. The texel at column x
    // of row y is entry y · width + x.
    std::vector<float> aDepths(size_t(cTexture.Width()) * cTexture.Height());
    cGL.glBindTexture(GL_TEXTURE_2D, cTexture.OpenGLName());
    cGL.glGetTexImage(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT, GL_FLOAT, aDepths.data());
    // Texture 0 is bound afterwards, not the texture bound before, so a caller cannot count on its
    // own binding surviving.
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return aDepths;
}

GLint TextureParameter(QOpenGLFunctions_4_5_Compatibility &cGL, Texture &cTexture, GLenum eName)
{
    GLint iValue = 0;
    cGL.glBindTexture(GL_TEXTURE_2D, cTexture.OpenGLName());
    cGL.glGetTexParameteriv(GL_TEXTURE_2D, eName, &iValue);
    cGL.glBindTexture(GL_TEXTURE_2D, 0);
    return iValue;
}

} // namespace

TEST(XLightShadow, WithoutCastShadowsNothingIsMade)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    f.AddGeometry(Square(10.0f, 0.0f));
    // The texture plug-in's class is the one the light makes its map with.
    EXPECT_EQ(Kernel()->PreferredDescendant(Texture::StaticClass()), KalvexTexture::StaticClass());
    DirectionalLight *pLight = f.m_cScene.Add<DirectionalLight>();
    // With shadows off, neither validating nor a new resolution may render anything: the matrix
    // stays the identity and no image is saved.
    pLight->ValidateShadowMap();
    pLight->m_iDepthMapResolution.SetValue(0, 0);
    EXPECT_TRUE(pLight->ShadowMatrix().IsIdentity());
    EXPECT_FALSE(QFile::exists(f.DepthImage()));
    // Asking for the map makes the texture; switching shadows off drops it again.
    pLight->m_bCastShadows.SetValue(true, 0);
    // The map is made by this very call. Resolution 0 stands for a side of 64, and each step
    // doubles it.
    ASSERT_NE(pLight->ShadowDepthMap(), nullptr);
    EXPECT_EQ(pLight->ShadowDepthMap()->Width(), 64u);
    pLight->m_bCastShadows.SetValue(false, 0);
    pLight->m_iDepthMapResolution.SetValue(2, 0);
    // Set silently, the switch itself makes no map; the next call of ShadowDepthMap() does, with
    // the resolution set meanwhile: 64 · 2² = 256.
    pLight->m_bCastShadows.SetValue(true, Attribute::tfSilent);
    EXPECT_EQ(pLight->ShadowDepthMap()->Width(), 256u) << "made anew only when asked for";
}

TEST(XLightShadow, AShadowedLightRendersTheDepthOfThePlaneFacingIt)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &cGL = f.m_cGL.GL();
    f.AddGeometry(Square(10.0f, 0.0f));
    DirectionalLight *pLight = f.m_cScene.Add<DirectionalLight>();
    pLight->m_bCastShadows.SetValue(true, 0);

    cGL.glMatrixMode(GL_PROJECTION);
    cGL.glLoadIdentity();
    // A lopsided projection and a shifted model view: had both been the identity, a light that
    // reset them without restoring would go unnoticed.
    cGL.glOrtho(-2.0, 3.0, -1.0, 1.0, 1.0, 9.0);
    cGL.glMatrixMode(GL_MODELVIEW);
    cGL.glLoadIdentity();
    cGL.glTranslatef(1.0f, 2.0f, 3.0f);
    const std::vector<float> aProjection = ReadMatrix(cGL, GL_PROJECTION_MATRIX);
    const std::vector<float> aModelView = ReadMatrix(cGL, GL_MODELVIEW_MATRIX);

    test::LogCapture cLog;
    pLight->ValidateShadowMap();
    // The light renders with matrices of its own, so the caller's two matrices and the matrix mode
    // have to come back as they were.
    EXPECT_EQ(ReadMatrix(cGL, GL_PROJECTION_MATRIX), aProjection);
    EXPECT_EQ(ReadMatrix(cGL, GL_MODELVIEW_MATRIX), aModelView);
    GLint iMode = 0;
    cGL.glGetIntegerv(GL_MATRIX_MODE, &iMode);
    EXPECT_EQ(iMode, GL_MODELVIEW);

    // The box is (−10, −10, 0)–(10, 10, 0): centre 0 and radius √200.
    const float fRadius = std::sqrt(200.0f);
    // The numbers are printed with six digits: the radius √200 as 14.1421 and the bias 6 / 512 as
    // 0.0117188. The bias is thus six times the share one texel has of the map's side.
    EXPECT_TRUE(cLog.Text().contains(
        QStringLiteral("XLight::RenderDepthMap(Dir(0, 0, 1), Cen(0, 0, 0), radius %1, depth bias %2, tileSize 512, "
                       "index 0, tilesPerRow 1\n")
            .arg(double(fRadius))
            .arg(double(6.0f / 512.0f))))
        << cLog.Text().toStdString();

    Texture *pMap = pLight->ShadowDepthMap();
    ASSERT_NE(pMap, nullptr);
    // No resolution was set, so 512 is the side a new light starts with.
    EXPECT_EQ(pMap->Width(), 512u);
    EXPECT_EQ(pMap->Height(), 512u);
    EXPECT_EQ(int(pMap->Format()), 5);
    // Comparison matters for lookups in a shader only; TextureDepths still gets the stored depths.
    EXPECT_EQ(TextureParameter(cGL, *pMap, GL_TEXTURE_COMPARE_MODE), GL_COMPARE_R_TO_TEXTURE);
    EXPECT_EQ(TextureParameter(cGL, *pMap, GL_TEXTURE_COMPARE_FUNC), GL_LEQUAL);
    EXPECT_EQ(TextureParameter(cGL, *pMap, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(TextureParameter(cGL, *pMap, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    // The plane lies at the distance r from the eye, with near 0.1 and far 2r:
    // window depth 0.5 + 0.5 · (−0.1 / (2r − 0.1)), less the bias 6 / 512.
    const float fExpected = 0.5f - 0.05f / (2.0f * fRadius - 0.1f) - 6.0f / 512.0f;
    const std::vector<float> aDepths = TextureDepths(cGL, *pMap);
    // Row 256, column 256, next to the middle of the map. The view is 2r = 28.28 wide and the
    // plane 20, so the plane covers about 362 of the 512 columns and leaves some 75 free on either
    // side; entry 0 is a corner outside it.
    EXPECT_NEAR(aDepths[256 * 512 + 256], fExpected, 1e-4f);
    EXPECT_EQ(aDepths[0], 1.0f) << "outside the plane the cleared depth stays";
    // The shadow matrix takes the plane's points to the same depth.
    const Vector cMapped = pLight->ShadowMatrix().ProjectedTransform(Vector(3.0f, -4.0f, 0.0f), 1.0f);
    // The bias is part of the matrix as well, so a point on the plane and its own texel agree.
    EXPECT_NEAR(cMapped.z, fExpected, 1e-5f);
    // Positions come out as texture coordinates from 0 to 1 with the view's centre at 0.5: x = 3
    // gives 0.606 and y = −4 gives 0.359, neither axis mirrored.
    EXPECT_NEAR(cMapped.x, 0.5f + 0.5f * 3.0f / fRadius, 1e-5f);
    EXPECT_NEAR(cMapped.y, 0.5f - 0.5f * 4.0f / fRadius, 1e-5f);

    const QImage cImage(f.DepthImage());
    EXPECT_EQ(cImage.size(), QSize(512, 512));
}

TEST(XLightShadow, TheResolutionListGivesTheTextureSizeAtOnceWhileShadowsAreOn)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    f.AddGeometry(Square(10.0f, 0.0f));
    DirectionalLight *pLight = f.m_cScene.Add<DirectionalLight>();
    pLight->m_bCastShadows.SetValue(true, 0);
    // The side is 64 · 2 to the power of the index: 64 · 2⁶ = 4096 and 64 · 2³ = 512. The order
    // makes the map grow once and shrink once.
    const std::pair<int, unsigned> aCases[] = {{0, 64u}, {6, 4096u}, {3, 512u}};
    for (const auto &cCase : aCases)
    {
        // Set without tfSilent, so the change takes effect at once.
        pLight->m_iDepthMapResolution.SetValue(cCase.first, 0);
        Texture *pMap = pLight->ShadowDepthMap();
        ASSERT_NE(pMap, nullptr);
        EXPECT_EQ(pMap->Width(), cCase.second);
    }
    pLight->m_iDepthMapResolution.SetValue(0, 0);
    // The saved image shows that rendering uses the new size too, and not only the texture.
    pLight->ValidateShadowMap();
    EXPECT_EQ(QImage(f.DepthImage()).size(), QSize(64, 64));
}

TEST(XLightShadow, AnEmptySceneOrAPointLightRendersNoMap)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    DirectionalLight *pLight = f.m_cScene.Add<DirectionalLight>();
    PointLight *pPoint = f.m_cScene.Add<PointLight>();
    pLight->m_bCastShadows.SetValue(true, 0);
    pPoint->m_bCastShadows.SetValue(true, 0);
    test::LogCapture cLog;
    // Shadows are on for both lights, yet the directional one has no geometry to fit its view
    // around, and the point light has no map at all.
    pLight->ValidateShadowMap();
    pPoint->ValidateShadowMap();
    EXPECT_TRUE(pLight->ShadowMatrix().IsIdentity());
    EXPECT_EQ(pPoint->ShadowDepthMap(), nullptr);
    EXPECT_FALSE(QFile::exists(f.DepthImage()));
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("RenderDepthMap")));

    // A light looking straight down still gets a view.
    f.AddGeometry(Square(10.0f, 0.0f));
    // Now the light's axis lies along y. If y is also taken as the up direction, the cross product
    // of the two is zero and normalising it gives NaN, which is what the loop over the sixteen
    // values looks for.
    pLight->TransformationImpl()->SetRotation(Vector(-90.0f, 0.0f, 0.0f));
    pLight->ValidateShadowMap();
    const float *pM = pLight->ShadowMatrix();
    for (int i = 0; i < 16; ++i)
        EXPECT_TRUE(std::isfinite(pM[i])) << i;
    EXPECT_FALSE(pLight->ShadowMatrix().IsIdentity());
}

TEST(XLightShadow, MissingDepthShadersLeaveTheMapUnrenderedWithOneLogLine)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    // Removes just the link, and does so before the first validation, so the light never gets to
    // load the shaders.
    QFile::remove(QDir(f.m_cFolder.path()).filePath(QStringLiteral("Shaders")));
    f.AddGeometry(Square(10.0f, 0.0f));
    DirectionalLight *pLight = f.m_cScene.Add<DirectionalLight>();
    pLight->m_bCastShadows.SetValue(true, 0);
    test::LogCapture cLog;
    pLight->ValidateShadowMap();
    // The second try must stay silent: a light validated again and again would otherwise fill the
    // log with the same line.
    pLight->ValidateShadowMap();
    EXPECT_EQ(cLog.Text().count(QStringLiteral("cannot be used")), 1) << cLog.Text().toStdString();
    EXPECT_FALSE(cLog.Text().contains(QStringLiteral("RenderDepthMap")));
    // Without a rendered map the matrix has to stay the identity, as for a light that casts no
    // shadow.
    EXPECT_TRUE(pLight->ShadowMatrix().IsIdentity());
    EXPECT_FALSE(QFile::exists(f.DepthImage()));
}

namespace {

// The columns of the 64 × 64 view that hold any drawn pixel, as (first, last); (−1, −1) when none.
std::pair<int, int> DrawnColumns(GLTestContext &cGL)
{
    int iFirst = -1, iLast = -1;
    // Clear leaves alpha at 0, so alpha above 0 marks a drawn pixel. One such pixel settles a
    // column, hence the break. Gaps do not matter: pixels in columns 20 and 40 alone give (20,
    // 40).
    for (int x = 0; x < 64; ++x)
        for (int y = 0; y < 64; ++y)
            if (cGL.Pixel(x, y)[3] > 0)
            {
                if (iFirst < 0)
                    iFirst = x;
                iLast = x;
                break;
            }
    return {iFirst, iLast};
}

std::pair<int, int> SymbolColumns(ShadowScene &f, XLight &cLight)
{
    // The framebuffer keeps what was drawn before, so the last symbol has to be wiped or its
    // columns would be counted again.
    f.m_cGL.Clear();
    test::LogCapture cLog;
    // Render returns true even when nothing is drawn, as for a hidden symbol, so the columns have
    // to tell the difference.
    EXPECT_TRUE(cLight.Render());
    // A symbol has to leave every checked state at its initial value; a state left switched on
    // would show up as text in the log.
    Kernel()->GLCheckStates("LightGLTest.cpp", "SymbolColumns", 1);
    EXPECT_TRUE(cLog.Text().isEmpty()) << cLog.Text().toStdString();
    return DrawnColumns(f.m_cGL);
}

} // namespace

TEST(LightSymbols, ArrowsKeepTheirScreenSizeAsTheCameraMovesAndGrowWithScale)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    DirectionalLight *pLight = f.m_cScene.Add<DirectionalLight>();
    // Turned a quarter about y, the arrows lie along x, across the camera's view.
    pLight->TransformationImpl()->SetRotation(Vector(0.0f, 90.0f, 0.0f));
    EXPECT_EQ(SymbolColumns(f, *pLight), std::make_pair(-1, -1)) << "nothing while \"Show Light\" is off";
    pLight->m_bShowLight.SetValue(true, Attribute::tfSilent);

    const std::pair<int, int> cNear = SymbolColumns(f, *pLight);
    ASSERT_GE(cNear.first, 0);
    const int iNearWidth = cNear.second - cNear.first;
    // A symbol of a few pixels would pass the comparisons below whatever its size, so a minimum
    // width is asked for first.
    EXPECT_GT(iNearWidth, 4);
    f.m_cScene.m_pCamera->SetPosition(Vector(0.0f, 0.0f, 1000.0f));
    const std::pair<int, int> cFar = SymbolColumns(f, *pLight);
    // At a fixed size in the scene the arrows would change with the camera's distance. Two pixels
    // are allowed because either end can round by one.
    EXPECT_NEAR(cFar.second - cFar.first, iNearWidth, 2);

    pLight->m_fScale.SetValue(2.0f, Attribute::tfSilent);
    const std::pair<int, int> cLarge = SymbolColumns(f, *pLight);
    // Twice the size, within the pixels' rounding at both ends.
    EXPECT_GE(cLarge.second - cLarge.first, 2 * iNearWidth - 3);
    EXPECT_LE(cLarge.second - cLarge.first, 2 * iNearWidth + 6);
}

TEST(LightSymbols, APointLightDrawsASphereAtItsPositionAndAnImageBasedLightNothing)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    PointLight *pPoint = f.m_cScene.Add<PointLight>();
    pPoint->m_bShowLight.SetValue(true, Attribute::tfSilent);
    // Moved off the centre along x, so a sphere drawn at the origin by mistake would fail the test
    // on its middle column.
    pPoint->TransformationImpl()->SetPosition(Vector(40.0f, 0.0f, 0.0f));
    const std::pair<int, int> cColumns = SymbolColumns(f, *pPoint);
    ASSERT_GE(cColumns.first, 0);
    // The sphere's centre is right of the view's middle; it is lit from the viewer's side.
    EXPECT_GT((cColumns.first + cColumns.second) / 2, 32);
    const int iCentre = (cColumns.first + cColumns.second) / 2;
    // Row 32 is half way up, where the sphere's centre lies; red above 0 there means the shading
    // is not black.
    EXPECT_GT(f.m_cGL.Pixel(iCentre, 32)[0], 0);

    IBLLight *pImage = f.m_cScene.Add<IBLLight>();
    pImage->m_bShowLight.SetValue(true, Attribute::tfSilent);
    // Only the light passed in is rendered, so the point light's sphere does not appear here
    // although it is in the same scene.
    EXPECT_EQ(SymbolColumns(f, *pImage), std::make_pair(-1, -1));
}

namespace {

/// One joint that moves everything by (0, 0, 2).
class LiftingPalette : public TransformationPalette
{
public:
    int TransformationCount() const override { return 1; }
    TransformationType Type() const override { return ttMatrix; }
    Matrix AsMatrix(int) const override
    {
        Matrix m;
        m.SetIdentity();
        // Row 3 holds the translation, and column 2 of it is z.
        m(3, 2) = 2.0f;
        return m;
    }
    // Type() announces matrices, so a default value is enough here.
    DualQuaternion AsDualQuaternion(int) const override { return DualQuaternion(); }
};

/// The immediate renderer with every vertex on joint 0 at weight 1, as a posed level sends it.
class WeightedRenderer : public ImmediateRenderer
{
public:
    using ImmediateRenderer::ImmediateRenderer;
    void Render(const Selector *pSelector, bool bFlag, const Camera *pCamera, const AxisAlignedBoundingBox &cBox) override
    {
        QOpenGLFunctions_4_5_Compatibility &cGL = *detail::CurrentGLFunctions();
        // Attribute 4 carries the joint numbers and attribute 5 the weights. Immediate calls that
        // send neither take the current values, so setting them once covers all vertices of the
        // mesh.
        cGL.glVertexAttrib4f(4, 0.0f, 0.0f, 0.0f, 0.0f);
        cGL.glVertexAttrib4f(5, 1.0f, 0.0f, 0.0f, 0.0f);
        ImmediateRenderer::Render(pSelector, bFlag, pCamera, cBox);
        // Current attribute values outlast the draw. Without this reset a later mesh sent without
        // weights would be moved by joint 0 as well.
        cGL.glVertexAttrib4f(5, 0.0f, 0.0f, 0.0f, 0.0f);
    }
};

} // namespace

// A posed geometry casts the shadow of its pose: the plane lifted by its palette 2 towards the
// light lies 2 nearer in the depth map.
TEST(XLightShadow, APosedGeometryCastsTheDepthOfItsPose)
{
    ShadowScene f;
    KALVEX_REQUIRE_GL(f.m_cGL.IsCurrent());
    QOpenGLFunctions_4_5_Compatibility &cGL = f.m_cGL.GL();
    const test::PlainMesh cSquare = Square(10.0f, 0.0f);
    auto *pGeometry = new XGeometry();
    auto pLevel = test::MakeLevel(cSquare);
    // Put together here and not by AddGeometry, because the level needs the renderer that sends
    // weights; with weights of 0 the palette would have no say.
    pLevel->AddChild(new WeightedRenderer(cSquare));
    pGeometry->AddLevel(pLevel.release(), false);
    f.m_cScene.m_pScene->AddGeometry(pGeometry, nullptr);
    pGeometry->AddChild(new LiftingPalette(), false);
    DirectionalLight *pLight = f.m_cScene.Add<DirectionalLight>();
    pLight->m_bCastShadows.SetValue(true, 0);
    pLight->ValidateShadowMap();
    Texture *pMap = pLight->ShadowDepthMap();
    ASSERT_NE(pMap, nullptr);
    // As the unposed plane's depth (the test above), at the distance r − 2.
    const float fRadius = std::sqrt(200.0f);
    // The radius is still that of the unposed box, so the view is unchanged and only the distance
    // shrinks: 12.0421 / 28.1843 − 0.011719 = 0.4155, nearer by 2 / 28.1843 = 0.071 than the
    // unposed plane.
    const float fExpected = (fRadius - 2.0f - 0.1f) / (2.0f * fRadius - 0.1f) - 6.0f / 512.0f;
    EXPECT_NEAR(TextureDepths(cGL, *pMap)[256 * 512 + 256], fExpected, 1e-4f);
}
