// The Patchstat plug-in without drawing: its record, class and settings, the one node, the
// tile table of a scene with shared materials, the histogram of a read-back buffer, the
// whole-tile area of a face and the mirror table.
#include "PatchstatDoubles.h"

#include "Patchstat/Patchstat.h"
#include "Patchstat/PatchstatPreferences.h"

#include "AttributeFloatRange.h"
#include "MeshRenderer/KVMeshRenderer.h"
#include "Plugin.h"
#include "Preferences.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/MeshRendererChoice.h"
#include "scene/SceneTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A quad mesh of one face per UV cell listed, each face's coordinates inside its cell.
PlainMesh QuadsInCells(const std::vector<std::pair<int, int>> &aCells)
{
    PlainMesh cMesh;
    // Only the number of cells shapes the mesh: face i is a unit square from x = 2i to 2i + 1 with
    // four vertices of its own, so face 1 spans 2 to 3. Because no two faces share a vertex,
    // GiveCellUVs can later store one texture coordinate per vertex without one face overwriting
    // another's.
    for (size_t i = 0; i < aCells.size(); ++i)
    {
        const float x = float(2 * i);
        const unsigned v = unsigned(cMesh.m_aPositions.size());
        cMesh.m_aPositions.insert(cMesh.m_aPositions.end(), {Vector(x, 0, 0), Vector(x + 1, 0, 0), Vector(x + 1, 1, 0), Vector(x, 1, 0)});
        cMesh.m_aFaces.push_back({v, v + 1, v + 2, v + 3});
    }
    return cMesh;
}

// Puts face f into cell aCells[f]. The level must hold quads only, have no more faces than aCells
// has entries, and share no vertex between faces, as QuadsInCells builds it.
void GiveCellUVs(XSubdivisionLevel &cLevel, const std::vector<std::pair<int, int>> &aCells)
{
    // One coordinate per vertex, so that a vertex index is also a valid coordinate index below.
    cLevel.SetTCCount(cLevel.VertexCount());
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
    {
        const float u = float(aCells[f].first), v = float(aCells[f].second);
        // The corners stay 0.1 inside the cell. A coordinate exactly on a border, such as u = 1,
        // would belong to two cells and make the whole-tile area of the face ambiguous.
        const TC aCorner[4] = {TC(u + 0.1f, v + 0.1f), TC(u + 0.9f, v + 0.1f), TC(u + 0.9f, v + 0.9f), TC(u + 0.1f, v + 0.9f)};
        for (unsigned k = 0; k < 4; ++k)
        {
            cLevel.VertexTC(cLevel.QuadIndex(f, k)) = aCorner[k];
            cLevel.SetQuadTCI(f, k, cLevel.QuadIndex(f, k));
        }
    }
}

/// Test mode as it was before, set back at the end of a test.
struct TestModeScope
{
    // The old mode is read in the initialiser list, before the body changes it. The destructor
    // puts it back even when a failed ASSERT leaves the test early.
    explicit TestModeScope(bool bOn) : m_bWas(Kernel()->IsTestModeOn()) { detail::SetTestMode(bOn); }
    ~TestModeScope() { detail::SetTestMode(m_bWas); }
    bool m_bWas;
};

} // namespace

TEST(PatchstatPlugin, RegistersItsRecordClassAndSixRenderSettings)
{
    int iRecords = 0;
    // Runs through all records instead of stopping at the first match, so a second registration
    // under the same name would show up as a count of 2.
    for (const Plugin &cPlugin : Plugin::s_aPlugins)
        if (cPlugin.m_sName == QLatin1String("Patchstat"))
        {
            ++iRecords;
            EXPECT_EQ(cPlugin.m_sDescription, QStringLiteral("TIB generator and Patch Stat generator"));
            EXPECT_EQ(cPlugin.m_pInitialize, &Patchstat::Initializer);
        }
    EXPECT_EQ(iRecords, 1);
    const ClassDesc *pClass = Patchstat::StaticClass();
    EXPECT_EQ(pClass->Name(), QStringLiteral("Patchstat"));
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("Patchstat"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());

    ServiceFixture cServices;
    auto pPreferences = std::make_unique<Preferences>();
    // The preferences node may hold variables of its own, so the six settings are found relative
    // to this count and not at fixed indices.
    const uint32_t iBefore = pPreferences->RegisteredVariables().ItemCount();
    PatchstatPreferences::Register();
    PatchstatPreferences::Register(); // once per preferences node
    const Store<Attribute *> &aVariables = pPreferences->RegisteredVariables();
    // Two calls of Register add six variables, not twelve. This is an ASSERT because the loop
    // below indexes up to iBefore + 5.
    ASSERT_EQ(aVariables.ItemCount(), iBefore + 6);
    struct Expected
    {
        const char *m_pName;
        float m_fDefault, m_fMin, m_fMax; // a negative range marks a switch
    };
    const Expected aExpected[] = {{"Auto Tile Loader accuracy", 0.4f, 0.0f, 1.0f},
                                  {"Use Auto Tile Loader", 1.0f, -1.0f, -1.0f},
                                  {"Load Proxy Texture", 1.0f, -1.0f, -1.0f},
                                  {"LOD Conservativeness", 0.5f, 0.0f, 1.0f},
                                  {"Auto Tile Loading Tendency", 1.0f, 0.0f, 2.0f},
                                  {"Paint Layer Memory Budget", 0.8f, 0.0f, 4.0f}};
    // The settings are compared by position, so the order of registration is part of what is
    // tested.
    for (uint32_t i = 0; i < 6; ++i)
    {
        const Attribute *pVariable = aVariables[iBefore + i];
        const Expected &e = aExpected[i];
        SCOPED_TRACE(e.m_pName);
        EXPECT_EQ(pVariable->ID(), QLatin1String(e.m_pName));
        EXPECT_EQ(pVariable->Category(), QStringLiteral("Render"));
        // A switch has no range to compare. It only has to be a bool attribute that starts
        // switched on, and the rest of the loop body is for float ranges.
        if (e.m_fMin < 0.0f)
        {
            const auto *pSwitch = dynamic_cast<const AttributeInstance<bool> *>(pVariable);
            ASSERT_NE(pSwitch, nullptr);
            EXPECT_TRUE(pSwitch->Value());
            continue;
        }
        const auto *pRange = dynamic_cast<const AttributeFloatRange *>(pVariable);
        ASSERT_NE(pRange, nullptr);
        EXPECT_FLOAT_EQ(pRange->Value(), e.m_fDefault);
        EXPECT_FLOAT_EQ(pRange->Min(), e.m_fMin);
        EXPECT_FLOAT_EQ(pRange->Max(), e.m_fMax);
    }
    // The static accessors have to give the same defaults as the registered attributes, without
    // going through the attribute objects here.
    EXPECT_FLOAT_EQ(PatchstatPreferences::Accuracy(), 0.4f);
    EXPECT_FLOAT_EQ(PatchstatPreferences::MemoryBudget(), 0.8f);
}

TEST(PatchstatPlugin, InitializerMakesOneNamedNodeOutsideTheSceneAndHidesProxyLoadingOutsideTestMode)
{
    struct Case
    {
        bool m_bTestMode;
        bool m_bProxyVisible;
    };
    // Each pass builds its own scene and preferences, so nothing the initializer set in normal use
    // carries over into the test mode pass.
    for (const Case &c : {Case{false, false}, Case{true, true}})
    {
        SCOPED_TRACE(c.m_bTestMode ? "test mode" : "normal use");
        SceneFixture cScene;
        auto pPreferences = std::make_unique<Preferences>();
        // Has to come before the initializer runs, since the visibility and value of the proxy
        // setting checked below depend on the mode it finds.
        const TestModeScope cMode(c.m_bTestMode);
        Patchstat::Initializer();
        Patchstat *pNode = Patchstat::s_pPatchstat;
        ASSERT_NE(pNode, nullptr);
        EXPECT_EQ(pNode->Name(Patchstat::StaticClass()), QStringLiteral("Patchstat"));
        EXPECT_EQ(Node::ByName(QStringLiteral("Patchstat"), QStringLiteral("Patchstat")), pNode);
        // The lookup by name above returns one node and would not reveal a second, so the whole
        // node list is walked and the matches of both class and name are counted.
        int iNamed = 0;
        for (Node *p = Node::First(); p; p = p->Next())
            iNamed += p->RuntimeClass() == Patchstat::StaticClass() && p->Name(Patchstat::StaticClass()) == QLatin1String("Patchstat");
        EXPECT_EQ(iNamed, 1);
        EXPECT_EQ(cScene.m_pScene->GeometryCount(), 0u);
        const auto *pForce = dynamic_cast<AttributeInstance<bool> *>(pNode->AttributeByID(QStringLiteral("ForceRefreshVisibleTiles")));
        ASSERT_NE(pForce, nullptr);
        EXPECT_FALSE(pForce->Value());
        const Attribute *pKeyboard = pNode->AttributeByID(QStringLiteral("KeyboardEvent"));
        ASSERT_NE(pKeyboard, nullptr);
        EXPECT_FALSE(pKeyboard->Visible());
        const auto &cProxy = *PatchstatPreferences::s_cLoadProxyTexture->m_pAttribute;
        // Visibility and value go together: in normal use the setting is hidden and off, in test
        // mode shown and on.
        EXPECT_EQ(cProxy.Visible(), c.m_bProxyVisible);
        EXPECT_EQ(cProxy.Value(), c.m_bProxyVisible);
        EXPECT_EQ(PatchstatPreferences::LoadProxyTexture(), c.m_bProxyVisible);
        // The node goes while the scene and preferences of this pass still exist. Clearing the
        // static pointer as well keeps the next pass from starting with a dangling one.
        delete pNode;
        Patchstat::s_pPatchstat = nullptr;
    }
}

TEST(PatchstatTileTable, SharedMaterialsTakeIdentifiersPerGeometryUnderTheFirstOnesID)
{
    SceneFixture cScene;
    detail::SetMeshRendererClass(KVMeshRenderer::StaticClass());
    // M: cells (0,0) and (1,0) with an empty tile between; N: one cell.
    TiledMaterial cShared({UnitCell(0, 0), AxisAlignedBoundingBox(), UnitCell(1, 0)});
    TiledMaterial cOwn({UnitCell(0, 1)});
    // Each channel gets its total bytes and its tile count, so one tile costs 4 MB / 2 = 2048 KB
    // in the first and 2 MB / 2 = 1024 KB in the second.
    TileChannel cColour(4 * 1024 * 1024, 2), cSpecular(2 * 1024 * 1024, 2);
    cColour.Give(UnitCell(0, 0), 512, 256);
    cSpecular.Give(UnitCell(0, 0), 1024, 1024);
    // A texture that is not square: the table is expected to report 2048 for it, not 512.
    cSpecular.Give(UnitCell(1, 0), 2048, 512);
    cShared.m_aChannels = {&cColour, &cSpecular};

    // Added in the order A, C, B on purpose. B shares A's material and must still take the
    // identifiers right after A's, 3 and 4, which leaves 5 for C.
    XGeometry *pA = cScene.AddGeometry(QuadsInCells({{0, 0}}));
    XGeometry *pC = cScene.AddGeometry(QuadsInCells({{0, 1}}));
    XGeometry *pB = cScene.AddGeometry(QuadsInCells({{1, 0}}));
    XGeometry *pBare = cScene.AddGeometry(QuadsInCells({{0, 0}}));
    pA->SetMaterial(&cShared);
    pB->SetMaterial(&cShared);
    pC->SetMaterial(&cOwn);
    (void)pBare; // no material: no tiles
    // Locking must only take away B's draws. Its two entries stay in the table, so the identifiers
    // after them do not shift.
    pB->SetLocked(true);

    const TileTable cTable = BuildTileTable();
    ASSERT_EQ(cTable.m_aTiles.ItemCount(), 6u); // placeholder, A × 2, B × 2, C × 1
    EXPECT_TRUE(cTable.m_aTiles[0].m_cArea.IsEmpty());
    struct Row
    {
        // The index within the material, counted with the empty tile: cell (1, 0) keeps index 2
        // although index 1 gets no entry.
        uint32_t m_iTile;
        AxisAlignedBoundingBox m_cArea;
        Material *m_pMaterial;
        int m_iGeometryID;
        uint32_t m_iSize;
        int m_iMemoryKB;
    };
    // Cell (0, 0) has textures in both channels (the last one's size counts): 2 MB + 1 MB
    // per tile; cell (1, 0) only in the second: 1 MB.
    const Row aRows[] = {{0, UnitCell(0, 0), &cShared, pA->ID(), 1024, 3072}, {2, UnitCell(1, 0), &cShared, pA->ID(), 2048, 1024},
                         {0, UnitCell(0, 0), &cShared, pA->ID(), 1024, 3072}, {2, UnitCell(1, 0), &cShared, pA->ID(), 2048, 1024},
                         {0, UnitCell(0, 1), &cOwn, pC->ID(), 0, 0}};
    // Starts at 1 because entry 0 is the placeholder checked above, so identifier i belongs to row
    // i − 1.
    for (uint32_t i = 1; i < 6; ++i)
    {
        SCOPED_TRACE(i);
        const TileInfo &t = cTable.m_aTiles[i];
        const Row &r = aRows[i - 1];
        // Rows 3 and 4 are B's tiles but carry A's geometry ID, since a shared material's entries
        // are filed under the first geometry that uses it.
        EXPECT_EQ(t.m_iTile, r.m_iTile);
        EXPECT_EQ(t.m_cArea.low.x, r.m_cArea.low.x);
        EXPECT_EQ(t.m_cArea.low.y, r.m_cArea.low.y);
        EXPECT_EQ(t.m_pMaterial, r.m_pMaterial);
        EXPECT_EQ(t.m_iGeometryID, r.m_iGeometryID);
        EXPECT_EQ(t.m_iSize, r.m_iSize);
        EXPECT_EQ(t.m_iLevel, 0);
        EXPECT_EQ(t.m_iMemoryKB, r.m_iMemoryKB);
    }
    // B is locked: its identifiers 3 and 4 are not drawn.
    std::vector<std::pair<uint32_t, Geometry *>> aDraws;
    // Reduced to pairs of identifier and geometry, so that one comparison covers the content, the
    // number and the order of the draws.
    for (const TileDraw &d : cTable.m_aDraws)
        aDraws.emplace_back(d.m_iTileID, d.m_pGeometry);
    const std::vector<std::pair<uint32_t, Geometry *>> aExpected = {{1, pA}, {2, pA}, {5, pC}};
    EXPECT_EQ(aDraws, aExpected);

    // Without a renderer nothing is drawn, and the identifiers stay.
    pB->SetLocked(false);
    // Cleared before pLate is added, so that this geometry comes into the scene with no renderer
    // class set. The loop below checks pLate alone and says nothing about the draws of the others.
    detail::SetMeshRendererClass(nullptr);
    XGeometry *pLate = cScene.AddGeometry(QuadsInCells({{0, 0}}));
    pLate->SetMaterial(&cOwn);
    const TileTable cWithout = BuildTileTable();
    // The six entries from before plus one: pLate uses C's material, which has a single tile.
    EXPECT_EQ(cWithout.m_aTiles.ItemCount(), 7u);
    for (const TileDraw &d : cWithout.m_aDraws)
        EXPECT_NE(d.m_pGeometry, pLate);
    // The renderer class is global state, so it is set again for the tests that follow.
    detail::SetMeshRendererClass(KVMeshRenderer::StaticClass());
}

TEST(PatchstatHistogram, CountsPixelsBlendsDetailAndLeavesOutWhatNamesNoEntry)
{
    const float fNaN = std::numeric_limits<float>::quiet_NaN();
    const float fInfinity = std::numeric_limits<float>::infinity();
    // Pixels of (identifier, footprint): entry 1 twice, entry 2 once without footprint,
    // background, and identifiers that name no entry of a histogram of 4.
    const std::vector<float> aPixels = {1, 0.02f, 0, 1, 1, 0.5f,  0, 1, 2, 0.0f, 0, 1, 0, 0.3f, 0, 1,
                                        4, 0.01f, 0, 1, -1, 0.01f, 0, 1, 1.5f, 0.01f, 0, 1, fNaN, 0.01f, 0, 1,
                                        fInfinity, 0.01f, 0, 1, 1e9f, 0.01f, 0, 1};
    struct Case
    {
        // The weight of a new footprint against the detail so far: 1 takes the footprint in full,
        // 0 ignores it. A larger footprint never raises the detail, which is why 1 ends at 0.02
        // although 0.5 comes later.
        float m_fConservativeness;
        bool m_bMirrored;
        float m_fDetail1; // entry 1 after (0.02, 0.5) from 100
    };
    // The blended case traced for entry 1, from 100 with weight 0.5: the footprint 0.02 gives 0.01
    // + 50 = 50.01, then 0.5 gives 0.25 + 25.005 = 25.255. The result depends on the order of the
    // pixels.
    const Case aCases[] = {
        {1.0f, false, 0.02f},                     // the smallest footprint
        {0.0f, false, 100.0f},                    // never below the start
        {0.5f, false, 0.5f * 0.5f + 0.5f * (0.5f * 0.02f + 0.5f * 100.0f)},
        {0.0f, true, 0.02f},                      // a mirrored pass keeps the smallest
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_fConservativeness);
        Store<HistogramEntry> aHistogram(true, "test histogram");
        // Refilled for each case, because the counts and details are accumulated onto what the
        // histogram already holds. The start of 100 lies far above every valid footprint, so any
        // change is visible.
        for (uint32_t i = 0; i < 4; ++i)
            aHistogram.Add(HistogramEntry{i, 0, 100.0f});
        // Four floats make one pixel, so the 40 values are passed as 10 pixels.
        AccumulateHistogram(aPixels.data(), aPixels.size() / 4, aHistogram, c.m_fConservativeness, c.m_bMirrored);
        // The background is counted like any other entry. Of the ten pixels four are counted in
        // all, and the other six name no entry.
        EXPECT_EQ(aHistogram[0].m_iCount, 1u);
        // Would be 3 if the identifier 1.5 were cut down to 1 instead of being left out.
        EXPECT_EQ(aHistogram[1].m_iCount, 2u);
        EXPECT_EQ(aHistogram[2].m_iCount, 1u);
        EXPECT_EQ(aHistogram[3].m_iCount, 0u);
        EXPECT_NEAR(aHistogram[1].m_fDetail, c.m_fDetail1, 1e-4f);
        EXPECT_EQ(aHistogram[2].m_fDetail, 100.0f) << "no footprint, no change";
        EXPECT_EQ(aHistogram[3].m_fDetail, 100.0f) << "no pixel, no change";
    }
}

TEST(PatchstatMirror, FaceAreaIsTheWholeTileAroundItsCoordinates)
{
    SceneFixture cScene;
    PlainMesh cTriangle;
    cTriangle.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
    cTriangle.m_aFaces = {{0, 1, 2}};
    std::unique_ptr<XSubdivisionLevel> pLevel = MakeLevel(cTriangle);
    // Asked before the level has any texture coordinates: the answer must be an empty box, not a
    // tile around (0, 0).
    EXPECT_TRUE(PatchstatProbe::FaceTCBoundingBox(pLevel.get(), 0).IsEmpty()) << "no coordinates";
    pLevel->SetTCCount(3);
    const TC aTCs[3] = {TC(0.2f, 1.1f), TC(0.7f, 1.3f), TC(0.4f, 1.9f)};
    for (unsigned k = 0; k < 3; ++k)
    {
        pLevel->VertexTC(k) = aTCs[k];
        pLevel->SetTriangleTCI(0, k, k);
    }
    const AxisAlignedBoundingBox cArea = PatchstatProbe::FaceTCBoundingBox(pLevel.get(), 0);
    // u runs from 0.2 to 0.7 and v from 1.1 to 1.9. Rounded outwards to whole tiles that is 0 to 1
    // and 1 to 2.
    EXPECT_EQ(cArea.low, Vector(0, 1, 0));
    EXPECT_EQ(cArea.high, Vector(1, 2, 0));
}

TEST(PatchstatMirror, PairsEachFaceAreaWithItsPartnersOnceAndAddsGeometriesWhenTheyGainSymmetry)
{
    SceneFixture cScene;
    auto pPreferences = std::make_unique<Preferences>();
    Patchstat cNode;
    TiledMaterial cMaterial({UnitCell(0, 0), UnitCell(1, 0), UnitCell(2, 0)});
    // Faces in cells 0, 0, 1, 2; the partners: 0 ↔ 2 (cells 0 and 1), 1 ↔ 3 (cells 0 and 2).
    const std::vector<std::pair<int, int>> aCells = {{0, 0}, {0, 0}, {1, 0}, {2, 0}};
    XGeometry *pGeometry = cScene.AddGeometry(QuadsInCells(aCells));
    pGeometry->SetMaterial(&cMaterial);
    XSubdivisionLevel *pLevel = pGeometry->GetLowestLevel();
    GiveCellUVs(*pLevel, aCells);
    XGeometry *pWithout = cScene.AddGeometry(QuadsInCells(aCells)); // no material: never an entry
    // Symmetry alone must not be enough: this geometry has the table but no material, and is
    // checked for a missing entry after the second update.
    pWithout->GetLowestLevel()->m_aSymmetry.SetItemCount(4);

    cNode.UpdateTangentMirror();
    EXPECT_EQ(cNode.MirrorTableEntry(unsigned(pGeometry->ID())), nullptr) << "no symmetry yet";
    // Asked a second time because a lookup that inserted an empty entry for an unknown ID would
    // return it here.
    EXPECT_EQ(cNode.MirrorTableEntry(unsigned(pGeometry->ID())), nullptr) << "looking adds nothing";

    const unsigned aPartner[4] = {2, 3, 0, 1};
    pLevel->m_aSymmetry.SetItemCount(4);
    // The table stores the partner's face index times 4, so faces 0 to 3 hold 8, 12, 0 and 4.
    for (unsigned f = 0; f < 4; ++f)
        pLevel->m_aSymmetry[f] = aPartner[f] * 4;
    // The first update left this geometry out for want of symmetry. That must not be remembered,
    // so the same call now has to add it.
    cNode.UpdateTangentMirror();
    const MirrorEntry *pEntry = cNode.MirrorTableEntry(unsigned(pGeometry->ID()));
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_pGeometry, pGeometry);
    // All cells lie in the row v = 0, so the low u alone identifies an area.
    auto Cells = [](const QVector<AxisAlignedBoundingBox> &a) {
        std::vector<int> aLow;
        for (const AxisAlignedBoundingBox &b : a)
            aLow.push_back(int(b.low.x));
        return aLow;
    };
    // Face 0 pairs cell 0 with cell 1. Face 1 would pair cell 0 with cell 2, but cell 0 is already
    // listed, so the first partner stays. Faces 2 and 3 add cells 1 and 2, both paired with cell
    // 0.
    EXPECT_EQ(Cells(pEntry->m_aFaceAreas), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Cells(pEntry->m_aMirroredAreas), (std::vector<int>{1, 0, 0}));
    EXPECT_EQ(cNode.MirrorTableEntry(unsigned(pWithout->ID())), nullptr);

    // An entry is never recomputed, even when the partners change.
    pLevel->m_aSymmetry[0] = 3 * 4;
    // Face 0 now points to face 3 in cell 2, so a recomputed entry would begin with 2 instead of
    // 1.
    cNode.UpdateTangentMirror();
    EXPECT_EQ(Cells(cNode.MirrorTableEntry(unsigned(pGeometry->ID()))->m_aMirroredAreas), (std::vector<int>{1, 0, 0}));
}
