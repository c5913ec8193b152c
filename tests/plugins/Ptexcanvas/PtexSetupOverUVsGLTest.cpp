// The per-face set-up of a grid painted through ordinary UVs, with the real map extraction
// (its own executable: the other paint tests register extractions of their own): the layers
// and masks move into the per-face material, and every face keeps its paint at its centre.
#include "plugins/Tintcarry/TransferFixture.h"

#include "PtexcanvasTestDialogs.h"

#include "Ptexcanvas/PtexcanvasPreferences.h"

#include "AttributeInstance.h"
#include "Preferences.h"
#include "Tintcarry/LayerWalk.h"
#include "scene/SceneTestSupport.h"

#include <QtCore/QTemporaryDir>

#include <array>
#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace kalvex::test {

/// A material made with one paint channel "Diffuse".
class DiffuseMaterial : public PaintTestMaterial
{
    KALVEX_DECLARE_CLASS(DiffuseMaterial)

public:
    DiffuseMaterial() { AddChannel(QStringLiteral("Diffuse")); }
};

} // namespace kalvex::test

ClassDesc DiffuseMaterial::s_cMyClass(Material::StaticClass(), Material::StaticClass(), QStringLiteral("DiffuseMaterial"),
                                      QStringLiteral("DiffuseMaterial"), &DiffuseMaterial::CreateInstances, -1000, 0);

namespace {

// The layer description is built from this size too, so the 128 × 128 × 4 = 65536 bytes that
// PaintTexels returns match one tile of a layer.
constexpr int s_iUVSize = 128;

/// Smooth paint over the ordinary UVs, so that the resampling changes it little.
std::array<uint8_t, 4> Paint(float u, float v, bool bMask)
{
    if (bMask)
        return {uint8_t(std::lround(50 + 200 * u)), uint8_t(std::lround(50 + 200 * u)), uint8_t(std::lround(50 + 200 * u)), 255};
    // For u and v in 0..1 the factors keep each channel inside a byte: red 30..230, green 220..40,
    // blue 60..240, the last reached at u + v = 2. Larger factors would wrap in the cast.
    return {uint8_t(std::lround(30 + 200 * u)), uint8_t(std::lround(220 - 180 * v)), uint8_t(std::lround(60 + 90 * (u + v))),
            255};
}

std::vector<uint8_t> PaintTexels(bool bMask)
{
    std::vector<uint8_t> a(size_t(s_iUVSize) * s_iUVSize * 4);
    for (int y = 0; y < s_iUVSize; ++y)
        for (int x = 0; x < s_iUVSize; ++x)
        {
            // Samples at texel centres: x = 0 gives u = 0.5 / 128 ≈ 0.0039, hence red
            // lround(30.78) = 31. Rows run with growing v, the order in which TexelAt reads them
            // back.
            const auto c = Paint((x + 0.5f) / s_iUVSize, (y + 0.5f) / s_iUVSize, bMask);
            std::copy(c.begin(), c.end(), a.begin() + (size_t(y) * s_iUVSize + size_t(x)) * 4);
        }
    return a;
}

/// The texture coordinate at the centre of the quad.
TC FaceCentre(const XSubdivisionLevel &cLevel, unsigned f)
{
    TC c(0.0f, 0.0f);
    for (unsigned k = 0; k < 4; ++k)
    {
        c.u += cLevel.QuadVertexTC(f, k).u / 4.0f;
        c.v += cLevel.QuadVertexTC(f, k).v / 4.0f;
    }
    return c;
}

/// The texel of the layer under the UV.
std::array<int, 4> TexelAt(TextureSet &cLayer, const TC &c)
{
    // floor rather than a plain cast, so that a coordinate below zero finds its own tile: u =
    // -0.25 gives tile -1 and the fraction 0.75 in it.
    const int tu = int(std::floor(c.u)), tv = int(std::floor(c.v));
    Texture *pTile = cLayer.Tile(UVCell(tu, tv), true);
    // No byte can be -1, so a tile that is missing after the set-up differs from the painted alpha
    // 255 by 256 and fails the comparison.
    if (!pTile)
        return {-1, -1, -1, -1};
    const unsigned T = pTile->Width();
    const std::vector<uint8_t> a = ReadTile(*pTile);
    // The clamp covers a fraction that rounds up to 1: for a tiny negative u the floor is -1, and
    // u + 1 can become 1.0f, which would index texel T, one past the row.
    const size_t x = std::min<size_t>(T - 1, size_t((c.u - float(tu)) * float(T)));
    const size_t y = std::min<size_t>(T - 1, size_t((c.v - float(tv)) * float(T)));
    const uint8_t *p = &a[(y * T + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

} // namespace

TEST(PtexSetupOverUVs, LayersAndMasksMoveIntoThePerFaceMaterialAndKeepTheirPaint)
{
    KALVEX_REQUIRE_GL_VIEW();
    [[maybe_unused]] const ClassDesc *volatile pImageClass = ImageStore::StaticClass();
    static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
    (void)s_pPreferences;
    QTemporaryDir cTemporary;
    // The kernel's preferences outlive the test while the temporary folder goes with cTemporary,
    // so the old path is kept here and put back at the end.
    const QString sPreviousFolder = Kernel()->Preferences()->temppath.Value();
    Kernel()->Preferences()->temppath.SetValue(cTemporary.path(), Attribute::tfSilent);
    ptexcanvas::RegisterPreferences();
    if (auto *pTile = dynamic_cast<AttributeInstance<int> *>(Kernel()->Preferences()->AttributeByID(QStringLiteral("PTEX Tile size"))))
        pTile->SetValue(256, Attribute::tfSilent);
    ptexcanvas::BaseFaceExponent = 5;

    SceneFixture cScene;
    TestController cController;
    DiffuseMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Grid"));
    XGeometry *pGrid = cScene.AddGeometry(Grid(4, 4));
    pGrid->SetName(QStringLiteral("grid"));
    pGrid->SetMaterial(&cMaterial);
    cScene.m_pScene->SetActiveGeometry(pGrid);
    XSubdivisionLevel &cLevel = *pGrid->GetLowestLevel();
    MapTCsFromPositions(cLevel, 0.25f);
    cLevel.CreateExpandedTCs();
    ASSERT_TRUE(cLevel.HasTC());

    const QString sDescription = QStringLiteral("<%1,black,transparent,8,png>").arg(s_iUVSize);
    auto *pChannel = dynamic_cast<TextureChannel *>(cMaterial.Texture(0));
    ASSERT_NE(pChannel, nullptr);
    // Whether or not the channel starts with a layer, layer 0 exists afterwards and gets the same
    // description and name.
    if (pChannel->LayerCount() == 0)
        PaintMaterial::AddLayer(pChannel, QStringLiteral("Diffuse Background"), sDescription);
    dynamic_cast<TextureSet *>(pChannel->Layer(0))->OwnPool()->SetFileName(sDescription);
    pChannel->Layer(0)->SetName(QStringLiteral("Diffuse Background"));
    TextureSet *pPaint = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"), sDescription);
    TextureSet *pMask = PaintMaterial::AddMask(pChannel, pPaint, QStringLiteral("Fade"));
    // AddMask takes no description, so the mask's pool gets it here, before its tile is fetched
    // and written.
    pMask->OwnPool()->SetFileName(sDescription);
    TextureSet *pOther = PaintMaterial::AddLayer(pChannel, QStringLiteral("Other"), sDescription);
    WriteTile(*pPaint->Tile(UVCell(0, 0), true), PaintTexels(false));
    WriteTile(*pMask->Tile(UVCell(0, 0), true), PaintTexels(true));
    WriteTile(*pOther->Tile(UVCell(0, 0), true), PaintTexels(true));
    pChannel->SetActiveLayer(pOther);

    // Flat list with three entries a face, in the order paint, mask, other: the mask of face 2
    // sits at 2 * 3 + 1 = 7. It has to be filled before the set-up, which replaces the UVs that
    // FaceCentre reads.
    std::vector<std::array<int, 4>> aBefore;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (TextureSet *pLayer : {pPaint, pMask, pOther})
            aBefore.push_back(TexelAt(*pLayer, FaceCentre(cLevel, f)));

    Ptexcanvas &c = cController.m_cController;
    // Runs when the dialog opens and sends "2", the done action, so that PtexSetupCommand()
    // completes without a user.
    cController.m_pDialogs->m_fWhenOpen = [&] { c.SetAttributeValue(QStringLiteral("RadialcmdMap"), QStringLiteral("2")); };
    c.UpdateMenuItemStatus(true);
    PtexSetupCommand();

    EXPECT_EQ(cLevel.AttributeValue(QStringLiteral("isptexuvlayout")), QStringLiteral("true"));
    Material *pPerFace = pGrid->Material();
    ASSERT_NE(pPerFace, nullptr);
    EXPECT_EQ(pPerFace->Name(), QStringLiteral("Grid (ptex)"));
    auto *pNewChannel = dynamic_cast<TextureChannel *>(pPerFace->Texture(0));
    ASSERT_NE(pNewChannel, nullptr);
    TextureSet *pNewPaint = nullptr, *pNewOther = nullptr, *pNewMask = nullptr;
    for (unsigned l = 0; l < pNewChannel->LayerCount(); ++l)
    {
        auto *pLayer = dynamic_cast<TextureSet *>(pNewChannel->Layer(l));
        if (pLayer && pLayer->Name() == QStringLiteral("Paint"))
            pNewPaint = pLayer;
        if (pLayer && pLayer->Name() == QStringLiteral("Other"))
            pNewOther = pLayer;
    }
    ASSERT_NE(pNewPaint, nullptr) << "the layers move under their own names";
    ASSERT_NE(pNewOther, nullptr) << "not only the active one";
    const std::vector<Layer *> aMasks = tintcarry::ChildLayers(pNewPaint);
    ASSERT_EQ(aMasks.size(), 1u);
    pNewMask = dynamic_cast<TextureSet *>(aMasks[0]);
    ASSERT_NE(pNewMask, nullptr);

    int iWorst = 0;
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        const TC cCentre = FaceCentre(cLevel, f);
        // Has to keep the order of the loop that filled aBefore, or f * 3 + i would compare
        // different layers.
        const TextureSet *aNew[] = {pNewPaint, pNewMask, pNewOther};
        for (size_t i = 0; i < 3; ++i)
        {
            const std::array<int, 4> cNow = TexelAt(*const_cast<TextureSet *>(aNew[i]), cCentre);
            for (size_t k = 0; k < 4; ++k)
                iWorst = std::max(iWorst, std::abs(cNow[k] - aBefore[f * 3 + i][k]));
        }
    }
    // One texel of the source paint changes a channel by at most 200 / 128 ≈ 1.6, so a limit of 4
    // leaves room for resampling and rounding.
    EXPECT_LE(iWorst, 4) << "every face keeps its paint at its centre";

    // The geometry lets go of the material first, then the scene, and the delete comes last, so
    // that neither is left with a pointer to a deleted material.
    pGrid->SetMaterial(nullptr);
    cScene.m_pScene->RemoveChild(pPerFace);
    delete pPerFace;
    ptexcanvas::BaseFaceExponent = 6;
    Kernel()->Preferences()->temppath.SetValue(sPreviousFolder, Attribute::tfSilent);
}
