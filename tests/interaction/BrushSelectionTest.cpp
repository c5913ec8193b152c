// Brush selection on the controller: the previous brush and temporary brushes, cursors, the
// log and status lines, the plug-in operation behind a brush, the stamp and the stencil, the
// pending choices of a brush, the changes of stamp, falloff, size and strength, and the
// transform manipulator.
#include "StrokeFixture.h"

#include "Interface.h"
#include "Kernel.h"
#include "Manipulator.h"
#include "NURBSCurve.h"
#include "brush/FalloffCurves.h"
#include "brush/Stamp.h"
#include "gui/widgets/StencilItem.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

using BrushSelection = StrokeFixture;

// Two real selections first leave a previous brush, a stamp, cursors and trays behind. Choosing
// the current brush once more must leave these as they are and do no more than show its page.
TEST_F(BrushSelection, SelectingTheCurrentBrushAgainOnlyShowsItsPage)
{
    ::Brush cOther(QStringLiteral("Smooth"), QStringLiteral("Smooth"), 14);
    I().SelectBrush(&cOther, true);
    I().SelectBrush(&m_cBuiltIn, true);
    ::Stamp *pStamp = I().OverlayStamp();
    const size_t iCursors = m_cEnvironment.m_aCursors.size();
    const size_t iTrays = m_cEnvironment.m_aTrays.size();
    // Emptied rather than counted, so the last check sees the pages of the repeated selection
    // alone.
    m_cEnvironment.m_aBrushPages.clear();

    I().SelectBrush(&m_cBuiltIn, true);

    // A full selection would have made the built-in brush its own previous brush, and the way back
    // to cOther would be lost.
    EXPECT_EQ(I().PreviousBrush(), &cOther);
    EXPECT_EQ(I().OverlayStamp(), pStamp);
    EXPECT_EQ(m_cEnvironment.m_aCursors.size(), iCursors);
    EXPECT_EQ(m_cEnvironment.m_aTrays.size(), iTrays);
    EXPECT_EQ(m_cEnvironment.m_aBrushPages, std::vector<Node *>{&m_cBuiltIn});
}

TEST_F(BrushSelection, HeldBrushKeyReturnsToThePreviousBrushAndATapForgetsIt)
{
    ::Brush cSmooth(QStringLiteral("Smooth"), QStringLiteral("Smooth"), 14);
    Interface &cFacade = *Kernel()->Interface();

    // Held: key down, repeat, key up.
    I().SelectBrush(&m_cBuiltIn, false);
    I().SelectBrush(&cSmooth, false);
    // Set by hand in place of the key's repeat. With the flag on, selecting null goes back to the
    // previous brush and clears the flag; with it off, as in the tap below, null keeps the current
    // brush and forgets the previous one.
    I().temporaryBrush = true;
    I().SelectBrush(static_cast<::Brush *>(nullptr), false);
    EXPECT_EQ(I().CurrentBrush(), &m_cBuiltIn);
    EXPECT_FALSE(I().temporaryBrush);

    // Tapped: key down, key up.
    I().SelectBrush(&cSmooth, false);
    I().SelectBrush(static_cast<::Brush *>(nullptr), false);
    EXPECT_EQ(I().CurrentBrush(), &cSmooth);
    EXPECT_EQ(I().PreviousBrush(), nullptr);
    // After the tap there is nothing to go back to, and the call reports that with false.
    EXPECT_FALSE(cFacade.RestorePreviousBrush());

    // An ordinary selection records cSmooth as the previous brush again, so the restore that
    // follows has a target.
    I().SelectBrush(&m_cBuiltIn, false);
    EXPECT_TRUE(cFacade.RestorePreviousBrush());
    EXPECT_EQ(I().CurrentBrush(), &cSmooth);
}

TEST_F(BrushSelection, CursorsAndTheBrushRingFollowTheKind)
{
    // One brush to try and what it should give: the normal cursor picture, the one with Ctrl, and
    // whether the brush ring shows. The two rows of kind 14 differ in cursor mode alone, which
    // shows that mode 5 brings the source picker and kind 14 by itself does not.
    struct Case
    {
        int m_iKind;
        int m_iCursorMode;
        const char *m_pNormal;
        const char *m_pCtrl;
        bool m_bRing;
    };
    const Case aCases[] = {
        {27, 0, "Icons/dropper.png", "Icons/dropper.png", false},
        {14, 5, "", "Icons/sourcepicker.png", true},
        {5, 0, "", "", false},
        {14, 0, "", "", true},
    };
    for (const Case &c : aCases)
    {
        ::Brush cBrush(QStringLiteral("B%1").arg(c.m_iKind), QStringLiteral("B"), c.m_iKind);
        cBrush.m_iCursorMode = c.m_iCursorMode;
        // Emptied for each row, so that exactly one cursor change per selection can be checked;
        // the assertion below also guards the index 0.
        m_cEnvironment.m_aCursors.clear();
        I().SelectBrush(&cBrush, false);
        ASSERT_EQ(m_cEnvironment.m_aCursors.size(), 1u) << c.m_iKind;
        EXPECT_EQ(m_cEnvironment.m_aCursors[0].first, QString::fromLatin1(c.m_pNormal)) << c.m_iKind;
        EXPECT_EQ(m_cEnvironment.m_aCursors[0].second, QString::fromLatin1(c.m_pCtrl)) << c.m_iKind;
        EXPECT_EQ(I().ShowsBrushCursor(), c.m_bRing) << c.m_iKind;
        // cBrush dies at the end of this pass and must not stay the current brush. Going back also
        // makes the next row a real change of brush.
        I().SelectBrush(&m_cBuiltIn, false);
    }
}

TEST_F(BrushSelection, LogsAndShowsTheSelection)
{
    LogCapture cLog;
    I().SelectBrush(&m_cBuiltIn, false);
    // The label comes first and the name follows in brackets. The label itself ends in "brush",
    // which is why the word appears twice in the status text below.
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Clay brush[Clay] brush selected\n")));
    EXPECT_TRUE(Status().contains(QStringLiteral("Clay brush brush selected")));
}

TEST_F(BrushSelection, PluginBrushesShareOneOperationPerClass)
{
    ::Brush cSecond(QStringLiteral("Plugged2"), QStringLiteral("Plugged 2"), ::Brush::s_iClassBrushType);
    // The same operation class as the fixture's plug-in brush but another configuration name, so a
    // switch between the two has to change the configuration and keep the object.
    cSecond.m_pBrushClass = RecordingBrushOperation::StaticClass();
    cSecond.m_sConfigurationName = QStringLiteral("Second");
    ::Brush cOther(QStringLiteral("Other"), QStringLiteral("Other"), ::Brush::s_iClassBrushType);
    cOther.m_pBrushClass = OtherBrushOperation::StaticClass();
    cOther.m_sConfigurationName = QStringLiteral("Third");

    I().SelectBrush(&m_cPlugin, false);
    BrushOperation *pFirst = I().CurrentOperation();
    ASSERT_NE(pFirst, nullptr);
    // The kernel's active brush must be the same object as the controller's operation, since
    // others follow the tool through the kernel.
    EXPECT_EQ(Kernel()->m_pActiveBrush.Value(), pFirst);
    I().SelectBrush(&cSecond, false);
    EXPECT_EQ(I().CurrentOperation(), pFirst);
    // The configuration is loaded again for the second brush although the operation is shared;
    // without that it would go on with the settings of the first.
    EXPECT_EQ(RecordingBrushOperation::Events().filter(QStringLiteral("configuration")),
              QStringList({"configuration First", "configuration Second"}));

    // Emptied so that the first two events belong to leaving the old operation.
    RecordingBrushOperation::Events().clear();
    I().SelectBrush(&cOther, false);
    EXPECT_TRUE(I().CurrentOperation()->IsKindOf(OtherBrushOperation::StaticClass()));
    // The order matters: the operation has to store its settings before it is destroyed. From here
    // on pFirst points to a destroyed object and must not be used.
    EXPECT_EQ(RecordingBrushOperation::Events().mid(0, 2), QStringList({"store", "destroyed"}));
    EXPECT_EQ(Kernel()->m_pActiveBrush.Value(), I().CurrentOperation());

    // A built-in brush: no operation, and the shared size takes the remembered global size
    // (the plug-in brush's, which uses the global size).
    I().CurrentOperation()->SetBrushSize(31.0f);
    I().SelectBrush(&m_cBuiltIn, false);
    EXPECT_EQ(I().CurrentOperation(), nullptr);
    EXPECT_EQ(Kernel()->m_pActiveBrush.Value(), nullptr);
    EXPECT_FLOAT_EQ(::Brush::s_fGlobalSize, 31.0f);
}

// Follows the kernel's active brush as plug-ins do, and keeps every value it was told.
class ActiveBrushFollower : public Node
{
public:
    ActiveBrushFollower() : Node(QString(), QString())
    {
        // Given the source's node first: a link handed another node registers with that node.
        m_pBrush.SetValue(Kernel()->m_pActiveBrush.Value(), Attribute::tfSilent);
        m_pBrush.Connect(Kernel()->m_pActiveBrush);
    }
    // Other attributes and other kinds of event are passed over. A null value is recorded like any
    // other, which is how a moment without a tool would be noticed.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (&cAttribute == &m_pBrush && eType == etValueChanged)
            m_aSeen.push_back(m_pBrush.Value());
    }
    AttributePointer<BrushOperation> m_pBrush{this, QString()};
    std::vector<BrushOperation *> m_aSeen;
};

// The kernel's active brush has to go from the old operation straight to the new one. A null in
// between would reach the followers as a tool that had been put away.
TEST_F(BrushSelection, BetweenTwoPluginToolsTheKernelAlwaysHasATool)
{
    ::Brush cOther(QStringLiteral("Other"), QStringLiteral("Other"), ::Brush::s_iClassBrushType);
    cOther.m_pBrushClass = OtherBrushOperation::StaticClass();
    cOther.m_sConfigurationName = QStringLiteral("Third");
    I().SelectBrush(&m_cPlugin, false);
    // Created once the first tool is current, so what it records belongs to the switch that
    // follows.
    ActiveBrushFollower cFollower;
    RecordingBrushOperation::Events().clear();
    I().SelectBrush(&cOther, false);
    BrushOperation *pNow = I().CurrentOperation();
    ASSERT_TRUE(pNow && pNow->IsKindOf(OtherBrushOperation::StaticClass()));
    // Makes sure that the old operation was really replaced; had it been kept, the checks below
    // would prove nothing about the change from one to the other.
    ASSERT_TRUE(RecordingBrushOperation::Events().contains(QStringLiteral("destroyed"))) << "the old tool is gone";
    // An empty list would let the loop below pass without a single comparison.
    ASSERT_FALSE(cFollower.m_aSeen.empty());
    for (BrushOperation *pSeen : cFollower.m_aSeen)
        EXPECT_EQ(pSeen, pNow) << "a follower hears only the new tool, never none";
    EXPECT_EQ(cFollower.m_pBrush.Value(), pNow);

    // A built-in brush has no operation: then the kernel has none.
    I().SelectBrush(&m_cBuiltIn, false);
    EXPECT_EQ(cFollower.m_pBrush.Value(), nullptr);
}

TEST_F(BrushSelection, PluginBrushTakesFalloffPresetGlobalSizeAndMirrorMode)
{
    // A configuration never initialised takes the preset of its falloff index; a global size
    // of 0 is not handed on.
    RecordingBrushOperation::s_bInited = false;
    // Both the brush's own size and the shared one are 0, so no other size can reach the operation
    // and the check for no size event is not upset.
    m_cBuiltIn.m_fSize = 0.0f;
    ::Brush::s_fGlobalSize = 0.0f;
    I().SelectBrush(&m_cBuiltIn, false);
    // Set while the built-in brush is current, so finding 2 after the switch shows that the new
    // operation did not bring a mode of its own.
    I().SetMirrorMode(2);
    I().SelectBrush(&m_cPlugin, false);
    EXPECT_TRUE(RecordingBrushOperation::Events().contains(QStringLiteral("falloff")));
    EXPECT_TRUE(RecordingBrushOperation::Events().filter(QStringLiteral("size")).isEmpty());
    EXPECT_EQ(I().MirrorMode(), 2);

    // From a built-in brush of size 18 that uses the global size.
    ::Brush::s_fGlobalSize = 18.0f;
    I().SelectBrush(&m_cBuiltIn, false);
    // Emptied after the built-in brush is chosen, so the one size event expected next comes from
    // choosing the plug-in brush.
    RecordingBrushOperation::Events().clear();
    I().SelectBrush(&m_cPlugin, false);
    EXPECT_EQ(RecordingBrushOperation::Events().filter(QStringLiteral("size")), QStringList({"size 18"}));

    // The preset comes with the table of values the dabs weigh by, also when nothing had
    // sampled it before.
    ASSERT_NE(I().CurrentOperation(), nullptr);
    // A reference into the curves that all brushes share, so the changes below reach the very
    // preset that the next selection hands out.
    NURBSCurve &cPreset = *detail::SharedFalloffCurves().at(size_t(I().CurrentOperation()->FalloffIndex()));
    // Both the table and its switch are reset. Otherwise a table filled earlier in the run could
    // hide a selection that forgets to build one.
    cPreset.m_aPrecalc.Clear();
    cPreset.m_bPrecalculate = false;
    // The detour is needed: choosing the plug-in brush while it is current would just show its
    // page and not apply the preset again.
    I().SelectBrush(&m_cBuiltIn, false);
    I().SelectBrush(&m_cPlugin, false);
    ASSERT_NE(I().CurrentOperation(), nullptr);
    EXPECT_EQ(I().CurrentOperation()->FalloffData().ItemCount(), uint32_t(NURBSCurve::s_iTableSize));
}

// The size a first import sets before any tool is chosen is the one the first brush takes,
// not the brushes' built-in default.
TEST_F(BrushSelection, TheToolSizeSetBeforeAnyBrushGoesToTheFirstBrushChosen)
{
    // The case depends on no brush having been chosen yet, so the fixture must not select one
    // itself.
    ASSERT_EQ(I().CurrentBrush(), nullptr);
    I().SetCurrentToolSize(0.25f);
    // 0.25 is exact in binary, so plain equality is enough here.
    ASSERT_EQ(I().GlobalBrushSize(), 0.25f);
    RecordingBrushOperation::Events().clear();
    I().SelectBrush(&m_cPlugin, false);
    EXPECT_EQ(RecordingBrushOperation::Events().filter(QStringLiteral("size")), QStringList({"size 0.25"}));
}

TEST_F(BrushSelection, TheOverlayStampFollowsTheToolAndTheStencilItsNeed)
{
    // The configuration is changed in a copy and written back whole through SetValue, so the
    // attribute itself takes the change.
    kalvex::StampConfiguration cStamp = m_cBuiltIn.m_aStampConfiguration.Value();
    cStamp.m_bEnabled = true;
    m_cBuiltIn.m_aStampConfiguration.SetValue(cStamp, 0);
    m_cBuiltIn.m_bUsesStencil = true;
    I().SelectBrush(&m_cBuiltIn, false);
    ASSERT_NE(I().OverlayStamp(), nullptr);
    EXPECT_TRUE(I().OverlayStamp()->m_bInUse);
    EXPECT_TRUE(m_cEnvironment.m_aCalls.contains(QStringLiteral("stencil tool 1")));
    // The count is asserted first because the next line reads entry 0.
    ASSERT_EQ(m_cWidgets.m_aHUD.size(), 1u); // message 7 asks for a stencil image
    EXPECT_TRUE(m_cWidgets.m_aHUD[0].m_sHtml.contains(QStringLiteral("Clay brush")));

    ::Brush cPlain(QStringLiteral("Plain"), QStringLiteral("Plain"), 14);
    m_cEnvironment.m_bStencilVisible = true;
    // Emptied so that the hide counted below comes from choosing the plain brush.
    m_cWidgets.m_aCalls.clear();
    I().SelectBrush(&cPlain, false);
    EXPECT_FALSE(I().OverlayStamp()->m_bInUse);
    // The plain brush uses no stencil, so the call that was made with 1 for the built-in brush has
    // to come again with 0.
    EXPECT_TRUE(m_cEnvironment.m_aCalls.contains(QStringLiteral("stencil tool 0")));
    EXPECT_EQ(m_cWidgets.m_aCalls.filter(QStringLiteral("hide")).size(), 1);
}

TEST_F(BrushSelection, PendingChoicesAreAppliedAndTheTraysFollow)
{
    // Nothing pending and no force: no layer switch and no tray selection.
    m_cWidgets.m_iLayerSystem = 0;
    I().SelectBrush(&m_cBuiltIn, false);
    EXPECT_TRUE(m_cEnvironment.m_aTrays.empty());
    EXPECT_TRUE(m_cWidgets.m_aCalls.filter(QStringLiteral("switch")).isEmpty());

    ::Brush cPaint(QStringLiteral("Paint"), QStringLiteral("Paint"), 14, QStringLiteral("texturing"));
    cPaint.m_bStampAllowed = true;
    // The path is relative while the log line expected below starts with a slash, so it has to be
    // made absolute before it is set.
    cPaint.m_sPendingStencil = QStringLiteral("stencils/grain.png");
    cPaint.m_iPendingFalloff = 4;
    LogCapture cLog;
    I().SelectBrush(&cPaint, false);
    // The pending choices are used up by the selection: the path becomes empty and the index −1.
    // If they stayed, choosing this brush again would override whatever had been picked since.
    EXPECT_TRUE(cPaint.m_sPendingStencil.isEmpty());
    EXPECT_EQ(cPaint.m_iPendingFalloff, -1);
    EXPECT_EQ(cPaint.m_iFalloffIndex, 4);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Stencil set to /")));
    // The widgets start at layer system 0, and this texturing brush asks for 1. The built-in brush
    // chosen first asked for no switch.
    EXPECT_TRUE(m_cWidgets.m_aCalls.contains(QStringLiteral("switch 1")));
    // The comparison is exact, so it fixes the order as well: stamp, tool, falloff. The stamp tray
    // gets OFF because the brush allows stamps but has none set.
    EXPECT_EQ(m_cEnvironment.m_aTrays, (std::vector<std::pair<QString, QString>>{
                                           {"Stamp", "OFF"}, {"Tool", "Paint"}, {"Falloff", "4"}}));
    EXPECT_TRUE(m_cEnvironment.m_aCalls.contains(QStringLiteral("colour")));
    // A falloff taken from a pending choice also needs its table of values, just as a preset
    // handed to a plug-in tool does.
    EXPECT_FALSE(cPaint.Falloff().m_aPrecalc.ItemCount() == 0);
}

TEST_F(BrushSelection, SetStampLogsOnlyAChange)
{
    I().SelectBrush(&m_cPlugin, false);
    LogCapture cLog;
    // Emptied after the brush is chosen, because the selection itself makes the operation record
    // events.
    RecordingBrushOperation::Events().clear();
    I().SetStamp(QStringLiteral("OFF"));
    EXPECT_EQ(cLog.Text(), QStringLiteral("Stamp set to OFF\n"));
    EXPECT_FALSE(I().OverlayStamp()->m_bInUse);
    EXPECT_FALSE(I().CurrentOperation()->StampConfig().m_bEnabled);
    // The name is stored as empty and not as the word OFF, which is why the empty name further
    // down counts as the one in use.
    EXPECT_TRUE(I().CurrentOperation()->StampConfig().m_sFileName.isEmpty());
    EXPECT_EQ(RecordingBrushOperation::Events(), QStringList({"mask 0"}));

    // The name in use while the stamp is on: no log, no change, the operation still told.
    I().OverlayStamp()->m_bInUse = true;
    cLog.Clear();
    RecordingBrushOperation::Events().clear();
    I().SetStamp(QString());
    EXPECT_TRUE(cLog.Text().isEmpty());
    EXPECT_EQ(RecordingBrushOperation::Events(), QStringList({"mask 0"}));

    // Stamps not allowed: the same.
    m_cPlugin.m_bStampAllowed = false;
    // OFF would normally switch the stamp off. Here it stays on, which shows that a brush that
    // allows no stamps leaves the overlay alone.
    I().SetStamp(QStringLiteral("OFF"));
    EXPECT_TRUE(cLog.Text().isEmpty());
    EXPECT_TRUE(I().OverlayStamp()->m_bInUse);
}

TEST_F(BrushSelection, SetStencilOffRecordsHidesAndTellsTheView)
{
    LogCapture cLog;
    I().SetStencil(QStringLiteral("OFF"));
    EXPECT_EQ(cLog.Text(), QStringLiteral("Stencil set to OFF\n"));
    // The exact list fixes the order: the stencil is hidden first, then its removal is told, and
    // the update comes last.
    EXPECT_EQ(m_cEnvironment.m_aCalls, QStringList({"hide stencil", "stencil removed", "update stencil"}));
    EXPECT_EQ(m_cWidgets.m_aCalls, QStringList({"hide 6 fast"}));

    m_cEnvironment.m_aCalls.clear();
    m_cWidgets.m_aCalls.clear();
    I().SetStencil(QStringLiteral("/images/grain.png"));
    // A real picture is loaded in place of the hide and the removal, and the closing update is the
    // same as for OFF.
    EXPECT_EQ(m_cEnvironment.m_aCalls, QStringList({"load stencil /images/grain.png", "update stencil"}));
    EXPECT_EQ(m_cWidgets.m_aCalls.size(), 1);
}

TEST_F(BrushSelection, ChoosingAStencilInItsTraySetsTheStencil)
{
    LogCapture cLog;
    // Activated without a tray around it. The log line and calls match those of SetStencil with
    // the same path, so the item has to pass its path on unchanged.
    GUI::StencilItem(QStringLiteral("/images/grain.png"), QString()).Activate();
    EXPECT_EQ(cLog.Text(), QStringLiteral("Stencil set to /images/grain.png\n"));
    EXPECT_EQ(m_cEnvironment.m_aCalls, QStringList({"load stencil /images/grain.png", "update stencil"}));

    m_cEnvironment.m_aCalls.clear();
    GUI::StencilItem(GUI::StencilItem::s_sOff, QString()).Activate();
    // The item's own constant for "off" must lead to the same three calls as the word OFF does in
    // SetStencil.
    EXPECT_EQ(m_cEnvironment.m_aCalls, QStringList({"hide stencil", "stencil removed", "update stencil"}));
}

TEST_F(BrushSelection, SetFalloffChangesOnlyToAnotherValidPreset)
{
    I().SelectBrush(&m_cBuiltIn, false);
    const int iStart = m_cBuiltIn.m_iFalloffIndex;
    // Three values that must be refused: one below the range, the count itself, which is one past
    // the last index, and the preset already in use.
    for (int iIndex : {-1, ::Brush::s_iFalloffPresetCount, iStart})
    {
        I().SetFalloff(iIndex);
        EXPECT_EQ(m_cBuiltIn.m_iFalloffIndex, iStart) << iIndex;
        // A refused change must not be noted as the previous falloff either, or going back would
        // lead to a preset that was never left.
        EXPECT_EQ(I().PreviousFalloff(), nullptr) << iIndex;
    }
    I().SetFalloff(5);
    EXPECT_EQ(m_cBuiltIn.m_iFalloffIndex, 5);
    EXPECT_EQ(I().FalloffPresetIndex(), 5);
    EXPECT_EQ(I().CurrentFalloffPreset(), detail::SharedFalloffCurves()[5].get());
    // The previous falloff is the shared curve object itself and not a copy, so the pointers can
    // be compared.
    EXPECT_EQ(I().PreviousFalloff(), detail::SharedFalloffCurves()[size_t(iStart)].get());

    I().SelectBrush(&m_cPlugin, false);
    // The index must differ from the current one, since the same index is refused: 6 normally, or
    // 7 if the operation already has 6.
    const int iNew = I().CurrentOperation()->FalloffIndex() == 6 ? 7 : 6;
    RecordingBrushOperation::Events().clear();
    I().SetFalloff(iNew);
    EXPECT_EQ(I().CurrentOperation()->FalloffIndex(), iNew);
    // The operation is told once and of nothing else.
    EXPECT_EQ(RecordingBrushOperation::Events(), QStringList({"falloff"}));
}

TEST_F(BrushSelection, SizeAndStrengthNeedABrushAndStrengthStopsAtTheMaximum)
{
    // A script may change them before any brush is chosen.
    I().ChangeBrushSize(5.0f);
    I().ChangeBrushStrength(5.0f);

    // With the shared size off, the change has to land in the brush's own m_fSize, which the check
    // reads.
    m_cBuiltIn.m_bSharedSize = false;
    I().SelectBrush(&m_cBuiltIn, false);
    I().ChangeBrushSize(12.0f);
    EXPECT_FLOAT_EQ(m_cBuiltIn.m_fSize, 12.0f);
    I().ChangeBrushStrength(150.0f);
    // Compared with the brush's own maximum rather than a fixed number, so the check holds as long
    // as that maximum is not above 150.
    EXPECT_FLOAT_EQ(m_cBuiltIn.m_fStrength, m_cBuiltIn.m_fMaxStrength);

    I().SelectBrush(&m_cPlugin, false);
    I().ChangeBrushStrength(1000.0f);
    // The plug-in tool's strength is limited by its operation's maximum and not by that of the
    // brush entry.
    EXPECT_FLOAT_EQ(I().CurrentOperation()->BrushStrength(), I().CurrentOperation()->MaxBrushStrength());
}

TEST_F(BrushSelection, ManipulatorFollowsTheTransformTools)
{
    XGeometry *pGeometry = Add(Grid(4, 2));
    ::Brush cMove(QStringLiteral("Move"), QStringLiteral("Move"), 21);
    ::Brush cScale(QStringLiteral("Scale"), QStringLiteral("Scale"), 23);
    ::Brush cRotate(QStringLiteral("Rotate"), QStringLiteral("Rotate"), 22);

    // Nothing selected and no active geometry: unchanged.
    m_cEnvironment.m_iCameraRedraws = 0;
    I().SelectBrush(&cMove, false);
    EXPECT_EQ(I().CurrentManipulator(), nullptr);

    I().SetActiveGeometry(pGeometry);
    // A transform brush and the manipulator mode it should give. Kinds 21, 23 and 22 go with modes
    // 0, 1 and 2, so the mode does not simply follow the order of the kinds.
    struct Case
    {
        ::Brush *m_pBrush;
        int m_iMode;
    };
    for (const Case &c : {Case{&cMove, 0}, Case{&cScale, 1}, Case{&cRotate, 2}})
    {
        I().SetCurrentBrush(c.m_pBrush);
        // Counted after the brush is made current, so the one extra redraw expected below belongs
        // to UpdateManipulator.
        const int iRedraws = m_cEnvironment.m_iCameraRedraws;
        I().UpdateManipulator();
        Manipulator *pManipulator = I().CurrentManipulator();
        ASSERT_NE(pManipulator, nullptr);
        EXPECT_EQ(pManipulator->Mode(), c.m_iMode);
        EXPECT_EQ(pManipulator->Target(), pGeometry->Transformation());
        EXPECT_FLOAT_EQ(pManipulator->Size(), 4.0f); // the grid is 4 wide
        EXPECT_EQ(pManipulator->StartHandle(), 5); // a persistent gizmo
        EXPECT_EQ(m_cEnvironment.m_iCameraRedraws, iRedraws + 1);
        // A second update with nothing changed must keep the same manipulator object instead of
        // building a new one.
        I().UpdateManipulator();
        EXPECT_EQ(I().CurrentManipulator(), pManipulator);
    }
    // The geometry is still active here, so the manipulator has to go because of the brush alone.
    I().SetCurrentBrush(&m_cBuiltIn);
    I().UpdateManipulator();
    EXPECT_EQ(I().CurrentManipulator(), nullptr);
}

} // namespace
} // namespace kalvex::test
