// The chain of properties windows: which window takes a request under which lock, what it
// builds for a kind or a node, how it names itself where it stands, and that it lets go of
// what it shows safely, also from inside a slot of one of its own rows.
#include "AttributeInstance.h"
#include "AttributeWidget.h"
#include "BrushOperation.h"
#include "CollapsableContainer.h"
#include "HelpButton.h"
#include "Kernel.h"
#include "LogFile.h"
#include "NURBSCurve.h"
#include "Preferences.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/NodeTitle.h"
#include "gui/dialogs/PropertiesPanels.h"
#include "gui/dialogs/PropertyList.h"
#include "gui/widgets/ScrolledTabs.h"
#include "gui/widgets/TabPanel.h"
#include "objectmodel/DialogServices.h"

#include "IconFolder.h"
#include "brushes/BrushPageFixture.h"

#include <QtCore/QBuffer>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QVBoxLayout>

#include <functional>

using namespace kalvex;

namespace {

// The panel every kind gets in these tests: it counts how often it is made and refreshed.
class CountingPanel : public GUI::PropertyList
{
public:
    using PropertyList::PropertyList;
    // The counters are static because a test replaces windows and panels while it runs. They add
    // up over all panels, so a test sets them to zero just before the step it measures.
    void Refresh() override { ++s_iRefreshes; }
    static inline int s_iMade = 0;
    static inline int s_iRefreshes = 0;
};

// Stands in for the maker of every kind, so the kind's name is ignored. Counting the calls tells a
// reused panel from a new one even if both had the same address.
GUI::PropertyList *MakeCountingPanel(const QString &, QWidget *pOwner)
{
    ++CountingPanel::s_iMade;
    return new CountingPanel(pOwner);
}

// A node with one value; its row is a plain text field that writes the value when editing
// ends, and can run a hook from inside that slot.
class ValueRow : public AttributeWidget
{
public:
    // The slot holds the attribute as a bare pointer, and the attribute belongs to the node, not
    // to the row. A row can outlive its node until its deferred deletion runs, which is why the
    // slot asks Validate() before it touches pAttribute.
    ValueRow(QWidget *pParent, int iWidth, AttributeInstance<int> *pAttribute) : AttributeWidget(pParent, iWidth, pAttribute)
    {
        m_pField = new QLineEdit(this);
        m_pValueLayout->addWidget(m_pField);
        QObject::connect(m_pField, &QLineEdit::editingFinished, [this, pAttribute] {
            if (!Validate())
                return;
            // Text that is no number becomes 0, since toInt() returns 0 on failure.
            pAttribute->SetValue(m_pField->text().toInt(), 0);
            // The hook may make the window drop this very row. Everything after it relies on the
            // row being released by a deferred deletion and not at once.
            if (s_fAfterEdit)
                s_fAfterEdit();
            // Still inside the row's own slot: the row must be alive here.
            m_pField->setProperty("edited", true);
        });
    }
    QLineEdit *m_pField;
    // Shared by all rows, so a test can set it before a row exists. It stays set until someone
    // clears it, and a hook that captures the fixture must not outlive that fixture.
    static inline std::function<void()> s_fAfterEdit;
};

// Supplies its own row, so a test can find the row by type and drive the field in it without
// knowing the layout of the editor.
class ValueAttribute : public AttributeInstance<int>
{
public:
    using AttributeInstance<int>::AttributeInstance;
    AttributeWidget *CreateEditorWidget(QWidget *pParent, int iWidth) override { return new ValueRow(pParent, iWidth, this); }
};

class ValueNode : public virtual Node
{
public:
    // With both arguments left out the node has no identifier. That matters to the chain: a window
    // that takes a named node still passes it on, while a nameless one stops at the window that
    // took it.
    ValueNode(const QString &sName = QString(), const QString &sDisplayName = QString()) : Node(sName, sDisplayName) {}
    ValueAttribute m_cValue{this, QStringLiteral("value"), 0};
};

// A brush operation without a name whose settings live on a holder node.
class HeldOperation : public BrushOperation
{
public:
    // The operation stays the window's target while the rows come from m_cHolder. The two are
    // different objects, so a test can tell which of them the editor was built from.
    Node *AttributeHolderNode() override { return &m_cHolder; }
    ValueNode m_cHolder;
};

// Null both when the window has no editor and when the editor holds no ValueRow. The search goes
// through all levels below the editor.
ValueRow *RowOf(const GUI::PropertiesDialog &cDialog)
{
    return cDialog.Editor() ? cDialog.Editor()->findChild<ValueRow *>() : nullptr;
}

/// Two windows (the head is the newer), a controller with tools of the types that matter,
/// and the counting panel for every kind.
class PropertiesDialogChain : public test::BrushPageFixture
{
public:
    // The maker is installed before the first window is built, so panels made during construction
    // come from it too. The older window has to be created first, because each new window becomes
    // the head of the chain.
    PropertiesDialogChain()
    {
        CountingPanel::s_iMade = CountingPanel::s_iRefreshes = 0;
        m_pPreviousMaker = GUI::InstallKindPanelMaker(MakeCountingPanel);
        m_pOlder = std::make_unique<GUI::PropertiesDialog>();
        m_pHead = std::make_unique<GUI::PropertiesDialog>();
    }
    // Members are destroyed in reverse order of declaration, which would end the nodes before the
    // windows that show them. The windows are therefore released here, while the nodes still live,
    // and the kernel lets go of m_cOperation first. The flush comes last so that rows and editors
    // waiting for deletion do not reach into the next test.
    ~PropertiesDialogChain() override
    {
        SetOperation(nullptr);
        m_pHead.reset();
        m_pOlder.reset();
        GUI::InstallKindPanelMaker(m_pPreviousMaker);
        ValueRow::s_fAfterEdit = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    static void SetOperation(BrushOperation *pOperation) { Kernel()->m_pActiveBrush.SetValue(pOperation, 0); }
    // Carries out the deletions posted by deleteLater() for all objects. The tests run no event
    // loop that would do it, so a replaced editor stays alive until this call.
    static void FlushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    GUI::PropertiesDialog &Head() { return *m_pHead; }
    GUI::PropertiesDialog &Older() { return *m_pOlder; }

    std::unique_ptr<GUI::PropertiesDialog> m_pOlder;
    std::unique_ptr<GUI::PropertiesDialog> m_pHead;
    ValueNode m_cNamed{QStringLiteral("Named")};
    ValueNode m_cNameless;
    NURBSCurve m_cCurve{3, false};
    HeldOperation m_cOperation;
    ::Brush m_cOperationTool{QStringLiteral("Paint"), QStringLiteral("Paint"), ::Brush::s_iClassBrushType};
    ::Brush m_cKeepingTool{QStringLiteral("Keep"), QStringLiteral("Keep"), 27};

private:
    GUI::KindPanelMaker m_pPreviousMaker = nullptr;
};

} // namespace

// Lock 0 takes any node, lock 1 only nodes of the class already shown, lock 2 none. For example,
// under lock 1 the head shows m_cNameless; the curve is of another class, so the head keeps its
// node and the older window gets the curve.
TEST_F(PropertiesDialogChain, EachWindowTakesWhatItsLockAllows)
{
    ASSERT_EQ(GUI::PropertiesDialog::s_pFirst, &Head());
    ASSERT_EQ(Head().NextOfKind(), &Older());
    EXPECT_EQ(GUI::PropertiesDialog::OpenDialogs(), QList<GUI::PropertiesDialog *>({&Head(), &Older()}));
    const QString sValueClass = m_cNamed.RuntimeClass()->Name();
    // If both classes had the same name, the head would accept the curve under lock 1 and that
    // case would prove nothing.
    ASSERT_NE(sValueClass, QString(m_cCurve.RuntimeClass()->Name()));

    struct Case
    {
        const char *m_pWhat;
        std::function<void(PropertiesDialogChain &)> m_fAct;
        // Pointers to the fixture's nodes stay valid through the whole table, since only the
        // windows are replaced between cases.
        Node *m_pHeadTarget;
        Node *m_pOlderTarget;
    };
    const Case aCases[] = {
        {"a named node shows in both", [](auto &f) { f.Head().SetTarget(&f.m_cNamed); }, &m_cNamed, &m_cNamed},
        {"a nameless node only in the head", [](auto &f) { f.Head().SetTarget(&f.m_cNameless); }, &m_cNameless, nullptr},
        {"a null node changes nothing", [](auto &f) { f.Head().SetTarget(nullptr); }, nullptr, nullptr},
        {"lock 1 keeps its class and passes another on",
         [](auto &f) {
             f.Head().SetTarget(&f.m_cNameless);
             f.Head().OnSetLock(1);
             f.Head().SetTarget(&f.m_cCurve);
         },
         &m_cNameless, &m_cCurve},
        {"lock 1 takes a node of its class",
         [](auto &f) {
             f.Head().SetTarget(&f.m_cNameless);
             f.Head().OnSetLock(1);
             f.Head().SetTarget(&f.m_cNamed);
         },
         &m_cNamed, &m_cNamed},
        {"lock 2 refuses targets and kinds and passes them on",
         [](auto &f) {
             // The nameless node reaches the older window because the head did not take it.
             // SetType() then speaks to the head alone: the older window still shows m_cNameless
             // and not the curve. The next case uses ShowType(), which does travel down the chain.
             f.Head().OnSetLock(2);
             f.Head().SetTarget(&f.m_cNameless);
             f.Head().SetType(QStringLiteral("Curve"), &f.m_cCurve);
         },
         nullptr, &m_cNameless},
        {"lock 2 still passes a kind on",
         [](auto &f) {
             f.Head().OnSetLock(2);
             f.Head().ShowType(QStringLiteral("Curve"), &f.m_cCurve);
         },
         nullptr, &m_cCurve},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        // Replacing the older window first restores the order head, older. With H0, O0 in the
        // chain, the new O1 goes in front and O0 leaves: O1, H0. Then H1 goes in front and H0
        // leaves: H1, O1. The other way round the older window would end up as the head.
        m_pOlder = std::make_unique<GUI::PropertiesDialog>();
        m_pHead = std::make_unique<GUI::PropertiesDialog>();
        c.m_fAct(*this);
        EXPECT_EQ(Head().Target(), c.m_pHeadTarget);
        EXPECT_EQ(Older().Target(), c.m_pOlderTarget);
        // The curve is left out because it is no ValueNode: its class name differs and its editor
        // has no ValueRow.
        for (GUI::PropertiesDialog *pDialog : {&Head(), &Older()})
            if (pDialog->Target() && pDialog->Target() != &m_cCurve)
            {
                EXPECT_EQ(pDialog->Kind(), sValueClass);
                EXPECT_NE(RowOf(*pDialog), nullptr) << "the node's editor";
            }
        // In these cases the lock was set before any request, so the head must look as it did
        // after construction: no kind, and its initial panel.
        if (Head().LockType() == 2)
        {
            EXPECT_EQ(Head().Kind(), QString());
            EXPECT_NE(Head().Panel(), nullptr) << "the first plain panel stays";
        }
    }
}

// ShowType("Brush") comes without a node, so the head chooses one. An active operation wins if the
// current tool belongs to it or there is no current tool. Otherwise the current tool is shown on
// the brush panel, and only then does the request go on to the older window.
TEST_F(PropertiesDialogChain, BrushRequestsFollowTheCurrentToolAndTheActiveOperation)
{
    struct Case
    {
        const char *m_pWhat;
        ::Brush *m_pCurrent;
        bool m_bOperation;
        bool m_bOperationShown; // else the current tool on the brush panel
        bool m_bPassedOn;
    };
    const Case aCases[] = {
        {"a tool of an active operation", &m_cOperationTool, true, true, false},
        {"no current tool", nullptr, true, true, false},
        {"a tool of an operation, none active", &m_cOperationTool, false, false, true},
        {"a built-in tool", &m_cBrush, true, false, true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        m_pOlder = std::make_unique<GUI::PropertiesDialog>();
        m_pHead = std::make_unique<GUI::PropertiesDialog>();
        // Tool and operation must be in place before ShowType(), which reads both at the moment of
        // the request.
        I().SetCurrentBrush(c.m_pCurrent);
        SetOperation(c.m_bOperation ? &m_cOperation : nullptr);
        CountingPanel::s_iMade = 0;
        Head().ShowType(QStringLiteral("Brush"), nullptr);
        if (c.m_bOperationShown)
        {
            EXPECT_EQ(Head().Target(), &m_cOperation);
            ASSERT_NE(RowOf(Head()), nullptr);
            // Compares the attribute itself, because a row made from some other ValueNode would
            // look just the same.
            EXPECT_EQ(RowOf(Head())->GetAttribute(), &m_cOperation.m_cHolder.m_cValue) << "the holder's rows";
            EXPECT_EQ(Head().Panel(), nullptr);
        }
        else
        {
            EXPECT_EQ(Head().Target(), c.m_pCurrent);
            EXPECT_EQ(Head().Kind(), QStringLiteral("Brush"));
            EXPECT_NE(dynamic_cast<CountingPanel *>(Head().Panel()), nullptr);
            EXPECT_EQ(Head().ShownName(), c.m_pCurrent->StringID());
        }
        EXPECT_EQ(Older().Target(), c.m_bPassedOn ? c.m_pCurrent : nullptr);
    }
    // Without a controller nothing is dereferenced and the request goes on.
    SetOperation(nullptr);
    // The operation was cleared first, since an active one without a current tool would be shown,
    // as in the second case above.
    m_pInterface.reset();
    m_pOlder = std::make_unique<GUI::PropertiesDialog>();
    m_pHead = std::make_unique<GUI::PropertiesDialog>();
    Head().ShowType(QStringLiteral("Brush"), nullptr);
    EXPECT_EQ(Head().Target(), nullptr);
}

// The word given to SetType() selects one of three ways: a kind panel, the editor of the node, or
// nothing at all. The class of the node plays no part in it, which is why the curve can stand in
// for a brush and a stamp.
TEST_F(PropertiesDialogChain, KindsMakeTheirPanelOnceAndOtherWordsBuildNothing)
{
    // "Brush", "Stamp" and "Curve": the panel is made once and refreshed on later requests.
    for (const char *pKind : {"Brush", "Stamp", "Curve"})
    {
        SCOPED_TRACE(pKind);
        m_pHead = std::make_unique<GUI::PropertiesDialog>();
        // Reset after the window is built, so that a panel made during its construction does not
        // count.
        CountingPanel::s_iMade = CountingPanel::s_iRefreshes = 0;
        Head().SetType(QLatin1String(pKind), &m_cCurve);
        EXPECT_EQ(CountingPanel::s_iMade, 1);
        GUI::PropertyList *pPanel = Head().Panel();
        ASSERT_NE(pPanel, nullptr);
        EXPECT_EQ(Head().Editor(), nullptr);
        Head().SetType(QLatin1String(pKind), &m_cCurve);
        EXPECT_EQ(Head().Panel(), pPanel);
        EXPECT_EQ(CountingPanel::s_iMade, 1);
        // Only a lower bound, because the first request may refresh its new panel as well.
        EXPECT_GE(CountingPanel::s_iRefreshes, 1);
        EXPECT_EQ(Head().Kind(), QLatin1String(pKind));
        EXPECT_EQ(Head().Target(), &m_cCurve);
    }
    // A stamp request without node refreshes the stamp panel, and changes nothing elsewhere.
    CountingPanel::s_iRefreshes = 0;
    Head().ShowType(QStringLiteral("Stamp"), nullptr);
    EXPECT_EQ(CountingPanel::s_iRefreshes, 0) << "the head shows a curve";
    Head().SetType(QStringLiteral("Stamp"), &m_cCurve);
    CountingPanel::s_iRefreshes = 0;
    Head().ShowType(QStringLiteral("Stamp"), nullptr);
    // All panels share the counter, so exactly 1 also means that the older window, which shows no
    // stamp, refreshed nothing.
    EXPECT_EQ(CountingPanel::s_iRefreshes, 1);

    // The map-extraction kinds build the node's editor under the node's name.
    for (const char *pKind : {"Texture Baker", "Displacement"})
    {
        SCOPED_TRACE(pKind);
        m_pHead = std::make_unique<GUI::PropertiesDialog>();
        Head().SetType(QLatin1String(pKind), &m_cNamed);
        EXPECT_EQ(Head().ShownName(), QStringLiteral("Named"));
        EXPECT_EQ(Head().windowTitle(), QStringLiteral("Properties: Named"));
        EXPECT_NE(RowOf(Head()), nullptr);
        EXPECT_EQ(Head().Panel(), nullptr);
        // A QPointer turns null when its object is destroyed. Comparing plain addresses could
        // mislead, as a new editor may be placed where the old one was.
        const QPointer<GUI::CollapsableContainer> pFirst = Head().Editor();
        Head().SetType(QLatin1String(pKind), &m_cNamed);
        // The replaced editor is only marked for deletion; without the flush it would still exist
        // and also be counted as a second container below.
        FlushDeletes();
        EXPECT_TRUE(pFirst.isNull()) << "a second request replaces the editor";
        EXPECT_EQ(Head().findChildren<GUI::CollapsableContainer *>().size(), 1);
    }
    // Any other word keeps kind and node and builds nothing.
    m_pHead = std::make_unique<GUI::PropertiesDialog>();
    Head().SetType(QStringLiteral("Geometry"), &m_cNamed);
    EXPECT_EQ(Head().Kind(), QStringLiteral("Geometry"));
    EXPECT_EQ(Head().Target(), &m_cNamed);
    EXPECT_EQ(Head().ShownName(), QString());
    // A fresh window does have a panel, so an unknown word also removes what was shown before.
    EXPECT_EQ(Head().Panel(), nullptr);
    EXPECT_EQ(Head().Editor(), nullptr);

    // A tool of type 27 never takes the shown editor away.
    Head().SetTarget(&m_cNameless);
    GUI::CollapsableContainer *pEditor = Head().Editor();
    ASSERT_NE(pEditor, nullptr);
    // The order of the two requests matters. The type 27 tool changes the kind to "Brush" but
    // leaves the editor in place. When m_cBrush follows, the kind is already "Brush", so no change
    // of kind replaces the editor. With m_cBrush first, the request would arrive as a new kind.
    Head().SetType(QStringLiteral("Brush"), &m_cKeepingTool);
    EXPECT_EQ(Head().Editor(), pEditor);
    Head().SetType(QStringLiteral("Brush"), &m_cBrush);
    EXPECT_EQ(Head().Editor(), pEditor) << "the kind is the same by now";
}

// A scene's end (an importer's scratch scene too) empties the windows of its nodes, but the
// preferences outlive every scene: the window that shows them keeps them.
TEST_F(PropertiesDialogChain, AScenesEndLeavesThePreferencesShown)
{
    Preferences cPreferences; // the kernel's while it lives
    ASSERT_EQ(Kernel()->Preferences(), &cPreferences);
    Head().SetTarget(&m_cNameless);
    Older().SetTarget(&cPreferences);
    Older().OnSetLock(2);
    // A null node stands for all nodes here, in contrast to a call with one node, which empties
    // only the windows that show it.
    detail::DialogServices::Current().RemovePropertiesTarget(nullptr);
    EXPECT_EQ(Head().Target(), nullptr);
    EXPECT_EQ(Older().Target(), &cPreferences);
    EXPECT_NE(Older().Editor(), nullptr);
    // cPreferences ends with this function, before the fixture releases the windows, so the window
    // drops it here. Lock 2 does not prevent that.
    Older().RemoveTarget();
}

// Goes through the ways a window's target changes without a direct request to it: the shared
// selection, the node's destruction, a node event, the dialog services and the end of the
// application. The steps build on each other, so the locks and targets left by one are the start
// of the next.
TEST_F(PropertiesDialogChain, TheSelectionTheTargetsEndAndRebuildsReachTheWindows)
{
    Older().OnSetLock(2);
    // The selection is shared by all windows and still passes through each lock. The older window
    // would not get this node even without its lock, as the head takes a nameless node for itself;
    // the named node that follows goes to both.
    GUI::PropertiesSelection().SetValue(&m_cNameless, 0);
    EXPECT_EQ(Head().Target(), &m_cNameless);
    EXPECT_EQ(Older().Target(), nullptr) << "locked";
    Older().OnSetLock(0);
    GUI::PropertiesSelection().SetValue(&m_cNamed, 0);
    EXPECT_EQ(Head().Target(), &m_cNamed);
    EXPECT_EQ(Older().Target(), &m_cNamed);
    // A window opened while something is selected follows the later selections too.
    {
        // Being the newest, this window is the head until the block ends, and so it is the one
        // that takes the nameless node.
        GUI::PropertiesDialog cLater;
        GUI::PropertiesSelection().SetValue(&m_cNameless, 0);
        EXPECT_EQ(cLater.Target(), &m_cNameless);
    }
    // The selection outlives the fixture and would otherwise keep pointing to one of its nodes.
    GUI::PropertiesSelection().SetValue(nullptr, 0);

    // The node's end empties both windows, each told through its own "node".
    {
        // Nothing in the block removes the target by hand: the destructor of cShort at the closing
        // brace has to empty both windows.
        ValueNode cShort(QStringLiteral("Short"));
        Head().SetTarget(&cShort);
        ASSERT_EQ(Older().Target(), &cShort);
        EXPECT_EQ(Head().AttributeByName(QStringLiteral("node"))->PointerValue(), &cShort);
    }
    for (GUI::PropertiesDialog *pDialog : {&Head(), &Older()})
    {
        EXPECT_EQ(pDialog->Target(), nullptr);
        EXPECT_EQ(pDialog->Editor(), nullptr);
        EXPECT_EQ(pDialog->windowTitle(), QStringLiteral("Properties: "));
        EXPECT_EQ(pDialog->AttributeByName(QStringLiteral("node"))->PointerValue(), nullptr);
    }
    FlushDeletes();

    // Event 8 of the target builds the editor again and keeps the lock.
    Head().SetTarget(&m_cNameless);
    Head().OnSetLock(2);
    const QPointer<GUI::CollapsableContainer> pBefore = Head().Editor();
    Attribute *pNode = Head().AttributeByName(QStringLiteral("node"));
    Head().OnNodeEvent(*pNode, NodeEventType(8));
    EXPECT_NE(Head().Editor(), nullptr);
    // Holds whether the old editor still waits for its deletion or is already gone, since a
    // cleared QPointer yields null and the new editor is not null.
    EXPECT_NE(Head().Editor(), pBefore.data());
    EXPECT_EQ(Head().LockType(), 2);
    EXPECT_EQ(pNode->PointerValue(), &m_cNameless);

    // The detach service and the application's end empty the windows too.
    Older().SetTarget(&m_cNamed);
    detail::DialogServices::Current().RemovePropertiesTarget(&m_cNamed);
    EXPECT_EQ(Older().Target(), nullptr);
    EXPECT_EQ(Head().Target(), &m_cNameless);
    // The service the other subsystems ask to show a kind reaches the head and the chain.
    Head().OnSetLock(0);
    detail::DialogServices::Current().ShowType(QStringLiteral("Curve"), &m_cCurve);
    EXPECT_EQ(Head().Kind(), QStringLiteral("Curve"));
    EXPECT_EQ(Older().Target(), &m_cCurve);
    Older().SetTarget(&m_cNameless);
    // The signal is private to QCoreApplication and cannot be emitted from here, so it is invoked
    // by name. The application itself keeps running for the tests that follow.
    QMetaObject::invokeMethod(QCoreApplication::instance(), "aboutToQuit");
    EXPECT_EQ(Head().Target(), nullptr);
    EXPECT_EQ(Older().Target(), nullptr);
}

TEST_F(PropertiesDialogChain, TestModeLogsTheTargetsOfTheNode)
{
    QBuffer cLog;
    cLog.open(QIODevice::ReadWrite);
    // Declared after the buffer it writes to, so it is destroyed before the buffer.
    utils::LogFile cFile(&cLog, true);
    // The options belong to the whole process; they are saved here and put back at the end so that
    // other tests see them unchanged.
    const detail::StartupOptions cBefore = detail::CurrentStartupOptions();
    detail::StartupOptions cOptions = cBefore;
    for (const bool bTest : {false, true})
    {
        cOptions.testMode = bTest;
        detail::SetStartupOptions(cOptions);
        cLog.buffer().clear();
        // Emptying the bytes leaves the position of the device where it was; without the seek the
        // next text would not start at 0.
        cLog.seek(0);
        // The second pass sets the node that the head already shows. The expected log text
        // therefore also requires that SetTarget() does its work again for an unchanged node.
        Head().SetTarget(&m_cNameless);
        EXPECT_EQ(QString::fromUtf8(cLog.data()).contains(QStringLiteral("Attribute targets:")), bTest);
    }
    detail::SetStartupOptions(cBefore);
}

TEST_F(PropertiesDialogChain, TheTitleGoesWhereTheWindowStands)
{
    test::IconFolder cIcons;
    // Each icon has one plain colour, so a single pixel tells which file was used. Gray is the
    // icon of the kind "Brush" and must lose against the green one of the tool.
    cIcons.Add(QStringLiteral("lock.png"), Qt::red);
    cIcons.Add(QStringLiteral("object_Brush.png"), Qt::gray);
    cIcons.Add(QStringLiteral("tool.png"), Qt::green);
    const QString sValueClass = m_cNamed.RuntimeClass()->Name();
    cIcons.Add(QStringLiteral("object_%1.png").arg(sValueClass), Qt::blue);
    ::Brush cTool(QStringLiteral("Iconic"), QStringLiteral("Iconic"), 1, QStringLiteral("sculpting"));
    cTool.m_sIconFile = QStringLiteral("Icons/tool.png");
    I().SetCurrentBrush(&cTool);

    // A free window titles itself, with the node's display name before its identifier.
    GUI::PropertiesDialog &cFree = Head();
    ValueNode cShown(QStringLiteral("ident"), QStringLiteral("Shown Name"));
    cFree.SetTarget(&cShown);
    EXPECT_EQ(cFree.windowTitle(), QStringLiteral("Properties: Shown Name"));

    // In a tab panel: the tab, with the kind's icon, the lock's, or for the brush the tool's.
    GUI::TabPanel cPanel;
    auto *pDocked = new GUI::PropertiesDialog(nullptr, QStringLiteral("Docked"));
    GUI::AddScrolledTab(&cPanel, pDocked, QStringLiteral("Tab"));
    // Reads a pixel near the middle of the 8 by 8 image, away from any blending at the edges.
    const auto TabColour = [&cPanel] { return cPanel.tabIcon(0).pixmap(8, 8).toImage().pixelColor(4, 4); };
    pDocked->SetTarget(&m_cNameless);
    EXPECT_EQ(cPanel.tabText(0), QStringLiteral("Properties: ") + GUI::NodeTitle(&m_cNameless));
    EXPECT_EQ(TabColour(), QColor(Qt::blue));
    pDocked->OnSetLock(2);
    EXPECT_EQ(TabColour(), QColor(Qt::red)) << "the lock re-titles";
    pDocked->OnSetLock(0);
    pDocked->SetType(QStringLiteral("Brush"), &cTool);
    EXPECT_EQ(cPanel.tabText(0), QStringLiteral("Properties: Iconic"));
    EXPECT_EQ(TabColour(), QColor(Qt::green));

    // Four ancestors without a tab panel: the third one's window; exactly three: nothing.
    QWidget cOuter;
    // Each widget is a child of the one before, so cOuter deletes the whole branch, dialogs
    // included, when it goes out of scope.
    auto *pThird = new QWidget(&cOuter);
    auto *pSecond = new QWidget(pThird);
    auto *pFirst = new QWidget(pSecond);
    auto *pDeep = new GUI::PropertiesDialog(pFirst, QStringLiteral("Deep"));
    // The ancestors of pDeep are pFirst, pSecond, pThird and cOuter, so the third is pThird and it
    // gets the title. The dialog's own title stays plain.
    pDeep->SetTitle(QStringLiteral("Deep"));
    EXPECT_EQ(pThird->windowTitle(), QStringLiteral("Properties: Deep"));
    EXPECT_EQ(pDeep->windowTitle(), QStringLiteral("Properties"));
    auto *pThree = new GUI::PropertiesDialog(pSecond, QStringLiteral("Three"));
    // Clears the title that pDeep left, so that any text found below would have to come from
    // pThree. Its ancestors are only pSecond, pThird and cOuter, one too few.
    pThird->setWindowTitle(QString());
    pThree->SetTitle(QStringLiteral("Three"));
    EXPECT_EQ(pThree->windowTitle(), QStringLiteral("Properties"));
    EXPECT_EQ(pThird->windowTitle(), QString());
    EXPECT_EQ(cOuter.windowTitle(), QString());
}

TEST_F(PropertiesDialogChain, HelpButtonHelpPathAndTheFixedWindow)
{
    ValueNode cHelped(QStringLiteral("Helped"));
    // Set before the node is shown, because the window decides on the help button while it builds
    // the editor.
    cHelped.SetHelpID(QStringLiteral("HelpedPage"));
    Head().SetTarget(&cHelped);
    kalvex::HelpButton *pHelp = Head().HelpPageButton();
    ASSERT_NE(pHelp, nullptr);
    EXPECT_EQ(pHelp->HelpID(), QStringLiteral("HelpedPage"));
    EXPECT_EQ(pHelp->text(), QStringLiteral("Help..."));
    EXPECT_EQ(pHelp->minimumWidth(), 80);
    EXPECT_EQ(pHelp->maximumWidth(), 80);
    auto *pColumn = qobject_cast<QVBoxLayout *>(Head().layout());
    ASSERT_NE(pColumn, nullptr);
    EXPECT_EQ(pColumn->indexOf(pHelp), pColumn->indexOf(Head().Editor()) + 1) << "under the editor";
    EXPECT_NE(Older().HelpPageButton(), nullptr) << "the named node went on down the chain";
    Older().SetTarget(&m_cNameless);
    EXPECT_EQ(Older().HelpPageButton(), nullptr);

    // The path is made of the class name and the attribute's name; neither the identifier "Helped"
    // nor the help ID enters it.
    EXPECT_EQ(Head().HelpPath(QStringLiteral("value")),
              QStringLiteral("help/whatsthis/%1.value.html").arg(QString(cHelped.RuntimeClass()->Name())));
    Head().ShowAsWindow();
    // With this constraint the layout holds the window at its size hint, so the user cannot resize
    // it.
    EXPECT_EQ(pColumn->sizeConstraint(), QLayout::SetFixedSize);
}

TEST_F(PropertiesDialogChain, ARowThatSwitchesTheTargetFromItsOwnSlotFinishesSafely)
{
    Head().SetTarget(&m_cNameless);
    Head().show();
    ValueRow *pRow = RowOf(Head());
    ASSERT_NE(pRow, nullptr);
    const QPointer<ValueRow> pWatched = pRow;
    // Runs in the middle of the row's slot: the slot writes 7, the hook changes the selection, the
    // head builds the editor for m_cNamed, and then control returns to the old row, which still
    // sets "edited" on its field.
    ValueRow::s_fAfterEdit = [this] { GUI::PropertiesSelection().SetValue(&m_cNamed, 0); };
    pRow->m_pField->setText(QStringLiteral("7"));
    // Emitted directly, so the test depends on neither keyboard focus nor key events.
    emit pRow->m_pField->editingFinished();
    EXPECT_EQ(m_cNameless.m_cValue.Value(), 7);
    EXPECT_EQ(Head().Target(), &m_cNamed);
    ASSERT_FALSE(pWatched.isNull()) << "released only later";
    EXPECT_TRUE(pWatched->m_pField->property("edited").toBool());
    // The old row must disappear from view at once, although it is deleted later; otherwise two
    // editors would show until then.
    EXPECT_FALSE(pWatched->isVisibleTo(&Head()));
    FlushDeletes();
    EXPECT_TRUE(pWatched.isNull());
    ValueRow::s_fAfterEdit = nullptr;
    GUI::PropertiesSelection().SetValue(nullptr, 0);
}

// The reverse of the test before: here the node goes first and the row is edited afterwards, while
// it waits for its deletion.
TEST_F(PropertiesDialogChain, DeletingTheShownNodeThenEditingAndClosingIsSafe)
{
    auto pNode = std::make_unique<ValueNode>(QStringLiteral("Doomed"));
    Head().SetTarget(pNode.get());
    Head().show();
    QPointer<ValueRow> pRow = RowOf(Head());
    ASSERT_NE(pRow, nullptr);
    pNode.reset();
    EXPECT_EQ(Head().Target(), nullptr);
    // The row is still there until the event loop releases it; an edit writes nothing.
    ASSERT_FALSE(pRow.isNull());
    pRow->m_pField->setText(QStringLiteral("3"));
    emit pRow->m_pField->editingFinished();
    // The property is unset and reads as false, which shows that the slot returned at Validate()
    // and did not reach SetValue() on the destroyed attribute.
    EXPECT_FALSE(pRow->m_pField->property("edited").toBool());
    Head().close();
    // close() leaves the window with its owner, so it is destroyed here; the flush then handles
    // whatever deletions are still posted.
    m_pHead.reset();
    FlushDeletes();
    EXPECT_TRUE(pRow.isNull());
}

TEST(NodeTitle, DisplayNameElseIdentifier)
{
    struct Case
    {
        const char *m_pID;
        const char *m_pDisplay;
        const char *m_pTitle;
    };
    // The three cases are both names, identifier only, and neither. With neither, the title is
    // empty and no substitute text appears.
    for (const Case &c : {Case{"ident", "Shown", "Shown"}, Case{"ident", "", "ident"}, Case{"", "", ""}})
    {
        Node cNode{QLatin1String(c.m_pID), QLatin1String(c.m_pDisplay)};
        EXPECT_EQ(GUI::NodeTitle(&cNode), QLatin1String(c.m_pTitle)) << c.m_pID << "/" << c.m_pDisplay;
    }
    // A null node gives an empty title. QString treats null and empty strings as equal, so this
    // does not tell which of the two comes back.
    EXPECT_EQ(GUI::NodeTitle(nullptr), QString());
}
