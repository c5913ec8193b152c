#include "Geometry.h"
#include "Material.h"
#include "foundation/XTransformation.h"
#include "objectmodel/StreamTestSupport.h"

#include "GeometryTestSupport.h"
#include "MeshRecordFixtures.h"

#include <gtest/gtest.h>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// Geometry is the interface class and XGeometry its implementation, but creating an instance
// through either descriptor gives an XGeometry.
TEST(GeometryRegistry, BothFactoriesMakeConcreteGeometries)
{
    ServiceFixture cServices;
    const struct
    {
        const char *pName;
        const char *pParent;
        // Kept apart from Version(), which is 0 for all three rows; XGeometry is the one row whose
        // file version is 1.
        int iFileVersion;
    } aRows[] = {{"Geometry", "GroupNode", 0}, {"XGeometry", "Geometry", 1}, {"Material", "TreeNode", 0}};
    for (const auto &cRow : aRows)
    {
        const ClassDesc *pClass = ClassDesc::ByName(cRow.pName);
        ASSERT_NE(pClass, nullptr) << cRow.pName;
        EXPECT_EQ(pClass->Parent(0)->Name(), cRow.pParent);
        EXPECT_EQ(pClass->Version(), 0);
        EXPECT_EQ(pClass->FileVersion(), cRow.iFileVersion) << cRow.pName;
    }
    EXPECT_EQ(Geometry::StaticClass()->DisplayName(), "Geometry");
    // The two classes share one display name, so it can't tell them apart; compare the descriptors
    // instead, as the loop below does.
    EXPECT_EQ(XGeometry::StaticClass()->DisplayName(), "Geometry");
    for (const ClassDesc *pClass : {Geometry::StaticClass(), XGeometry::StaticClass()})
    {
        // The caller owns the instance that comes back and deletes it through the Node base.
        Node *pNode = pClass->CreateInstances(1);
        EXPECT_EQ(pNode->RuntimeClass(), XGeometry::StaticClass());
        delete pNode;
    }
}

TEST(GeometryRegistry, AnotherImplementationAnswersNoLevels)
{
    // A plug-in's own geometry: the interface's level accessors serve only the framework's.
    struct OtherGeometry : Geometry
    {
    };
    ServiceFixture cServices;
    OtherGeometry cOther;
    // The accessors answer nullptr here instead of making a level, unlike XGeometry, where asking
    // for the active level of an empty geometry creates one.
    EXPECT_EQ(cOther.LowestLevel(), nullptr);
    EXPECT_EQ(cOther.HighestLevel(), nullptr);
    EXPECT_EQ(cOther.Level(0), nullptr);
    EXPECT_EQ(cOther.ActiveLevel(), nullptr);
    std::unique_ptr<XSubdivisionLevel> pLevel = MakeLevel(Cube());
    // The active level is plain state of the interface: it can be set and read back although this
    // level was not added to cOther.
    cOther.SetActiveLevel(pLevel.get());
    EXPECT_EQ(cOther.ActiveLevel(), pLevel.get());
    // pLevel is declared after cOther and so is destroyed before it; dropping the reference here
    // keeps cOther from holding a deleted level.
    cOther.SetActiveLevel(nullptr);
}

TEST(XGeometry, NewGeometryIsAnEmptyVisibleMeshWithTheScenesFirstMaterial)
{
    ServiceFixture cServices;
    Material cMaterial;
    // Must come before the geometries are constructed, because a new geometry takes its material
    // from the scene at that moment.
    cServices.m_cScene.m_aMaterials.insert(0, &cMaterial);
    XGeometry a;
    XGeometry b;
    // Identifiers come from one running counter: if a gets n, b gets n + 1 and the next to be
    // handed out is n + 2. Asking for the next number does not use it up.
    EXPECT_EQ(b.GeometryID(), a.GeometryID() + 1);
    EXPECT_EQ(XGeometry::NextGeometryID(), b.GeometryID() + 1);
    EXPECT_EQ(b.Name(), "mesh");
    EXPECT_EQ(b.LevelCount(), 0u);
    EXPECT_EQ(b.FirstChild(), nullptr) << "counting levels makes none";
    EXPECT_EQ(b.LayerCount(), 0u);
    EXPECT_EQ(b.ActiveLayer(), nullptr);
    EXPECT_EQ(b.Material(), &cMaterial);
    EXPECT_EQ(b.MaterialOverride(), nullptr);
    EXPECT_EQ(b.m_pMirrorLayer, nullptr);
    EXPECT_FALSE(b.m_bPtexDisabled.Value());
    EXPECT_FALSE(b.m_bPtexDisabled.Visible());
    EXPECT_EQ(b.m_bPtexDisabled.ID(), "isptexdisabled");
    EXPECT_EQ(b.m_pActiveLevel.ID(), "Active Level");
    EXPECT_EQ(b.m_pActiveLevel.Name(), "Active Level");
    EXPECT_TRUE(b.Visible());
    EXPECT_EQ(b.Info(), "Levels: 0\tLayers: 0");

    // Below a transformation the name is judged among the transformation's siblings.
    TreeNode cScene;
    auto *pPlaced = new XTransformation();
    auto *pOther = new XTransformation();
    cScene.AddChild(pPlaced);
    cScene.AddChild(pOther);
    pOther->SetName("mesh");
    auto *pGeometry = new XGeometry();
    pPlaced->AddChild(pGeometry);
    // pGeometry has no sibling of its own under pPlaced. The clash is with pOther, a sibling of
    // its parent, and it is enough to make SetName settle on a different name.
    pGeometry->SetName("mesh");
    EXPECT_NE(pGeometry->Name(), "mesh");
}

TEST(XGeometry, LevelsAreMadeOnlyOnePastTheHighest)
{
    GeometryFixture f;
    XGeometry &g = *f.m_pGeometry;
    SubdivisionLevel *pActive = g.ActiveLevel();
    ASSERT_NE(pActive, nullptr) << "asking for the active level makes the lowest";
    EXPECT_EQ(g.LevelCount(), 1u);
    EXPECT_EQ(g.LowestLevel(), pActive);
    EXPECT_EQ(g.Level(0), pActive);

    GeometryFixture h;
    h.Build(Cube(), 3);
    XGeometry &k = *h.m_pGeometry;
    ASSERT_EQ(k.LevelCount(), 3u);
    EXPECT_EQ(k.Level(2), k.HighestLevel());
    // Three levels have the indices 0 to 2, so 3 is the next one and 4 is one too far. Index 4 has
    // to be tried before 3: once level 3 exists, 4 would be the next level and asking for it would
    // create it.
    EXPECT_EQ(k.Level(4), nullptr);
    EXPECT_EQ(k.LevelCount(), 3u) << "an index past the next level makes nothing";
    SubdivisionLevel *pFourth = k.Level(3);
    ASSERT_NE(pFourth, nullptr);
    // A level made on request starts empty; it isn't filled by subdividing the one below.
    EXPECT_EQ(pFourth->FaceCount(), 0u);
    EXPECT_EQ(k.LevelCount(), 4u);
    EXPECT_EQ(k.Level(3), pFourth) << "made once";
    EXPECT_EQ(pFourth->Index(), 3u);
}

TEST(XGeometry, TheFirstLevelAddedBecomesActiveLaterOnesDoNot)
{
    GeometryFixture f;
    XGeometry &g = *f.m_pGeometry;
    // release() hands the level over: from AddLevel on it belongs to the geometry's tree, as the
    // Parent() check shows for the second level.
    XSubdivisionLevel *pFirst = MakeLevel(Cube()).release();
    g.AddLevel(static_cast<SubdivisionLevel *>(pFirst), false);
    EXPECT_EQ(g.ActiveLevel(), pFirst);
    XSubdivisionLevel *pSecond = MakeLevel(Grid(2, 2)).release();
    // The argument false does not keep the first level from becoming active, since a geometry with
    // levels needs an active one; it does leave the second level inactive.
    g.AddLevel(static_cast<SubdivisionLevel *>(pSecond), false);
    EXPECT_EQ(g.ActiveLevel(), pFirst);
    EXPECT_EQ(pSecond->Parent(), &g);
    const unsigned iVersion = g.Version();
    g.SetActiveLevel(static_cast<SubdivisionLevel *>(pSecond));
    EXPECT_EQ(g.ActiveLevel(), pSecond);
    // Exactly one step of the version counter, so switching the level counts as a single content
    // change.
    EXPECT_EQ(g.Version(), iVersion + 1) << "a content change follows";
}

TEST(XGeometry, LevelsAnswerThroughTheirGeometry)
{
    GeometryFixture f;
    Material cMaterial, cOverride;
    f.Build(Cube(), 2);
    XGeometry &g = *f.m_pGeometry;
    // The materials are set after the levels are built, yet both levels report them: a level asks
    // its geometry instead of keeping a copy from its creation.
    g.SetMaterial(&cMaterial);
    g.SetMaterialOverride(&cOverride);
    for (unsigned i = 0; i < 2; ++i)
    {
        XSubdivisionLevel *pLevel = f.Level(i);
        EXPECT_EQ(pLevel->Geometry(), &g);
        EXPECT_EQ(pLevel->m_pGeometry, &g) << "cached";
        EXPECT_EQ(pLevel->Material(), &cMaterial);
        EXPECT_EQ(pLevel->MaterialOverride(), &cOverride);
        EXPECT_EQ(pLevel->Parent(), &g) << "a new level is the geometry's child";
    }
    EXPECT_TRUE(f.Level(0)->IsActiveLevel());
    EXPECT_FALSE(f.Level(1)->IsActiveLevel());
    // A mesh without a geometry answers nullptr and false here, so callers may ask before it is
    // attached.
    XMesh cLoose;
    EXPECT_EQ(cLoose.Material(), nullptr);
    EXPECT_FALSE(cLoose.IsActiveLevel());
}

TEST(XGeometry, NewLevelsGetLayerDataAndTheActiveLayerAndGoneLevelsTakeTheirsAlong)
{
    GeometryFixture f;
    f.Build(Cube(), 1);
    XGeometry &g = *f.m_pGeometry;
    Layer3D *pA = g.CreateSculptLayer(nullptr, nullptr);
    Layer3D *pB = g.CreateSculptLayer(pA, nullptr);
    // Set while there is just one level, so that the check on the second level shows the new level
    // picking up the active layer by itself.
    g.SetActiveSculptLayer(pB);
    // Makes level 1 on top of level 0; both layers must gain a data record for it in the same
    // step.
    ASSERT_TRUE(f.Level(0)->MapNextLevel(true));
    XSubdivisionLevel *pTop = f.Level(1);
    for (Layer3D *pLayer : {pA, pB})
    {
        ASSERT_NE(pLayer->FindLayerLevel(pTop), nullptr);
        EXPECT_EQ(pLayer->m_pLevelData->m_pLevel, pTop) << "the finest level's data first";
    }
    EXPECT_EQ(pTop->ActiveLayer(), pB->FindLayerLevel(pTop)) << "the active layer re-installed";
    EXPECT_EQ(f.Level(0)->ActiveLayer(), pB->FindLayerLevel(f.Level(0)));

    ASSERT_TRUE(pB->LockToLevel(pTop));
    // The link from the level below is cleared by hand. What the checks after the deletion look
    // at, the layers' data and the lock, is left to the deletion of the level itself.
    f.Level(0)->m_pNextLevel.SetValue(nullptr, 0);
    delete pTop;
    for (Layer3D *pLayer : {pA, pB})
    {
        EXPECT_EQ(pLayer->m_pLevelData->m_pLevel, f.Level(0));
        // One record per layer remains, that of the base level, and the list ends there.
        EXPECT_EQ(pLayer->m_pLevelData->m_pNext, nullptr);
    }
    EXPECT_EQ(pB->m_pLock.Value(), nullptr) << "the lock on the gone level is cleared";
}

TEST(XGeometry, LayerDataIsThatOfTheLockedLevelOnly)
{
    GeometryFixture f;
    f.Build(Cube(), 3);
    XGeometry &g = *f.m_pGeometry;
    Layer3D *pFree = g.CreateSculptLayer(nullptr, nullptr);
    Layer3D *pLocked = g.CreateSculptLayer(pFree, nullptr);
    ASSERT_TRUE(pLocked->LockToLevel(f.Level(1)));
    // Looking up a layer that has no lock gives nullptr, the same answer as for an unknown name,
    // so a null result does not mean that the layer is missing.
    EXPECT_EQ(g.LayerData(pFree->Name()), nullptr);
    EXPECT_EQ(g.LayerData(pLocked->Name()), pLocked->FindLayerLevel(f.Level(1)));
    EXPECT_EQ(g.LayerData(QStringLiteral("no such layer")), nullptr);
    const unsigned iLocked = g.LayerIndex(pLocked);
    for (unsigned i = 0; i < 3; ++i)
    {
        // The lookup by index takes a level as well and answers just when that level is the locked
        // one: level 1 gives the record, levels 0 and 2 give nullptr.
        EXPECT_EQ(g.LayerData(iLocked, f.Level(i)), i == 1 ? pLocked->FindLayerLevel(f.Level(1)) : nullptr) << i;
        EXPECT_EQ(g.LayerData(g.LayerIndex(pFree), f.Level(i)), nullptr) << i;
    }
    EXPECT_EQ(g.Info(), "Levels: 3\tLayers: 2");
}

TEST(XGeometry, MaterialChangesRedrawTheLevels)
{
    GeometryFixture f;
    f.Build(Grid(2, 2), 2);
    XGeometry &g = *f.m_pGeometry;
    RendererCounts cDetailed, cOther;
    for (unsigned i = 0; i < 2; ++i)
    {
        // Each level gets two renderers at different levels of detail, so the counts below tell a
        // notification sent to the 1.0 renderers from one sent to all of them.
        AttachRenderer(*f.Level(i), cDetailed, 1.0f);
        AttachRenderer(*f.Level(i), cOther, 0.5f);
    }
    auto &cScene = f.m_cServices.m_cScene;
    auto &cPanels = f.m_cServices.m_cLayerPanels;
    Material cMaterial;

    g.SetMaterial(&cMaterial);
    EXPECT_EQ(g.Material(), &cMaterial);
    EXPECT_EQ(cDetailed.m_iMeshChanges, 2) << "the level-of-detail-1.0 renderer of each level";
    EXPECT_EQ(cOther.m_iMeshChanges, 0);
    // The layer panels are refreshed twice, first in mode 1 and then in mode 0.
    EXPECT_EQ(cPanels.m_aRefreshModes, (std::vector<int>{1, 0}));
    EXPECT_TRUE(cScene.m_aRedrawModes.empty()) << "no attribute event";

    cDetailed = cOther = RendererCounts();
    // Writing the attribute directly raises its event, which SetMaterial does not. The event
    // reaches both renderers of both levels, 2 + 2 notifications, and also asks the scene for a
    // redraw.
    g.m_pMaterial.SetValue(nullptr, 0); // as the attribute editor changes it
    EXPECT_EQ(cDetailed.m_iMeshChanges, 2);
    EXPECT_EQ(cOther.m_iMeshChanges, 2);
    EXPECT_EQ(cScene.m_aRedrawModes, (std::vector<int>{0}));

    g.m_pMaterialOverride.SetValue(&cMaterial, 0);
    // Reset after the override is assigned, so that the count below holds just what the material's
    // own content change causes.
    cDetailed = cOther = RendererCounts();
    cMaterial.ContentChanged(); // reaches the geometry as a content event of the override
    EXPECT_EQ(cOther.m_iMeshChanges, 2);

    cDetailed = cOther = RendererCounts();
    g.m_bPtexDisabled.SetValue(true, 0);
    // The override attribute is watched, but this kind of event on it is not a material change;
    // nor is a change of the Ptex switch above.
    g.m_pMaterialOverride.StartEvent(etTargetsChanged);
    EXPECT_EQ(cDetailed.m_iMeshChanges + cOther.m_iMeshChanges, 0) << "other attributes and events";
}

TEST(XGeometry, WorldBoxIsTheLowestLevelsBoxPlaced)
{
    GeometryFixture f;
    // The box is that of the lowest level, and GetAABB raises an error on a geometry without
    // levels instead of creating one as ActiveLevel() does.
    ExpectError([&] { f.m_pGeometry->GetAABB(false); }, "GetLowestLevel returned NULL", "kalvex::XGeometry::GetAABB",
                "Object");

    TreeNode cScene;
    auto *pPlacement = new XTransformation();
    cScene.AddChild(pPlacement);
    pPlacement->AddChild(f.m_pGeometry);
    f.Build(Cube(), 1);
    pPlacement->SetScale(Vector(2.0f, 2.0f, 2.0f));
    pPlacement->SetPosition(Vector(10.0f, 0.0f, 0.0f));
    // The cube spans 0 to 1 on each axis. Scaling by 2 gives 0 to 2, and moving by 10 along x
    // gives 10 to 12 there, while y and z stay at 0 to 2.
    const AxisAlignedBoundingBox cBox = f.m_pGeometry->WorldBoundingBox(true);
    EXPECT_EQ(cBox.low, Vector(10.0f, 0.0f, 0.0f));
    EXPECT_EQ(cBox.high, Vector(12.0f, 2.0f, 2.0f));
    // cScene is destroyed before the fixture, which still uses the geometry, so the geometry is
    // taken out of the tree first.
    pPlacement->RemoveChild(f.m_pGeometry);
}

TEST(XGeometry, RestoreGeometryIDTakesOnlyAFreePositiveNumber)
{
    ServiceFixture cServices;
    XGeometry cOther;
    const struct
    {
        int iID;
        bool bTaken;
        bool bRestored;
    } aCases[] = {{7, false, true}, {7, true, false}, {0, false, false}, {-3, false, false}};
    // Number 7 is accepted while it is free and refused when cOther is registered under it; 0 and
    // -3 are refused although they are free. After a refusal the geometry keeps the number it was
    // constructed with.
    for (const auto &c : aCases)
    {
        XGeometry g;
        const int iOwn = g.GeometryID();
        // Emptied for each case, so whether a number counts as taken depends on bTaken alone.
        cServices.m_cScene.m_aGeometries.clear();
        if (c.bTaken)
            cServices.m_cScene.m_aGeometries.insert(c.iID, &cOther);
        g.RestoreGeometryID(c.iID);
        EXPECT_EQ(g.GeometryID(), c.bRestored ? c.iID : iOwn) << c.iID << (c.bTaken ? " taken" : " free");
        // Read after the restore: a geometry made later still gets exactly this number, so taking
        // over 7 does not move the counter to 8.
        const int iNext = XGeometry::NextGeometryID();
        XGeometry cLater;
        EXPECT_EQ(cLater.GeometryID(), iNext) << "the counter is untouched";
    }
}

TEST(XGeometry, DeletingLayersKeepsTheMirrorLayerUnlessItGoes)
{
    GeometryFixture f;
    f.Build(Cube(), 2);
    XGeometry &g = *f.m_pGeometry;
    Layer3D *pA = g.CreateSculptLayer(nullptr, nullptr);
    Layer3D *pB = g.CreateSculptLayer(pA, nullptr);
    Layer3D *pC = g.CreateSculptLayer(pB, nullptr);
    g.m_pMirrorLayer = pB;
    // The mirror layer is pB, so removing its neighbour pA must leave the pointer alone, while
    // removing pB itself must clear it.
    g.DeleteSculptLayer(pA);
    EXPECT_EQ(g.m_pMirrorLayer, pB);
    g.DeleteSculptLayer(pB);
    EXPECT_EQ(g.m_pMirrorLayer, nullptr);
    EXPECT_EQ(g.LayerCount(), 1u);

    // A layer locked to the finer level while the base is active stays, with a message.
    ASSERT_TRUE(pC->LockToLevel(f.Level(1)));
    // Set so that the check below can see the refusal release the button along with showing its
    // message.
    f.m_cServices.m_cInterface.SetMouseButtonHeld(true);
    g.DeleteSculptLayer(pC);
    EXPECT_EQ(g.LayerCount(), 1u);
    EXPECT_EQ(f.Boxes(), (std::vector<QString>{"Layer can be deleted on the locked level only!"}));
    EXPECT_FALSE(f.m_cServices.m_cInterface.IsMouseButtonHeld());
    // With the locked level active, the same call on the same layer goes through.
    g.SetActiveLevel(f.Level(1));
    g.DeleteSculptLayer(pC);
    EXPECT_EQ(g.LayerCount(), 0u);
}

TEST(XGeometry, ActiveLayerDataNeverOutlivesItsLayer)
{
    GeometryFixture f;
    f.Build(Cube(), 2);
    XGeometry &g = *f.m_pGeometry;
    Layer3D *pLayer = g.CreateSculptLayer(nullptr, nullptr);
    g.SetActiveSculptLayer(pLayer);
    // Level 0 is the active level, yet level 1 also points at the layer's data. Deleting the layer
    // therefore has to clear the pointer on both levels, not just on the active one.
    ASSERT_NE(f.Level(1)->ActiveLayer(), nullptr);
    g.DeleteSculptLayer(pLayer);
    EXPECT_EQ(g.ActiveLayer(), nullptr);
    for (unsigned i = 0; i < 2; ++i)
        EXPECT_EQ(f.Level(i)->ActiveLayer(), nullptr) << i;
}

TEST(XGeometry, CheckValidityNamesTheFirstBrokenLayer)
{
    GeometryFixture f;
    f.Build(Cube(), 2);
    XGeometry &g = *f.m_pGeometry;
    Layer3D *pLayer = g.CreateSculptLayer(nullptr, nullptr);
    // The geometry passes before anything is broken, so each error below comes from its own
    // change.
    g.CheckValidity();

    XGeometry cOther;
    GeometryFixture cFiner;
    // Supplies a level with index 2. The geometry under test has the levels 0 and 1, so a lock on
    // that level matches none of its own.
    cFiner.Build(Grid(1, 1), 3);
    const struct
    {
        const char *pMessage;
        std::function<void()> fBreak, fMend;
    } aCases[] = {
        {"Mismatching geometry", [&] { pLayer->m_pGeometry = &cOther; }, [&] { pLayer->m_pGeometry = &g; }},
        {"Mismatching geometry", [&] { pLayer->m_pGeometry = nullptr; }, [&] { pLayer->m_pGeometry = &g; }},
        {"Layer locked to invalid level", [&] { pLayer->m_pLock.SetValue(cFiner.Level(2), 0); },
         [&] { pLayer->m_pLock.SetValue(nullptr, 0); }},
    };
    for (const auto &c : aCases)
    {
        c.fBreak();
        ExpectError([&] { g.CheckValidity(); }, c.pMessage, "kalvex::XGeometry::CheckValidity", "Object");
        // Undone before the next case: the check stops at the first fault, and one left over would
        // hide the next.
        c.fMend();
    }
    g.CheckValidity();
    // A layer that is not a Layer3D may be inserted, but the validity check rejects it.
    XLayer *pPlain = g.InsertLayer(new XLayer(), nullptr);
    ExpectError([&] { g.CheckValidity(); }, "Invalid layer", "kalvex::XGeometry::CheckValidity", "Object");
    // Takes the plain layer out again before the fixture is torn down.
    g.DiscardLayer(pPlain);
}

TEST(XGeometry, DestroyingTheActiveGeometryLeavesNoneActive)
{
    ServiceFixture cServices;
    auto *pGeometry = new XGeometry();
    cServices.m_cInterface.SetActiveGeometry(pGeometry);
    // Gives the geometry a layer, so that its destructor also has layers to take down while it is
    // still the active geometry.
    pGeometry->CreateSculptLayer(nullptr, nullptr);
    delete pGeometry;
    EXPECT_EQ(cServices.m_cInterface.ActiveGeometry(), nullptr);
}

TEST(XGeometry, ExportStartsAtTheLastCompleteLevel)
{
    GeometryFixture f;
    f.Build(Grid(2, 2), 3);
    f.m_pGeometry->ExportSelectedLevels("levels.obj");
    // A reference to the growing log: the first export is entry 0 and the second, further down, is
    // entry 1.
    auto &aExports = f.m_cServices.m_cScene.m_aExports;
    ASSERT_EQ(aExports.size(), 1u);
    EXPECT_EQ(aExports[0].m_sFileName, "levels.obj");
    EXPECT_EQ(aExports[0].m_iArgument1, 0);
    EXPECT_EQ(aExports[0].m_iArgument2, 0);
    EXPECT_FALSE(aExports[0].m_bFlag);
    EXPECT_EQ(aExports[0].m_aLevels, (QList<SubdivisionLevel *>{f.Level(2)})) << "every level complete: the highest";

    // A level counts as complete when its recorded face count agrees with the faces it has. With
    // level 2 off by one, the last complete level is 1, and the export runs from there to the top:
    // levels 1 and 2.
    f.Level(2)->m_iRecordedFaceCount += 1; // the highest is no longer complete
    f.m_pGeometry->ExportSelectedLevels("levels.obj");
    EXPECT_EQ(aExports[1].m_aLevels, (QList<SubdivisionLevel *>{f.Level(1), f.Level(2)}));
}

TEST(MeshAddLayer, LevelsAddLockedLayersAndRemoveThem)
{
    GeometryFixture f;
    f.Build(Cube(), 2);
    XSubdivisionLevel *pLevel = f.Level(1);
    RendererCounts cCounts;
    AttachRenderer(*pLevel, cCounts);
    // Adding a layer from the level side creates a layer in the owning geometry, already locked to
    // this level, and returns that layer's data for the level.
    LayerMeshData *pData = pLevel->AddLayer();
    ASSERT_NE(pData, nullptr);
    auto *pEntry = dynamic_cast<LayerLevel *>(pData);
    ASSERT_NE(pEntry, nullptr);
    EXPECT_EQ(pEntry->m_pLevel, pLevel);
    EXPECT_EQ(pEntry->m_pLayer->m_pLock.Value(), pLevel);
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 1u);
    // The cube's 6 quads become 24 after one subdivision, which makes 96 corner updates.
    EXPECT_EQ(cCounts.m_iPositionChanges, 24 * 4) << "24 quads × 4 corners";

    // A locked layer can be deleted just while its level is the active one, so this has to come
    // before RemoveLayer.
    f.m_pGeometry->SetActiveLevel(pLevel);
    cCounts = RendererCounts();
    pLevel->RemoveLayer(pData);
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 0u);
    // One change for the hidden layer plus 24 × 4 = 96 corners gives 97.
    EXPECT_EQ(cCounts.m_iPositionChanges, 1 + 24 * 4) << "the hidden layer's offsets taken off, then every corner";

    XMesh cLoose;
    EXPECT_EQ(cLoose.AddLayer(), nullptr) << "a mesh outside a geometry";
}

// The scene record.

TEST(XGeometryRecord, CurrentRecordHoldsItsPartsInOrder)
{
    GeometryFixture f;
    f.Build(Cube(), 3);
    XGeometry &g = *f.m_pGeometry;
    Material cMaterial;
    g.SetMaterial(&cMaterial);
    g.CreateSculptLayer(nullptr, nullptr);
    // Created second but stored as index 0 below: a layer made without a predecessor goes to the
    // front of the list.
    Layer3D *pMirror = g.CreateSculptLayer(nullptr, nullptr);
    g.m_pMirrorLayer = pMirror;
    g.SetActiveLevel(f.Level(1));
    g.m_bLevelDataOnDisk = true;

    // The expected bytes are put together from the same part serializers that the geometry uses,
    // so this pins the order of the parts and the fixed fields between them, not the inner layout
    // of each part.
    QByteArray aExpected = Written([&](Stream &s) { g.m_bPtexDisabled.Serialize(s); });
    aExpected += Written([&](Stream &s) { g.TreeNode::Serialize(s); });
    aExpected += Written([&](Stream &s) { g.XLayerContainer::Serialize(s); });
    // Three zero bytes, the active level index 1, the mirror layer index 0 and the byte for level
    // data on disk.
    aExpected += QByteArray(3, '\0') + Bytes(uint32_t(1)) + Bytes(int32_t(0)) + QByteArray(1, '\1');
    // The memory stream writes a node reference as the pointer itself. The cast matters because
    // the address stored is that of the Node base.
    aExpected += Bytes(static_cast<Node *>(&cMaterial));
    EXPECT_EQ(Written([&](Stream &s) { g.Serialize(s); }).toHex(), aExpected.toHex());
}

TEST(XGeometryRecord, ReadingMakesTheFinestVisibleLevelActiveAndBoundsTheMirrorIndex)
{
    GeometryFixture f;
    f.Build(Cube(), 3);
    XGeometry &g = *f.m_pGeometry;
    g.CreateSculptLayer(nullptr, nullptr);
    g.m_pMirrorLayer = dynamic_cast<Layer3D *>(g.Layer(0));
    // The geometry has one layer, so 0 is the one valid index. 1 is just past the end, 7 is far
    // past it, and -1 stands for no mirror layer; these three must all give nullptr.
    for (int32_t iMirror : {0, 1, -1, 7})
    {
        MemoryStream cStream;
        // Level 0 is stored on purpose, to differ from the finest level that reading must select.
        g.SetActiveLevel(f.Level(0));
        g.Serialize(cStream);
        // Three bytes, the active level index and the mirror index end the record but for
        // the disk byte and the material reference.
        const qsizetype iMirrorAt = cStream.m_aBytes.size() - 1 - qsizetype(sizeof(Node *)) - 4;
        // Overwrites the mirror index inside the finished record. With 8-byte pointers it starts 1
        // + 8 + 4 = 13 bytes before the end.
        std::memcpy(cStream.m_aBytes.data() + iMirrorAt, &iMirror, 4);
        cStream.Rewind();
        g.Serialize(cStream);
        // The read must end exactly at the last byte; a field read too many or too few would show
        // here.
        EXPECT_EQ(cStream.m_iPosition, uint64_t(cStream.m_aBytes.size()));
        EXPECT_EQ(g.GetActiveLevel(), f.Level(2)) << "whatever index was stored";
        // The stored index is still kept in its own field, although it does not decide which level
        // becomes active.
        EXPECT_EQ(g.m_iStoredActiveLevel, 0u);
        EXPECT_EQ(g.m_pMirrorLayer, iMirror == 0 ? g.Layer(0) : nullptr) << iMirror;
        // Reading cleared the pointer in three of the four cases, so it is set again before the
        // next pass writes the record.
        g.m_pMirrorLayer = dynamic_cast<Layer3D *>(g.Layer(0));
    }
}

TEST(XGeometryRecord, Version200RecordGivesOneLevelTheNameAndTheFirstMaterial)
{
    GeometryFixture f;
    Material cMaterial;
    NodeSweep cSweep;
    ByteWriter cOut;
    cOut.Bytes(QByteArray(3, '\0'));
    // In this version the geometry's name is a text field of its own record.
    cOut.Text(QStringLiteral("Statue"));
    cOut.I32(0);
    // The level record of version 200: planned counts, prefix, absolute flag, the mesh, no
    // nested next level, stroke fields and vertex bound, no CC positions, four empty embedded
    // files, reserved value, obsolete store, reserved byte, applied-down count, two empty maps.
    cOut.I32(2).I32(6).I32(0).U8(1);
    cOut.Bytes(MeshRecordBytes(TwoQuads(200)));
    // No nested next level follows, which is why the geometry ends up with exactly one.
    cOut.U8(0);
    cOut.U8(0).U8(0).I32(1).I32(6);
    cOut.I32(0);
    cOut.I32(0).I32(0).I32(0).I32(0);
    cOut.I32(0).I32(0).U8(0).I32(0);
    cOut.I32(0).I32(0).I32(0).I32(0);
    cOut.I32(0);  // active level index
    cOut.I32(-1); // mirror layer
    cOut.I32(0);  // no sculpt layers
    cOut.I32(-1);
    cOut.I32(0); // symmetry table
    // These three floats are the symmetry axis (0, 1, 0). They stand in the geometry's record but
    // end up on the lowest level.
    cOut.F32(0.0f);
    cOut.F32(1.0f);
    cOut.F32(0.0f);
    cOut.U8(1); // level data on disk
    // The version given here selects the old layout; the bytes themselves do not carry it.
    OpenFixture cFile(DataFixture(cOut.Data(), 200));
    XGeometry &g = *f.m_pGeometry;
    g.Serialize(cFile.m_cStream);
    EXPECT_EQ(g.Name(), "Statue");
    ASSERT_EQ(g.LevelCount(), 1u);
    EXPECT_EQ(g.GetLowestLevel()->FaceCount(), 2u);
    EXPECT_EQ(g.GetLowestLevel()->m_vSymmetryAxis, Vector(0.0f, 1.0f, 0.0f));
    // The old record ends with the disk byte and has no material reference, so the material does
    // not come from the file.
    EXPECT_EQ(g.Material(), &cMaterial);
    EXPECT_EQ(g.GetActiveLevel(), g.GetLowestLevel());
    EXPECT_TRUE(g.m_bLevelDataOnDisk);
}

TEST(XGeometryRecord, OldLayerListsAreBoundedByTheBytesLeft)
{
    GeometryFixture f;
    f.Build(Cube(), 1);
    ByteWriter cOut;
    cOut.Bytes(QByteArray(3, '\0'));
    cOut.I32(0);
    cOut.I32(-1);
    // Just 4 bytes follow this count, so reading has to fail early instead of trying to make
    // 100000 layers.
    cOut.I32(100000); // layers that the record cannot hold
    cOut.I32(0);
    OpenFixture cFile(DataFixture(cOut.Data(), 400));
    try
    {
        f.m_pGeometry->Serialize(cFile.m_cStream);
        ADD_FAILURE() << "no corruption reported";
    }
    catch (Error *pError)
    {
        // Errors are thrown as pointers, so the handler has to dispose of the object itself.
        pError->Discard();
    }
    EXPECT_EQ(f.m_pGeometry->LayerCount(), 0u) << "nothing half-read kept";
}

} // namespace
