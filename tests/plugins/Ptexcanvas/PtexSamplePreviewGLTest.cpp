// The sample preview's textures on the graphics card against a processor rasterisation of
// the X, their sharing between faces of one size, and the vertices of its preview buffers.
// The preview drawn over a view of a quad, mixed at 0.3, and released when its mesh leaves.
// The samples and the view are kept as pictures (ptex-sample-*.png, ptex-preview-view.png).
#include "plugins/Tintcarry/TransferFixture.h"

#include "PtexcanvasTestDialogs.h"

#include "Ptexcanvas/PtexSamplePreview.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"

#include "ViewPort.h"
#include "render/SceneViewLink.h"
#include "render/XCamera.h"
#include "scene/SceneTestSupport.h"
#include "support/DataFolderScope.h"

#include <QtGui/QImage>

#include <array>
#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Polygon2 = std::vector<std::array<float, 2>>;

/// The two bands of the X in normalised coordinates for a sample of w × h texels.
std::array<Polygon2, 2> Bands(unsigned w, unsigned h)
{
    // In normalised coordinates a texel is 2 / w wide, so du and dv are half a texel. For w = 16,
    // du is 0.0625 and a band reaches 0.5625 along the border instead of 0.5.
    const float du = 1.0f / float(w), dv = 1.0f / float(h);
    // Both hexagons are convex, which Inside relies on. The first follows the diagonal y = x, the
    // second y = -x, and each takes in the two corners it runs into. For 16 × 16 texels the first
    // is the strip where y and x differ by at most 0.4375.
    return {Polygon2{{-0.5f - du, -1.0f}, {1.0f, 0.5f + dv}, {1.0f, 1.0f}, {0.5f + du, 1.0f}, {-1.0f, -0.5f - dv},
                     {-1.0f, -1.0f}},
            Polygon2{{-1.0f, 0.5f + dv}, {0.5f + du, -1.0f}, {1.0f, -1.0f}, {1.0f, -0.5f - dv}, {-0.5f - du, 1.0f},
                     {-1.0f, 1.0f}}};
}

/// Whether the point lies inside the convex polygon (counter-clockwise or clockwise).
bool Inside(const Polygon2 &aPolygon, float x, float y)
{
    // Stays 0 until an edge gives a side. The first side found is the one the other edges must
    // agree with, so either winding works.
    int iSign = 0;
    for (size_t i = 0; i < aPolygon.size(); ++i)
    {
        const auto &a = aPolygon[i];
        // The remainder closes the polygon: the last point is joined to the first.
        const auto &b = aPolygon[(i + 1) % aPolygon.size()];
        // Cross product of the edge with the way from its start to the point; the sign tells on
        // which side of the edge the point lies.
        const float fCross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        // A point on the line of an edge counts for neither side, so the border belongs to the
        // polygon and the other edges decide.
        if (fCross == 0.0f)
            continue;
        const int s = fCross > 0.0f ? 1 : -1;
        if (iSign != 0 && s != iSign)
            return false;
        iSign = s;
    }
    return true;
}

// The X is the union of its two bands. The point is in normalised coordinates, -1 to 1, while w
// and h are in texels and set how far the bands are widened.
bool InBand(unsigned w, unsigned h, float x, float y)
{
    for (const Polygon2 &aBand : Bands(w, h))
        if (Inside(aBand, x, y))
            return true;
    return false;
}

struct Preview : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        // Being static, this runs once per process: the kernel's preferences are taken if there
        // are some, otherwise a new object is made and kept for the tests that follow. It has to
        // come before the registration below.
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        (void)s_pPreferences;
        ptexcanvas::RegisterPreferences();
    }
    // Puts a generator under the geometry's lowest level with tiles of 256 texels. The face sizes
    // are left to the caller, which sets them before handing the generator to the preview.
    UVGenerator *GeneratorUnder(XGeometry &cGeometry)
    {
        auto *pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        cGeometry.GetLowestLevel()->AddChild(pGenerator);
        pGenerator->SetUVTileSize(256);
        return pGenerator;
    }

    // The test framework builds a new fixture for each test, so no geometry is carried over from
    // one test to the next.
    SceneFixture m_cScene;
};

} // namespace

TEST_F(Preview, SampleTexturesHoldTheXAndAreSharedByFacesOfOneSize)
{
    XGeometry *pGeometry = m_cScene.AddGeometry(Grid(3, 1));
    UVGenerator *pGenerator = GeneratorUnder(*pGeometry);
    // Two faces of one size and a third of another: 16 × 16 has the key {4, 4} and 32 × 8 the key
    // {5, 3}, the exponents of two.
    pGenerator->SetFaceSize(0, 16, 16);
    pGenerator->SetFaceSize(1, 16, 16);
    pGenerator->SetFaceSize(2, 32, 8);
    PtexSamplePreview cPreview;
    cPreview.Clear(1);
    // Has to exist before SetGenerator, whose progress lines and steps it records.
    RecordedProgress cProgress;
    cPreview.SetGenerator(0, pGenerator);
    EXPECT_TRUE(RecordedProgress::Lines().contains(QStringLiteral("Creating sample textures...")));
    EXPECT_EQ(cProgress.m_pBar->m_iLast, 3) << "one step per face";

    const PtexSamplePreview::SampleMap &cMap = cPreview.SampleMaps()[0];
    // The map has one entry per face and not one per texture, so two equal faces give two entries
    // under one key.
    ASSERT_EQ(cMap.size(), 3u);
    ASSERT_EQ(cMap.count({4, 4}), 2u);
    const auto aSquare = cMap.equal_range({4, 4});
    // The count of 2 asserted above makes std::next valid here. Both entries must hold the same
    // texture pointer.
    EXPECT_EQ(aSquare.first->second.first, std::next(aSquare.first)->second.first) << "shared";
    ASSERT_EQ(cMap.count({5, 3}), 1u);
    EXPECT_NE(cMap.find({5, 3})->second.first, aSquare.first->second.first);

    // With {4, 4}, find may return either of the two entries; as they share their texture, it
    // makes no difference which.
    for (const auto &[cKey, w, h] : {std::tuple{PtexSamplePreview::SizeKey{4, 4}, 16u, 16u},
                                     std::tuple{PtexSamplePreview::SizeKey{5, 3}, 32u, 8u}})
    {
        Texture &cSample = *cMap.find(cKey)->second.first;
        ASSERT_EQ(cSample.Width(), w);
        ASSERT_EQ(cSample.Height(), h);
        EXPECT_EQ(int(cSample.Format()), 4);
        const Pixels<float> cTexels = TexImage<float>(cSample.OpenGLName(), GL_RGBA);
        QImage cPicture(int(w), int(h), QImage::Format_RGBA8888);
        // Counts the texels really compared, so that the test cannot pass by skipping them all as
        // edges.
        int iCompared = 0;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                // Row 0 of an OpenGL texture is the bottom one and row 0 of a QImage the top one,
                // hence the flip.
                cPicture.setPixelColor(int(x), int(h - 1 - y),
                                       QColor::fromRgbF(cTexels.at(int(x), int(y), 0), cTexels.at(int(x), int(y), 1),
                                                        cTexels.at(int(x), int(y), 2)));
                // Texels that an edge of a band crosses may go either way.
                const float x0 = float(x) / float(w) * 2.0f - 1.0f, x1 = float(x + 1) / float(w) * 2.0f - 1.0f;
                // The texel's borders in normalised coordinates. For h = 16, row 0 runs from -1 to
                // -0.875.
                const float y0 = float(y) / float(h) * 2.0f - 1.0f, y1 = float(y + 1) / float(h) * 2.0f - 1.0f;
                // Rasterisation colours a texel by its centre, so the centre decides which colour
                // is expected.
                const bool bCentre = InBand(w, h, (x0 + x1) / 2.0f, (y0 + y1) / 2.0f);
                // A corner that disagrees with the centre means that an edge passes through. At 16
                // × 16, texel (3, 0) has its centre (-0.5625, -0.9375) inside the first band and
                // its corner (-0.5, -1) outside, so it is skipped. Texel (5, 0) is outside with
                // its centre and corners and is compared with white.
                bool bEdge = false;
                for (const auto &p : {std::array<float, 2>{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
                    bEdge |= InBand(w, h, p[0], p[1]) != bCentre;
                if (bEdge)
                    continue;
                ++iCompared;
                const std::array<float, 3> aExpected =
                    bCentre ? std::array<float, 3>{0.0f, 0.957f, 0.877f} : std::array<float, 3>{1.0f, 1.0f, 1.0f};
                // The tolerance is finer than 8 bits can hold: 0.877 stored in a byte would come
                // back as 224 / 255 = 0.8784, which is off by more than 0.001.
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(cTexels.at(int(x), int(y), c), aExpected[size_t(c)], 1e-3)
                        << w << "x" << h << " texel " << x << "," << y << " channel " << c;
                EXPECT_NEAR(cTexels.at(int(x), int(y), 3), 1.0f, 1e-3);
            }
        // Both sizes have 256 texels, so at least 86 of them must have been compared.
        EXPECT_GT(iCompared, int(w * h) / 3) << w << "x" << h;
        cPicture.scaled(int(w) * 8, int(h) * 8).save(QStringLiteral("ptex-sample-%1x%2.png").arg(w).arg(h));
    }
}

TEST_F(Preview, PreviewVerticesCarryOneWholeSamplePerFace)
{
    struct Case
    {
        const char *m_pName;
        PlainMesh m_cMesh;
        std::vector<std::array<float, 2>> m_aTCs; ///< of face 0 and, for triangles, face 1
    };
    // The two triangles share the diagonal from (0, 0) to (1, 1), so together they show one whole
    // sample, as the quad does alone.
    const Case aCases[] = {
        {"quad", Grid(1, 1), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"triangle pair", TriangleGrid(1, 1), {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}},
    };
    for (const Case &c : aCases)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(c.m_cMesh);
        XSubdivisionLevel &cLevel = *pGeometry->GetLowestLevel();
        // Triangle 1 is flagged as the fake one of the pair; its expected coordinates cover the
        // half of the sample that triangle 0 leaves.
        if (cLevel.Type() != Topology::typeQuad)
            cLevel.SetFakeTriangle(1, true);
        // FaceVertices appends, so the vertices of face 1 follow those of face 0 in the same
        // vector.
        std::vector<float> aVertices;
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            PtexSamplePreview::FaceVertices(cLevel, f, aVertices);
        // Asserted before indexing: the loop below steps through eleven floats per expected vertex
        // and would read past the end of a shorter vector.
        ASSERT_EQ(aVertices.size() * sizeof(float), c.m_aTCs.size() * PtexSamplePreview::s_iVertexStride) << c.m_pName;
        const bool bQuad = cLevel.Type() == Topology::typeQuad;
        for (size_t v = 0; v < c.m_aTCs.size(); ++v)
        {
            const float *p = &aVertices[v * 11];
            // Splits the running number into face and corner. For triangles, vertex 4 is corner 1
            // of face 1.
            const unsigned f = unsigned(v / (bQuad ? 4 : 3)), k = unsigned(v % (bQuad ? 4 : 3));
            const Vector cPosition = bQuad ? cLevel.QuadVertexPosition(f, k) : cLevel.TriangleVertexPosition(f, k);
            // Compared exactly, since the positions are to be passed on and not recalculated.
            EXPECT_EQ(p[0], cPosition.x) << c.m_pName << " " << v;
            EXPECT_EQ(p[2], cPosition.z) << c.m_pName << " " << v;
            EXPECT_EQ(p[6], c.m_aTCs[v][0]) << c.m_pName << " " << v;
            EXPECT_EQ(p[7], c.m_aTCs[v][1]) << c.m_pName << " " << v;
            EXPECT_EQ(p[8] + p[9] + p[10], 3.0f) << c.m_pName << " white";
        }
    }
}

namespace {

// Shared by the view port, the view and the framebuffer, whose sizes must agree for the pixel
// positions read below to hold.
constexpr int s_iView = 96;

class PreviewViewPort : public ViewPort
{
public:
    int Width() override { return s_iView; }
    int Height() override { return s_iView; }
};

/// The kernel's 3D view while it lives: s_iView pixels square.
class PreviewView : public detail::SceneViewLink
{
public:
    // The view port is declared before m_pPrevious, so it is already built when the kernel is
    // given this view.
    PreviewView() : m_pPrevious(detail::SetSceneView(this)) {}
    // Puts the earlier view back, so views of this kind must end in the reverse order of their
    // making.
    ~PreviewView() override { detail::SetSceneView(m_pPrevious); }
    PreviewView(const PreviewView &) = delete;
    PreviewView &operator=(const PreviewView &) = delete;
    kalvex::ViewPort *ViewPort() override { return &m_cViewPort; }
    int Width() const override { return s_iView; }
    int Height() const override { return s_iView; }
    void Redraw() override {}
    void SetMessageOpen(bool) override {}

    PreviewViewPort m_cViewPort;

private:
    detail::SceneViewLink *m_pPrevious;
};

/// A framebuffer of the view's size standing for the window, filled with the scene's colour.
struct WindowFramebuffer
{
    WindowFramebuffer()
    {
        auto &cGL = ViewGL();
        cGL.glGenTextures(1, &m_iColour);
        cGL.glBindTexture(GL_TEXTURE_2D, m_iColour);
        // The null pointer reserves storage without filling it; the clear below gives the pixels
        // their first value.
        cGL.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, s_iView, s_iView, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        cGL.glBindTexture(GL_TEXTURE_2D, 0);
        cGL.glGenFramebuffers(1, &m_iFramebuffer);
        // Left bound when the constructor ends, so that a following Draw lands in this texture.
        cGL.glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
        cGL.glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, m_iColour, 0);
        cGL.glViewport(0, 0, s_iView, s_iView);
        // The test repeats this colour as aScene; the two must be changed together.
        cGL.glClearColor(0.2f, 0.4f, 0.6f, 1.0f);
        cGL.glClear(GL_COLOR_BUFFER_BIT);
    }
    ~WindowFramebuffer()
    {
        auto &cGL = ViewGL();
        cGL.glBindFramebuffer(GL_FRAMEBUFFER, 0);
        cGL.glDeleteFramebuffers(1, &m_iFramebuffer);
        cGL.glDeleteTextures(1, &m_iColour);
    }
    WindowFramebuffer(const WindowFramebuffer &) = delete;
    WindowFramebuffer &operator=(const WindowFramebuffer &) = delete;
    Pixels<uint8_t> Read() const
    {
        // Bound again because drawing may have left another framebuffer bound.
        ViewGL().glBindFramebuffer(GL_FRAMEBUFFER, m_iFramebuffer);
        return FramebufferPixels<uint8_t>(0, 0, s_iView, s_iView);
    }

    GLuint m_iColour = 0;
    GLuint m_iFramebuffer = 0;
};

} // namespace

TEST_F(Preview, DrawMixesTheSamplesAtThreeTenthsOverTheSceneAndReleasesWhenAMeshLeaves)
{
    DataFolderScope cData;
    PreviewView cView;
    TestController cController;
    auto *pCamera = new XCamera();
    m_cScene.m_pScene->AddCamera(pCamera);
    m_cScene.m_pScene->SetActiveCamera(pCamera);
    // Matches the square view of 96 × 96 pixels.
    pCamera->SetAspectRatio(1.0f);
    // Over the middle of the face, which therefore appears at pixel (48, 48), where the mix is
    // measured.
    pCamera->SetPosition(Vector(0.5f, 0.5f, 8.0f));
    XGeometry *pGeometry = m_cScene.AddGeometry(Grid(1, 1));
    m_cScene.m_pScene->SetActiveGeometry(pGeometry);
    ASSERT_EQ(cController.m_cController.CollectMeshes(), 1);
    XSubdivisionLevel &cLevel = *pGeometry->GetLowestLevel();
    cLevel.SetPtexcanvasStatus(1);
    UVGenerator *pGenerator = GeneratorUnder(*pGeometry);
    pGenerator->SetFaceSize(0, 64, 64);

    // Taken before the preview exists, as the level the memory must return to at the very end.
    const long long iStart = Kernel()->VideoMemoryUsage();
    // Held by pointer so that the preview can be destroyed before the last check and not at the
    // end of the test.
    auto pPreview = std::make_unique<PtexSamplePreview>();
    PtexSamplePreview &cPreview = *pPreview;
    cPreview.SetLevel(6);
    cPreview.Clear(1);
    cPreview.SetGenerator(0, pGenerator);
    // Taken after the samples are made and before the first draw, so what drawing adds can be told
    // apart from the samples.
    const long long iWithSamples = Kernel()->VideoMemoryUsage();
    {
        // Must come before Draw, as its constructor binds and clears the target.
        WindowFramebuffer cWindow;
        cPreview.Draw();
        const Pixels<uint8_t> cPixels = cWindow.Read();
        QImage cPicture(s_iView, s_iView, QImage::Format_RGBA8888);
        for (int y = 0; y < s_iView; ++y)
            for (int x = 0; x < s_iView; ++x)
                cPicture.setPixelColor(x, s_iView - 1 - y,
                                       QColor(cPixels.at(x, y, 0), cPixels.at(x, y, 1), cPixels.at(x, y, 2)));
        cPicture.scaled(4 * s_iView, 4 * s_iView).save(QStringLiteral("ptex-preview-view.png"));
        // The face's centre is where the bands cross; the corner of the view shows the scene.
        const std::array<float, 3> aScene = {0.2f, 0.4f, 0.6f}, aBand = {0.0f, 0.957f, 0.877f};
        for (int c = 0; c < 3; ++c)
        {
            // The weights give 0.7 × 0.4 + 0.3 × 0.957 = 0.567 for green, about 145 of 255, and
            // about 36 and 174 for red and blue.
            EXPECT_NEAR(cPixels.at(s_iView / 2, s_iView / 2, c), 255.0f * (0.7f * aScene[c] + 0.3f * aBand[c]), 2.0f) << c;
            EXPECT_NEAR(cPixels.at(1, 1, c), 255.0f * aScene[c], 2.0f) << c;
        }
        EXPECT_GT(cPreview.ReportedMemory(), 0);
        // Asserted, since the buffer is bound and read back below.
        ASSERT_NE(cPreview.VertexBuffer(0), 0u);
        // The buffer holds the face's four vertices as the processor builds them.
        std::vector<float> aExpected;
        PtexSamplePreview::FaceVertices(cLevel, 0, aExpected);
        std::vector<float> aBuffer(aExpected.size());
        ViewGL().glBindBuffer(GL_ARRAY_BUFFER, cPreview.VertexBuffer(0));
        ViewGL().glGetBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(aBuffer.size() * sizeof(float)), aBuffer.data());
        ViewGL().glBindBuffer(GL_ARRAY_BUFFER, 0);
        EXPECT_EQ(aBuffer, aExpected);
        EXPECT_EQ(aBuffer.size() * sizeof(float), 4 * PtexSamplePreview::s_iVertexStride);
    }
    // The mesh leaves status 1: the next draw releases everything it reported.
    cLevel.SetPtexcanvasStatus(2);
    {
        // A fresh target for the second draw; its pixels are not read, what counts is what the
        // draw releases.
        WindowFramebuffer cWindow;
        cPreview.Draw();
    }
    EXPECT_EQ(cPreview.ReportedMemory(), 0);
    EXPECT_EQ(cPreview.VertexBuffer(0), 0u);
    // Back to the level before the first draw and not to iStart: the samples stay with the preview
    // when a mesh leaves.
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iWithSamples) << "buffers and view textures given back";
    pPreview.reset();
    EXPECT_EQ(Kernel()->VideoMemoryUsage(), iStart) << "and the samples with the preview";
}
