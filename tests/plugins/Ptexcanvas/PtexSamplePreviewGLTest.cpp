// The sample preview's textures on the graphics card against a processor rasterisation of
// the X, their sharing between faces of one size, and the vertices of its preview buffers.
// The samples are kept as pictures (ptex-sample-*.png) in the test's folder.
#include "plugins/Tintcarry/TransferFixture.h"

#include "PtexcanvasTestDialogs.h"

#include "Ptexcanvas/PtexSamplePreview.h"
#include "Ptexcanvas/PtexcanvasPreferences.h"

#include "scene/SceneTestSupport.h"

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
    const float du = 1.0f / float(w), dv = 1.0f / float(h);
    return {Polygon2{{-0.5f - du, -1.0f}, {1.0f, 0.5f + dv}, {1.0f, 1.0f}, {0.5f + du, 1.0f}, {-1.0f, -0.5f - dv},
                     {-1.0f, -1.0f}},
            Polygon2{{-1.0f, 0.5f + dv}, {0.5f + du, -1.0f}, {1.0f, -1.0f}, {1.0f, -0.5f - dv}, {-0.5f - du, 1.0f},
                     {-1.0f, 1.0f}}};
}

/// Whether the point lies inside the convex polygon (counter-clockwise or clockwise).
bool Inside(const Polygon2 &aPolygon, float x, float y)
{
    int iSign = 0;
    for (size_t i = 0; i < aPolygon.size(); ++i)
    {
        const auto &a = aPolygon[i];
        const auto &b = aPolygon[(i + 1) % aPolygon.size()];
        const float fCross = (b[0] - a[0]) * (y - a[1]) - (b[1] - a[1]) * (x - a[0]);
        if (fCross == 0.0f)
            continue;
        const int s = fCross > 0.0f ? 1 : -1;
        if (iSign != 0 && s != iSign)
            return false;
        iSign = s;
    }
    return true;
}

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
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        (void)s_pPreferences;
        ptexcanvas::RegisterPreferences();
    }
    UVGenerator *GeneratorUnder(XGeometry &cGeometry)
    {
        auto *pGenerator = dynamic_cast<UVGenerator *>(UVGenerator::CreateInstances(1));
        cGeometry.GetLowestLevel()->AddChild(pGenerator);
        pGenerator->SetUVTileSize(256);
        return pGenerator;
    }

    SceneFixture m_cScene;
};

} // namespace

TEST_F(Preview, SampleTexturesHoldTheXAndAreSharedByFacesOfOneSize)
{
    XGeometry *pGeometry = m_cScene.AddGeometry(Grid(3, 1));
    UVGenerator *pGenerator = GeneratorUnder(*pGeometry);
    pGenerator->SetFaceSize(0, 16, 16);
    pGenerator->SetFaceSize(1, 16, 16);
    pGenerator->SetFaceSize(2, 32, 8);
    PtexSamplePreview cPreview;
    cPreview.Clear(1);
    RecordedProgress cProgress;
    cPreview.SetGenerator(0, pGenerator);
    EXPECT_TRUE(RecordedProgress::Lines().contains(QStringLiteral("Creating sample textures...")));
    EXPECT_EQ(cProgress.m_pBar->m_iLast, 3) << "one step per face";

    const PtexSamplePreview::SampleMap &cMap = cPreview.SampleMaps()[0];
    ASSERT_EQ(cMap.size(), 3u);
    ASSERT_EQ(cMap.count({4, 4}), 2u);
    const auto aSquare = cMap.equal_range({4, 4});
    EXPECT_EQ(aSquare.first->second.first, std::next(aSquare.first)->second.first) << "shared";
    ASSERT_EQ(cMap.count({5, 3}), 1u);
    EXPECT_NE(cMap.find({5, 3})->second.first, aSquare.first->second.first);

    for (const auto &[cKey, w, h] : {std::tuple{PtexSamplePreview::SizeKey{4, 4}, 16u, 16u},
                                     std::tuple{PtexSamplePreview::SizeKey{5, 3}, 32u, 8u}})
    {
        Texture &cSample = *cMap.find(cKey)->second.first;
        ASSERT_EQ(cSample.Width(), w);
        ASSERT_EQ(cSample.Height(), h);
        EXPECT_EQ(int(cSample.Format()), 4);
        const Pixels<float> cTexels = TexImage<float>(cSample.OpenGLName(), GL_RGBA);
        QImage cPicture(int(w), int(h), QImage::Format_RGBA8888);
        int iCompared = 0;
        for (unsigned y = 0; y < h; ++y)
            for (unsigned x = 0; x < w; ++x)
            {
                cPicture.setPixelColor(int(x), int(h - 1 - y),
                                       QColor::fromRgbF(cTexels.at(int(x), int(y), 0), cTexels.at(int(x), int(y), 1),
                                                        cTexels.at(int(x), int(y), 2)));
                // Texels that an edge of a band crosses may go either way.
                const float x0 = float(x) / float(w) * 2.0f - 1.0f, x1 = float(x + 1) / float(w) * 2.0f - 1.0f;
                const float y0 = float(y) / float(h) * 2.0f - 1.0f, y1 = float(y + 1) / float(h) * 2.0f - 1.0f;
                const bool bCentre = InBand(w, h, (x0 + x1) / 2.0f, (y0 + y1) / 2.0f);
                bool bEdge = false;
                for (const auto &p : {std::array<float, 2>{x0, y0}, {x1, y0}, {x0, y1}, {x1, y1}})
                    bEdge |= InBand(w, h, p[0], p[1]) != bCentre;
                if (bEdge)
                    continue;
                ++iCompared;
                const std::array<float, 3> aExpected =
                    bCentre ? std::array<float, 3>{0.0f, 0.957f, 0.877f} : std::array<float, 3>{1.0f, 1.0f, 1.0f};
                for (int c = 0; c < 3; ++c)
                    EXPECT_NEAR(cTexels.at(int(x), int(y), c), aExpected[size_t(c)], 1e-3)
                        << w << "x" << h << " texel " << x << "," << y << " channel " << c;
                EXPECT_NEAR(cTexels.at(int(x), int(y), 3), 1.0f, 1e-3);
            }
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
    const Case aCases[] = {
        {"quad", Grid(1, 1), {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
        {"triangle pair", TriangleGrid(1, 1), {{0, 0}, {1, 0}, {1, 1}, {0, 0}, {1, 1}, {0, 1}}},
    };
    for (const Case &c : aCases)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(c.m_cMesh);
        XSubdivisionLevel &cLevel = *pGeometry->GetLowestLevel();
        if (cLevel.Type() != Topology::typeQuad)
            cLevel.SetFakeTriangle(1, true);
        std::vector<float> aVertices;
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            PtexSamplePreview::FaceVertices(cLevel, f, aVertices);
        ASSERT_EQ(aVertices.size() * sizeof(float), c.m_aTCs.size() * PtexSamplePreview::s_iVertexStride) << c.m_pName;
        const bool bQuad = cLevel.Type() == Topology::typeQuad;
        for (size_t v = 0; v < c.m_aTCs.size(); ++v)
        {
            const float *p = &aVertices[v * 11];
            const unsigned f = unsigned(v / (bQuad ? 4 : 3)), k = unsigned(v % (bQuad ? 4 : 3));
            const Vector cPosition = bQuad ? cLevel.QuadVertexPosition(f, k) : cLevel.TriangleVertexPosition(f, k);
            EXPECT_EQ(p[0], cPosition.x) << c.m_pName << " " << v;
            EXPECT_EQ(p[2], cPosition.z) << c.m_pName << " " << v;
            EXPECT_EQ(p[6], c.m_aTCs[v][0]) << c.m_pName << " " << v;
            EXPECT_EQ(p[7], c.m_aTCs[v][1]) << c.m_pName << " " << v;
            EXPECT_EQ(p[8] + p[9] + p[10], 3.0f) << c.m_pName << " white";
        }
    }
}
