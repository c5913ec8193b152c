/*
 * Checks how actions register themselves, get hotkey bindings and respond to activation, using a
 * live interface controller from the shared fixture. Tests reach the controller through I() and
 * often clear its event table first, so that the rows they then compare are their own. The later
 * tests drive a radial menu and the hotbox from callbacks that run while OnActivate is still on
 * the stack, which is how repeated key presses are simulated. Activation and deactivation must be
 * paired: an action that has not been released ignores further presses.
 */
#include "Action.h"

#include "ClassDesc.h"
#include "InterfaceFixture.h"
#include "Kernel.h"
#include "gui/widgets/Hotbox.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "support/MarkingMenuScript.h"
#include "interaction/InterfaceActions.h"
#include "objectmodel/KernelState.h"
#include "support/ExpectError.h"

#include <QtCore/QTextStream>

#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>

#include <gtest/gtest.h>

#include <memory>

using namespace kalvex;
using namespace kalvex::test;

namespace {

using Actions = InterfaceFixture;

// Supplies the hotkey that the base class leaves to subclasses; calling the base DefaultHotkey
// reports an error, as the first test checks.
class NamedAction : public Action
{
public:
    explicit NamedAction(const QString &sName) { SetName(sName); }
    int DefaultHotkey() const override { return 0x51; }
};

// Names come back in table order with duplicates kept, so a comparison also catches a row that was
// moved or left behind.
QStringList BindingNames(GUI::EventHandler &cEvents)
{
    QStringList aNames;
    for (const GUI::Handler &cHandler : cEvents.table)
        aNames << cHandler.name;
    return aNames;
}

/// Records what the script writers write while it lives.
struct ScriptCapture
{
    ScriptCapture()
    {
        // Recording is global state, not part of this object, so two captures must not overlap:
        // the first to be destroyed would switch recording off for the other.
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
    }
    ~ScriptCapture()
    {
        // The stream is detached here because the member it points to is destroyed right after
        // this body.
        detail::SetScriptStream(nullptr);
        detail::SetCommandRecording(false);
    }
    // Must stay declared before the stream, which holds its address: members are built in this
    // order and destroyed in reverse, so the text outlives the stream.
    QString m_sText;
    QTextStream m_cStream{&m_sText};
};

} // namespace

TEST_F(Actions, BaseClassDefaultsAndTheOperationsItLeavesToSubclasses)
{
    const ClassDesc *pClass = Action::StaticClass();
    EXPECT_EQ(pClass->Name(), QStringLiteral("Action"));
    EXPECT_EQ(pClass->DisplayName(), QStringLiteral("action"));
    EXPECT_EQ(pClass->Parent(0), Node::StaticClass());
    EXPECT_EQ(pClass->Version(), 0);

    std::unique_ptr<Node> pNode(pClass->CreateInstances(1));
    auto *pAction = dynamic_cast<Action *>(pNode.get());
    ASSERT_NE(pAction, nullptr);
    EXPECT_FALSE(pAction->IsSticky());
    EXPECT_FALSE(pAction->IsHide());
    EXPECT_TRUE(pAction->IsEnabled());
    pAction->OnActivate(false);
    pAction->OnDeactivate();
    pAction->OnCursorMove(0.5f, 0.5f, 0.1f, 0.1f);
    pAction->OnOptions();
    ExpectNotOverridden([&] { pAction->DefaultHotkey(); }, QStringLiteral("kalvex::Action::DefaultHotkey"), QStringLiteral("Action"));
    ExpectNotOverridden([&] { pAction->SetEnabled(false); }, QStringLiteral("kalvex::Action::SetEnabled"), QStringLiteral("Action"));
    // The framework's actions do not override the class or `SetEnabled`.
    ExpectNotOverridden([&] { I().Flood()->SetEnabled(false); }, QStringLiteral("kalvex::Action::SetEnabled"),
                        QStringLiteral("Action"));
}

TEST_F(Actions, TheFactoryMakesAsManyRegisteredActionsAsAskedAndAtLeastOne)
{
    for (const unsigned iCount : {0u, 1u, 3u})
    {
        SCOPED_TRACE(iCount);
        const qsizetype iBefore = Action::Actions().size();
        Node *pFirst = Action::CreateInstances(iCount);
        // A request for 0 still makes one action: max(0, 1) = 1, while 3 stays 3.
        const qsizetype iMade = std::max(iCount, 1u);
        ASSERT_EQ(Action::Actions().size(), iBefore + iMade);
        // New actions are appended in array order. The pointer step is valid because the block
        // holds plain Action objects, so the address of element i is the first plus i.
        for (qsizetype i = 0; i < iMade; ++i)
            EXPECT_EQ(Action::Actions()[iBefore + i], dynamic_cast<Action *>(pFirst) + i);
        // The form of delete must match the allocation: counts 0 and 1 give a single object, 3
        // gives an array. The array is deleted through Action, its element type, since delete[]
        // through the Node base would be undefined.
        if (iCount < 2)
            delete pFirst;
        else
            delete[] dynamic_cast<Action *>(pFirst);
        EXPECT_EQ(Action::Actions().size(), iBefore);
    }
}

TEST_F(Actions, DestructionRemovesTheActionAndEveryBindingOfItsName)
{
    I().Events().table.Clear();
    auto pAction = std::make_unique<NamedAction>(QStringLiteral("Mine"));
    // Two adjacent bindings and one apart, between bindings of other names.
    for (const char *pName : {"A", "Mine", "Mine", "B", "Mine", "C"})
        I().Events().table.Add({0x41, QLatin1String(pName), false, false, true});
    ASSERT_TRUE(Action::Actions().contains(pAction.get()));
    pAction.reset();
    // The adjacent pair matters: a removal loop that steps forward after erasing a row would skip
    // the second "Mine" of the two.
    EXPECT_EQ(BindingNames(I().Events()), (QStringList{"A", "B", "C"}));
    for (const Action *pOther : Action::Actions())
        EXPECT_NE(pOther->Name(), QStringLiteral("Mine"));
}

TEST_F(Actions, WithoutAControllerAnActionStaysUnregisteredAndGoesQuietly)
{
    // Destroys the controller early, so the action below is constructed with none to register
    // with.
    m_pInterface.reset();
    NamedAction cOrphan(QStringLiteral("Orphan"));
    EXPECT_TRUE(Action::Actions().isEmpty());

    // Made while a controller lived, destroyed after it went.
    Make();
    auto pAction = std::make_unique<NamedAction>(QStringLiteral("Late"));
    m_pInterface.reset();
    pAction.reset();
    EXPECT_TRUE(Action::Actions().isEmpty());
}

TEST_F(Actions, AnUnnamedActionGetsNoBindingAndADisabledOneLetsTheNameFallThrough)
{
    // Overrides SetEnabled as well as IsEnabled, because the base SetEnabled raises an error
    // instead of storing the flag.
    struct Switchable : NamedAction
    {
        using NamedAction::NamedAction;
        bool IsEnabled() const override { return m_bEnabled; }
        void SetEnabled(bool bEnabled) override { m_bEnabled = bEnabled; }
        void OnActivate(bool) override { ++m_iActivations; }
        bool m_bEnabled = true;
        int m_iActivations = 0;
    };
    I().Events().table.Clear();
    Switchable cNameless{QString()};
    Switchable cFirst{QStringLiteral("Twice")};
    Switchable cSecond{QStringLiteral("Twice")};
    I().Events().AddActions();
    // An empty name would show up as an empty string in the list, as QString compares null and
    // empty as equal.
    EXPECT_EQ(BindingNames(I().Events()).count(QString()), 0);

    cFirst.SetEnabled(false);
    // Both actions answer to the same name, so the press must pass over the disabled first one and
    // reach the second exactly once.
    I().Events().Dispatch(GUI::FunctionEvent::Press, QStringLiteral("Twice"));
    EXPECT_EQ(cFirst.m_iActivations, 0);
    EXPECT_EQ(cSecond.m_iActivations, 1);
}

TEST_F(Actions, FrameworkActionsNamesAndDefaultHotkeys)
{
    EXPECT_EQ(I().Flood()->Name(), QStringLiteral("Flood Action"));
    EXPECT_EQ(I().Flood()->DefaultHotkey(), 196678);
    EXPECT_EQ(I().Hotbox()->Name(), QStringLiteral("Hotbox"));
    EXPECT_EQ(I().Hotbox()->DefaultHotkey(), 32);
    // The last two rows expect 0: a group outside the four known names has no default hotkey, and
    // the match is case-sensitive, so "sculpt tools" does not count as "Sculpt Tools".
    const struct
    {
        const char *m_pGroup;
        int m_iHotkey;
    } aGroups[] = {{"Sculpt Tools", 0x10131}, {"Paint Tools", 0x10132},     {"Pose Tools", 0x10133},
                   {"Select/Move Tools", 0x10134}, {"My Tools", 0},         {"sculpt tools", 0}};
    for (const auto &cGroup : aGroups)
    {
        GUI::Interface::RadialcmdAction cAction{QLatin1String(cGroup.m_pGroup)};
        EXPECT_EQ(cAction.Name(), QStringLiteral("Radial Cmd ") + QLatin1String(cGroup.m_pGroup));
        EXPECT_EQ(cAction.DefaultHotkey(), cGroup.m_iHotkey) << cGroup.m_pGroup;
    }
    for (const Action *pAction : {static_cast<Action *>(I().Flood()), static_cast<Action *>(I().Hotbox())})
    {
        EXPECT_FALSE(pAction->IsSticky());
        EXPECT_FALSE(pAction->IsHide());
    }
}

TEST_F(Actions, ARadialMenuRecordsAndRunsTheChosenFunctionOnce)
{
    GUI::Interface::RadialcmdAction cAction{QStringLiteral("Test Tools")};
    int iShown = 0;
    QString sChoice = QStringLiteral("Subdivide faces");
    // The callback stands in for the user and returns the chosen item. It captures sChoice by
    // reference, so changing that variable later changes the next answer.
    test::MenuScript cMenuScript([&](const Radialcmd::MarkingMenu &, int, int) {
        ++iShown;
        // The key repeats while the menu is up: turned away.
        cAction.OnActivate(true);
        return sChoice;
    });
    test::TemplateFolder cTemplates;
    cTemplates.Load();
    ScriptCapture cScript;
    DispatchCalls().clear();

    cAction.OnActivate(false); // no template: nothing
    EXPECT_EQ(iShown, 0);

    cTemplates.WriteTemplate(QStringLiteral("Test.xml"), QStringLiteral("Test Tools"),
                             "<markingMenuItem name=\"Subdivide faces\" position=\"north\"/>");
    // Loaded again because the first load ran before the template was written.
    cTemplates.Load();
    cAction.OnActivate(false);
    EXPECT_EQ(iShown, 1);
    EXPECT_EQ(cScript.m_sText, QStringLiteral("menucommand \"Subdivide faces\"\n"));
    ASSERT_EQ(DispatchCalls().size(), 1u);
    EXPECT_EQ(DispatchCalls()[0].m_iKind, GUI::Interface::feMenu);
    EXPECT_EQ(DispatchCalls()[0].m_sName, QStringLiteral("Subdivide faces"));

    cAction.OnActivate(false); // still active until the release
    EXPECT_EQ(iShown, 1);
    cAction.OnDeactivate();
    // An empty choice means the menu was closed without picking. The menu is shown a second time,
    // but the dispatch count and the single script line stay as they were.
    sChoice.clear(); // dismissed
    cAction.OnActivate(false);
    EXPECT_EQ(iShown, 2);
    EXPECT_EQ(DispatchCalls().size(), 1u);
    EXPECT_EQ(cScript.m_sText.count(QLatin1Char('\n')), 1);
}

TEST_F(Actions, TheHotBoxOpensOnceWithTheCodeOfItsLastBinding)
{
    I().Events().table.Clear();
    I().Events().table.Add({32, QStringLiteral("Hotbox"), false, false, true});
    I().Events().table.Add({0x41, QStringLiteral("Other"), false, false, true});
    // The two Hotbox rows carry different codes with another binding between them, so taking the
    // first match would give 32 instead of 0x20020.
    I().Events().table.Add({0x20020, QStringLiteral("Hotbox"), false, false, true});
    int iOpen = 0;
    // Queued before the hotbox is opened, since OnActivate does not return until it closes; the
    // timer fires in the event loop running inside that call.
    QTimer::singleShot(0, [&] {
        GUI::Hotbox *pHotbox = GUI::Hotbox::Existing();
        ASSERT_NE(pHotbox, nullptr);
        // Adds 1 only if both conditions hold. With the second check after the ignored key events,
        // the total reaches 2 only when the hotbox was open both times.
        iOpen += pHotbox->IsOpen() && pHotbox->IsOpening();
        I().Hotbox()->OnActivate(false); // the key repeats: turned away
        // Another key and an auto-repeated release leave it open.
        QKeyEvent cOther(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
        QCoreApplication::sendEvent(pHotbox, &cOther);
        QKeyEvent cRepeat(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, QString(), true);
        QCoreApplication::sendEvent(pHotbox, &cRepeat);
        iOpen += pHotbox->IsOpen() && pHotbox->isVisible();
        // The hotkey's release closes it, with Shift held too.
        QKeyEvent cRelease(QEvent::KeyRelease, Qt::Key_Space, Qt::ShiftModifier);
        QCoreApplication::sendEvent(pHotbox, &cRelease);
    });
    I().Hotbox()->OnActivate(false);
    EXPECT_EQ(iOpen, 2);
    ASSERT_NE(GUI::Hotbox::Existing(), nullptr);
    // Closing hides the hotbox but keeps the object, so Existing still returns it until Reset.
    EXPECT_FALSE(GUI::Hotbox::Existing()->IsOpen());
    EXPECT_FALSE(GUI::Hotbox::Existing()->isVisible());
    I().Hotbox()->OnDeactivate();
    GUI::Hotbox::Reset();
}
