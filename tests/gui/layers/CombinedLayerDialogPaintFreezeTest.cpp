// Freezing from the active paint layer: each vertex gets the mean of one minus the paint's
// brightness over the corners that use it, for every geometry of the panel's material.
#include "LayerPanelFixture.h"

#include "Color.h"
#include "Image.h"
#include "ImageStore/ImageStore.h"
#include "Texture.h"
#include "support/ClassRegistryScope.h"

#include <map>

namespace kalvex::test {
namespace {

using GUI::CombinedLayerDialog;

/// A 2 × 2 tile of known colours, copied upside down as a texture's pixels are.
class KnownTile : public Texture
{
public:
    explicit KnownTile(enum Image::Format eFormat) : m_eFormat(eFormat) {}
    // Ignores the flag, the tile and the channel order asked for: the target becomes the same 2 ×
    // 2 picture in RGBA order, in the format given at construction.
    void CopyTo(Image *pTarget, bool, const ImgTile *, PixelDescriptor::MemoryChannelOrder) override
    {
        pTarget->Create(2, 2, 3, m_eFormat, false, PixelDescriptor::eRGBA);
        // With the weights used in the test below, the brightnesses are 1, 0, 0.524 (0.06 + 0.354
        // + 0.11) and 0.5, so a pixel taken from the wrong place shows in the result.
        const Color aColors[] = {Color(1.0f, 1.0f, 1.0f, 1.0f), Color(0.0f, 0.0f, 0.0f, 1.0f),
                                 Color(0.2f, 0.6f, 1.0f, 1.0f), Color(0.5f, 0.5f, 0.5f, 1.0f)};
        for (unsigned i = 0; i < 4; ++i)
            pTarget->SetColorAt(i % 2, i / 2, aColors[i]);
    }
    enum Image::Format m_eFormat;
};

/// A paint layer whose one tile covers the unit UV square.
class KnownPaintLayer : public Layer, public TexturePool
{
public:
    explicit KnownPaintLayer(enum Image::Format eFormat) : m_cTile(eFormat) {}
    const ClassDesc *RuntimeClass() const override { return TexturePool::StaticClass(); }
    void SetName(const QString &sName) override { TexturePool::SetName(sName); }
    // Only the low corner decides, and the upper bound is excluded: an area starting at (0, 0)
    // gets the tile, one starting at (1, 0) gets null. The tile is a member, so the pointer is
    // good only while the layer lives.
    Texture *Tile(const AxisAlignedBoundingBox &cArea, bool) override
    {
        const bool bInside = cArea.low.x >= 0.0f && cArea.low.x < 1.0f && cArea.low.y >= 0.0f && cArea.low.y < 1.0f;
        return bInside ? &m_cTile : nullptr;
    }
    KnownTile m_cTile;
};

/// A texture coordinate per corner from its position, so that the right-hand quad's outer
/// corners lie outside the tile.
void AddCornerTCs(XSubdivisionLevel &cLevel)
{
    // Each corner gets an entry of its own, numbered 4 * f + k, so faces share no coordinate even
    // where they share a vertex. The entries must exist before they are written.
    cLevel.SetTCCount(4 * cLevel.FaceCount());
    cLevel.AddFaceComponent(Topology::compTCI);
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < 4; ++k)
        {
            const Vector &p = cLevel.QuadVertexPosition(f, k);
            // x = 0, 1 and 2 give u = 0.05, 0.65 and 1.25; y = 0 and 1 give v = 0.05 and 0.95.
            // Just the corners at x = 2 leave the unit square.
            cLevel.VertexTC(4 * f + k) = TC(0.6f * p.x + 0.05f, 0.9f * p.y + 0.05f);
            cLevel.SetQuadTCI(f, k, 4 * f + k);
        }
}

class PaintFreeze : public LayerPanelFixture
{
protected:
    PaintFreeze()
    {
        // The value is not used; the volatile pointer keeps the reference to ImageStore from being
        // optimised away.
        [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
        // m_cScope is a member, so it is already built when this class is registered.
        new ClassDesc(MeshFreezer::StaticClass(), MeshFreezer::StaticClass(), QStringLiteral("RecordingFreezer"),
                      QStringLiteral("Recording Freezer"), &CreateInstancesOf<RecordingFreezer>, 1000, 0);
        RecordingFreezer::s_aFrozen.clear();
        Services().m_cScene.m_aGeometryList.clear();
    }
    /// A geometry of two quads with the material, listed in the scene.
    std::unique_ptr<XGeometry> AddGeometry(Material *pMaterial)
    {
        // The caller owns the geometry while the scene's list holds a bare pointer, so the list
        // has to be emptied before the geometry goes.
        auto pGeometry = std::make_unique<XGeometry>();
        pGeometry->AddLevel(MakeLevel(Grid(2, 1)).release(), false);
        AddCornerTCs(*pGeometry->GetLowestLevel());
        pGeometry->SetMaterial(pMaterial);
        Services().m_cScene.m_aGeometryList << pGeometry.get();
        return pGeometry;
    }
    ~PaintFreeze() override { Services().m_cScene.m_aGeometryList.clear(); }

    ClassRegistryScope m_cScope;
};

TEST_F(PaintFreeze, DarkPaintFreezesEveryGeometryOfTheMaterial)
{
    for (enum Image::Format eFormat : {Image::e8integer, Image::e32float})
    {
        SCOPED_TRACE(int(eFormat));
        // Entries are keyed by the address of a level, and a level of the second round may get the
        // address of one from the first.
        RecordingFreezer::s_aFrozen.clear();
        std::unique_ptr<XGeometry> pMain = AddGeometry(&m_cMaterial);
        std::unique_ptr<XGeometry> pSharing = AddGeometry(&m_cMaterial);
        PaintTestMaterial cOtherMaterial;
        std::unique_ptr<XGeometry> pOther = AddGeometry(&cOtherMaterial);
        Interface().SetActiveGeometry(pMain.get());
        KnownPaintLayer cLayer(eFormat);
        Interface().SetActivePaintLayer(&cLayer);
        CombinedLayerDialog *pPanel = NewPanel();
        pPanel->SwitchToSystem(0);
        ClearRecording();
        pPanel->OnFreezeFromPaint();
        EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("freezefrompaintlayer")});

        // The expected weights, read from the tile as it lies upright.
        std::unique_ptr<Image> pImage(dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass())));
        cLayer.m_cTile.CopyTo(pImage.get(), false, nullptr, PixelDescriptor::eRGBA);
        pImage->VerticalFlip();
        const auto Bright = [&](float r, float g, float b) { return 0.3f * r + 0.59f * g + 0.11f * b; };
        // The range is needed for the floating-point format alone. Black and white in the tile
        // make it run from 0 to 1, so the division below is not by zero.
        float fDarkest = 1.0f, fBrightest = 0.0f;
        for (unsigned y = 0; y < 2; ++y)
            for (unsigned x = 0; x < 2; ++x)
            {
                const float f = Bright(pImage->ValueAt(x, y, 0u), pImage->ValueAt(x, y, 1u), pImage->ValueAt(x, y, 2u));
                fDarkest = std::min(fDarkest, f);
                fBrightest = std::max(fBrightest, f);
            }
        const XSubdivisionLevel &cLevel = *pMain->GetLowestLevel();
        std::vector<float> aSum(cLevel.VertexCount(), 0.0f);
        std::vector<int> aCount(cLevel.VertexCount(), 0);
        for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
            for (unsigned k = 0; k < 4; ++k)
            {
                // A copy, since Normalize changes it; the check for lying outside needs the
                // coordinate as stored.
                TC t = cLevel.QuadVertexTC(f, k);
                if (t.u >= 1.0f || t.v >= 1.0f)
                    continue;
                t.Normalize();
                // v runs upwards and the rows of the upright picture downwards, so v is turned
                // over.
                float b = Bright(pImage->ValueAt(t.u, 1.0f - t.v, 0u), pImage->ValueAt(t.u, 1.0f - t.v, 1u),
                                 pImage->ValueAt(t.u, 1.0f - t.v, 2u));
                if (eFormat == Image::e32float)
                    b = (b - fDarkest) / (fBrightest - fDarkest);
                // Dark paint freezes: a black corner adds 1, a white one 0.
                aSum[cLevel.QuadIndex(f, k)] += 1.0f - b;
                ++aCount[cLevel.QuadIndex(f, k)];
            }
        // Asked with count first, because operator[] on the map would add an empty entry for a
        // level that was not frozen.
        ASSERT_EQ(RecordingFreezer::s_aFrozen.count(&cLevel), 1u);
        const std::vector<float> &aWeights = RecordingFreezer::s_aFrozen[&cLevel];
        ASSERT_EQ(aWeights.size(), size_t(cLevel.VertexCount()));
        // A vertex without a counted corner is expected at 0, which also avoids dividing by a zero
        // count.
        for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
            EXPECT_NEAR(aWeights[v], aCount[v] ? aSum[v] / float(aCount[v]) : 0.0f, 1e-4f) << "vertex " << v;
        EXPECT_EQ(aWeights[2], 0.0f) << "a vertex whose corners lie outside every tile stays free";
        EXPECT_GT(aWeights[1], 0.0f);
        EXPECT_EQ(RecordingFreezer::s_aFrozen[pSharing->GetLowestLevel()], aWeights)
            << "the geometry sharing the material";
        EXPECT_EQ(RecordingFreezer::s_aFrozen.count(pOther->GetLowestLevel()), 0u)
            << "another material's geometry is left alone";
        // The layer and the geometries end with this round, so the interface, the panel and the
        // scene must let go of them first.
        Interface().SetActivePaintLayer(nullptr);
        Interface().SetActiveGeometry(m_pGeometry);
        ClosePanel(pPanel);
        Services().m_cScene.m_aGeometryList.clear();
    }
}

TEST_F(PaintFreeze, ALevelWithoutTextureCoordinatesIsNotRead)
{
    // The fixture's own geometry does not go through AddCornerTCs, so its level has no texture
    // coordinates to look the paint up with; a status message of type 1 is expected instead of
    // weights.
    Services().m_cScene.m_aGeometryList << m_pGeometry;
    KnownPaintLayer cLayer(Image::e8integer);
    Interface().SetActivePaintLayer(&cLayer);
    CombinedLayerDialog *pPanel = NewPanel();
    pPanel->SwitchToSystem(0);
    pPanel->OnFreezeFromPaint();
    EXPECT_TRUE(RecordingFreezer::s_aFrozen.empty());
    ASSERT_FALSE(Services().m_cApplication.m_aStatus.empty());
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_iType, 1);
}

} // namespace
} // namespace kalvex::test
