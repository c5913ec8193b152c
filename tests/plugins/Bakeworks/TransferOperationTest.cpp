// The undoable detail transfer through the kernel's undo entry point and the built-in undo
// histories: every undo and redo runs on an operation re-created from its stored form.
#include "TransferTestSupport.h"

#include "Bakeworks/AttributeTransferOperation.h"

#include "Kernel.h"
#include "LayerMeshData.h"
#include "SubdivisionLevel.h"
#include "TransformationPalette.h"
#include "VertexDataProvider.h"
#include "interaction/UndoSteps.h"
#include "objectmodel/InterfaceServices.h"
#include "objectmodel/OperationBuffer.h"
#include "support/ServiceFixture.h"

#include <functional>
#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

// The kernel's undo entry point storing into real undo histories (those of the scene's
// recording interface), undo and redo replaying them.
struct TransferUndo : testing::Test
{
    // Both histories go to ReplayOperations together with the one to replay from. The tests start
    // with one DoOperation and then alternate undo and redo, and nothing but the replay itself
    // fills the other history in between: the redo of a second round works only if the undo before
    // it stored its own inverse.
    static void Replay(TransferScene &s, bool bUndo)
    {
        detail::InterfaceServices &cHistory = s.m_cScene.m_cServices.m_cInterface;
        detail::UndoBuffers cBuffers{cHistory.UndoBuffer(), cHistory.RedoBuffer()};
        detail::ReplayOperations(cBuffers, bUndo ? *cBuffers.m_pUndo : *cBuffers.m_pRedo);
    }
    // An operation with the scene's node settings, ready to be done.
    static std::unique_ptr<AttributeTransferOperation> Operation(const TransferScene &s)
    {
        // The settings are taken over once, here, so a test has to finish changing the attributes
        // of the scene's node before it asks for the operation.
        auto pOperation = std::make_unique<AttributeTransferOperation>();
        pOperation->Transfer()->CopyFrom(s.m_pNode.get());
        return pOperation;
    }

    // It has no scripted answers, so a question raised by the transfer gets its default answer. As
    // a fixture member it covers the whole test body, replays included.
    ScriptedBoxes m_cBoxes;
};

// Copies the positions in vertex order, so a snapshot stays usable after its level is removed. Two
// snapshots compare exactly, without a tolerance, and levels with different vertex counts are
// unequal as well.
std::vector<Vector> Positions(const SubdivisionLevel &cLevel)
{
    std::vector<Vector> a;
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        a.push_back(cLevel.VertexPosition(v));
    return a;
}

// Climbs from the lowest level and stops at the first one that has a VertexDataProvider child. A
// geometry without levels gives false.
bool HasWeightData(const Geometry &cGeometry)
{
    for (SubdivisionLevel *p = cGeometry.LowestLevel(); p; p = p->NextLevel())
        if (p->ChildByClass(VertexDataProvider::StaticClass(), 0u))
            return true;
    return false;
}

/// A dome lifted off the target's, so that the transfer moves every vertex it finds.
PlainMesh LiftedDome()
{
    PlainMesh m = Dome(2);
    // The dome is 0.5 high, so the lift leaves heights 0.25 to 0.75 against 0 to 0.5 on the
    // target. The boxes still share 0.25 of depth and count as overlapping.
    for (Vector &p : m.m_aPositions)
        p.z += 0.25f;
    return m;
}

} // namespace

// The node is created from the class TransferDetailOperation, and the cast shows that the registry
// answers with the derived AttributeTransferOperation. Settings are then checked from two sides:
// through the operation's own getters and on the attributes of its transfer node.
TEST(TransferOperation, RegistryGivesItAndSettingsAreTheNodesAttributes)
{
    ServiceFixture cServices;
    std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(TransferDetailOperation::StaticClass()));
    auto *pOperation = dynamic_cast<AttributeTransferOperation *>(pNode.get());
    ASSERT_NE(pOperation, nullptr);
    AttributeTransfer &n = *pOperation->Transfer();

    // The texts only label a failure and differ in wording from some accessors: "Select Missed
    // Regions", for example, goes with SetSelectDirtyRegions. The lambdas hold pOperation by
    // reference, so the table must not outlive it.
    const struct
    {
        const char *m_pID;
        std::function<void()> m_fSet;
        std::function<bool()> m_fReads;
    } aCases[] = {
        {"Search Distance", [&] { pOperation->SetSearchDistance(7.5f); }, [&] { return pOperation->SearchDistance() == 7.5f; }},
        {"Transfer Base as Sculpt Layer", [&] { pOperation->SetTransferOntoNewLayer(true); }, [&] { return pOperation->TransferOntoNewLayer(); }},
        {"Transfer Sculpt Layers", [&] { pOperation->SetTransferSculptLayers(false); }, [&] { return !pOperation->TransferSculptLayers(); }},
        {"Transfer Joint Weights", [&] { pOperation->SetTransferJointWeights(false); }, [&] { return !pOperation->TransferJointWeights(); }},
        {"Select Missed Regions", [&] { pOperation->SetSelectDirtyRegions(true); }, [&] { return pOperation->SelectDirtyRegions(); }},
        {"Test Both Sides", [&] { pOperation->SetTestBothSides(false); }, [&] { return !pOperation->TestBothSides(); }},
        {"Method", [&] { pOperation->SetSearchMethod(1); }, [&] { return pOperation->SearchMethod() == 1; }},
        {"Subdivide target to", [&] { pOperation->SetTargetSubdivisionLevel(3); }, [&] { return pOperation->TargetSubdivisionLevel() == 3; }},
    };
    // The values stay set after the loop. The attribute checks and the copy to the second
    // operation below rely on them, such as the distance 7.5 and the choice 3.
    for (const auto &c : aCases)
    {
        c.m_fSet();
        EXPECT_TRUE(c.m_fReads()) << c.m_pID;
    }
    EXPECT_EQ(n.m_fSearchDistance.Value(), 7.5f);
    EXPECT_TRUE(n.m_bTransferBaseAsSculptLayer.Value());
    EXPECT_FALSE(n.m_bTransferJointWeights.Value());
    EXPECT_EQ(n.m_iSubdivideTargetTo.Value(), 3);

    // Copying settings to a second operation carries them all.
    AttributeTransferOperation cSecond;
    pOperation->CopySettingsTo(cSecond);
    EXPECT_EQ(cSecond.SearchDistance(), 7.5f);
    EXPECT_FALSE(cSecond.TransferJointWeights());
    EXPECT_EQ(cSecond.TargetSubdivisionLevel(), 3);

    SceneFixture cScene;
    XGeometry *pSource = cScene.AddGeometry(Dome(2), 3);
    // Of the levels 0 to 2 the middle one is made active, so the 1 expected below differs from
    // both the lowest and the highest index.
    ASSERT_TRUE(pSource->ChangeActiveLevel(SceneFixture::Level(*pSource, 1)));
    pOperation->SetSourceGeometry(pSource);
    EXPECT_EQ(n.m_pSource.Value(), pSource);
    EXPECT_EQ(n.m_iSourceLevel.Value(), 1) << "the source's active level";
}

// Building the properties window changes the attributes of the transfer node, and this is what the
// test reads. Each form gets a new operation, so the import form cannot leave hidden attributes
// behind for the other.
TEST(TransferOperation, ImportFormHidesTheChoicesAndNamesTheGateImport)
{
    ServiceFixture cServices;
    for (bool bImport : {false, true})
    {
        AttributeTransferOperation cOperation;
        // The window has no parent and is deleted at once. Visibility and gate name have to
        // survive it, because they are stored on the attributes.
        delete cOperation.CreatePropertiesWindow(nullptr, bImport);
        AttributeTransfer &n = *cOperation.Transfer();
        for (Attribute *p : std::initializer_list<Attribute *>{&n.m_pSource, &n.m_iSourceLevel, &n.m_pTarget, &n.m_pSourceMesh})
            EXPECT_EQ(p->Visible(), !bImport) << p->ID().toStdString();
        EXPECT_EQ(n.m_eTransferDetails.Name(), bImport ? QStringLiteral("Import") : QStringLiteral("Transfer Details"));
    }
}

// The target starts with one level of 4 faces and the source's finest of three has 64. The
// automatic choice therefore takes the target to three levels (4, 16, 64), while choice 1 means
// level 0 and adds none.
TEST_F(TransferUndo, UndoRestoresLevelsPositionsAndLayersAndRedoTransfersAfresh)
{
    const struct
    {
        int m_iSubdivideTo;      // 0 automatic, 1 level 0
        bool m_bBaseAsLayer;
        unsigned m_iLevelsAfter;
    } aCases[] = {{0, false, 3}, {0, true, 3}, {1, false, 1}};
    for (const auto &c : aCases)
    {
        TransferScene s(Dome(2), 1, LiftedDome(), 3);
        s.m_pNode->m_iSubdivideTargetTo.SetValue(c.m_iSubdivideTo, Attribute::tfSilent);
        s.m_pNode->m_bTransferBaseAsSculptLayer.SetValue(c.m_bBaseAsLayer, Attribute::tfSilent);
        const std::vector<Vector> aBefore = Positions(*s.m_pTarget->HighestLevel());

        // Round 0 runs the operation itself and undoes it, round 1 redoes it from the history and
        // undoes it again. Both must pass the same checks, so a redo that only partly repeats the
        // transfer fails.
        for (int iRound = 0; iRound < 2; ++iRound)
        {
            if (iRound == 0)
            {
                EXPECT_TRUE(Kernel()->DoOperation(Operation(s).get(), false));
            }
            else
                Replay(s, false);
            ASSERT_EQ(s.m_pTarget->LevelCount(), c.m_iLevelsAfter) << c.m_iSubdivideTo << " round " << iRound;
            // The case {0, false, 3} makes neither check. Its highest level is new and has more
            // vertices than the snapshot, so a comparison would differ even if nothing had been
            // moved.
            if (c.m_bBaseAsLayer)
            {
                EXPECT_NE(s.m_pTarget->LayerData(QStringLiteral("Transferred Details")), nullptr);
            }
            else if (c.m_iLevelsAfter == 1)
            {
                EXPECT_NE(Positions(*s.m_pTarget->HighestLevel()), aBefore) << "the transfer moved the level";
            }

            Replay(s, true);
            ASSERT_EQ(s.m_pTarget->LevelCount(), 1u) << c.m_iSubdivideTo << " round " << iRound;
            EXPECT_EQ(s.m_pTarget->ActiveLevel(), s.m_pTarget->LowestLevel());
            EXPECT_EQ(Positions(*s.m_pTarget->HighestLevel()), aBefore);
            EXPECT_EQ(s.m_pTarget->LayerData(QStringLiteral("Transferred Details")), nullptr);
            EXPECT_FALSE(HasWeightData(*s.m_pTarget)) << "no weights before, none after undo";
        }
    }
}

// This test leaves the histories out. The first ExecuteAndInvert does the transfer and turns the
// object into its own inverse, so the second call on the same object is the undo.
TEST_F(TransferUndo, UndoThatNoLongerFitsChangesNothing)
{
    TransferScene s(Dome(2), 2, LiftedDome(), 3);
    s.m_pNode->m_bTransferBaseAsSculptLayer.SetValue(true, Attribute::tfSilent);
    std::unique_ptr<AttributeTransferOperation> pOperation = Operation(s);
    ASSERT_TRUE(pOperation->ExecuteAndInvert());
    ASSERT_EQ(s.m_pTarget->LevelCount(), 3u);

    // The user meanwhile removed levels below the one the transfer started from.
    ASSERT_TRUE(s.m_pTarget->ChangeActiveLevel(SceneFixture::Level(*s.m_pTarget, 0)));
    // Level 0 is active by now, so neither of the two levels removed here, 2 and then 1, is the
    // active one.
    s.m_pTarget->RemoveHighestLevel();
    s.m_pTarget->RemoveHighestLevel();
    ASSERT_EQ(s.m_pTarget->LevelCount(), 1u);
    const std::vector<Vector> aNow = Positions(*s.m_pTarget->LowestLevel());
    // The transfer started on a target with two levels and only one is left, so the undo has to
    // refuse. It must do so before it touches anything: level count and positions are compared
    // with the state just before the call.
    EXPECT_FALSE(pOperation->ExecuteAndInvert());
    EXPECT_EQ(s.m_pTarget->LevelCount(), 1u);
    EXPECT_EQ(Positions(*s.m_pTarget->LowestLevel()), aNow);
}

// Which level is active after the transfer does not matter to undo: a target that already had
// more levels than the source needs ends with a lower one active, and the user may change it.
TEST_F(TransferUndo, UndoWhateverLevelIsActive)
{
    // In the first case the source's two levels reach 16 faces, which the target has at level 1,
    // so level 1 ends up active below the existing level 2. In the second the target grows from
    // one level to three and the base is then made active by hand.
    const struct
    {
        unsigned m_iTargetLevels, m_iSourceLevels;
        bool m_bUserGoesToBase;
    } aCases[] = {{3, 2, false}, {1, 3, true}};
    for (const auto &c : aCases)
    {
        TransferScene s(Dome(2), c.m_iTargetLevels, LiftedDome(), c.m_iSourceLevels);
        // The address is kept, not the index, so the undo has to return to this very level object
        // and not to an equal one built anew.
        const SubdivisionLevel *pActiveBefore = s.m_pTarget->ActiveLevel();
        const std::vector<Vector> aBefore = Positions(*s.m_pTarget->HighestLevel());
        EXPECT_TRUE(Kernel()->DoOperation(Operation(s).get(), false));
        if (c.m_bUserGoesToBase)
        {
            ASSERT_TRUE(s.m_pTarget->ChangeActiveLevel(s.m_pTarget->LowestLevel()));
        }
        else
        {
            EXPECT_LT(s.m_pTarget->ActiveLevel()->Index(), s.m_pTarget->HighestLevel()->Index());
        }

        Replay(s, true);
        ASSERT_EQ(s.m_pTarget->LevelCount(), c.m_iTargetLevels) << c.m_iTargetLevels;
        EXPECT_EQ(s.m_pTarget->ActiveLevel(), pActiveBefore);
        EXPECT_EQ(Positions(*s.m_pTarget->HighestLevel()), aBefore) << c.m_iTargetLevels;
    }
}

// The palette gives the target a binding while the scene has no skeleton for it. With joint
// weights switched on the transfer must fail and leave one level with its old positions, although
// these mesh settings would otherwise raise the target to three levels.
TEST_F(TransferUndo, BindingWithoutSkeletonStopsTheTransfer)
{
    TransferScene s(Dome(2), 1, LiftedDome(), 3);
    s.m_pTarget->AddChild(new TransformationPalette());
    const std::vector<Vector> aBefore = Positions(*s.m_pTarget->HighestLevel());
    std::unique_ptr<AttributeTransferOperation> pOperation = Operation(s);
    EXPECT_FALSE(pOperation->ExecuteAndInvert());
    EXPECT_EQ(s.m_pTarget->LevelCount(), 1u);
    EXPECT_EQ(Positions(*s.m_pTarget->HighestLevel()), aBefore);

    pOperation->SetTransferJointWeights(false); // the binding is not touched then
    // The same object is used again, so the refused run must have left it a transfer and not
    // turned it into an undo.
    EXPECT_TRUE(pOperation->ExecuteAndInvert());
}
