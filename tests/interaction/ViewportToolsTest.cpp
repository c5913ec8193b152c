// The tool factory, the brushing tool and the tool, falloff and temporary-brush switches,
// driven through the dispatcher with a recording controller and real trays.
#include "Kernel.h"
#include "Manipulator.h"
#include "Preferences.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "gui/GuiApplication.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItemList.h"
#include "support/MarkingMenuScript.h"
#include "interaction/Brusher.h"
#include "interaction/ColorPicker.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/RectangleSelector.h"
#include "scene/XScene.h"
#include "scene/XSceneServices.h"


#include <gtest/gtest.h>

#include <memory>

using namespace GUI;

namespace {

// The controller's tool state as the switches and tools see it, with every stroke step,
// stencil switch and brush choice written into a log.
class RecordingInterface : public GUI::Interface
{
public:
    using GUI::Interface::SelectBrush;
    using GUI::Interface::StrokeInput;

    // Writes the log entry first and then lets the base class make the change, so CurrentBrush()
    // stays true to the log. Clearing the brush with a null pointer is logged as "select none".
    void SelectBrush(::Brush *pBrush, bool bUpdate) override
    {
        m_aLog << QStringLiteral("select %1").arg(pBrush ? pBrush->Name() : QStringLiteral("none"));
        GUI::Interface::SelectBrush(pBrush, bUpdate);
    }
    // A test can pose as some other tool by setting m_sTool, without selecting a brush for it.
    // While the string is null, the base class answers from its own state.
    QString CurrentToolName() const override { return m_sTool.isNull() ? GUI::Interface::CurrentToolName() : m_sTool; }
    bool PatchesAtRelease() const override { return m_bPatchesAtRelease; }
    void SetStencil(const QString &sName) override { m_aLog << QStringLiteral("stencil %1").arg(sName); }
    // Logs the step without calling the base class, so nothing is sculpted. A step with bBegin set
    // marks the stroke as running and later steps keep it so; a step with no begin before it
    // leaves the flag false.
    void StrokeInput(bool bBegin, int iModifier) override
    {
        m_aLog << QStringLiteral("%1 %2").arg(bBegin ? "begin" : "step").arg(iModifier);
        m_bStroke = m_bStroke || bBegin;
    }
    void EndStroke(bool) override
    {
        m_aLog << QStringLiteral("end");
        m_bStroke = false;
    }
    bool IsStrokeInProgress() const override { return m_bStroke; }
    // Starts as the name of the fixture's tray, so the tool slots work unless a test names another
    // tray.
    QString TrayInView() const override { return m_sTrayInView; }

    QStringList m_aLog;
    QString m_sTool;
    QString m_sTrayInView = QStringLiteral("SculptTools");
    bool m_bPatchesAtRelease = false;
    bool m_bStroke = false;
};

// A manipulator that the factory hands out as the drag's tool.
class ToolManipulator : public kalvex::Manipulator, public Function
{
public:
    ToolManipulator() : kalvex::Manipulator(nullptr, 0, 1.0f, 0, nullptr) {}
    // The handlers are empty because the test compares the pointer alone and never drags.
    void Press(float, float) override {}
    void Move(float, float) override {}
    void Release(float, float) override {}
};

kalvex::Preferences &TestPreferences()
{
    // The constructor hands the new object to the kernel, which is why the result of new is not
    // kept. The settings therefore carry over from one test to the next.
    if (!kalvex::Kernel()->Preferences())
        new kalvex::Preferences(); // the kernel keeps it for the process
    return *kalvex::Kernel()->Preferences();
}

// Sets up ten brushes, a controller that logs and a tray with the first four brushes. The tests
// send events by function name through Dispatch and then look at the current brush, the tray's
// position, the log or the returned tool.
struct ToolsFixture : testing::Test
{
    ToolsFixture()
    {
        // Comes first, because Qt needs its application object before a widget such as the tray
        // can be made.
        kalvex::test::GuiApplication();
        // The preferences are shared by all tests of the process, so a mode left by an earlier one
        // is reset.
        TestPreferences().faceselectionmode = 0;
        // The first row spells out std::tuple, and the list's element type is deduced from it; the
        // bare braces of the other rows convert to that type.
        for (const auto &[pName, iKind, pCategory] :
             {std::tuple{"Draw", 1, "sculpting"}, {"Smooth", 1, "sculpting"}, {"Inflate", 1, "sculpting"},
              {"Pinch", 1, "sculpting"}, {"Faces", 6, "selection"}, {"Objects", 5, "selection"},
              {"Layer Mask", 12, "texturing"}, {"Plug-in", 26, "sculpting"}, {"Eyedropper", 27, "texturing"},
              {"Mask", 1, "sculpting"}})
            m_aBrushes << ::Brush::Create(-1, QLatin1String(pName), QLatin1String(pName), QString(), iKind,
                                          QLatin1String(pCategory), QString(), 0, 10.0f, 10.0f, true, true, true, false);
        m_pTray = std::make_unique<MTray>(nullptr, QStringLiteral("SculptTools"), BrushItem::s_sType);
        // Slots and tray positions count from 1, brushes from 0: Draw is position 1, Smooth 2,
        // Inflate 3 and Pinch 4. The slot tests depend on this order.
        for (int i = 0; i < 4; ++i)
            m_pTray->AddItem(new BrushItem(m_aBrushes[i]->Name(), QString(), m_aBrushes[i]->Name(), QString()));
    }
    ~ToolsFixture() override
    {
        // Takes the tray away before the brushes are deleted. Left to the member's own
        // destruction, it would go after them.
        m_pTray.reset();
        ::Brush::DeleteAll();
    }
    ::Brush *BrushNamed(const char *pName) { return ::Brush::ByName(QLatin1String(pName)); }
    // Returns the tool that the function made for a drag, or null if it made none. A newly made
    // tool belongs to the caller, so the tests wrap it in a unique_ptr.
    Function *Dispatch(FunctionEvent eKind, const char *pName)
    {
        return m_cInterface.Events().Dispatch(eKind, QLatin1String(pName));
    }

    QList<::Brush *> m_aBrushes;
    RecordingInterface m_cInterface;
    std::unique_ptr<MTray> m_pTray;
};

using ToolFactory = ToolsFixture;
using ToolSwitching = ToolsFixture;
using BrusherTool = ToolsFixture;

} // namespace

TEST_F(ToolFactory, PressMakesTheToolThatFitsTheCurrentBrush)
{
    // The selection mode matters for the "Faces" brush alone: with mode 1 it gets the rectangle,
    // while "Draw" and "Objects" still get a Brusher.
    const struct
    {
        const char *m_pBrush;
        int m_iFaceSelectionMode;
        const char *m_pTool;
    } aCases[] = {
        {"Draw", 0, "Brusher"},           {"Draw", 1, "Brusher"},           {"Faces", 0, "Brusher"},
        {"Faces", 1, "RectangleSelector"}, {"Eyedropper", 0, "ColorPicker"}, {"Objects", 1, "Brusher"},
    };
    for (const auto &cCase : aCases)
    {
        m_cInterface.SelectBrush(BrushNamed(cCase.m_pBrush ? cCase.m_pBrush : "Draw"), true);
        TestPreferences().faceselectionmode = cCase.m_iFaceSelectionMode;
        // A press and a menu choice have to give the same kind of tool.
        for (FunctionEvent eKind : {FunctionEvent::Press, FunctionEvent::Menu})
        {
            std::unique_ptr<Function> pTool(EventHandler::CreateTool(m_cInterface.Events(), eKind, false));
            ASSERT_NE(pTool, nullptr) << cCase.m_pTool;
            // Turns the object's real type into a name, so a failed comparison prints both the
            // expected and the made tool.
            const char *pMade = dynamic_cast<RectangleSelector *>(pTool.get()) ? "RectangleSelector"
                                : dynamic_cast<ColorPicker *>(pTool.get()) ? "ColorPicker"
                                : dynamic_cast<Brusher *>(pTool.get())     ? "Brusher"
                                                                           : "other";
            EXPECT_STREQ(pMade, cCase.m_pTool) << cCase.m_pBrush;
            if (auto *pSelector = dynamic_cast<RectangleSelector *>(pTool.get()))
            {
                // Zero is the plain operation. "Temporary smooth" makes the same tools with 1,
                // which a later test checks.
                EXPECT_EQ(pSelector->Operation(), 0);
            }
            if (auto *pBrusher = dynamic_cast<Brusher *>(pTool.get()))
            {
                EXPECT_EQ(pBrusher->modifier, 0);
            }
        }
    }
    // The last argument asks for a smoothing stroke; the tool is then a Brusher with its smoothing
    // flag set.
    std::unique_ptr<Function> pSmoothing(EventHandler::CreateTool(m_cInterface.Events(), FunctionEvent::Press, true));
    ASSERT_NE(dynamic_cast<Brusher *>(pSmoothing.get()), nullptr);
    EXPECT_TRUE(dynamic_cast<Brusher *>(pSmoothing.get())->smoothing);
}

TEST_F(ToolFactory, ManipulatorMarkingMenuAndOtherKinds)
{
    // The shown manipulator takes the drag.
    auto *pManipulator = new ToolManipulator();
    m_cInterface.SetCurrentManipulator(pManipulator);
    // The factory returns the shown manipulator itself and not a new tool, so the result must not
    // go into a unique_ptr here.
    EXPECT_EQ(EventHandler::CreateTool(m_cInterface.Events(), FunctionEvent::Press, false), pManipulator);
    // Cleared again, or the calls below would get the manipulator back instead of null.
    m_cInterface.SetCurrentManipulator(nullptr);

    // While a marking menu is showing, a press starts no drag.
    {
        // The callback runs inside Show, so this is the one place where the factory can be asked
        // while the menu is up. Its null string means no choice and comes back as the result of
        // Show.
        kalvex::test::MenuScript cScript([&](const Radialcmd::MarkingMenu &, int, int) {
            EXPECT_EQ(EventHandler::CreateTool(m_cInterface.Events(), FunctionEvent::Press, false), nullptr);
            return QString();
        });
        MarkingMenuInstance cMenu;
        EXPECT_EQ(MarkingMenuManager::Instance().Show(&cMenu, 0, 0), QString());
    }

    // No manipulator is set and no menu is showing by now, so null is due to the event kind alone.
    for (FunctionEvent eKind : {FunctionEvent::Release, FunctionEvent::Move, FunctionEvent::Repeat,
                                FunctionEvent::Options, FunctionEvent::Query, FunctionEvent::Register})
        EXPECT_EQ(EventHandler::CreateTool(m_cInterface.Events(), eKind, false), nullptr) << int(eKind);
}

TEST_F(ToolFactory, DrawingFunctionsReturnTheFactorysToolToTheDispatcher)
{
    for (const char *pName : {"Draw", "Draw secondary", "Draw secondary inverse", "Draw secondary constrained",
                              "Draw secondary constrained inverse"})
    {
        // Held until the end of the round, so the release is sent while the tool still exists, and
        // the tool is freed before the next name.
        std::unique_ptr<Function> pTool(Dispatch(FunctionEvent::Press, pName));
        EXPECT_NE(dynamic_cast<Brusher *>(pTool.get()), nullptr) << pName;
        EXPECT_EQ(Dispatch(FunctionEvent::Release, pName), nullptr) << pName;
    }
}

TEST_F(ToolSwitching, ToolSlotTapKeepsHoldReturns)
{
    Dispatch(FunctionEvent::Press, "Tool slot 1");
    // Gives the tray a known start: released without a repeat, the press was a tap and Draw stays
    // chosen.
    Dispatch(FunctionEvent::Release, "Tool slot 1");
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Draw"));

    // A tap of 3 chooses the third tool for good.
    Dispatch(FunctionEvent::Press, "Tool slot 3");
    Dispatch(FunctionEvent::Release, "Tool slot 3");
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Inflate"));
    EXPECT_EQ(m_pTray->CurrentPosition(), 3);

    // Held until it repeats, 2 is chosen only while held.
    Dispatch(FunctionEvent::Press, "Tool slot 2");
    // The repeat is what turns the press into a hold. Without it, the release below would keep
    // Smooth, as the tap of slot 3 kept Inflate.
    Dispatch(FunctionEvent::Repeat, "Tool slot 2");
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Smooth"));
    EXPECT_TRUE(m_pTray->IsHeld());
    Dispatch(FunctionEvent::Release, "Tool slot 2");
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Inflate"));
    // The tray goes back along with the brush, from position 2 to the tapped position 3.
    EXPECT_EQ(m_pTray->CurrentPosition(), 3);

    // A menu choice presses and releases at once and keeps the tool.
    Dispatch(FunctionEvent::Menu, "Tool slot 4");
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Pinch"));

    // Past the tray's items, and in a tray that is not in view, nothing is chosen.
    m_cInterface.m_aLog.clear();
    // The tray has four items, so slot 9 is out of range and is ignored. The log was cleared just
    // before, so a selection made by mistake would show up in it.
    Dispatch(FunctionEvent::Menu, "Tool slot 9");
    m_cInterface.m_sTrayInView = QStringLiteral("PaintTools");
    Dispatch(FunctionEvent::Menu, "Tool slot 1");
    EXPECT_TRUE(m_cInterface.m_aLog.isEmpty()) << m_cInterface.m_aLog.join(", ").toStdString();
    // Still 4 from the menu choice of Pinch. Slot 1 exists in this tray, so it was the name of the
    // tray in view that kept it from being chosen.
    EXPECT_EQ(m_pTray->CurrentPosition(), 4);
}

TEST_F(ToolSwitching, SelectionBrushesAndPluginTool)
{
    const struct
    {
        const char *m_pFunction;
        const char *m_pBrush;
    } aCases[] = {{"Select faces brush", "Faces"}, {"Select object brush", "Objects"}, {"Paint layer mask", "Layer Mask"}};
    for (const auto &cCase : aCases)
    {
        // Starts each case from Draw, so there is a known brush to return to that differs from the
        // case's own.
        m_cInterface.SelectBrush(BrushNamed("Draw"), true);
        // Held (auto-repeat) and released: back to the brush before.
        Dispatch(FunctionEvent::Press, cCase.m_pFunction);
        EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed(cCase.m_pBrush)) << cCase.m_pFunction;
        // Marks the key as held, so the release goes back to Draw. The second half leaves this
        // event out, and the brush is kept.
        Dispatch(FunctionEvent::Repeat, cCase.m_pFunction);
        Dispatch(FunctionEvent::Release, cCase.m_pFunction);
        EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Draw")) << cCase.m_pFunction;
        EXPECT_FALSE(m_cInterface.temporaryBrush);
        // Tapped: kept.
        Dispatch(FunctionEvent::Press, cCase.m_pFunction);
        Dispatch(FunctionEvent::Release, cCase.m_pFunction);
        EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed(cCase.m_pBrush)) << cCase.m_pFunction;
    }
    Dispatch(FunctionEvent::Press, "Plugin tool");
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Plug-in"));
}

TEST_F(ToolSwitching, FalloffSlotsAndLastFalloff)
{
    // The curves are shared and outlive the test, so they are made just once.
    if (kalvex::detail::SharedFalloffCurves().empty())
        ::Brush::CreateFalloffPresets();
    // The controller still names "SculptTools" as the tray in view, so the falloff slots work
    // without their tray being the one in view.
    MTray cFalloffs(nullptr, QStringLiteral("Falloff"), FalloffItem::s_sType);
    for (int i = 0; i < 8; ++i)
        cFalloffs.AddItem(new FalloffItem(QString::number(i), QString(), QString()));
    Dispatch(FunctionEvent::Press, "Falloff slot 5");
    EXPECT_EQ(cFalloffs.CurrentPosition(), 5);
    Dispatch(FunctionEvent::Menu, "Falloff slot 9"); // only eight curves
    EXPECT_EQ(cFalloffs.CurrentPosition(), 5);
    // The interface's current falloff is curve 2: its item, the third, is shown chosen.
    Dispatch(FunctionEvent::Press, "Last falloff");
    // Curves count from 0 and positions from 1: curve 2 is position 3, and its button has index 2
    // in the list.
    EXPECT_EQ(cFalloffs.CurrentPosition(), 3);
    EXPECT_TRUE(cFalloffs.ItemList()->Buttons().value(2)->isChecked());
}

TEST_F(ToolSwitching, TemporarySmoothStrokesWithSmoothAndReturns)
{
    // Inflate is chosen before Draw so that the two can be told apart: the return must lead to
    // Draw, the brush in use at the press, and not further back.
    m_cInterface.SelectBrush(BrushNamed("Inflate"), true);
    m_cInterface.SelectBrush(BrushNamed("Draw"), true);
    m_cInterface.m_aLog.clear();
    // No tool comes back, since the function passes the stroke steps to the controller itself on
    // press, move and release.
    EXPECT_EQ(Dispatch(FunctionEvent::Press, "Temporary smooth"), nullptr);
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Smooth"));
    EXPECT_TRUE(m_cInterface.temporaryBrush);
    Dispatch(FunctionEvent::Move, "Temporary smooth");
    Dispatch(FunctionEvent::Release, "Temporary smooth");
    EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Draw"));
    EXPECT_FALSE(m_cInterface.temporaryBrush);
    // The order matters: the stroke ends while Smooth is still the brush, and the brush is then
    // cleared before Draw is selected again.
    EXPECT_EQ(m_cInterface.m_aLog,
              (QStringList{"select Smooth", "begin 0", "step 0", "end", "select none", "select Draw"}));
}

TEST_F(ToolSwitching, TemporarySmoothWithSelectionOrOwnSmoothingMakesATool)
{
    m_cInterface.SelectBrush(BrushNamed("Faces"), true);
    // With a face selection brush there is no switch to Smooth. The mode picks the tool as in the
    // factory, but with operation or modifier 1 in place of 0.
    for (const auto &[iMode, bRectangle] : {std::pair{0, false}, std::pair{1, true}})
    {
        TestPreferences().faceselectionmode = iMode;
        std::unique_ptr<Function> pTool(Dispatch(FunctionEvent::Press, "Temporary smooth"));
        if (bRectangle)
        {
            ASSERT_NE(dynamic_cast<RectangleSelector *>(pTool.get()), nullptr);
            EXPECT_EQ(dynamic_cast<RectangleSelector *>(pTool.get())->Operation(), 1);
        }
        else
        {
            ASSERT_NE(dynamic_cast<Brusher *>(pTool.get()), nullptr);
            EXPECT_EQ(dynamic_cast<Brusher *>(pTool.get())->modifier, 1);
        }
    }
    // Back to mode 0 and an ordinary brush, so the results below depend on the tool's name alone.
    TestPreferences().faceselectionmode = 0;
    m_cInterface.SelectBrush(BrushNamed("Draw"), true);
    for (const char *pTool : {"Freeze", "Mask", "Weights", "Pose", "Create Joint", "Move Pivot"})
    {
        // Only the reported name changes while the brush stays Draw, which shows that the name
        // decides. These tools get a smoothing Brusher, and the Smooth brush is not selected.
        m_cInterface.m_sTool = QLatin1String(pTool);
        std::unique_ptr<Function> pMade(Dispatch(FunctionEvent::Press, "Temporary smooth"));
        auto *pBrusher = dynamic_cast<Brusher *>(pMade.get());
        ASSERT_NE(pBrusher, nullptr) << pTool;
        EXPECT_TRUE(pBrusher->smoothing);
        EXPECT_EQ(m_cInterface.CurrentBrush(), BrushNamed("Draw"));
    }
}

TEST_F(BrusherTool, StrokeStepsWithASceneAndNoView)
{
    auto *pScene = new kalvex::XScene();
    kalvex::detail::MakeSceneCurrent(pScene);
    pScene->CreateDefaultCameras();

    // Without a view the stroke cannot begin; moves and the release still pass their steps.
    auto *pTool = new Brusher(2, false);
    // With no view the stroke can't begin, so this press leaves no entry in the log checked below.
    pTool->Press(0.5f, 0.5f);
    m_cInterface.m_bPatchesAtRelease = true;
    pTool->Move(0.5f, 0.5f);
    pTool->Release(0.5f, 0.5f);
    // For modifier 2 the move passes 3, and the release passes the plain 2 before it ends the
    // stroke.
    EXPECT_EQ(m_cInterface.m_aLog, (QStringList{"step 3", "step 2", "end"}));

    // A temporary smoothing stroke of the Mask tool smooths its values for the stroke only.
    ::Brush *pMask = BrushNamed("Mask");
    m_cInterface.SelectBrush(pMask, true);
    // Both flags start as the opposite of what the stroke needs, so setting them and putting them
    // back can both be seen: false and true become true and false, then return.
    pMask->m_bSmoothValues = false;
    pMask->m_bSmoothAndPaint = true;
    pTool = new Brusher(0, true);
    pTool->Press(0.5f, 0.5f);
    EXPECT_TRUE(m_cInterface.smoothingStroke);
    EXPECT_TRUE(pMask->m_bSmoothValues);
    EXPECT_FALSE(pMask->m_bSmoothAndPaint);
    // The release restores the flags even though the stroke could not begin without a view.
    pTool->Release(0.5f, 0.5f);
    EXPECT_FALSE(m_cInterface.smoothingStroke);
    EXPECT_FALSE(pMask->m_bSmoothValues);
    EXPECT_TRUE(pMask->m_bSmoothAndPaint);

    // The scene stops being the current one before it is deleted, so the current scene never
    // points to freed memory.
    kalvex::detail::MakeSceneCurrent(nullptr);
    delete pScene;
}
