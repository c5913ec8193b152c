// Where the screen colour grab takes a colour from, over scripted scene services: the mesh's
// paint texture, the image plane in front of it, the desktop's screenshot, black. The plane's
// and the textures' pictures are gradients (red = u, green = 1 − v at the sample, blue names the
// source), so each result shows both where it came from and at which coordinate it was read.
#include "gui/brushes/colour/ColourPick.h"

#include "Camera.h"
#include "Geometry.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "gui/brushes/colour/QorvtColor.h"
#include "subdivision/XSubdivisionLevel.h"

#include "ImageStore/ImageStore.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

using namespace kalvex;
using kalvex::colour::PickColour;
using kalvex::colour::PickPlane;
using kalvex::colour::PickScene;
using kalvex::colour::PickTextureCopies;

namespace {

/// A 4 × 4 float picture whose bilinear sample at (s, t) is (s, t, blue): a gradient, read
/// exactly anywhere, extrapolated beyond the border pixels.
std::unique_ptr<Image> Gradient(float fBlue, unsigned iChannels = 3)
{
    std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(ImageStore::StaticClass())));
    if (iChannels == 0)
        return pImage;
    pImage->Create(4, 4, iChannels, Image::e32float, false, PixelDescriptor::eRGBA);
    for (unsigned y = 0; y < 4; ++y)
        for (unsigned x = 0; x < 4; ++x)
            pImage->SetColorAt(x, y, Color((float(x) + 0.5f) / 4.f, (float(y) + 0.5f) / 4.f, fBlue, 1.f));
    return pImage;
}

/// A tile that copies a fixed picture (or nothing) into the image it is given.
class FixedTexture : public Texture
{
public:
    explicit FixedTexture(float fBlue, unsigned iChannels = 3) : m_fBlue(fBlue), m_iChannels(iChannels) {}
    void CopyTo(Image *pTarget, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override
    {
        ++m_iCopies;
        if (m_iChannels == 0)
            return;
        pTarget->Create(4, 4, m_iChannels, Image::e32float, false, PixelDescriptor::eRGBA);
        for (unsigned y = 0; y < 4; ++y)
            for (unsigned x = 0; x < 4; ++x)
                pTarget->SetColorAt(x, y, Color((float(x) + 0.5f) / 4.f, (float(y) + 0.5f) / 4.f, m_fBlue, 1.f));
    }
    float m_fBlue;
    unsigned m_iChannels;
    int m_iCopies = 0;
};

class NamedPool : public TexturePool
{
public:
    NamedPool(const QString &sName, Texture *pTile) : m_sName(sName), m_pTile(pTile) {}
    QString Name() override { return m_sName; }
    kalvex::Texture *Tile(const AxisAlignedBoundingBox &cArea, bool bLive) override
    {
        EXPECT_TRUE(bLive);
        EXPECT_EQ(cArea.low, Vector(0, 0, 0));
        EXPECT_EQ(cArea.high, Vector(1, 1, 0));
        return m_pTile;
    }
    QString m_sName;
    Texture *m_pTile;
};

class PoolMaterial : public Material
{
public:
    unsigned TextureCount() const override { return unsigned(m_aPools.size()); }
    TexturePool *Texture(unsigned i) const override { return i < m_aPools.size() ? m_aPools[i] : nullptr; }
    std::vector<TexturePool *> m_aPools;
};

class MaterialGeometry : public Geometry
{
public:
    kalvex::Material *Material() const override { return m_pMaterial; }
    kalvex::Material *m_pMaterial = nullptr;
};

/// A level of one face in the geometry; it records the calls that give it texture coordinates.
class OneFaceLevel : public XSubdivisionLevel
{
public:
    OneFaceLevel(bool bQuad, MaterialGeometry &cGeometry)
        : XSubdivisionLevel(1, bQuad ? 4 : 3, 0, 0, bQuad), m_pGeometry(&cGeometry)
    {
        const Vector aCorners[4] = {Vector(0, 0, 0), Vector(4, 0, 0), Vector(4, 4, 0), Vector(0, 4, 0)};
        const unsigned n = bQuad ? 4 : 3;
        for (unsigned k = 0; k < n; ++k)
        {
            SetVertexPosition(k, aCorners[k]);
            bQuad ? SetQuadIndex(0, k, k) : SetTriangleIndex(0, k, k);
        }
        AddCoordinates();
    }
    kalvex::Geometry *Geometry() const override { return m_pGeometry; }
    void RecreateUVs(bool bFlag) override
    {
        m_aRecreations.push_back(bFlag);
        AddCoordinates();
    }
    /// Each corner's coordinate is its position / 4, so the coordinate at a point is the point / 4.
    void AddCoordinates()
    {
        const unsigned n = Type() == typeQuad ? 4 : 3;
        SetTCCount(n);
        // The mesh's own: the level's would call RecreateUVs.
        XMesh::AddFaceComponent(compTCI);
        for (unsigned k = 0; k < n; ++k)
        {
            VertexTC(k) = TC(VertexPosition(k).x / 4.f, VertexPosition(k).y / 4.f);
            Type() == typeQuad ? SetQuadTCI(0, k, k) : SetTriangleTCI(0, k, k);
        }
    }
    void DropCoordinates()
    {
        RemoveFaceComponent(compTCI);
        SetTCCount(0);
    }
    MaterialGeometry *m_pGeometry;
    std::vector<bool> m_aRecreations;
};

/// A camera whose pick, projection, near and far are scripted; it records where it picked.
class ScriptedCamera : public Camera
{
public:
    bool Pick(float fX, float fY, SurfacePoint &outPoint) override
    {
        m_aPicks.emplace_back(fX, fY);
        if (!m_pMesh)
            return false;
        outPoint.m_pMesh = m_pMesh;
        outPoint.m_iFace = 0;
        outPoint.m_cLocalPosition = m_cHit;
        return true;
    }
    Vector Project(const Vector &) const override { return Vector(0, 0, m_fHitDepth); }
    float Near() const override { return 1.f; }
    float Far() const override { return 101.f; }

    Mesh *m_pMesh = nullptr;
    Vector m_cHit;
    float m_fHitDepth = 0.5f;
    std::vector<std::pair<float, float>> m_aPicks;
};

/// Blue of each source.
constexpr float s_fPlane = 0.25f, s_fDiffuse = 0.5f, s_fLastDiffuse = 0.75f, s_fSpecular = 0.125f;

/// The scene: a 200 × 100 view, its pointer over the view's centre (with the dropper's tip
/// there), a triangle and a quad, a plane, a screenshot.
struct PickFixture
{
    PickFixture()
    {
        m_cGeometry.m_pMaterial = &m_cMaterial;
        m_cMaterial.m_aPools = {&m_cDiffuse, &m_cSpecular};
        // The plane's picture fills the normalised device square: u = (nx + 1) / 2.
        m_cPlane.m_cImageToScreen.SetIdentity();
        m_cPlane.m_fDepth = 9.f; // depth value (101 / 100)·(9 / 10) = 0.909
        m_cPlane.m_pImage = m_pPlaneImage.get();
        m_cScreenshot.fill(QColor(10, 20, 30));
        m_cScreenshot.setPixel(50 - 6, 60 + 6, qRgb(255, 128, 0));
        m_cScene.m_cGlobal = QPoint(50, 60);
        m_cScene.m_cInView = QPoint(100 + 6, 50 - 6);
        m_cScene.m_cViewSize = QSize(200, 100);
        m_cScene.m_pCamera = &m_cCamera;
        m_cScene.m_pScreenshot = &m_cScreenshot;
        m_cScene.m_sChannel = QStringLiteral("Diffuse");
    }
    QorvtColor Pick(QorvtColor cBefore = QorvtColor(0.1f, 0.2f, 0.3f, 0.4f))
    {
        PickColour(m_cScene, m_cCopies, cBefore);
        return cBefore;
    }
    void HitTriangle(const Vector &cAt, float fDepth = 0.5f)
    {
        m_cCamera.m_pMesh = &m_cTriangle;
        m_cCamera.m_cHit = cAt;
        m_cCamera.m_fHitDepth = fDepth;
    }
    void UsePlane() { m_cScene.m_pPlane = &m_cPlane; }

    PoolMaterial m_cMaterial;
    MaterialGeometry m_cGeometry;
    OneFaceLevel m_cTriangle{false, m_cGeometry};
    OneFaceLevel m_cQuad{true, m_cGeometry};
    FixedTexture m_cDiffuseTile{s_fDiffuse}, m_cSpecularTile{s_fSpecular};
    NamedPool m_cDiffuse{QStringLiteral("Diffuse"), &m_cDiffuseTile};
    NamedPool m_cSpecular{QStringLiteral("Specular"), &m_cSpecularTile};
    std::unique_ptr<Image> m_pPlaneImage = Gradient(s_fPlane);
    PickPlane m_cPlane;
    ScriptedCamera m_cCamera;
    QImage m_cScreenshot{300, 300, QImage::Format_RGB32};
    PickScene m_cScene;
    PickTextureCopies m_cCopies;
};

void ExpectColour(const QorvtColor &c, float r, float g, float b, const char *pWhat)
{
    EXPECT_NEAR(c.r, r, 1e-5f) << pWhat;
    EXPECT_NEAR(c.g, g, 1e-5f) << pWhat;
    EXPECT_NEAR(c.b, b, 1e-5f) << pWhat;
    EXPECT_EQ(c.a, 1.f) << pWhat;
}

} // namespace

TEST(ColourPickDecision, SourcesInTheirOrder)
{
    // The hit at (3, 1) of the triangle has the coordinate (0.75, 0.25): read at (0.75, 0.75).
    // The pointer at the view's centre is over the plane's centre: read at (0.5, 0.5).
    struct Case
    {
        const char *pWhat;
        bool bHit;
        float fHitDepth;
        bool bPlane;
        unsigned iPlaneChannels;
        bool bScreenshot;
        float r, g, b;
    };
    const Case aCases[] = {
        {"mesh without plane", true, 0.5f, false, 3, true, 0.75f, 0.75f, s_fDiffuse},
        {"plane in front of the hit", true, 0.95f, true, 3, true, 0.5f, 0.5f, s_fPlane},
        {"plane behind the hit", true, 0.5f, true, 3, true, 0.75f, 0.75f, s_fDiffuse},
        {"plane without channels in front", true, 0.95f, true, 0, true, 0.75f, 0.75f, s_fDiffuse},
        {"plane without a hit", false, 0.f, true, 3, true, 0.5f, 0.5f, s_fPlane},
        {"screenshot at the tip", false, 0.f, false, 3, true, 1.f, 128.f / 255.f, 0.f},
        {"plane without channels, no hit", false, 0.f, true, 0, true, 1.f, 128.f / 255.f, 0.f},
        {"nothing", false, 0.f, false, 3, false, 0.f, 0.f, 0.f},
    };
    for (const Case &c : aCases)
    {
        PickFixture f;
        if (c.bHit)
            f.HitTriangle(Vector(3, 1, 0), c.fHitDepth);
        std::unique_ptr<Image> pPlaneImage = Gradient(s_fPlane, c.iPlaneChannels);
        f.m_cPlane.m_pImage = pPlaneImage.get();
        if (c.bPlane)
            f.UsePlane();
        if (!c.bScreenshot)
            f.m_cScene.m_pScreenshot = nullptr;
        ExpectColour(f.Pick(), c.r, c.g, c.b, c.pWhat);
    }
}

TEST(ColourPickDecision, MissingServicesAndPlaceOutsideTheScreenshot)
{
    PickFixture f;
    f.HitTriangle(Vector(3, 1, 0));
    f.UsePlane();
    // No camera: no mesh; the plane still answers.
    f.m_cScene.m_pCamera = nullptr;
    ExpectColour(f.Pick(), 0.5f, 0.5f, s_fPlane, "no camera");
    // No picture on the plane: the plane is skipped.
    f.m_cScene.m_pCamera = &f.m_cCamera;
    f.m_cPlane.m_pImage = nullptr;
    ExpectColour(f.Pick(), 0.75f, 0.75f, s_fDiffuse, "plane without picture");
    // No 3D view: only the screenshot.
    f.m_cScene.m_cViewSize = QSize();
    ExpectColour(f.Pick(), 1.f, 128.f / 255.f, 0.f, "no view");
    EXPECT_EQ(f.m_cCamera.m_aPicks.size(), 1u) << "without a view nothing is picked";
    // The tip beyond the screenshot's edge reads black.
    f.m_cScene.m_cGlobal = QPoint(2, 296);
    ExpectColour(f.Pick(), 0.f, 0.f, 0.f, "tip outside the screenshot");
    f.m_cScene.m_cScreenshotOrigin = QPoint(-10, -10);
    f.m_cScreenshot.setPixel(2 - 6 + 10, 296 + 6 + 10 - 20, qRgb(0, 255, 0));
    f.m_cScene.m_cGlobal = QPoint(2, 276);
    ExpectColour(f.Pick(), 0.f, 1.f, 0.f, "screenshot starting left of and above the origin");
}

TEST(ColourPickDecision, ViewPositionAndPlaneCoordinates)
{
    PickFixture f;
    f.UsePlane();
    // The tip is 6 pixels left of and 6 below the pointer; each coordinate is limited from above.
    f.Pick();
    f.m_cScene.m_cInView = QPoint(500, 500);
    f.Pick();
    f.m_cScene.m_cInView = QPoint(-20, -20);
    f.Pick();
    const std::vector<std::pair<float, float>> aExpected = {{100.f, 50.f}, {200.f, 100.f}, {-26.f, -14.f}};
    EXPECT_EQ(f.m_cCamera.m_aPicks, aExpected);

    // A general matrix: u and v come from the inverse's elements 0, 4, 12 and 1, 5, 13.
    Matrix cInverse(0.5f, 0.1f, 0, 0, -0.1f, 0.25f, 0, 0, 0, 0, 1, 0, 0.1f, -0.05f, 0, 1);
    f.m_cPlane.m_cImageToScreen = cInverse;
    f.m_cPlane.m_cImageToScreen.Invert();
    f.m_cScene.m_cInView = QPoint(150 + 6, 25 - 6); // nx = 0.5, ny = 0.5
    const float u = (0.5f * 0.5f - 0.1f * 0.5f + 0.1f + 1.f) * 0.5f;
    const float v = (0.1f * 0.5f + 0.25f * 0.5f - 0.05f + 1.f) * 0.5f;
    const QorvtColor c = f.Pick();
    EXPECT_NEAR(c.r, u, 1e-4f);
    EXPECT_NEAR(c.g, 1.f - v, 1e-4f);
    EXPECT_EQ(c.b, s_fPlane);
}

TEST(ColourPickDecision, MeshChannelsAndPools)
{
    {
        PickFixture f;
        f.HitTriangle(Vector(3, 1, 0));
        // The active paint layer's container names the channel.
        LayerContainer cContainer;
        cContainer.SetName(QStringLiteral("Specular"));
        class ContainedLayer : public Layer
        {
        public:
            explicit ContainedLayer(LayerContainer *p) : m_p(p) {}
            LayerContainer *Container() const override { return m_p; }
            LayerContainer *m_p;
        } cLayer(&cContainer);
        EXPECT_EQ(colour::PickChannel(nullptr), QStringLiteral("Diffuse"));
        f.m_cScene.m_sChannel = colour::PickChannel(&cLayer);
        ExpectColour(f.Pick(), 0.75f, 0.75f, s_fSpecular, "channel of the paint layer");

        // No pool of the channel: the previous colour stays, made opaque.
        f.m_cScene.m_sChannel = QStringLiteral("Bump");
        ExpectColour(f.Pick(QorvtColor(0.3f, 0.6f, 0.9f, 0.2f)), 0.3f, 0.6f, 0.9f, "no pool");
    }
    {
        // Of two pools of the channel the last one counts; a copy without channels reads as a
        // fixed skin colour.
        PickFixture f;
        f.HitTriangle(Vector(3, 1, 0));
        FixedTexture cLastTile(s_fLastDiffuse), cEmptyTile(0.f, 0);
        NamedPool cLast(QStringLiteral("Diffuse"), &cLastTile), cEmpty(QStringLiteral("Diffuse"), &cEmptyTile);
        f.m_cMaterial.m_aPools = {&f.m_cDiffuse, &cLast};
        ExpectColour(f.Pick(), 0.75f, 0.75f, s_fLastDiffuse, "the last pool");
        f.m_cMaterial.m_aPools = {&f.m_cDiffuse, &cEmpty};
        ExpectColour(f.Pick(), 234.f / 255.f, 173.f / 255.f, 136.f / 255.f, "copy without channels");
        // Each tile was copied once: later moves read the kept copies.
        f.Pick();
        EXPECT_EQ(f.m_cDiffuseTile.m_iCopies, 1);
        EXPECT_EQ(cEmptyTile.m_iCopies, 1);
    }
    {
        // A quad: the hit (1, 3) lies in the half (0, 2, 3), its coordinate (0.25, 0.75).
        PickFixture f;
        f.m_cCamera.m_pMesh = &f.m_cQuad;
        f.m_cCamera.m_cHit = Vector(1, 3, 0);
        ExpectColour(f.Pick(), 0.25f, 0.25f, s_fDiffuse, "quad");
    }
}

TEST(ColourPickDecision, MeshWithoutUsableCoordinates)
{
    PickFixture f;
    f.HitTriangle(Vector(3, 1, 0));
    // Without coordinates the mesh is given them once, then read.
    f.m_cTriangle.DropCoordinates();
    ExpectColour(f.Pick(), 0.75f, 0.75f, s_fDiffuse, "coordinates made");
    f.Pick();
    EXPECT_EQ(f.m_cTriangle.m_aRecreations, std::vector<bool>{false});

    // A corner's coordinate index beyond the store keeps the previous colour.
    f.m_cTriangle.SetTriangleTCI(0, 2, 7);
    ExpectColour(f.Pick(QorvtColor(0.3f, 0.6f, 0.9f, 0.2f)), 0.3f, 0.6f, 0.9f, "index out of range");
    // So does a face beyond the mesh.
    f.m_cTriangle.SetTriangleTCI(0, 2, 2);
    f.m_cCamera.m_pMesh = nullptr;
    class FarFaceCamera : public ScriptedCamera
    {
    public:
        bool Pick(float x, float y, SurfacePoint &p) override
        {
            const bool b = ScriptedCamera::Pick(x, y, p);
            p.m_iFace = 5;
            return b;
        }
    } cFar;
    cFar.m_pMesh = &f.m_cTriangle;
    f.m_cScene.m_pCamera = &cFar;
    ExpectColour(f.Pick(QorvtColor(0.3f, 0.6f, 0.9f, 0.2f)), 0.3f, 0.6f, 0.9f, "face beyond the mesh");
}
