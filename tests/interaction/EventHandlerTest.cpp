/*
 * Tests how an event, given by name and kind, reaches an action or a tool, and how hotkeys are
 * stored, looked up and written as text. A GUI::Interface fills its handler table at construction
 * from the active preset, and AddActions appends the named actions. Dispatch serves an active tool
 * first and otherwise the first enabled action of the name, while Press and Release keep track of
 * held handlers. Recording classes log what arrives. The preset table is one shared instance, so
 * tests that change the preset set it back to 0.
 */
#include "Action.h"
#include "InsightModule.h"
#include "TextVariables.h"
#include "interaction/EventHandler.h"
#include "interaction/Function.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/HotkeyPresetTable.h"
#include "support/ExpectError.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace GUI;

namespace {

// Keeps every reported action name.
class RecordingInsight : public kalvex::InsightModule
{
public:
    // Install returns the module that was in force, and the destructor puts it back. Recorders
    // must therefore end in the reverse order of their creation, as local variables do.
    RecordingInsight() { m_pPrevious = Install(this); }
    ~RecordingInsight() override { Install(m_pPrevious); }
    void ReportAction(const QString &sAction) override { m_aReported.append(sAction); }

    QStringList m_aReported;
    kalvex::InsightModule *m_pPrevious = nullptr;
};

// An action that writes each call it receives into a log.
class RecordingAction : public kalvex::Action
{
public:
    // Constructing an action is enough for AddActions and Dispatch to find it; the tests pass it
    // to nobody. It must therefore live as long as events are sent.
    RecordingAction(const QString &sName, int iKey = 0, bool bSticky = false, bool bHidden = false)
        : m_iKey(iKey), m_bSticky(bSticky), m_bHidden(bHidden)
    {
        SetName(sName);
    }
    int DefaultHotkey() const override { return m_iKey; }
    bool IsSticky() const override { return m_bSticky; }
    bool IsHide() const override { return m_bHidden; }
    bool IsEnabled() const override { return m_bEnabled; }
    void SetEnabled(bool bEnabled) override { m_bEnabled = bEnabled; }
    void OnActivate(bool bRepeat) override { m_aCalls.append(bRepeat ? "repeat" : "activate"); }
    void OnDeactivate() override { m_aCalls.append("deactivate"); }
    void OnCursorMove(float fX, float fY, float fDX, float fDY) override
    {
        // Position first, then the distance moved since the last cursor position.
        m_aCalls.append(QStringLiteral("move %1 %2 %3 %4").arg(fX).arg(fY).arg(fDX).arg(fDY));
    }
    void OnOptions() override { m_aCalls.append("options"); }

    QStringList m_aCalls;
    int m_iKey;
    bool m_bSticky;
    bool m_bHidden;
    // Not a constructor argument: a test that needs a disabled action clears it afterwards.
    bool m_bEnabled = true;
};

// An action class that forgot its default hotkey.
class ActionWithoutHotkey : public kalvex::Action
{
public:
    // DefaultHotkey is left to the base class, which raises an error when AddActions asks for the
    // key.
    ActionWithoutHotkey() { SetName(QStringLiteral("No hotkey")); }
};

// A tool that logs its calls; its release deletes it, or raises when asked to.
class RecordingTool : public Function
{
public:
    // Keeps a reference to the log, which must outlive the tool. The log can then still be read
    // after the tool has deleted itself.
    explicit RecordingTool(QStringList &aLog, bool bFailRelease = false) : m_aLog(aLog), m_bFailRelease(bFailRelease) {}
    void Press(float fX, float fY) override { m_aLog.append(QStringLiteral("press %1 %2").arg(fX).arg(fY)); }
    void Move(float fX, float fY) override { m_aLog.append(QStringLiteral("move %1 %2").arg(fX).arg(fY)); }
    void Release(float fX, float fY) override
    {
        m_aLog.append(QStringLiteral("release %1 %2").arg(fX).arg(fY));
        // Copied to a local because members may not be read after delete this. The log entry above
        // has to come before the deletion for the same reason.
        const bool bFail = m_bFailRelease;
        delete this;
        // The tool is already gone when the error leaves, so the caller must not touch it again.
        // What is thrown is a pointer, which a catch by reference to Error would not match.
        if (bFail)
            throw new kalvex::Error(QStringLiteral("release failed"), kalvex::Error::ecGeneral, "RecordingTool::Release",
                                    __FILE__, __LINE__);
    }

private:
    QStringList &m_aLog;
    bool m_bFailRelease;
};

struct KeyCase
{
    const char *m_pName;
    int32_t m_iKey;
};

} // namespace

TEST(EventHandler, RegistrationHoldsTheBuiltinFunctionsInOrder)
{
    GUI::Interface cInterface;
    EventHandler &cEvents = cInterface.Events();
    // An assertion and not an expectation, because the lines below read the rows 0 and 166
    // directly.
    ASSERT_EQ(cEvents.table.ItemCount(), 167u);
    EXPECT_EQ(cEvents.table[0].name, QStringLiteral("Toggle texture tile"));
    EXPECT_EQ(cEvents.table[166].name, QStringLiteral("Quit"));

    QStringList aSticky;
    for (const Handler &cHandler : cEvents.table)
    {
        EXPECT_FALSE(cHandler.hidden) << cHandler.name.toStdString();
        EXPECT_TRUE(cHandler.enabled) << cHandler.name.toStdString();
        if (cHandler.sticky)
            aSticky.append(cHandler.name);
    }
    // Built in table order, since the lists are compared element by element: nine tool slots, the
    // plug-in tool, nine falloff slots and four single names, 23 in all.
    QStringList aExpected;
    for (int i = 1; i <= 9; ++i)
        aExpected << QStringLiteral("Tool slot %1").arg(i);
    aExpected << QStringLiteral("Plugin tool");
    for (int i = 1; i <= 9; ++i)
        aExpected << QStringLiteral("Falloff slot %1").arg(i);
    aExpected << QStringLiteral("Last falloff") << QStringLiteral("Select faces brush")
              << QStringLiteral("Select object brush") << QStringLiteral("Paint layer mask");
    EXPECT_EQ(aSticky, aExpected);

    // Fixed keys, names kept as users know them, and preset 0's keys at start-up.
    const KeyCase aCases[] = {
        {"Toggle texture tile", 0x1000013}, {"Zoom", 0x10300},        {"Zoom 3", 0x800},
        {"Check scene validity", 0x7004C},  {"Set Steady Stoke", 0},  {"Runing benchmark animation", 0x50042},
        {"Re-Import from PSD", 0x10052},    {"Last falloff", 0x4005C}, {"Undo", 0x4005A},
        {"Redo", 0x2005A},                  {"Delete faces", 0x1000007}, {"Camera 2D Pan", 0x50200},
        {"Rotate around", 0x10100},         {"Quit", 0x40051},        {"Draw secondary", 0x200},
    };
    // A key code is a sum of parts: 0x4005A is 0x40000 for Ctrl plus 0x5A for Z, and 0x2005A is
    // Shift with the same letter.
    for (const KeyCase &cCase : aCases)
    {
        const Handler *pHandler = cEvents.HandlerByName(QLatin1String(cCase.m_pName));
        ASSERT_NE(pHandler, nullptr) << cCase.m_pName;
        EXPECT_EQ(pHandler->key, cCase.m_iKey) << cCase.m_pName;
    }
}

TEST(EventHandler, RegistrationTakesTheActivePresetExceptForFixedKeys)
{
    HotkeyPresetTable &cPresets = HotkeyPresetTable::Instance();
    // The preset has to be active while the Interface is constructed, because that is when the
    // keys are read.
    cPresets.SetActivePreset(2);
    GUI::Interface cInterface;
    // Set back right after the construction. The handlers keep the keys of preset 2, which shows
    // that changing the active preset does not touch a filled table.
    cPresets.SetActivePreset(0);
    EventHandler &cEvents = cInterface.Events();
    // Ctrl+Y, where preset 0 has Shift+Z (0x2005A).
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Redo"))->key, 0x40059);
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Roll"))->key, 0);
    // Registered with fixed keys although their rows differ in preset 2.
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Camera 2D Pan"))->key, 0x50200);
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Draw secondary"))->key, 0x200);
}

TEST(HotkeyPresetTable, NamesRowsAndPresetSwitch)
{
    HotkeyPresetTable &cPresets = HotkeyPresetTable::Instance();
    ASSERT_EQ(cPresets.PresetNames().ItemCount(), 4u);
    EXPECT_EQ(cPresets.PresetNames()[0], QStringLiteral("Kalvex Hotkeys"));
    EXPECT_EQ(cPresets.PresetNames()[1], QStringLiteral("Tavrin Hotkeys"));
    EXPECT_EQ(cPresets.PresetNames()[2], QStringLiteral("Quadrel Hotkeys"));
    EXPECT_EQ(cPresets.PresetNames()[3], QStringLiteral("Lumaform Hotkeys"));
    // Relies on the tests before it having left the shared table at preset 0.
    ASSERT_EQ(cPresets.ActivePreset(), 0);
    EXPECT_EQ(cPresets.Key(QStringLiteral("Roll")), 0x30200);
    EXPECT_EQ(cPresets.Key(QStringLiteral("Draw")), 0xFFFFFFF);
    cPresets.SetActivePreset(1);
    EXPECT_EQ(cPresets.Key(QStringLiteral("Roll")), 0);
    // There are four presets, so the valid numbers are 0 to 3.
    cPresets.SetActivePreset(7); // out of range: the preset in force stays
    EXPECT_EQ(cPresets.ActivePreset(), 1);

    GUI::Interface cInterface;
    EventHandler &cEvents = cInterface.Events();
    // Unlike SetActivePreset, this also rewrites the keys of handlers that are already registered.
    cPresets.ApplyPreset(3, cEvents);
    EXPECT_EQ(cPresets.ActivePreset(), 3);
    // "Camera 2D Pan" loses its key here although registration gives it a fixed one: applying a
    // preset overrides fixed keys wherever the preset has a row for the function.
    const KeyCase aPreset3[] = {
        {"Stencil rotate", 0x444}, {"Draw secondary", 0x200}, {"Draw secondary inverse", 0x40200},
        {"Light rotation", 0x24C}, {"Redo", 0x40059},         {"Camera 2D Pan", 0},
        {"Zoom", 0x10300}, // no row: keeps its key
    };
    for (const KeyCase &cCase : aPreset3)
        EXPECT_EQ(cEvents.HandlerByName(QLatin1String(cCase.m_pName))->key, cCase.m_iKey) << cCase.m_pName;
    cPresets.ApplyPreset(2, cEvents);
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Draw secondary"))->key, 0x300);
    // Later tests build their controllers from this shared table and expect preset 0.
    cPresets.SetActivePreset(0);
}

TEST(EventHandler, ShortcutTextsNameTheHotkeysOfTheTable)
{
    GUI::Interface cInterface;
    // Three cases in one text: a plain key, a modifier with two mouse buttons, and an unknown
    // name, which turns into a request to set a hotkey and not into an empty string.
    QString sText = QStringLiteral("Press ${SHORTCUT:Undo} or ${SHORTCUT:Zoom}; ${SHORTCUT:No such function}.");
    // Works on the string in place and is given no table, so the controller above has to exist for
    // the names to be found.
    kalvex::ExpandTextVariables(sText);
    EXPECT_EQ(sText, QStringLiteral("Press Ctrl+Z or Alt+Left button+Middle button; {Please set hotkey for \"No such function\"}."));
}

TEST(EventHandler, LookupsAnswerTheFirstMatchOrNull)
{
    // Made without an Interface, so the table starts empty and the test decides what is in it.
    EventHandler cEvents;
    EXPECT_EQ(cEvents.HandlerByKey(0), nullptr);
    EXPECT_EQ(cEvents.HandlerByName(QString()), nullptr);
    cEvents.table.Add({0x51, QStringLiteral("First"), false, false, true});
    cEvents.table.Add({0x51, QStringLiteral("Second"), false, false, true});
    // Repeats the name of the first row under another key, while the second row repeats its key.
    // Both lookups must still answer row 0.
    cEvents.table.Add({0x52, QStringLiteral("First"), false, false, true});
    EXPECT_EQ(cEvents.HandlerByKey(0x51), &cEvents.table[0]);
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("First")), &cEvents.table[0]);
    // Names are compared with regard to case.
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("first")), nullptr);
    EXPECT_EQ(cEvents.HandlerByKey(0x53), nullptr);
}

TEST(EventHandler, KeyTexts)
{
    EventHandler cEvents;
    // The low bits hold the key, and the bits above it the input: 0x100 left button, 0x200 middle
    // button, 0x800 wheel, 0x10000 Alt, 0x20000 Shift, 0x40000 Ctrl, 0x80000 Meta. So 0x10300 is
    // Alt with left and middle button. The text names Ctrl before Alt before Shift, as 0x70050
    // shows.
    const struct
    {
        int32_t m_iKey;
        bool m_bCompact;
        bool m_bWithButtons;
        const char *m_pText;
    } aCases[] = {
        {0x50042, true, true, "Ctrl+Alt+B"},
        {0x153, true, true, "S+Left button"},
        {0x153, false, true, "'S'+Left button"},
        {0x153, true, false, "S"},
        {0x1040015, true, true, "Ctrl+Down arrow"},
        {0x10300, true, true, "Alt+Left button+Middle button"},
        {0x70050, true, true, "Ctrl+Alt+Shift+P"},
        {0x80800, true, true, "Meta+Wheel"},
        {0x1000004, false, true, "Return"},
        {0x1000017, true, true, "Page Down"},
        {0x2002B, true, true, "Shift++"},
        {0, true, true, ""},
    };
    for (const auto &cCase : aCases)
    {
        // The same name "f" serves all rows, and the lookup takes the first match, so the table is
        // cleared after each case.
        cEvents.table.Add({cCase.m_iKey, QStringLiteral("f"), false, false, true});
        const QString sText = cEvents.HotkeyText(QStringLiteral("f"), cCase.m_bCompact, cCase.m_bWithButtons);
        EXPECT_EQ(sText, QLatin1String(cCase.m_pText)) << std::hex << cCase.m_iKey;
        // A known function without a key gives an empty string that is not null. Null is kept for
        // an unknown name, so callers can tell the two apart.
        EXPECT_FALSE(sText.isNull());
        cEvents.table.Clear();
    }
    EXPECT_TRUE(cEvents.HotkeyText(QStringLiteral("unknown"), true, true).isNull());

    // A QKeySequence has no place for mouse buttons, so these bits are dropped: 0x60300 keeps Ctrl
    // and Shift with key 0.
    const struct
    {
        int32_t m_iKey;
        QKeySequence m_cSequence;
    } aSequences[] = {
        {0x1040013, QKeySequence(Qt::ControlModifier | Qt::Key_Up)},
        {0x10100, QKeySequence(QKeyCombination(Qt::AltModifier, Qt::Key(0)))},
        {0x40051, QKeySequence(Qt::ControlModifier | Qt::Key_Q)},
        {0x1000007, QKeySequence(Qt::Key_Delete)},
        {0x20100, QKeySequence(QKeyCombination(Qt::ShiftModifier, Qt::Key(0)))},
        {0x60300, QKeySequence(QKeyCombination(Qt::ControlModifier | Qt::ShiftModifier, Qt::Key(0)))},
        {0x1000005, QKeySequence(Qt::Key_Enter)},
    };
    for (const auto &cCase : aSequences)
    {
        cEvents.table.Add({cCase.m_iKey, QStringLiteral("f"), false, false, true});
        EXPECT_EQ(cEvents.KeySequence(QStringLiteral("f")), cCase.m_cSequence) << std::hex << cCase.m_iKey;
        cEvents.table.Clear();
    }
    EXPECT_TRUE(cEvents.KeySequence(QStringLiteral("unknown")).isEmpty());
}

TEST(EventHandler, AddActionsAppendsNamedActionsAndSortsByName)
{
    GUI::Interface cInterface;
    EventHandler &cEvents = cInterface.Events();
    // Sticky and hidden, with the key X plus the left button (0x158), so the checks below can see
    // that each property is copied into the handler.
    RecordingAction cSticky(QStringLiteral("Aaa tool"), 0x158, true, true);
    RecordingAction cNameless(QString(), 0x41);
    RecordingAction cPlain(QStringLiteral("Zzz tool"), 0);
    cEvents.AddActions();
    // The controller's own flood, hot box and radial menu actions are named actions too.
    const uint32_t iControllerActions = 2u + uint32_t(cInterface.RadialActions().size());
    // 167 built-in functions plus the two named actions give 169. The action with an empty name
    // adds no row.
    ASSERT_EQ(cEvents.table.ItemCount(), 169u + iControllerActions);
    // Compares neighbours and starts at 1 because row 0 has none before it. Equal names would
    // pass.
    for (uint32_t i = 1; i < cEvents.table.ItemCount(); ++i)
        EXPECT_FALSE(cEvents.table[i] < cEvents.table[i - 1]) << i;
    const Handler *pSticky = cEvents.HandlerByName(QStringLiteral("Aaa tool"));
    ASSERT_NE(pSticky, nullptr);
    // The names were chosen to sort to the two ends of the table, so the new rows are not merely
    // appended.
    EXPECT_EQ(pSticky, &cEvents.table[0]);
    EXPECT_EQ(pSticky->key, 0x158);
    EXPECT_TRUE(pSticky->sticky);
    EXPECT_TRUE(pSticky->hidden);
    EXPECT_TRUE(pSticky->enabled);
    EXPECT_EQ(cEvents.HandlerByName(QStringLiteral("Zzz tool")), &cEvents.table[cEvents.table.ItemCount() - 1]);
}

TEST(EventHandler, AddActionsRaisesForAnActionWithoutDefaultHotkey)
{
    GUI::Interface cInterface;
    ActionWithoutHotkey cAction;
    // The error must name the method that was not overridden and the class concerned.
    kalvex::test::ExpectNotOverridden([&] { cInterface.Events().AddActions(); },
                                      QStringLiteral("kalvex::Action::DefaultHotkey"), QStringLiteral("Action"));
}

TEST(EventHandler, DispatchWithoutInterfaceDoesNothing)
{
    RecordingInsight cInsight;
    EventHandler cEvents;
    // With an Interface this press would be reported, so the empty list shows that Dispatch leaves
    // before the report.
    EXPECT_EQ(cEvents.Dispatch(FunctionEvent::Press, QStringLiteral("Toggle wireframe")), nullptr);
    EXPECT_TRUE(cInsight.m_aReported.isEmpty());
}

TEST(EventHandler, DispatchReportsEveryKindButRegisterMoveAndQuery)
{
    GUI::Interface cInterface;
    RecordingInsight cInsight;
    EventHandler &cEvents = cInterface.Events();
    // Slots, "Last falloff" and names starting with "Tools - " stay out of the report. The match
    // is exact: without the second blank, or with a small first letter, the name is reported. An
    // unknown function is reported as well.
    const struct
    {
        FunctionEvent m_eKind;
        const char *m_pName;
        bool m_bReported;
    } aCases[] = {
        {FunctionEvent::Press, "Toggle wireframe", true},
        {FunctionEvent::Release, "Toggle wireframe", true},
        {FunctionEvent::Repeat, "Toggle wireframe", true},
        {FunctionEvent::Menu, "Toggle wireframe", true},
        {FunctionEvent::Options, "Toggle wireframe", true},
        {FunctionEvent::Move, "Toggle wireframe", false},
        {FunctionEvent::Query, "Toggle wireframe", false},
        {FunctionEvent::Press, "No such function", true},
        {FunctionEvent::Press, "Tool slot 3", false},
        {FunctionEvent::Press, "Falloff slot 1", false},
        {FunctionEvent::Menu, "Last falloff", false},
        {FunctionEvent::Menu, "Tools - Smooth", false},
        {FunctionEvent::Menu, "Tools -Smooth", true},
        {FunctionEvent::Menu, "tool slot 3", true},
    };
    for (const auto &cCase : aCases)
    {
        // Cleared in each round, so that a report from one row cannot satisfy the next.
        cInsight.m_aReported.clear();
        EXPECT_EQ(cEvents.Dispatch(cCase.m_eKind, QLatin1String(cCase.m_pName)), nullptr);
        EXPECT_EQ(cInsight.m_aReported, cCase.m_bReported ? QStringList{QLatin1String(cCase.m_pName)} : QStringList())
            << cCase.m_pName << " kind " << int(cCase.m_eKind);
    }
}

TEST(EventHandler, DispatchGivesTheEventToTheFirstEnabledActionByKind)
{
    GUI::Interface cInterface;
    RecordingInsight cInsight;
    EventHandler &cEvents = cInterface.Events();
    // Three actions share one name. The disabled one was created first and must be skipped, the
    // second takes the events, and the third must see nothing.
    RecordingAction cDisabled(QStringLiteral("Toggle wireframe"));
    cDisabled.m_bEnabled = false;
    RecordingAction cFirst(QStringLiteral("Toggle wireframe"));
    RecordingAction cSecond(QStringLiteral("Toggle wireframe"));
    // Two calls give the move a distance: from (0.25, 0.5) to (0.5, 0.75) is 0.25 in both
    // directions.
    cInterface.SetNormalizedCursor(0.25f, 0.5f);
    cInterface.SetNormalizedCursor(0.5f, 0.75f);
    for (FunctionEvent eKind : {FunctionEvent::Press, FunctionEvent::Repeat, FunctionEvent::Move, FunctionEvent::Release,
                                FunctionEvent::Menu, FunctionEvent::Options, FunctionEvent::Query})
        EXPECT_EQ(cEvents.Dispatch(eKind, QStringLiteral("Toggle wireframe")), nullptr);
    // Seven events give six calls. Menu activates like a press but has no deactivate after it, and
    // Query calls nothing.
    EXPECT_EQ(cFirst.m_aCalls, (QStringList{"activate", "repeat", "move 0.5 0.75 0.25 0.25", "deactivate", "activate",
                                            "options"}));
    EXPECT_TRUE(cDisabled.m_aCalls.isEmpty());
    EXPECT_TRUE(cSecond.m_aCalls.isEmpty());
}

TEST(EventHandler, ActiveToolTakesMovesAndReleaseAndNothingElse)
{
    GUI::Interface cInterface;
    RecordingInsight cInsight;
    EventHandler &cEvents = cInterface.Events();
    // Carries the name that is dispatched, so it would log a call if an event slipped past the
    // active tool.
    RecordingAction cQuit(QStringLiteral("Quit"));
    QStringList aLog;
    // Not deleted by the test, because the tool deletes itself in Release.
    cEvents.activeTool = new RecordingTool(aLog);
    cInterface.SetNormalizedCursor(0.5f, 0.25f);
    // Of these six kinds only Move reaches the tool. The others are swallowed without a call or a
    // report.
    for (FunctionEvent eKind : {FunctionEvent::Press, FunctionEvent::Menu, FunctionEvent::Repeat, FunctionEvent::Options,
                                FunctionEvent::Query, FunctionEvent::Move})
        EXPECT_EQ(cEvents.Dispatch(eKind, QStringLiteral("Quit")), nullptr);
    EXPECT_TRUE(cQuit.m_aCalls.isEmpty());
    EXPECT_TRUE(cInsight.m_aReported.isEmpty());
    // The name plays no part while a tool is active: the release goes to the tool and not to
    // "Quit".
    EXPECT_EQ(cEvents.Dispatch(FunctionEvent::Release, QStringLiteral("Quit")), nullptr);
    EXPECT_EQ(aLog, (QStringList{"move 0.5 0.25", "release 0.5 0.25"}));
    EXPECT_EQ(cEvents.activeTool, nullptr);

    // A release that fails still frees the handler for the next events.
    cEvents.activeTool = new RecordingTool(aLog, true);
    // The tool has deleted itself before it raises, so a pointer left in activeTool would dangle.
    kalvex::test::ExpectError([&] { cEvents.Dispatch(FunctionEvent::Release, QStringLiteral("Draw")); },
                              QStringLiteral("release failed"));
    EXPECT_EQ(cEvents.activeTool, nullptr);
    // Reaches the action again, which it could not do if the handler still believed a tool was
    // active.
    cEvents.Dispatch(FunctionEvent::Press, QStringLiteral("Quit"));
    EXPECT_EQ(cQuit.m_aCalls, QStringList{"activate"});
}

TEST(EventHandler, DisabledHandlerIgnoresItsEvents)
{
    GUI::Interface cInterface;
    RecordingInsight cInsight;
    EventHandler &cEvents = cInterface.Events();
    // Switches off the handler in the table, which is separate from an action's own IsEnabled.
    cEvents.HandlerByName(QStringLiteral("Draw"))->enabled = false;
    EXPECT_EQ(cEvents.Dispatch(FunctionEvent::Press, QStringLiteral("Draw")), nullptr);
    // The report comes before the check for a disabled handler, so the press is recorded although
    // nothing runs.
    EXPECT_EQ(cInsight.m_aReported, QStringList{"Draw"});
}

TEST(EventHandler, KeyCodesOfInputs)
{
    const struct
    {
        int m_iKey;
        Qt::KeyboardModifiers m_eModifiers;
        int32_t m_iMouse;
        int32_t m_iCode;
    } aCases[] = {
        {Qt::Key_3, Qt::NoModifier, 0, 0x33},
        {Qt::Key_Z, Qt::ControlModifier, 0, 0x4005A},
        {Qt::Key_S, Qt::NoModifier, 0x100, 0x153},
        {Qt::Key_Up, Qt::ControlModifier, 0, 0x1040013},
        {Qt::Key_Delete, Qt::NoModifier, 0, 0x1000007},
        {Qt::Key_P, Qt::ControlModifier | Qt::AltModifier | Qt::ShiftModifier, 0, 0x70050},
        {Qt::Key_Alt, Qt::AltModifier, 0x100, 0x10100},
        {0, Qt::NoModifier, 0x300, 0x300},
        {Qt::Key_X, Qt::MetaModifier, 0x400, 0x80458},
    };
    // The parts are added up: X with Meta and 0x400 gives 0x58 + 0x80000 + 0x400 = 0x80458.
    // Pressing Alt itself adds no key, just its modifier bit, so with the left button the code is
    // 0x10100. Key 0 leaves the mouse bits alone.
    for (const auto &cCase : aCases)
        EXPECT_EQ(EventHandler::KeyCodeOf(cCase.m_iKey, cCase.m_eModifiers, cCase.m_iMouse), cCase.m_iCode)
            << std::hex << cCase.m_iCode;
}

TEST(EventHandler, PressKeepsTheToolAndReleaseForgetsBeforeItRuns)
{
    GUI::Interface cInterface;
    RecordingInsight cInsight;
    EventHandler &cEvents = cInterface.Events();
    // The two actions differ in the sticky flag, which decides whether Press stores the handler in
    // stickyPressed or in pressed. Both can therefore be held at once.
    RecordingAction cSticky(QStringLiteral("Held tool"), 0x31, true);
    RecordingAction cPlain(QStringLiteral("Plain tool"), 0x100);
    cEvents.AddActions();
    cEvents.Press(cEvents.HandlerByName(QStringLiteral("Held tool")));
    cEvents.Press(cEvents.HandlerByName(QStringLiteral("Plain tool")));
    ASSERT_NE(cEvents.stickyPressed, nullptr);
    ASSERT_NE(cEvents.pressed, nullptr);
    // A mouse release ends only the plain one; a key release ends both.
    cEvents.Release(false);
    EXPECT_EQ(cEvents.pressed, nullptr);
    EXPECT_NE(cEvents.stickyPressed, nullptr);
    // The plain handler was forgotten by the first release, so this one must not deactivate it a
    // second time; the logs below hold one "deactivate" each.
    cEvents.Release(true);
    EXPECT_EQ(cEvents.stickyPressed, nullptr);
    EXPECT_EQ(cSticky.m_aCalls, (QStringList{"activate", "deactivate"}));
    EXPECT_EQ(cPlain.m_aCalls, (QStringList{"activate", "deactivate"}));

    // "Draw" makes a tool, which gets its press at the cursor and stays active.
    cInterface.SetNormalizedCursor(0.25f, 0.75f);
    cEvents.Press(cEvents.HandlerByName(QStringLiteral("Draw")));
    ASSERT_NE(cEvents.activeTool, nullptr);
    EXPECT_EQ(cEvents.PressX(), 0.25f);
    // "Draw" is not sticky, so a mouse release is enough to end its tool.
    cEvents.Release(false);
    EXPECT_EQ(cEvents.activeTool, nullptr);
    cEvents.Press(nullptr); // nothing to press
    EXPECT_EQ(cEvents.pressed, nullptr);
}
