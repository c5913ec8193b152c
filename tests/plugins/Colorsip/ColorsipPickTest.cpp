// Where the eye-dropper takes its colour from, over scripted scene services: the live paint
// tile of the mesh under the cursor (unshaded), a channel's colour text, or the view's own
// pixel. The tiles' pictures are gradients (red = s, green = t at the sample, blue names the
// tile), so each result shows where it came from and at which coordinate it was read.
#include "Colorsip/SipPick.h"

#include "AttributeInstance.h"
#include "Camera.h"
#include "Image.h"
#include "Kernel.h"
#include "Layer.h"
#include "LayerContainer.h"
#include "Material.h"
#include "SurfacePoint.h"
#include "Texture.h"
#include "TexturePool.h"
#include "subdivision/XSubdivisionLevel.h"
#include "support/paint/MaterialGeometry.h"

#include "ImageStore/ImageStore.h"

#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <optional>

using namespace kalvex;
using namespace kalvex::colorsip;

namespace {

/// A tile that copies a 4 × 4 gradient into the image it is given: its sample at (s, t) is
/// (s, t, blue).
class GradientTile : public Texture
{
public:
    explicit GradientTile(float fBlue) : m_fBlue(fBlue) {}
    void CopyTo(Image *pTarget, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override
    {
        // The tests read this counter to tell whether a pick reused an earlier copy or made a new
        // one.
        ++m_iCopies;
        // The texels are floats, so the gradient reaches the picker without rounding to 8 bits and
        // can be checked to 1e-5.
        pTarget->Create(4, 4, 3, Image::e32float, false, PixelDescriptor::eRGBA);
        for (unsigned y = 0; y < 4; ++y)
            for (unsigned x = 0; x < 4; ++x)
                pTarget->SetColorAt(x, y, Color((float(x) + 0.5f) / 4.f, (float(y) + 0.5f) / 4.f, m_fBlue, 1.f));
    }
    float m_fBlue;
    int m_iCopies = 0;
};

// A channel with a scripted name and mode. It hands out the same tile for every area and remembers
// the area asked for last.
class NamedPool : public TexturePool
{
public:
    NamedPool(const QString &sName, Texture *pTile) : m_sName(sName), m_pTile(pTile) {}
    QString Name() override { return m_sName; }
    unsigned RenderMode() const override { return m_iMode; }
    kalvex::Texture *Tile(const AxisAlignedBoundingBox &cArea, bool) override
    {
        m_cAskedArea = cArea;
        return m_pTile;
    }
    QString m_sName;
    Texture *m_pTile;
    // With mode 1 the fixture's channels give their tiles; the case of a channel without tiles
    // sets it to 0.
    unsigned m_iMode = 1;
    AxisAlignedBoundingBox m_cAskedArea;
};

// A material whose channels are the listed pools, which it does not own. One flag answers for the
// liveness of all tiles, whatever the area.
class PoolMaterial : public Material
{
public:
    // The attribute bears the same name as the Specular pool, which is how a text can stand in for
    // that channel's tiles.
    PoolMaterial() : m_sSpecular(this, QStringLiteral("Specular")) {}
    unsigned TextureCount() const override { return unsigned(m_aPools.size()); }
    TexturePool *Texture(unsigned i) const override { return i < m_aPools.size() ? m_aPools[i] : nullptr; }
    bool IsTextureTileLive(const AxisAlignedBoundingBox &) override { return m_bLive; }
    std::vector<TexturePool *> m_aPools;
    bool m_bLive = true;
    AttributeInstance<QString> m_sSpecular; ///< the text of a channel without tiles
};

using test::MaterialGeometry;

/// A quad whose texture coordinates span the cell (2, 3)–(3, 4); it records the calls that
/// give it texture coordinates.
class OneQuadLevel : public XSubdivisionLevel
{
public:
    explicit OneQuadLevel(MaterialGeometry &cGeometry) : XSubdivisionLevel(1, 4, 0, 0, true), m_pGeometry(&cGeometry)
    {
        const Vector aCorners[4] = {Vector(0, 0, 0), Vector(4, 0, 0), Vector(4, 4, 0), Vector(0, 4, 0)};
        for (unsigned k = 0; k < 4; ++k)
        {
            SetVertexPosition(k, aCorners[k]);
            SetQuadIndex(0, k, k);
        }
        // This has to follow the loop, because the texture coordinates are computed from the
        // vertex positions.
        AddCoordinates();
    }
    kalvex::Geometry *Geometry() const override { return m_pGeometry; }
    void RecreateUVs(bool bFlag) override
    {
        // Recording the flag shows both how often the picker asked and with which argument. Adding
        // the coordinates afterwards lets the pick go on as on any other mesh.
        m_aRecreations.push_back(bFlag);
        AddCoordinates();
    }
    void AddCoordinates()
    {
        SetTCCount(4);
        XMesh::AddFaceComponent(compTCI);
        for (unsigned k = 0; k < 4; ++k)
        {
            // Corner (0, 0) gets (2, 3) and corner (4, 4) gets (3, 4). The cell is away from the
            // origin, so a picker that forgot to take off the whole part would be noticed.
            VertexTC(k) = TC(2.f + VertexPosition(k).x / 4.f, 3.f + VertexPosition(k).y / 4.f);
            SetQuadTCI(0, k, k);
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

/// A camera whose hit and its depth are scripted.
class ScriptedCamera : public Camera
{
public:
    bool Pick(float, float, SurfacePoint &outPoint) override
    {
        // A null mesh scripts a miss and leaves the point untouched. Otherwise the hit is the same
        // wherever the cursor is, so the cursor's position matters only for view pixels.
        if (!m_pMesh)
            return false;
        outPoint.Fill(m_pMesh, 0, 0.25f, 0.75f);
        return true;
    }
    // Every point projects to the scripted depth; only z carries a meaning here.
    Vector Project(const Vector &) const override { return Vector(0, 0, m_fHitDepth); }
    float Near() const override { return 1.f; }
    float Far() const override { return 101.f; }
    Mesh *m_pMesh = nullptr;
    float m_fHitDepth = 0.5f;
};

class NamedContainer : public LayerContainer
{
public:
    QString Name(const ClassDesc * = nullptr) const override { return QStringLiteral("Specular"); }
};

class ContainedLayer : public Layer
{
public:
    explicit ContainedLayer(LayerContainer *p) : m_p(p) {}
    LayerContainer *Container() const override { return m_p; }
    LayerContainer *m_p;
};

// The blue values differ from each other and from the blue of the snapshot, the text and the
// starting colour, so blue alone identifies the source.
constexpr float s_fDiffuse = 0.5f, s_fSpecular = 0.125f;

/// A 200 × 100 view whose snapshot is grey but for the pixel under the cursor at its centre;
/// a quad hit there whose live "Diffuse" tile is a gradient; a plane over the whole view.
struct SipFixture
{
    SipFixture()
    {
        m_cGeometry.m_pMaterial = &m_cMaterial;
        // Specular comes first on purpose: a picker that took pool 0 instead of searching for
        // "Diffuse" would return blue 0.125, not 0.5.
        m_cMaterial.m_aPools = {&m_cSpecular, &m_cDiffuse};
        m_cMaterial.m_sSpecular.SetValue(QStringLiteral("colour 0.1 0.2 0.3 0.4"), Attribute::tfSilent);
        m_cSnapshot.fill(QColor(10, 20, 30));
        // The default cursor (0.5, 0.5) in a view of 200 × 100 falls on this pixel.
        m_cSnapshot.setPixel(100, 50, qRgb(255, 128, 0));
        m_cScene.m_pCamera = &m_cCamera;
        m_cScene.m_iWidth = 200;
        m_cScene.m_iHeight = 100;
        m_cScene.m_cPlane.m_cImageToScreen.SetIdentity();
        m_cScene.m_cPlane.m_fDepth = 9.f; // depth value (101 / 100)·(9 / 10) = 0.909
        m_cScene.m_pSnapshot = &m_cSnapshot;
        m_cCamera.m_pMesh = &m_cQuad;
        m_cPlaneImage->Create(2, 2, 3, Image::e8integer, false, PixelDescriptor::eRGBA);
    }
    Color Pick(float x = 0.5f, float y = 0.5f)
    {
        // The starting colour matches no source, and its alpha of 0.5 differs from the opaque
        // results, so a pick that leaves the colour alone can be recognised.
        Color c(0.7f, 0.7f, 0.7f, 0.5f);
        // The tile copy belongs to the fixture and lasts from one pick to the next, which the
        // copy-counting test relies on.
        PickSipColour(m_cScene, x, y, m_cCopy, c);
        return c;
    }
    /// The fraction of the hit's texture coordinate in its cell.
    TC HitFraction()
    {
        SurfacePoint p;
        m_cCamera.Pick(0, 0, p);
        const TC t = p.TextureCoordinate();
        // Takes off the cell's low corner (2, 3), leaving the coordinate within the tile, which is
        // also the red and green the gradient holds there.
        return TC(t.u - 2.f, t.v - 3.f);
    }

    PoolMaterial m_cMaterial;
    MaterialGeometry m_cGeometry;
    OneQuadLevel m_cQuad{m_cGeometry};
    GradientTile m_cDiffuseTile{s_fDiffuse}, m_cSpecularTile{s_fSpecular};
    NamedPool m_cDiffuse{QStringLiteral("Diffuse"), &m_cDiffuseTile};
    NamedPool m_cSpecular{QStringLiteral("Specular"), &m_cSpecularTile};
    std::unique_ptr<Image> m_cPlaneImage{dynamic_cast<Image *>(Kernel()->CreateClassInstance(ImageStore::StaticClass()))};
    ScriptedCamera m_cCamera;
    NamedContainer m_cContainer;
    ContainedLayer m_cSpecularLayer{&m_cContainer};
    QImage m_cSnapshot{200, 100, QImage::Format_RGB32};
    SipScene m_cScene;
    SipTileCopy m_cCopy;
};

void ExpectColour(const Color &c, float r, float g, float b, float a, const char *pWhat)
{
    // The tolerance is far below one 8-bit step (about 0.004), so a result that passed through 8
    // bits by mistake would generally fail.
    EXPECT_NEAR(c.r, r, 1e-5f) << pWhat;
    EXPECT_NEAR(c.g, g, 1e-5f) << pWhat;
    EXPECT_NEAR(c.b, b, 1e-5f) << pWhat;
    EXPECT_NEAR(c.a, a, 1e-5f) << pWhat;
}

} // namespace

// Each case changes a default fixture, in which a live Diffuse tile is hit, and names the source
// the colour must then come from.
TEST(ColorsipPick, SourcesOfTheColour)
{
    const float fOrangeG = 128.f / 255.f;
    struct Case
    {
        const char *pWhat;
        void (*fSetUp)(SipFixture &);
        enum { View, Tile, Kept, Text, Black } eSource;
    };
    const Case aCases[] = {
        {"a live tile gives its texel", [](SipFixture &) {}, Case::Tile},
        {"nothing hit gives the view pixel", [](SipFixture &f) { f.m_cCamera.m_pMesh = nullptr; }, Case::View},
        {"a tile not live gives the view pixel", [](SipFixture &f) { f.m_cMaterial.m_bLive = false; }, Case::View},
        {"no material gives the view pixel", [](SipFixture &f) { f.m_cGeometry.m_pMaterial = nullptr; }, Case::View},
        {"no matching channel keeps the colour", [](SipFixture &f) { f.m_cDiffuse.m_sName = QStringLiteral("Bump"); },
         Case::Kept},
        {"a channel without tiles gives its text",
         [](SipFixture &f) { f.m_cScene.m_pActivePaintLayer = &f.m_cSpecularLayer; f.m_cSpecular.m_iMode = 0; },
         Case::Text},
        {"a plane in front with a picture gives the view pixel",
         [](SipFixture &f) { f.m_cScene.m_cPlane.m_bVisible = true; f.m_cScene.m_cPlane.m_pImage = f.m_cPlaneImage.get();
             // A hit depth of 0.95 lies beyond the plane's 0.909, so the plane covers the mesh.
             f.m_cCamera.m_fHitDepth = 0.95f; },
         Case::View},
        {"a plane behind the hit gives the tile",
         [](SipFixture &f) { f.m_cScene.m_cPlane.m_bVisible = true; f.m_cScene.m_cPlane.m_pImage = f.m_cPlaneImage.get();
             // Here 0.5 is less than 0.909, so the mesh covers the plane.
             f.m_cCamera.m_fHitDepth = 0.5f; },
         Case::Tile},
        {"a hidden plane in front gives the tile",
         [](SipFixture &f) { f.m_cScene.m_cPlane.m_pImage = f.m_cPlaneImage.get(); f.m_cCamera.m_fHitDepth = 0.95f; },
         Case::Tile},
        {"a plane in front without a picture gives the tile",
         [](SipFixture &f) { f.m_cScene.m_cPlane.m_bVisible = true; f.m_cCamera.m_fHitDepth = 0.95f; }, Case::Tile},
        {"no snapshot gives black",
         [](SipFixture &f) { f.m_cCamera.m_pMesh = nullptr; f.m_cScene.m_pSnapshot = nullptr; }, Case::Black},
    };
    for (const Case &c : aCases)
    {
        // A fresh fixture for each case keeps one set-up from leaking into the next.
        SipFixture f;
        c.fSetUp(f);
        const Color cPicked = f.Pick();
        const TC t = f.HitFraction();
        switch (c.eSource)
        {
        case Case::View: ExpectColour(cPicked, 1.f, fOrangeG, 0.f, 1.f, c.pWhat); break;
        case Case::Tile: ExpectColour(cPicked, t.u, t.v, s_fDiffuse, 1.f, c.pWhat); break;
        case Case::Kept: ExpectColour(cPicked, 0.7f, 0.7f, 0.7f, 0.5f, c.pWhat); break;
        case Case::Text: ExpectColour(cPicked, 0.1f, 0.2f, 0.3f, 0.4f, c.pWhat); break;
        case Case::Black: ExpectColour(cPicked, 0.f, 0.f, 0.f, 1.f, c.pWhat); break;
        }
    }
}

TEST(ColorsipPick, TheTileOfTheHitsCellIsAskedFor)
{
    SipFixture f;
    f.Pick();
    // The hit lies inside the quad's cell, so the area asked for is the whole unit cell around it,
    // with z at 0, and not just the point.
    EXPECT_EQ(f.m_cDiffuse.m_cAskedArea.low, Vector(2, 3, 0));
    EXPECT_EQ(f.m_cDiffuse.m_cAskedArea.high, Vector(3, 4, 0));
}

TEST(ColorsipPick, AnActivePaintLayerNamesTheChannel)
{
    SipFixture f;
    f.m_cScene.m_pActivePaintLayer = &f.m_cSpecularLayer;
    const TC t = f.HitFraction();
    // Both tiles hold the same red and green, so only the blue of 0.125 proves that Specular was
    // read.
    ExpectColour(f.Pick(), t.u, t.v, s_fSpecular, 1.f, "the container's channel, not Diffuse");
}

TEST(ColorsipPick, AViewPixelOutsideTheSnapshotIsBlack)
{
    SipFixture f;
    f.m_cCamera.m_pMesh = nullptr;
    // The cursor is scaled by the scene's width: 0.75 · 400 = 300 is past the snapshot's 200
    // columns, while 0.25 · 400 = 100 meets the orange pixel.
    f.m_cScene.m_iWidth = 400; // larger than the snapshot
    ExpectColour(f.Pick(0.75f, 0.5f), 0.f, 0.f, 0.f, 1.f, "beyond the snapshot");
    ExpectColour(f.Pick(0.25f, 0.5f), 1.f, 128.f / 255.f, 0.f, 1.f, "the snapshot's pixel (100, 50)");
}

TEST(ColorsipPick, AMeshWithoutTextureCoordinatesGetsThemFirst)
{
    SipFixture f;
    f.m_cQuad.DropCoordinates();
    f.Pick();
    // Comparing the whole list checks that there was exactly one call, and that it passed false.
    EXPECT_EQ(f.m_cQuad.m_aRecreations, std::vector<bool>{false});
    EXPECT_TRUE(f.m_cQuad.HasTC());
}

// The copy is reused while the same tile is unchanged, and made again when the tile's content
// changed, when another tile is read, or after the copy is forgotten at a stroke's start.
TEST(ColorsipPick, TheTileCopyFollowsTheTilesContent)
{
    SipFixture f;
    f.Pick();
    // The cursor moves but the scripted hit does not, so the same tile is read and the count stays
    // at 1.
    f.Pick(0.4f, 0.6f);
    EXPECT_EQ(f.m_cDiffuseTile.m_iCopies, 1);
    f.m_cDiffuseTile.m_fBlue = 0.25f;
    // The tile object stays the same, so this notice is what tells the picker that its copy is out
    // of date.
    f.m_cDiffuseTile.ContentChanged();
    EXPECT_NEAR(f.Pick().b, 0.25f, 1e-5f) << "paint added to the same tile is seen";
    EXPECT_EQ(f.m_cDiffuseTile.m_iCopies, 2);
    // Nothing in the tile has changed since the last copy, so the third copy comes from forgetting
    // alone.
    f.m_cCopy.Forget();
    f.Pick();
    EXPECT_EQ(f.m_cDiffuseTile.m_iCopies, 3);
}
