// The per-face set-up with paint on the graphics card: UV paint layers deleted, per-face
// materials made, rows chosen, layouts moved with their tiles after a merge, and the whole
// "PTEX Setup..." with its Done played by recording dialogs.
#include "plugins/Tintcarry/TransferFixture.h"

#include "PtexcanvasTestDialogs.h"

#include "Ptexcanvas/PtexcanvasPreferences.h"

#include "AttributeInstance.h"
#include "Preferences.h"
#include "scene/SceneTestSupport.h"

#include <algorithm>
#include <array>
#include <cmath>

using namespace kalvex;
using namespace kalvex::test;

namespace kalvex::test {

/// A material that is made with one paint channel "Diffuse" and a setting of its own.
class ChannelMaterial : public PaintTestMaterial
{
    KALVEX_DECLARE_CLASS(ChannelMaterial)

public:
    // Runs for every instance, so one freshly made through the class description already has the
    // channel that a per-face copy needs.
    ChannelMaterial() { AddChannel(QStringLiteral("Diffuse")); }
    // Registered under its name, which is how the test compares the original's value with the
    // copy's.
    AttributeInstance<float> m_fGloss{this, QStringLiteral("Gloss")};
};

/// A material whose fresh instances have no channel: no per-face copy can be made of it.
class BareMaterial : public PaintTestMaterial
{
    // Its test adds "Diffuse" to the original by hand; a new instance lacks it, and the difference
    // makes the copy unusable.
    KALVEX_DECLARE_CLASS(BareMaterial)
};

} // namespace kalvex::test

ClassDesc ChannelMaterial::s_cMyClass(Material::StaticClass(), Material::StaticClass(), QStringLiteral("ChannelMaterial"),
                                      QStringLiteral("ChannelMaterial"), &ChannelMaterial::CreateInstances, -1000, 0);
ClassDesc BareMaterial::s_cMyClass(Material::StaticClass(), Material::StaticClass(), QStringLiteral("BareMaterial"),
                                   QStringLiteral("BareMaterial"), &BareMaterial::CreateInstances, -1000, 0);

namespace {

// Has to agree with the 256 in the tile file below, because the texels written to the tiles are
// counted from it.
constexpr unsigned s_iSetupTile = 256;
const QString s_sSetupTileFile = QStringLiteral("<256,black,transparent,8,png>");

struct PtexSetup : testing::Test
{
    void SetUp() override
    {
        KALVEX_REQUIRE_GL_VIEW();
        static Preferences *s_pPreferences = Kernel()->Preferences() ? Kernel()->Preferences() : new Preferences();
        (void)s_pPreferences;
        ptexcanvas::RegisterPreferences();
        // Comes after the registration, which provides the attribute. If there is no integer
        // attribute of that name, nothing is set.
        if (auto *pTile = dynamic_cast<AttributeInstance<int> *>(
                Kernel()->Preferences()->AttributeByID(QStringLiteral("PTEX Tile size"))))
            pTile->SetValue(int(s_iSetupTile), Attribute::tfSilent);
        // A global that outlives the fixture, so TearDown sets it to 6 for whatever test runs next
        // in the process.
        ptexcanvas::BaseFaceExponent = 5;
    }
    void TearDown() override
    {
        // TearDown runs before the fixture's members are destroyed, so the geometries are still
        // there to let go of their materials.
        for (XGeometry *pGeometry : m_aGeometries)
            pGeometry->SetMaterial(nullptr);
        ptexcanvas::BaseFaceExponent = 6;
    }

    // A null material is allowed and leaves the geometry without one. The geometry is remembered
    // for TearDown, so tests should add theirs through this method. The order of the calls matters
    // to tests that depend on the order of the meshes.
    XGeometry *Add(const PlainMesh &cMesh, const QString &sName, Material *pMaterial)
    {
        XGeometry *pGeometry = m_cScene.AddGeometry(cMesh);
        pGeometry->SetName(sName);
        if (pMaterial)
            pGeometry->SetMaterial(pMaterial);
        m_aGeometries.push_back(pGeometry);
        return pGeometry;
    }
    /// A per-face layout of the level's own kind: its coordinates in row r (from v0 on).
    static void LayOutInRow(XSubdivisionLevel &cLevel, float v0, float fHeight = 0.5f)
    {
        // A 2 × 2 grid scaled by 0.25 covers 0 to 0.5 in both directions, which is the 0.5 divided
        // out below.
        MapTCsFromPositions(cLevel, 0.25f);
        // Stretches v to fHeight and moves it up to v0. With v0 = 3.5 and a height of 1, v = 0.5
        // becomes 4.5, so the layout lies in rows 3 and 4.
        for (unsigned t = 0; t < cLevel.TCCount(); ++t)
            cLevel.VertexTC(t).v = v0 + cLevel.VertexTC(t).v / 0.5f * fHeight;
        // Called once the coordinates have their final values.
        cLevel.CreateExpandedTCs();
        // Marks the level as having a per-face layout; the set-up sets the same attribute itself,
        // as the cube's test checks.
        cLevel.SetAttributeValue(QStringLiteral("isptexuvlayout"), QStringLiteral("true"));
    }
    // The lower edge of the layout. For a layout that starts on a whole number this is its row.
    static float MinimumV(XGeometry *pGeometry) { return pGeometry->GetLowestLevel()->TCBoundingBox().low.y; }

    SceneFixture m_cScene;
    // Declared after the scene and so destroyed before it.
    TestController m_cController;
    std::vector<XGeometry *> m_aGeometries;
};

} // namespace

TEST_F(PtexSetup, DeleteThemLeavesTheBaseLayersAndStopsAtAMeshWithoutMaterial)
{
    PaintMaterial cSkin(QStringLiteral("Skin"));
    TextureChannel *pColor = cSkin.AddChannel(QStringLiteral("Color"));
    TextureChannel *pBump = cSkin.AddChannel(QStringLiteral("Bump"));
    // Kept to check later that the layer left over is this very one and not just any single layer.
    Layer *pBase = pColor->Layer(0);
    PaintMaterial::AddLayer(pColor, QStringLiteral("One"));
    PaintMaterial::AddLayer(pColor, QStringLiteral("Two"));
    ASSERT_EQ(pColor->LayerCount(), 3u);
    const unsigned iBumpLayers = pBump->LayerCount();
    // Added before the painted mesh, so that the controller meets the mesh without material first.
    XGeometry *pBare = Add(Grid(1, 1), QStringLiteral("bare"), nullptr);
    XGeometry *pPainted = Add(Grid(1, 1), QStringLiteral("painted"), &cSkin.m_cMaterial);
    for (XGeometry *pGeometry : {pBare, pPainted})
        pGeometry->ActiveLevel()->SetFaceSelected(0, true, false, false);

    // The mesh without material comes first: nothing changes, nothing is refreshed.
    m_cController.m_cController.CollectMeshes();
    // Counted from here, as setting up the scene may already have rebuilt the panels.
    const int iRefreshes = m_cScene.m_cServices.m_cLayerPanels.m_iRebuilds;
    m_cController.m_cController.DeleteUVPaintLayers();
    EXPECT_EQ(pColor->LayerCount(), 3u);
    EXPECT_EQ(m_cScene.m_cServices.m_cLayerPanels.m_iRebuilds, iRefreshes);

    // With a material on the first mesh the same call goes through. The meshes are not collected
    // again, so the controller works on the list it already had.
    pBare->SetMaterial(&cSkin.m_cMaterial);
    m_cController.m_cController.DeleteUVPaintLayers();
    // Both meshes now share one material; its two added layers go and the base layer stays.
    EXPECT_EQ(pColor->LayerCount(), 1u);
    EXPECT_EQ(pColor->Layer(0), pBase);
    // The channel without added layers must come through unchanged.
    EXPECT_EQ(pBump->LayerCount(), iBumpLayers);
    EXPECT_EQ(m_cScene.m_cServices.m_cLayerPanels.m_iRebuilds, iRefreshes + 1) << "refreshed once";
}

TEST_F(PtexSetup, PerFaceMaterialsAreCopiesMadeOnceOfEachMaterial)
{
    ChannelMaterial cSkin;
    cSkin.SetName(QStringLiteral("Skin"));
    cSkin.m_fGloss.SetValue(0.75f, Attribute::tfSilent);
    BareMaterial cBare;
    cBare.SetName(QStringLiteral("Bare"));
    cBare.AddChannel(QStringLiteral("Diffuse"));
    // Its name already ends in the suffix, so it must be taken as a per-face material and not
    // copied again.
    ChannelMaterial cAlready;
    cAlready.SetName(QStringLiteral("Done (ptex)"));
    // Two meshes share cSkin, to show that copies are made per material and not per mesh. The last
    // mesh has no material and must not stop the others.
    for (auto [pMaterial, sName] : {std::pair<Material *, const char *>{&cSkin, "a"}, {&cSkin, "b"}, {&cBare, "c"},
                                    {&cAlready, "d"}, {nullptr, "e"}})
        Add(Grid(1, 1), QString::fromLatin1(sName), pMaterial)->ActiveLevel()->SetFaceSelected(0, true, false, false);
    Ptexcanvas &c = m_cController.m_cController;
    ASSERT_EQ(c.CollectMeshes(), 5);

    // Goes through the kernel's whole list of nodes and not just the meshes' materials, so a
    // surplus copy that no mesh uses is found as well.
    auto PerFace = [](const QString &sName) {
        std::vector<Material *> a;
        for (Node *p = Node::First(); p; p = p->Next())
            if (auto *pMaterial = dynamic_cast<Material *>(p); pMaterial && pMaterial->Name() == sName)
                a.push_back(pMaterial);
        return a;
    };
    c.EnsurePtexMaterials();
    // The second call must find the copy made by the first. A copy for each mesh and call would
    // give four of "Skin (ptex)".
    c.EnsurePtexMaterials();
    const std::vector<Material *> aSkin = PerFace(QStringLiteral("Skin (ptex)"));
    ASSERT_EQ(aSkin.size(), 1u) << "made once, then reused";
    EXPECT_NE(dynamic_cast<ChannelMaterial *>(aSkin[0]), nullptr) << "of the same class";
    EXPECT_EQ(aSkin[0]->AttributeValue(QStringLiteral("Gloss")), cSkin.AttributeValue(QStringLiteral("Gloss")));
    // The new instance has "Diffuse" from its constructor; copying must not add it a second time.
    EXPECT_EQ(aSkin[0]->TextureCount(), 1u);
    EXPECT_EQ(dynamic_cast<TreeNode *>(aSkin[0])->Parent(), m_cScene.m_pScene);
    EXPECT_TRUE(PerFace(QStringLiteral("Bare (ptex)")).empty()) << "a copy with other channels is not used";
    EXPECT_TRUE(PerFace(QStringLiteral("Done (ptex) (ptex)")).empty());
    // Taken out of the scene before it is deleted, so that the scene is not left with a pointer to
    // a node that is gone.
    m_cScene.m_pScene->RemoveChild(aSkin[0]);
    delete aSkin[0];
}

TEST_F(PtexSetup, RowsSkipTheUsedOnesAndAKeptLayoutKeepsItsRow)
{
    PaintMaterial cSkin(QStringLiteral("Skin"));
    PaintMaterial cPerFace(QStringLiteral("Skin (ptex)"));
    // Rows 0, 1 and 3 are taken on the per-face material, which leaves row 2 as the lowest gap.
    for (float fRow : {0.0f, 1.0f, 3.0f})
        LayOutInRow(*Add(Grid(2, 2), QStringLiteral("r%1").arg(fRow), &cPerFace.m_cMaterial)->GetLowestLevel(), fRow);
    // This mesh still has "Skin"; the rows that count for it are those of the material with the
    // same name and "(ptex)".
    XGeometry *pNew = Add(Grid(2, 2), QStringLiteral("new"), &cSkin.m_cMaterial);
    XGeometry *pKept = Add(Grid(2, 2), QStringLiteral("kept"), &cPerFace.m_cMaterial);
    LayOutInRow(*pKept->GetLowestLevel(), 5.0f);
    XGeometry *pPlain = Add(Grid(2, 2), QStringLiteral("plain"), nullptr);
    const Ptexcanvas &c = m_cController.m_cController;
    // Row 5 is taken as well, by the kept mesh, yet the gap at 2 is chosen and not a row after the
    // last one.
    EXPECT_EQ(c.SetupRow(*pNew->GetLowestLevel()), 2);
    EXPECT_EQ(c.SetupRow(*pKept->GetLowestLevel()), 5);
    EXPECT_EQ(c.SetupRow(*pPlain->GetLowestLevel()), 0) << "no per-face material";
}

TEST_F(PtexSetup, AMergedLayoutMovesToAFreeRowWithItsTiles)
{
    PaintMaterial cHere(QStringLiteral("Here (ptex)"));
    PaintMaterial cMerged(QStringLiteral("Merged (ptex)"));
    TextureChannel *pChannel = cMerged.AddChannel(QStringLiteral("Color"));
    TextureSet *pPaint = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"), s_sSetupTileFile);
    TextureSet *pMask = PaintMaterial::AddMask(pChannel, pPaint, QStringLiteral("Mask"));
    // Gives the mask tiles of the same size as the paint's, so that both can be filled with 256 ×
    // 256 texels.
    pMask->OwnPool()->SetFileName(s_sSetupTileFile);
    XGeometry *pHere = Add(Grid(2, 2), QStringLiteral("here"), &cHere.m_cMaterial);
    XGeometry *pTall = Add(Grid(2, 2), QStringLiteral("tall"), nullptr);
    XGeometry *pMergedGeometry = Add(Grid(2, 2), QStringLiteral("merged"), &cMerged.m_cMaterial);
    XGeometry *pBare = Add(Grid(2, 2), QStringLiteral("bare"), nullptr);
    LayOutInRow(*pHere->GetLowestLevel(), 0.0f);
    LayOutInRow(*pTall->GetLowestLevel(), 3.5f, 1.0f);
    LayOutInRow(*pMergedGeometry->GetLowestLevel(), 0.0f);
    LayOutInRow(*pBare->GetLowestLevel(), 0.0f);
    // Cell (0, 0) is where the merged layout lies before the move, so these are the tiles that
    // have to travel with it.
    QVector<AxisAlignedBoundingBox> aFirst{UVCell(0, 0)};
    EnsureNewTilesAllocated(&cMerged.m_cMaterial, aFirst);
    // Different seeds for paint and mask, so that mixing up the two while moving them would show.
    const std::vector<uint8_t> aPaint = NamedTexels(int(s_iSetupTile), 7);
    const std::vector<uint8_t> aMask = NamedTexels(int(s_iSetupTile), 9);
    WriteTile(*pPaint->Tile(UVCell(0, 0), true), aPaint);
    WriteTile(*pMask->Tile(UVCell(0, 0), true), aMask);

    // From the last geometry to the first: "bare" moves first (row 1), then "merged" (row 2);
    // "tall" spans rows 3 and 4 and stays; "here" is alone in row 0 by then.
    m_cController.m_cController.SetAttributeValue(QStringLiteral("CheckPtexUVLayout"), QStringLiteral("true"));
    // The attribute works as a trigger: setting it to true runs the check, and it reads false
    // again afterwards.
    EXPECT_EQ(m_cController.m_cController.AttributeValue(QStringLiteral("CheckPtexUVLayout")), QStringLiteral("false"));
    EXPECT_FLOAT_EQ(MinimumV(pBare), 1.0f);
    EXPECT_FLOAT_EQ(MinimumV(pMergedGeometry), 2.0f);
    EXPECT_FLOAT_EQ(MinimumV(pTall), 3.5f);
    EXPECT_FLOAT_EQ(MinimumV(pHere), 0.0f);
    // The layout went from row 0 to row 2, so its tile must now be in cell (0, 2). Asserted
    // because the next line dereferences it.
    ASSERT_NE(pPaint->Tile(UVCell(0, 2), false), nullptr);
    EXPECT_EQ(ReadTile(*pPaint->Tile(UVCell(0, 2), false)), aPaint);
    ASSERT_NE(pMask->Tile(UVCell(0, 2), false), nullptr);
    EXPECT_EQ(ReadTile(*pMask->Tile(UVCell(0, 2), false)), aMask);
}

TEST_F(PtexSetup, SetUpACubeThenAgainAtAHigherResolution)
{
    ChannelMaterial cMaterial;
    cMaterial.SetName(QStringLiteral("Cube"));
    XGeometry *pCube = Add(Cube(), QStringLiteral("cube"), &cMaterial);
    m_cScene.m_pScene->SetActiveGeometry(pCube);
    XSubdivisionLevel &cLevel = *pCube->GetLowestLevel();
    // The cube starts without texture coordinates, so the set-up has to make the layout itself.
    ASSERT_FALSE(cLevel.HasTC());
    Ptexcanvas &c = m_cController.m_cController;
    // Called while the set-up dialog is open; the command "2" plays Done. It captures locals by
    // reference, so it must not be called after this test ends.
    m_cController.m_pDialogs->m_fWhenOpen = [&] { c.SetAttributeValue(QStringLiteral("RadialcmdMap"), QStringLiteral("2")); };
    c.UpdateMenuItemStatus(true);
    PtexSetupCommand();

    EXPECT_EQ(cLevel.PtexcanvasStatus(), 2u);
    EXPECT_EQ(cLevel.AttributeValue(QStringLiteral("isptexuvlayout")), QStringLiteral("true"));
    auto *pPerFace = dynamic_cast<PaintTestMaterial *>(pCube->Material());
    ASSERT_NE(pPerFace, nullptr);
    EXPECT_EQ(pPerFace->Name(), QStringLiteral("Cube (ptex)"));
    ASSERT_EQ(pPerFace->TextureCount(), 1u);
    EXPECT_EQ(pPerFace->Texture(0)->Name(), QStringLiteral("Diffuse"));
    EXPECT_TRUE(Kernel()->IsUndoHistoryEmpty());
    // The controller lets go of its meshes when the set-up ends.
    EXPECT_EQ(c.MeshCount(), 0);

    // Paint each face's cell on a layer, set up again one step finer: the faces keep their colours.
    auto *pChannel = dynamic_cast<TextureChannel *>(pPerFace->Texture(0));
    ASSERT_NE(pChannel, nullptr);
    TextureSet *pPaint = PaintMaterial::AddLayer(pChannel, QStringLiteral("Paint"), s_sSetupTileFile);
    QVector<AxisAlignedBoundingBox> aFirst{UVCell(0, 0)};
    EnsureNewTilesAllocated(pPerFace, aFirst);
    Texture *pTile = pPaint->Tile(UVCell(0, 0), true);
    ASSERT_NE(pTile, nullptr);
    // Each face's cell in its own colour.
    auto FaceCell = [&](unsigned f, unsigned iSize) {
        // Reads the level's coordinates at the time of the call, so the same function gives the
        // old cells before the second set-up and the new ones after it.
        float u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
        for (unsigned k = 0; k < 4; ++k)
        {
            const TC &t = cLevel.QuadVertexTC(f, k);
            u0 = std::min(u0, t.u), v0 = std::min(v0, t.v), u1 = std::max(u1, t.u), v1 = std::max(v1, t.v);
        }
        const float T = float(iSize);
        // Texel bounds with the upper ends excluded. A face from 0.125 to 0.25 in a tile of 256
        // covers texels 32 to 63 and gives 32 and 64.
        return std::array<int, 4>{int(std::lround(u0 * T)), int(std::lround(v0 * T)), int(std::lround(u1 * T)),
                                  int(std::lround(v1 * T))};
    };
    // Distinct for the cube's six faces and within a byte: face 5 gets 200 and 105.
    auto Colour = [](unsigned f) { return std::array<uint8_t, 4>{uint8_t(40 * f), uint8_t(255 - 30 * f), 90, 255}; };
    const unsigned T = pTile->Width();
    // Starts out transparent black, so texels outside the cells carry no face's colour.
    std::vector<uint8_t> aTexels(size_t(T) * T * 4, 0);
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        const auto b = FaceCell(f, T);
        // The loops below write at these positions without further checks, so a cell outside the
        // tile has to end the test here.
        ASSERT_TRUE(b[0] >= 0 && b[1] >= 0 && b[2] <= int(T) && b[3] <= int(T)) << "face " << f << " in tile (0, 0)";
        for (int y = b[1]; y < b[3]; ++y)
            for (int x = b[0]; x < b[2]; ++x)
                for (size_t k = 0; k < 4; ++k)
                    aTexels[(size_t(y) * T + size_t(x)) * 4 + k] = Colour(f)[k];
    }
    WriteTile(*pTile, aTexels);
    // Measured before the set-up runs again, because FaceCell will then see the new layout.
    const int iWidthBefore = FaceCell(0, T)[2] - FaceCell(0, T)[0];
    // Replaces the first hook. The resolution has to change before Done is played, while the
    // generator is under the level; if none were found, the check for the doubled width would
    // fail.
    m_cController.m_pDialogs->m_fWhenOpen = [&] {
        if (auto *pGenerator = dynamic_cast<UVGenerator *>(cLevel.ChildByClass(UVGenerator::StaticClass(), false)))
            pGenerator->ChangeFaceResolution(true);
        c.SetAttributeValue(QStringLiteral("RadialcmdMap"), QStringLiteral("2"));
    };
    c.UpdateMenuItemStatus(true);
    PtexSetupCommand();
    EXPECT_EQ(cLevel.PtexcanvasStatus(), 2u);
    // A mesh that already has its per-face material keeps it and gets no copy of the copy.
    EXPECT_EQ(pCube->Material(), pPerFace);
    // Fetched again instead of using pTile, as the set-up may have replaced the tile's texture.
    Texture *pAfter = pPaint->Tile(UVCell(0, 0), true);
    ASSERT_NE(pAfter, nullptr);
    EXPECT_EQ(FaceCell(0, T)[2] - FaceCell(0, T)[0], 2 * iWidthBefore) << "one step finer";
    const std::vector<uint8_t> aAfter = ReadTile(*pAfter);
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        const auto b = FaceCell(f, T);
        ASSERT_TRUE(b[0] >= 0 && b[1] >= 0 && b[2] <= int(T) && b[3] <= int(T)) << "face " << f << " in tile (0, 0)";
        // The middle texel of the cell, well away from its borders, where neighbouring colours
        // could mix in; four bytes per texel.
        const size_t i = (size_t((b[1] + b[3]) / 2) * T + size_t((b[0] + b[2]) / 2)) * 4;
        ASSERT_LT(i + 3, aAfter.size());
        // Red, green and blue are compared, with room for the rounding that comes with resampling
        // to the finer cells.
        for (size_t k = 0; k < 3; ++k)
            EXPECT_NEAR(aAfter[i + k], Colour(f)[k], 2) << "face " << f << " channel " << k;
    }
    // The cube lets go of the material first, then the scene does, and then it is deleted, so
    // neither keeps a pointer to it.
    pCube->SetMaterial(nullptr);
    m_cScene.m_pScene->RemoveChild(pPerFace);
    delete pPerFace;
}
