/*
 * Exercises sculpt layers on a three-level cube geometry: each layer keeps sparse vertex offsets
 * per level, and locking, fading, hiding, merging, baking and copying it must move the mesh by the
 * right amount or not at all. The shared fixture stores offsets without moving vertices, so a test
 * notes a position first and then expects a difference from it. Offsets reach the mesh through the
 * layer's locked level, and that level must be the active one. The later tests feed hand-built
 * records of several stream versions to Serialize and check the lock, the child list and the
 * errors that come out.
 */
#include "MeshUnlocker.h"
#include "support/LogCapture.h"
#include "objectmodel/StreamTestSupport.h"

#include "GeometryTestSupport.h"
#include "FailingAllocation.h"
#include "MeshTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

/// A geometry of a cube subdivided twice (levels 0, 1, 2), its finest level active, and one
/// sculpt layer.
struct SculptFixture : GeometryFixture
{
    // The finest level is made active because a locked layer moves vertices only while its own
    // level is active. Tests of the refusal switch to another level afterwards.
    SculptFixture()
    {
        Build(Cube(), 3);
        m_pGeometry->SetActiveLevel(Level(2));
        m_pLayer = m_pGeometry->CreateSculptLayer(nullptr, nullptr);
    }
    /// Finished records (vertex, offset, mask) in the layer's entry of the level.
    static void SetRecords(Layer3D &cLayer, XSubdivisionLevel *pLevel,
                           const std::vector<std::tuple<unsigned, Vector, float>> &aRecords)
    {
        // The entry is used without a null check, so the level must be one of the layer's own
        // geometry.
        LayerLevel *pEntry = cLayer.FindLayerLevel(pLevel);
        // Setting the count comes first because it resets the vertex and mask of the records; done
        // last, it would wipe what the loop stores.
        pEntry->SetVertexCount(unsigned(aRecords.size()));
        for (unsigned i = 0; i < aRecords.size(); ++i)
        {
            const auto &[iVertex, vOffset, fMask] = aRecords[i];
            // Vertex and mask go in before the offset, since a finished record that already has an
            // offset keeps its vertex. The final false on the next call records the offset without
            // touching the mesh. Callers list vertices in ascending order, as the lookup by vertex
            // expects.
            pEntry->SetVertexData(i, iVertex, fMask);
            pEntry->SetVertexDelta(i, iVertex, vOffset, false);
        }
    }
    // Reads level 2 whichever level is active, so a test can switch levels and still see whether
    // the fine mesh moved.
    Vector Position(unsigned iVertex) const { return Level(2)->VertexPosition(iVertex); }

    Layer3D *m_pLayer = nullptr;
};

// Compares with a tolerance, as positions are reached by adding and removing float offsets and
// need not come back bit for bit.
void ExpectNear(const Vector &a, const Vector &b, const char *pWhat)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << pWhat;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << pWhat;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << pWhat;
}

/// Refuses to give up its lock, and counts the requests.
struct StubbornUnlocker : MeshUnlocker
{
    // Answering false makes a new attempt to lock the level fail, and the count shows whether the
    // holder was asked at all.
    bool Unlock(Mesh *) override
    {
        ++m_iRequests;
        return false;
    }
    int m_iRequests = 0;
};

// A layer made through the geometry gets one entry per level, while one made by the class factory
// starts with no geometry and no entries, as a layer about to be read from a stream would.
TEST(Layer3D, NewLayersStartEmptyUnlockedAndOpaque)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    EXPECT_EQ(l.Transparency(), 1.0f);
    // The applied transparency is a separate value from the layer's transparency; baking, for one,
    // resets the latter and leaves this alone.
    EXPECT_EQ(l.m_fAppliedTransparency, 1.0f);
    EXPECT_TRUE(l.Visible());
    EXPECT_EQ(l.m_pLock.Value(), nullptr);
    // All bits set is the answer for a layer with no lock, so it must not be used as a level
    // index.
    EXPECT_EQ(l.LockedLevelIndex(), ~0u);
    // The cast matters: a base class part can lie at another address than the whole object.
    EXPECT_EQ(l.Container(), static_cast<LayerContainer *>(f.m_pGeometry));
    std::vector<XSubdivisionLevel *> aLevels;
    for (LayerLevel *pEntry = l.m_pLevelData; pEntry; pEntry = pEntry->m_pNext)
    {
        aLevels.push_back(pEntry->m_pLevel);
        EXPECT_EQ(pEntry->m_fTransparency, 1.0f);
        EXPECT_EQ(pEntry->VertexCount(), 0u);
        EXPECT_EQ(pEntry->m_pLayer, &l);
    }
    // The entries are linked finest level first. Stored records follow the same order, so changing
    // it would pair stored data with the wrong levels.
    EXPECT_EQ(aLevels, (std::vector<XSubdivisionLevel *>{f.Level(2), f.Level(1), f.Level(0)}));

    ServiceFixture cServices;
    Node *pNode = Layer3D::CreateInstances(1);
    auto *pLoaded = dynamic_cast<Layer3D *>(pNode);
    ASSERT_NE(pLoaded, nullptr);
    EXPECT_EQ(pLoaded->m_pGeometry, nullptr);
    EXPECT_EQ(pLoaded->m_pLevelData, nullptr);
    EXPECT_EQ(pLoaded->Transparency(), 1.0f);
    EXPECT_EQ(pLoaded->Container(), nullptr);
    delete pNode;
}

// With a lock on the active level, a fade moves each recorded vertex by (new − old transparency) ×
// mask × offset. On another level the whole change is refused.
TEST(Layer3D, FadingMovesTheLockedLevelOnlyWhenItIsActive)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    const Vector vStart = f.Position(3);
    SculptFixture::SetRecords(l, f.Level(2), {{3, Vector(1.0f, 0.0f, 0.0f), 1.0f}});
    ASSERT_TRUE(l.LockToLevel(f.Level(2)));

    l.ChangeTransparency(0.5f, true, false);
    // (0.5 − 1.0) × mask 1 × offset 1 = −0.5 in x.
    ExpectNear(f.Position(3), vStart + Vector(-0.5f, 0.0f, 0.0f), "applied with -0.5");
    EXPECT_EQ(l.Transparency(), 0.5f);
    EXPECT_EQ(l.m_fAppliedTransparency, 0.5f);
    // The new value goes to the entries of all levels, not just the locked one.
    for (LayerLevel *pEntry = l.m_pLevelData; pEntry; pEntry = pEntry->m_pNext)
        EXPECT_EQ(pEntry->m_fTransparency, 0.5f);
    EXPECT_FALSE(f.Level(2)->IsLocked()) << "the level is given back";

    // Fading back to 1 returns vertex 3 to its start, so the refusal below can be checked against
    // the same position.
    l.ChangeTransparency(1.0f, true, false);
    // The lock stays on level 2 while level 1 becomes active, which is the case that must be
    // refused.
    f.m_pGeometry->SetActiveLevel(f.Level(1));
    f.m_cServices.m_cInterface.SetMouseButtonHeld(true);
    l.ChangeTransparency(0.5f, true, false);
    EXPECT_EQ(l.Transparency(), 1.0f);
    ExpectNear(f.Position(3), vStart, "not moved");
    EXPECT_EQ(f.Boxes(), (std::vector<QString>{"Locked layers can be adjusted on the active level only!"}));
    // The refusal also releases the mouse button that was reported as held.
    EXPECT_FALSE(f.m_cServices.m_cInterface.IsMouseButtonHeld());
    EXPECT_FALSE(f.Level(2)->IsLocked());
}

// A layer's effective strength is its own transparency times that of its parent, so fading the
// parent has to move the vertices recorded in the child, although the parent has no records
// itself.
TEST(Layer3D, FadingAParentMovesItsChildrenByTheChangeOfTheProduct)
{
    SculptFixture f;
    Layer3D &cParent = *f.m_pLayer;
    Layer3D *pChild = f.m_pGeometry->CreateSculptLayer(nullptr, nullptr);
    f.m_pGeometry->ReparentLayer(pChild, &cParent);
    SculptFixture::SetRecords(*pChild, f.Level(2), {{5, Vector(0.0f, 1.0f, 0.0f), 1.0f}});
    ASSERT_TRUE(pChild->LockToLevel(f.Level(2)));
    pChild->ChangeTransparency(0.8f, true, false);
    // Taken after the child's own fade to 0.8, so that only the parent's change is measured: the
    // strength goes from 0.8 to 0.4.
    const Vector vBefore = f.Position(5);
    cParent.ChangeTransparency(0.5f, true, false);
    ExpectNear(f.Position(5), vBefore + Vector(0.0f, -0.4f, 0.0f), "0.8 × 0.5 − 0.8 × 1.0");
    EXPECT_EQ(pChild->Transparency(), 0.8f);
}

TEST(Layer3D, UnlockedHiddenOrUnchangedLayersMoveNothing)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    SculptFixture::SetRecords(l, f.Level(2), {{3, Vector(1.0f, 0.0f, 0.0f), 1.0f}});
    const Vector vStart = f.Position(3);
    // Without a lock the value is still stored, in the layer and its entries, but no level is
    // moved.
    l.ChangeTransparency(0.25f, true, false);
    ExpectNear(f.Position(3), vStart, "unlocked");
    EXPECT_EQ(l.m_pLevelData->m_fTransparency, 0.25f);

    ASSERT_TRUE(l.LockToLevel(f.Level(2)));
    l.SetVisible(false);
    // Hiding takes off the current strength: 0.25 × 1 × 1 = 0.25.
    ExpectNear(f.Position(3), vStart + Vector(-0.25f, 0.0f, 0.0f), "hidden: its offsets are off");
    const Vector vHidden = f.Position(3);
    l.ChangeTransparency(0.75f, true, false);
    ExpectNear(f.Position(3), vHidden, "hidden");
    EXPECT_EQ(l.m_pLevelData->m_fTransparency, 0.75f);
    l.SetVisible(true);
    // Showing adds the strength set while hidden, 0.75, to the −0.25 left by hiding, which gives
    // +0.5 from the start.
    ExpectNear(f.Position(3), vStart + Vector(0.5f, 0.0f, 0.0f), "shown with the new transparency");

    // Another holder keeps the level: the same value without force asks nothing of it, a
    // new value is refused with the level.
    StubbornUnlocker cHolder;
    ASSERT_TRUE(f.Level(2)->Lock(&cHolder));
    l.ChangeTransparency(0.75f, true, false);
    // An unchanged value returns before the lock is requested, so the other holder is never
    // disturbed.
    EXPECT_EQ(cHolder.m_iRequests, 0);
    EXPECT_TRUE(f.Level(2)->IsLocked());
    l.ChangeTransparency(0.1f, true, false);
    EXPECT_EQ(l.Transparency(), 0.75f) << "refused lock: nothing happens";
    EXPECT_TRUE(f.Level(2)->IsLocked());
    // The holder never gives the lock up and, declared after the fixture, is destroyed before it,
    // so the flag is cleared by hand.
    f.Level(2)->m_bLocked = false;
}

// Hiding and showing must be exact opposites, also for a partial mask: vertex 1 moves by 0.5 ×
// (0.5, 0.25, 0) each way.
TEST(Layer3D, HidingAndShowingBringsThePositionsBack)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    SculptFixture::SetRecords(l, f.Level(2), {{1, Vector(0.5f, 0.25f, 0.0f), 0.5f}, {7, Vector(0.0f, 0.0f, 2.0f), 1.0f}});
    ASSERT_TRUE(l.LockToLevel(f.Level(2)));
    const Vector v1 = f.Position(1), v7 = f.Position(7);
    l.SetVisible(false);
    ExpectNear(f.Position(7), v7 - Vector(0.0f, 0.0f, 2.0f), "off");
    // Hiding asks the scene for one redraw, with mode 0.
    EXPECT_EQ(f.m_cServices.m_cScene.m_aRedrawModes, (std::vector<int>{0}));
    l.SetVisible(true);
    ExpectNear(f.Position(1), v1, "back");
    ExpectNear(f.Position(7), v7, "back");

    // Moving to level 0 leaves the lock on level 2, so hiding is now refused and the visible flag
    // must not change either.
    f.m_pGeometry->SetActiveLevel(f.Level(0));
    l.SetVisible(false);
    EXPECT_TRUE(l.Visible()) << "refused away from the locked level";
    EXPECT_EQ(f.Boxes(), (std::vector<QString>{"The current layer is locked to level 2, and can only be adjusted when "
                                               "the model is set to that level."}));
}

TEST(Layer3D, LockToLevelConfirmsTheSameLevelAndRefusesAnother)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    auto &cPanels = f.m_cServices.m_cLayerPanels;
    EXPECT_TRUE(l.LockToLevel(f.Level(2)));
    // A new lock rebuilds the layer panels once and refreshes them once.
    EXPECT_EQ(cPanels.m_iRebuilds, 1);
    EXPECT_EQ(cPanels.m_aRefreshModes, (std::vector<int>{0}));
    EXPECT_TRUE(l.LockToLevel(f.Level(2)));
    EXPECT_EQ(cPanels.m_iRebuilds, 1) << "nothing new to show";
    EXPECT_EQ(l.LockedLevelIndex(), 2u);
    // A lock is not moved by asking for another level: the call answers false, posts one message
    // naming the locked level and then the requested one, and keeps the old lock.
    EXPECT_FALSE(l.LockToLevel(f.Level(1)));
    const auto &aHUD = f.m_cServices.m_cInterface.m_aHUDMessages;
    ASSERT_EQ(aHUD.size(), 1u);
    EXPECT_EQ(aHUD[0].m_iKind, 11);
    EXPECT_EQ(aHUD[0].m_aTexts[0], "2");
    EXPECT_EQ(aHUD[0].m_aTexts[1], "1");
    EXPECT_EQ(aHUD[0].m_aTexts[2], "");
    EXPECT_EQ(l.m_pLock.Value(), f.Level(2));
}

// Merging adds the source's records, scaled by the source mask and the given weight, into the
// target on all levels. The target's records stay sorted by vertex.
TEST(Layer3D, MergeAddsWeightedOffsetsAllOrNothing)
{
    SculptFixture f;
    Layer3D &cTarget = *f.m_pLayer;
    Layer3D *pSource = f.m_pGeometry->CreateSculptLayer(nullptr, nullptr);
    SculptFixture::SetRecords(cTarget, f.Level(2), {{2, Vector(1.0f, 0.0f, 0.0f), 1.0f}, {9, Vector(0.0f, 1.0f, 0.0f), 0.5f}});
    SculptFixture::SetRecords(*pSource, f.Level(2), {{5, Vector(2.0f, 0.0f, 0.0f), 0.5f}, {9, Vector(0.0f, 4.0f, 0.0f), 0.5f}});
    SculptFixture::SetRecords(*pSource, f.Level(0), {{0, Vector(0.0f, 0.0f, 8.0f), 1.0f}});
    const Vector vBefore = f.Position(5);

    {
        // With new blocks refused, the merge must fail before altering a record. The braces end
        // the limit so that the next call can succeed.
        MemoryLimitAbove cLimit(0);
        LogCapture cLog;
        EXPECT_FALSE(cTarget.MergeFrom(pSource, 0.5f));
    }
    EXPECT_EQ(cTarget.FindLayerLevel(f.Level(2))->VertexCount(), 2u) << "a refusal changes nothing";
    EXPECT_EQ(cTarget.FindLayerLevel(f.Level(2))->m_aRecords[1].m_vDelta, Vector(0.0f, 1.0f, 0.0f));

    ASSERT_TRUE(cTarget.MergeFrom(pSource, 0.5f));
    const LayerLevel &cFine = *cTarget.FindLayerLevel(f.Level(2));
    ASSERT_EQ(cFine.VertexCount(), 3u);
    const struct
    {
        unsigned iVertex;
        Vector vOffset;
        // With weight 0.5, vertex 5 is new to the target and gets 2 × 0.5 × 0.5 = 0.5 with mask 1.
        // Vertex 9 exists in both: 1 + 4 × 0.5 × 0.5 = 2, and the target's mask of 0.5 stays.
        float fMask;
    } aExpected[] = {{2, Vector(1.0f, 0.0f, 0.0f), 1.0f}, {5, Vector(0.5f, 0.0f, 0.0f), 1.0f}, {9, Vector(0.0f, 2.0f, 0.0f), 0.5f}};
    for (unsigned i = 0; i < 3; ++i)
    {
        EXPECT_EQ(cFine.m_aRecords[i].m_iVertex, aExpected[i].iVertex) << i;
        EXPECT_EQ(cFine.m_aRecords[i].m_vDelta, aExpected[i].vOffset) << i;
        EXPECT_EQ(cFine.m_aRecords[i].m_fMask, aExpected[i].fMask) << i;
    }
    // The target had no records on this level. The merge makes one from the source: 8 × 1 × 0.5 =
    // 4.
    const LayerLevel &cBase = *cTarget.FindLayerLevel(f.Level(0));
    ASSERT_EQ(cBase.VertexCount(), 1u);
    EXPECT_EQ(cBase.m_aRecords[0].m_vDelta, Vector(0.0f, 0.0f, 4.0f));
    ExpectNear(f.Position(5), vBefore, "a merge moves no vertex");
}

// Baking replaces offset × mask × transparency by a plain offset, here 2 × 0.5 × 0.5 = 0.5, then
// sets mask and transparency to 1. The product is the same as before, so the mesh stays where it
// is.
TEST(Layer3D, BakingFoldsMaskAndTransparencyIntoTheOffsets)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    SculptFixture::SetRecords(l, f.Level(1), {{4, Vector(2.0f, 0.0f, 0.0f), 0.5f}});
    l.ChangeTransparency(0.5f, true, false);
    const Vector vBefore = f.Level(1)->VertexPosition(4);
    l.BakeTransparency();
    const LayerLevel &cEntry = *l.FindLayerLevel(f.Level(1));
    EXPECT_EQ(cEntry.m_aRecords[0].m_vDelta, Vector(0.5f, 0.0f, 0.0f));
    EXPECT_EQ(cEntry.m_aRecords[0].m_fMask, 1.0f);
    EXPECT_EQ(cEntry.m_fTransparency, 1.0f);
    EXPECT_EQ(l.Transparency(), 1.0f);
    EXPECT_EQ(l.m_fAppliedTransparency, 0.5f) << "not applied";
    EXPECT_EQ(f.Level(1)->VertexPosition(4), vBefore);
}

TEST(Layer3D, CopiesTakeTheSourcesLockTransparencyAndRecords)
{
    SculptFixture f;
    Layer3D &cSource = *f.m_pLayer;
    SculptFixture::SetRecords(cSource, f.Level(2), {{3, Vector(1.0f, 0.0f, 0.0f), 1.0f}});
    ASSERT_TRUE(cSource.LockToLevel(f.Level(2)));
    cSource.ChangeTransparency(0.5f, true, false);
    // Taken after the fade, so it already holds the source's half-strength offset.
    const Vector vBefore = f.Position(3);
    Layer3D *pCopy = f.m_pGeometry->CreateSculptLayer(&cSource, &cSource);
    ASSERT_NE(pCopy, nullptr);
    EXPECT_EQ(pCopy->m_pPrevious, &cSource);
    EXPECT_EQ(pCopy->m_pLock.Value(), f.Level(2));
    EXPECT_EQ(pCopy->Transparency(), 0.5f);
    EXPECT_TRUE(pCopy->Visible());
    ASSERT_EQ(pCopy->FindLayerLevel(f.Level(2))->VertexCount(), 1u);
    EXPECT_EQ(pCopy->FindLayerLevel(f.Level(2))->m_aRecords[0].m_iVertex, 3u);
    // The copy takes the transparency of 0.5 along, and creating it adds its own share at once:
    // 0.5 × 1 × 1 = 0.5 on top of the source's.
    ExpectNear(f.Position(3), vBefore + Vector(0.5f, 0.0f, 0.0f), "the copy's offsets are shown too");
}

TEST(Layer3D, DeletingALayerTakesItsChildrenNotItsSiblings)
{
    SculptFixture f;
    XGeometry &g = *f.m_pGeometry;
    Layer3D *pA = f.m_pLayer;
    Layer3D *pB = g.CreateSculptLayer(pA, nullptr);
    Layer3D *pChild = g.CreateSculptLayer(nullptr, nullptr);
    g.ReparentLayer(pChild, pA);
    ASSERT_EQ(g.LayerCount(), 3u);
    g.DeleteLayer(pA);
    EXPECT_EQ(g.LayerCount(), 1u);
    EXPECT_EQ(g.Layer(0), pB);

    // A deep stack goes without deep recursion.
    Layer3D *pParent = pB;
    // The chain is linked by hand through parent and first child only. With 20000 generations, a
    // deletion that called itself for each child would need as many stack frames.
    for (int i = 0; i < 20000; ++i)
    {
        auto *pDeeper = new Layer3D();
        pDeeper->m_pParent = pParent;
        pParent->m_pFirstChild = pDeeper;
        pParent = pDeeper;
    }
    g.DeleteLayer(pB);
    EXPECT_EQ(g.LayerCount(), 0u);
}

// Each case makes one chosen allocation fail during creation. The geometry must then answer null
// and keep its layer count, however far creation had got.
TEST(Layer3D, CreateAnswersNullWhenMemoryRunsOutAndLeavesNothing)
{
    if (!FailingAllocation::Available())
        GTEST_SKIP() << "allocation failures cannot be injected in this build";
    // Three levels: the layer makes three entries, coarsest first.
    const struct
    {
        const char *m_pWhat;
        // Picks the allocation to fail by its size and by its turn among those of that size. In
        // the last case two entries already exist when the third one fails.
        size_t m_iSize;
        int m_iNth;
        bool m_bBox;
    } aCases[] = {{"the layer itself", sizeof(Layer3D), 1, false},
                  {"the first entry", sizeof(LayerLevel), 1, true},
                  {"the last entry", sizeof(LayerLevel), 3, true}};
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        // A fresh geometry per case keeps the layer count and the message boxes of one case out of
        // the next.
        SculptFixture f;
        const unsigned iLayers = f.m_pGeometry->LayerCount();
        Layer3D *pLayer = nullptr;
        {
            FailingAllocation cFailure(cCase.m_iSize, cCase.m_iNth);
            pLayer = f.m_pGeometry->CreateSculptLayer(nullptr, f.m_pLayer);
            // Proves that the chosen allocation was really reached; otherwise a null for some
            // other reason would pass.
            EXPECT_TRUE(cFailure.Failed());
        }
        EXPECT_EQ(pLayer, nullptr);
        EXPECT_EQ(f.m_pGeometry->LayerCount(), iLayers);
        // A message box appears only when an entry fails; failure of the layer itself is reported
        // by the null alone.
        EXPECT_EQ(f.Boxes(), cCase.m_bBox ? std::vector<QString>{"Cannot create level data for the new layer!"} : std::vector<QString>{});
    }
}

TEST(Layer3D, DeletingFollowsDamagedLinksOnlyOnce)
{
    // Links as a damaged file could leave them: each layer is deleted exactly once (the
    // sanitizer build checks it).
    const struct
    {
        const char *m_pWhat;
        std::function<void(Layer3D &, Layer3D &, Layer3D &)> m_fLink;
    } aCases[] = {
        {"siblings in a circle", [](Layer3D &a, Layer3D &b, Layer3D &c) { a.m_pNext = &b, b.m_pNext = &c, c.m_pNext = &a; }},
        {"a child that is also a sibling", [](Layer3D &a, Layer3D &b, Layer3D &c) { a.m_pNext = &b, a.m_pFirstChild = &b, b.m_pNext = &c; }},
        {"a descendant leading back", [](Layer3D &a, Layer3D &b, Layer3D &c) { a.m_pFirstChild = &b, b.m_pFirstChild = &c, c.m_pNext = &b; }},
    };
    for (const auto &cCase : aCases)
    {
        SCOPED_TRACE(cCase.m_pWhat);
        auto *pA = new Layer3D(), *pB = new Layer3D(), *pC = new Layer3D();
        cCase.m_fLink(*pA, *pB, *pC);
        // Only the first layer is deleted here. Its destructor has to reach the other two through
        // next and child links, so a skipped layer shows as a leak and a repeated one as a double
        // deletion. Unlike DeleteLayer on the geometry, this takes the siblings too.
        delete pA;
    }
}

TEST(Layer3D, CheckValidityNamesTheFirstBrokenCondition)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    // A sound layer passes without raising anything.
    l.CheckValidity();
    GeometryFixture cOther;
    cOther.Build(Grid(1, 1), 1);
    // Create ties the layer to the geometry without entering it in the geometry's layer list, so
    // the test owns it and the check must miss it there.
    std::unique_ptr<Layer3D> pStray(Layer3D::Create(f.m_pGeometry, nullptr));
    ASSERT_NE(pStray, nullptr);
    ExpectError([&] { pStray->CheckValidity(); }, "Cannot find layer in geometry", "Layer3D::CheckValidity", "Object");
    l.m_pLock.SetValue(cOther.Level(0), 0);
    ExpectError([&] { l.CheckValidity(); }, "Locked mesh points to wrong geometry", "Layer3D::CheckValidity", "Object");
    // The other geometry is destroyed before the fixture, so the lock on its level is dropped
    // first.
    l.m_pLock.SetValue(nullptr, 0);
}

TEST(Layer3DRecord, Version89LocksToTheLaterEntryWithData)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    ByteWriter cOut;
    cOut.F32(0.5f).Text(QString()).U8(0);
    // The entries, finest level first: data on levels 2 and 0.
    for (int iRecords : {1, 0, 2})
    {
        // In this version an entry is one count, the transparency and then the records, without a
        // second count.
        cOut.I32(iRecords).F32(0.5f);
        for (int i = 0; i < iRecords; ++i)
            cOut.F32(0.0f).F32(0.0f).F32(0.0f).F32(1.0f).I32(i);
    }
    OpenFixture cFile(DataFixture(cOut.Data(), 89));
    l.Serialize(cFile.m_cStream);
    EXPECT_EQ(l.Transparency(), 0.5f);
    // This version's record carries no lock, so reading derives one from the entries that have
    // data. Levels 2 and 0 both do, and the later in the list, level 0, wins.
    EXPECT_EQ(l.m_pLock.Value(), f.Level(0));
    EXPECT_EQ(l.FindLayerLevel(f.Level(0))->VertexCount(), 2u);
}

TEST(Layer3DRecord, LockByLevelIdentifierNeverMakesALevel)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    const struct
    {
        // For 0x01000002 the low 16 bits give level 2. The value 3 lies past levels 0 to 2 and
        // must leave the layer unlocked rather than add a level.
        int32_t iID;
        int iLevel; // -1: unlocked
    } aCases[] = {{-1, -1}, {1, 1}, {0x01000002, 2}, {3, -1}}; // the scene knows none: the low 16 bits
    for (const auto &c : aCases)
    {
        ByteWriter cOut;
        cOut.F32(1.0f).Text(QString()).U8(0);
        for (int i = 0; i < 3; ++i)
            cOut.I32(0).F32(1.0f);
        cOut.I32(c.iID);
        OpenFixture cFile(DataFixture(cOut.Data(), 100));
        // The same layer is read into for each case, so a record also has to replace the lock left
        // by the one before.
        l.Serialize(cFile.m_cStream);
        EXPECT_EQ(l.m_pLock.Value(), c.iLevel < 0 ? nullptr : f.Level(unsigned(c.iLevel))) << c.iID;
        EXPECT_EQ(f.m_pGeometry->LevelCount(), 3u);
    }
}

TEST(Layer3DRecord, CurrentRecordRoundTripsInMemory)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    ASSERT_TRUE(l.LockToLevel(f.Level(2)));
    l.ChangeTransparency(0.25f, true, false);
    MemoryStream cStream;
    l.Serialize(cStream);
    // Lock and transparency are changed between writing and reading, so the checks below can pass
    // only if the values come back from the stream.
    l.m_pLock.SetValue(nullptr, 0);
    l.ChangeTransparency(1.0f, true, false);
    cStream.Rewind();
    l.Serialize(cStream);
    // Reading must use up exactly the bytes written; a difference would shift whatever follows in
    // a real file.
    EXPECT_EQ(cStream.m_iPosition, uint64_t(cStream.m_aBytes.size()));
    EXPECT_EQ(l.m_pLock.Value(), f.Level(2));
    EXPECT_EQ(l.Transparency(), 0.25f);
    EXPECT_EQ(l.m_pGeometry, f.m_pGeometry);
}

TEST(Layer3DRecord, OldChildListsAreBoundedAndAPastTheEndActiveIndexSelectsNone)
{
    SculptFixture f;
    Layer3D &l = *f.m_pLayer;
    // Builds a layer record with an inline child list. The announced number of children and the
    // child records actually written are separate arguments, so the two can disagree.
    const auto Record = [](uint32_t iChildren, int32_t iActive, int iChildRecords) {
        ByteWriter cOut;
        cOut.F32(1.0f).Text(QString()).U8(0);
        for (int i = 0; i < 3; ++i)
            cOut.I32(0).F32(1.0f).I32(0);
        cOut.I32(-1).U8(0).F32(1.0f); // lock, unused byte, applied transparency
        cOut.I32(int32_t(iChildren)).I32(iActive);
        for (int c = 0; c < iChildRecords; ++c)
        {
            cOut.F32(1.0f).Text(QString()).U8(0);
            for (int i = 0; i < 3; ++i)
                cOut.I32(0).F32(1.0f).I32(0);
            // Each child ends with an empty child list of its own and no active child.
            cOut.I32(-1).U8(0).F32(1.0f).I32(0).I32(-1);
        }
        return cOut.Data();
    };
    {
        OpenFixture cFile(DataFixture(Record(2, 5, 2), 300));
        l.Serialize(cFile.m_cStream);
        // The fixture's layer and the two children just read. Index 5 is past both of them, so no
        // layer is made active.
        EXPECT_EQ(f.m_pGeometry->LayerCount(), 3u);
        EXPECT_EQ(f.m_pGeometry->ActiveLayer(), nullptr) << "an index past the end";
    }
    {
        // A million children are announced and no bytes follow. The count must be checked against
        // what is left in the stream before a child is made.
        OpenFixture cFile(DataFixture(Record(1000000, 0, 0), 300));
        try
        {
            l.Serialize(cFile.m_cStream);
            ADD_FAILURE() << "no corruption reported";
        }
        catch (Error *pError)
        {
            // Errors are thrown as pointers, so the handler has to discard them.
            pError->Discard();
        }
        EXPECT_EQ(f.m_pGeometry->LayerCount(), 3u) << "no child made";
    }
}

TEST(Layer3DRecord, InlineChildListInACurrentFileIsCorrupt)
{
    // A current record of a layer with no links, followed by an inline child list of one child
    // whose record is the same; the file lists no classes, so the layer's class version is unknown.
    Layer3D cWritten;
    const QByteArray aRecord = WrittenBytes([&](Stream &cStream) { cWritten.Serialize(cStream); });
    ByteWriter cOut;
    cOut.Bytes(aRecord).I32(1).I32(-1).Bytes(aRecord);
    OpenFixture cFile(DataFixture(cOut.Data(), 505));
    // Read into a layer with no geometry, so a child that was wrongly made could show up only as
    // its first child.
    Layer3D l;
    try
    {
        l.Serialize(cFile.m_cStream);
        ADD_FAILURE() << "no corruption reported";
    }
    catch (Error *pError)
    {
        EXPECT_TRUE(pError->Message().startsWith("Corrupt stream file")) << pError->Message().toStdString();
        pError->Discard();
    }
    EXPECT_EQ(l.m_pFirstChild, nullptr) << "no child made";
}

} // namespace
