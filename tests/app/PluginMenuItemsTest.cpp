// Menu entries that plug-ins request: the request list, menu titles from keys, placing the
// requests into the menus, and choosing an entry.
#include "ClassDesc.h"
#include "Error.h"
#include "InsightModule.h"
#include "Kernel.h"
#include "app/MenuTitleFromKey.h"
#include "app/PluginCallback.h"
#include "app/PluginMenuPlacement.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ClassMenu.h"
#include "gui/widgets/QKvAction.h"
#include "gui/widgets/QKvMenu.h"
#include "objectmodel/KernelState.h"
#include "support/LogCapture.h"
#include "support/MemoryLimit.h"

#include <QtCore/QBuffer>
#include <QtCore/QTextStream>
#include <QtGui/QAction>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMenuBar>

#include <gtest/gtest.h>

using namespace kalvex;

namespace {

/// Records the actions reported to the usage module while it is installed.
class RecordingInsight : public InsightModule
{
public:
    // Install() hands back the module it replaces. m_aReported is declared before m_pPrevious and
    // so is already constructed when this object becomes reachable.
    RecordingInsight() : m_pPrevious(InsightModule::Install(this)) {}
    // Puts the former module back, so recorders must end in the reverse order of their creation.
    ~RecordingInsight() override { InsightModule::Install(m_pPrevious); }
    void ReportAction(const QString &sAction) override { m_aReported << sAction; }

    QStringList m_aReported;
    InsightModule *m_pPrevious;
};

/// A menu bar with top menus as the main window keeps them, and a sink whose check state
/// flips each time a callback entry reaches the window's slot.
struct MenuBarFixture
{
    MenuBarFixture()
    {
        // Only a checkable action can be checked, so without this toggle() would leave no trace
        // for the tests to read.
        m_cSink.setCheckable(true);
        // The host holds pointers to the fixture's own members, and the function below captures
        // this, so a fixture must stay where it was made and not be copied.
        m_cHost.m_pMenuBar = &m_cBar;
        m_cHost.m_pTopMenus = &m_aTopMenus;
        // List and bar are filled together and in the same order, which lets the tests compare an
        // index in one with the entry in the other.
        m_cHost.m_fAddTopMenu = [this](QMenu *pMenu) {
            m_aTopMenus.append(pMenu);
            m_cBar.addMenu(pMenu);
        };
        m_cHost.m_pReceiver = &m_cSink;
        // The slot is passed as text and looked up in the receiver when an entry is connected, so
        // it must name a slot of QAction.
        m_cHost.m_pCallbackSlot = SLOT(toggle());
    }
    /// A top menu of plain entries "0" … "<count − 1>"; the listed indices are separators.
    QMenu *AddMenu(const QString &sTitle, int iCount, std::initializer_list<int> aSeparators = {})
    {
        // The bar owns the menu; callers get a plain pointer that is valid as long as the fixture.
        auto *pMenu = new QMenu(sTitle, &m_cBar);
        for (int i = 0; i < iCount; ++i)
            std::find(aSeparators.begin(), aSeparators.end(), i) != aSeparators.end() ? pMenu->addSeparator()
                                                                                      : pMenu->addAction(QString::number(i));
        m_cHost.m_fAddTopMenu(pMenu);
        return pMenu;
    }
    // Placing also changes the requests: the separator flag of one that creates a sub-menu is
    // cleared in m_aItems.
    void Place() { detail::PlacePluginMenuItems(m_cHost, m_aItems); }
    void AddCallback(const QString &sMenu, const QString &sSubMenu, const QString &sText, int iPosition,
                     int iSubMenuPosition, bool bSeparator, void (*pCallback)() = nullptr)
    {
        // The null class marks a callback request. The help text is made from the entry's text, so
        // "Framed" is expected to show "Framed help".
        m_aItems.Add({sMenu, sSubMenu, nullptr, pCallback, sText + QStringLiteral(" help"), sText, iPosition,
                      iSubMenuPosition, bSeparator});
    }

    // Members are constructed in the order of declaration, so this one must stay above the menu
    // bar and the sink.
    bool m_bApplication = (test::GuiApplication(), true); ///< before the first widget
    QMenuBar m_cBar;
    QList<QMenu *> m_aTopMenus;
    QAction m_cSink;
    detail::PluginMenuHost m_cHost;
    Store<CustomMenuItem> m_aItems{""};
};

/// The entries' texts, "-" for a separator and "<title>>" for a sub-menu.
QStringList Layout(const QMenu &cMenu)
{
    QStringList aLayout;
    // The separator is asked for first and the sub-menu second; what remains is a plain entry and
    // gives its bare text.
    for (const QAction *pAction : QKvMenu::EntriesOf(cMenu))
        aLayout << (pAction->isSeparator() ? QStringLiteral("-")
                    : pAction->menu()      ? pAction->text() + QLatin1Char('>')
                                           : pAction->text());
    return aLayout;
}

// A global counter, because a menu callback is a plain function pointer and cannot capture a
// test's variables.
int s_iCalls = 0;
void CountCall()
{
    ++s_iCalls;
}

void ThrowFromMenuCallback()
{
    // Thrown as a pointer, the form in which the framework's errors are caught; whoever catches it
    // takes over the object.
    throw new Error(QStringLiteral("the entry failed"), Error::ecGeneral, "ThrowFromMenuCallback", __FILE__, __LINE__);
}

} // namespace

TEST(PluginMenuItems, RequestsAreRecordedWithTheirMenuTitleAndDroppedWhenTheListCannotGrow)
{
    Store<CustomMenuItem> &aItems = detail::s_aCustomMenuItems;
    // The list is shared by the whole process and may hold requests already, so indices and counts
    // are taken relative to this one.
    const uint32_t iBefore = aItems.ItemCount();
    Kernel()->AddClassMenuItem(Kernel::menuMaps, QStringLiteral("Extract Texture Maps"), Node::StaticClass(),
                               QStringLiteral("New Operation..."), -1, 3, true);
    Kernel()->AddCallbackMenuItem(QStringLiteral("UnitTest"), QStringLiteral("Sub"), QStringLiteral("Run"), &CountCall,
                                  QStringLiteral("Transfer Details"), 2, 5, false);
    ASSERT_EQ(aItems.ItemCount(), iBefore + 2);
    const CustomMenuItem &cClass = aItems[iBefore];
    // The key is turned into its title when the request is recorded, not when it is placed.
    EXPECT_EQ(cClass.m_sMenuTitle, QStringLiteral("Maps"));
    EXPECT_EQ(cClass.m_sSubMenuTitle, QStringLiteral("Extract Texture Maps"));
    EXPECT_EQ(cClass.m_pClass, Node::StaticClass());
    EXPECT_EQ(cClass.m_pCallback, nullptr);
    // A class request has no help text, as AddClassMenuItem takes none.
    EXPECT_EQ(cClass.m_sWhatsThis, QString());
    EXPECT_EQ(cClass.m_sText, QStringLiteral("New Operation..."));
    EXPECT_EQ(cClass.m_iPosition, -1);
    EXPECT_EQ(cClass.m_iSubMenuPosition, 3);
    EXPECT_TRUE(cClass.m_bSeparator);
    const CustomMenuItem &cCallback = aItems[iBefore + 1];
    EXPECT_EQ(cCallback.m_sMenuTitle, QStringLiteral("UnitTest"));
    EXPECT_EQ(cCallback.m_sSubMenuTitle, QStringLiteral("Sub"));
    EXPECT_EQ(cCallback.m_pClass, nullptr);
    EXPECT_EQ(cCallback.m_pCallback, &CountCall);
    EXPECT_EQ(cCallback.m_sWhatsThis, QStringLiteral("Transfer Details"));
    EXPECT_EQ(cCallback.m_sText, QStringLiteral("Run"));
    EXPECT_EQ(cCallback.m_iPosition, 2);
    EXPECT_EQ(cCallback.m_iSubMenuPosition, 5);
    EXPECT_FALSE(cCallback.m_bSeparator);

    // Fill the list to its capacity, then refuse the growth: the request is dropped.
    while (aItems.ItemCount() < aItems.Capacity())
        Kernel()->AddCallbackMenuItem(Kernel::menuFile, QString(), QStringLiteral("Filler"), nullptr, QString(), -1, -1, false);
    // The list is now exactly full, so one more request cannot be stored without new memory.
    const uint32_t iFull = aItems.ItemCount();
    {
        // The limit covers just the one call and ends with the block, so the check after it can
        // allocate again.
        test::MemoryLimitAbove cLimit(0);
        Kernel()->AddCallbackMenuItem(Kernel::menuFile, QString(), QStringLiteral("Dropped"), nullptr, QString(), -1, -1, false);
    }
    EXPECT_EQ(aItems.ItemCount(), iFull);
}

TEST(PluginMenuItems, KeysGiveTheTitlesOfTheMainMenusAndOtherTextsStayAsTheyAre)
{
    const std::pair<const QString *, const char *> aKeys[] = {
        {&Kernel::menuFile, "File"},       {&Kernel::menuEdit, "Edit"},       {&Kernel::menuCreate, "Create"},
        {&Kernel::menuCurves, "Curves"},   {&Kernel::menuDisplay, "Display"}, {&Kernel::menuHelp, "Help"},
        {&Kernel::menuPlugins, "Plug-ins"}, {&Kernel::menuMesh, "Mesh"},      {&Kernel::menuRender, "Render"},
        {&Kernel::menuScripts, "Scripts"}, {&Kernel::menuMaps, "Maps"},       {&Kernel::menuWindows, "Windows"}};
    for (const auto &[pKey, pTitle] : aKeys)
        EXPECT_EQ(detail::MenuTitleFromKey(*pKey), QString::fromLatin1(pTitle)) << pTitle;
    // An unknown key, a finished title, an empty text and a key in lower case come back unchanged,
    // so the comparison is exact and minds the case.
    for (const char *pOther : {"kKalVexMenuFoo", "File", "", "kkalvexmenufile"})
        EXPECT_EQ(detail::MenuTitleFromKey(QString::fromLatin1(pOther)), QString::fromLatin1(pOther));
}

TEST(PluginMenuItems, RequestsForANewMenuShareOneMenuAtTheEndOfTheBar)
{
    MenuBarFixture f;
    f.AddMenu(QStringLiteral("File"), 2);
    // The first request finds no menu of this title and creates it; the second finds that one.
    // With "File" this makes two top menus, not three.
    f.AddCallback(QStringLiteral("UnitTest"), QString(), QStringLiteral("First"), -1, -1, false);
    f.AddCallback(QStringLiteral("UnitTest"), QString(), QStringLiteral("Second"), -1, -1, false);
    f.Place();
    ASSERT_EQ(f.m_aTopMenus.size(), 2);
    EXPECT_EQ(f.m_cBar.actions().size(), 2);
    EXPECT_EQ(f.m_cBar.actions().last()->menu(), f.m_aTopMenus[1]);
    EXPECT_EQ(f.m_aTopMenus[1]->title(), QStringLiteral("UnitTest"));
    // Position -1 appends, so the entries keep the order of their requests.
    EXPECT_EQ(Layout(*f.m_aTopMenus[1]), QStringList({QStringLiteral("First"), QStringLiteral("Second")}));
}

TEST(PluginMenuItems, SeparatorsFrameAnInsertedEntryWithoutDoublingOnes)
{
    struct Case
    {
        // Position 9 of twelve plain entries puts "-", "New", "-" between 8 and 9. Position -1 and
        // position 12, the number of entries, both mean the end, where no separator follows the
        // entry.
        int m_iPosition;
        // A separator next to the place is used again: one at 8 serves as the upper frame. One at
        // 9 stands at the insertion place itself and becomes the lower frame, with a new one added
        // above.
        std::initializer_list<int> m_aSeparators;
        QStringList m_aAround; ///< the entries from index 7 on after the placement
    };
    const Case aCases[] = {
        {9, {}, {"7", "8", "-", "New", "-", "9", "10", "11"}},
        {9, {8}, {"7", "-", "New", "-", "9", "10", "11"}},
        {9, {9}, {"7", "8", "-", "New", "-", "10", "11"}},
        {-1, {}, {"7", "8", "9", "10", "11", "-", "New"}},
        {12, {}, {"7", "8", "9", "10", "11", "-", "New"}},
    };
    for (const Case &c : aCases)
    {
        // Each case gets a fresh bar and request list, since placing changes both.
        MenuBarFixture f;
        QMenu *pMenu = f.AddMenu(QStringLiteral("Mesh tools"), 12, c.m_aSeparators);
        f.AddCallback(QStringLiteral("Mesh tools"), QString(), QStringLiteral("New"), c.m_iPosition, -1, true);
        f.Place();
        // The first seven entries lie above the places tried and are left out of the comparison.
        EXPECT_EQ(Layout(*pMenu).mid(7), c.m_aAround) << c.m_iPosition;
    }

    // Without the flag the entry goes in alone.
    MenuBarFixture f;
    QMenu *pMenu = f.AddMenu(QStringLiteral("Mesh tools"), 3);
    f.AddCallback(QStringLiteral("Mesh tools"), QString(), QStringLiteral("New"), 1, -1, false);
    f.Place();
    EXPECT_EQ(Layout(*pMenu), QStringList({"0", "New", "1", "2"}));
}

TEST(PluginMenuItems, ACallbackSubMenuIsMadeOnceAndTakesTheSeparatorFlagOfEachEntryInside)
{
    MenuBarFixture f;
    QMenu *pMenu = f.AddMenu(QStringLiteral("Plug-ins"), 4);
    // This request creates "Tools" at index 2 of the menu, and its separator flag goes to the
    // sub-menu's frame. A itself then enters the empty sub-menu without separators.
    f.AddCallback(QStringLiteral("Plug-ins"), QStringLiteral("Tools"), QStringLiteral("A"), -1, 2, true);
    // The sub-menu exists by now, so the second number, 0, no longer moves it. The first puts B
    // above A, with a separator below B but none at the top edge.
    f.AddCallback(QStringLiteral("Plug-ins"), QStringLiteral("Tools"), QStringLiteral("B"), 0, 0, true);
    // C goes to the end, with a separator above it, which completes B, -, A, -, C.
    f.AddCallback(QStringLiteral("Plug-ins"), QStringLiteral("Tools"), QStringLiteral("C"), -1, 0, true);
    f.Place();
    // An ASSERT, because the sub-menu is fetched by index 3 below, which is right for exactly this
    // layout.
    ASSERT_EQ(Layout(*pMenu), QStringList({"0", "1", "-", "Tools>", "-", "2", "3"})) << qPrintable(Layout(*pMenu).join(','));
    EXPECT_FALSE(f.m_aItems[0].m_bSeparator) << "the entry that made the sub-menu goes in without separators";
    EXPECT_TRUE(f.m_aItems[1].m_bSeparator);
    QMenu *pTools = pMenu->actions()[3]->menu();
    EXPECT_EQ(Layout(*pTools), QStringList({"B", "-", "A", "-", "C"}));
}

TEST(PluginMenuItems, AnEntryOfARowMenuBecomesARowWithoutOptionBox)
{
    MenuBarFixture f;
    // A QKvMenu keeps its entries as QKvAction rows, so what a plug-in adds, the separators
    // included, must take that form as well.
    auto *pMesh = new QKvMenu(&f.m_cBar);
    pMesh->setTitle(QStringLiteral("Mesh"));
    for (const char *pText : {"0", "1", "2"})
        pMesh->addAction(QString::fromLatin1(pText), true);
    f.m_cHost.m_fAddTopMenu(pMesh);
    // One request gets its title from the key and the other writes "Mesh" out; both must end up in
    // the same menu.
    f.AddCallback(detail::MenuTitleFromKey(Kernel::menuMesh), QString(), QStringLiteral("Framed"), 1, -1, true, &CountCall);
    f.AddCallback(QStringLiteral("Mesh"), QString(), QStringLiteral("Last"), -1, -1, true);
    f.Place();
    // "Framed" goes to index 1 with a separator on both sides, "Last" to the end with one above
    // it: three old entries, two new ones and three separators.
    EXPECT_EQ(Layout(*pMesh), QStringList({"0", "-", "Framed", "-", "1", "2", "-", "Last"}));
    ASSERT_EQ(pMesh->actions().size(), 8);
    for (QAction *pEntry : pMesh->actions())
        EXPECT_NE(qobject_cast<QKvAction *>(pEntry), nullptr) << "every entry is a row of the menu";
    auto *pFramed = qobject_cast<QKvAction *>(pMesh->actions()[2]);
    ASSERT_NE(pFramed, nullptr);
    EXPECT_EQ(pFramed->text(), QStringLiteral("Framed"));
    EXPECT_FALSE(pFramed->hasOptionBox());
    EXPECT_TRUE(pFramed->shortcut().isEmpty());
    // The menu is the parent and so deletes the row together with itself.
    EXPECT_EQ(pFramed->parent(), pMesh);
    // The function travels as a plain pointer in the entry's data, where RunPluginCallback finds
    // it later.
    EXPECT_EQ(pFramed->data().value<void *>(), reinterpret_cast<void *>(&CountCall));
    EXPECT_EQ(pFramed->whatsThis(), QStringLiteral("Framed help"));
    pFramed->trigger();
    // The sink flips at each delivery, so being checked after one trigger also rules out a double
    // connection, which would flip it back.
    EXPECT_TRUE(f.m_cSink.isChecked());
}

TEST(PluginMenuItems, CallbackEntriesCarryTheirFunctionAndReachTheWindow)
{
    MenuBarFixture f;
    QMenu *pMenu = f.AddMenu(QStringLiteral("Maps"), 0);
    f.AddCallback(QStringLiteral("Maps"), QString(), QStringLiteral("Transfer"), -1, -1, false, &CountCall);
    // A class in place of a callback makes this a class request, which becomes a sub-menu of its
    // own: the second text is its title and the last text its entry for a new node.
    f.m_aItems.Add({QStringLiteral("Maps"), QStringLiteral("Extract Texture Maps"), Node::StaticClass(), nullptr, QString(),
                    QStringLiteral("New Operation..."), -1, -1, false});
    f.Place();
    ASSERT_EQ(pMenu->actions().size(), 2);
    QAction *pEntry = pMenu->actions()[0];
    EXPECT_EQ(pEntry->data().value<void *>(), reinterpret_cast<void *>(&CountCall));
    EXPECT_EQ(pEntry->whatsThis(), QStringLiteral("Transfer help"));
    // Without this role Qt may judge an entry by its text and, on macOS, move it to the
    // application menu.
    EXPECT_EQ(pEntry->menuRole(), QAction::NoRole);
    EXPECT_EQ(pEntry->parent(), pMenu);
    // Triggering reaches the window's slot and does not call CountCall directly; running the
    // function is the task of RunPluginCallback.
    pEntry->trigger();
    EXPECT_TRUE(f.m_cSink.isChecked()) << "the entry's triggered() reaches the window's slot";

    auto *pClassMenu = qobject_cast<GUI::ClassMenu *>(pMenu->actions()[1]->menu());
    ASSERT_NE(pClassMenu, nullptr);
    EXPECT_EQ(pClassMenu->title(), QStringLiteral("Extract Texture Maps"));
    EXPECT_EQ(pClassMenu->Class(), Node::StaticClass());
    EXPECT_EQ(pClassMenu->NewNodeText(), QStringLiteral("New Operation..."));
    EXPECT_TRUE(pClassMenu->OpensProperties());
}

TEST(PluginMenuItems, ChoosingAnEntryReportsRecordsAndCallsItsFunction)
{
    test::GuiApplication();
    RecordingInsight cInsight;
    QBuffer cBuffer;
    cBuffer.open(QIODevice::WriteOnly);
    QTextStream cScript(&cBuffer);
    // The tests turn on the recording and also give it a stream, here one that writes into memory.
    detail::SetCommandRecording(true);
    detail::SetScriptStream(&cScript);
    s_iCalls = 0;

    // Neither an object that is no action nor null may have an effect: both calls leave the report
    // list and the script empty.
    QObject cNoAction;
    detail::RunPluginCallback(&cNoAction);
    detail::RunPluginCallback(nullptr);

    QAction cEntry(QStringLiteral("Transfer"));
    cEntry.setWhatsThis(QStringLiteral("Transfer Details"));
    cEntry.setData(QVariant::fromValue(reinterpret_cast<void *>(&CountCall)));
    detail::RunPluginCallback(&cEntry);
    QAction cWithout(QStringLiteral("Nothing"));
    // An entry without data has no function to call. It is still written to the script, with empty
    // quotes, but its empty help text is not reported.
    detail::RunPluginCallback(&cWithout);

    // The stream collects its output first; without the flush the buffer compared below could
    // still be empty.
    cScript.flush();
    // The recording is ended before the local stream and buffer are destroyed, so that later
    // commands do not write to them.
    detail::SetCommandRecording(false);
    detail::SetScriptStream(nullptr);
    EXPECT_EQ(s_iCalls, 1);
    EXPECT_EQ(cInsight.m_aReported, QStringList({QStringLiteral("Transfer Details")}));
    // What is recorded is the help text, not the entry's visible text "Transfer", in quotes behind
    // two spaces.
    EXPECT_EQ(cBuffer.data(), "OnPluginCallBackMenu  \"Transfer Details\"\nOnPluginCallBackMenu  \"\"\n");
}

TEST(PluginMenuItems, AnErrorOfAnEntrysFunctionIsReportedAndGoesNoFurther)
{
    test::GuiApplication();
    test::LogCapture cLog;
    QAction cEntry(QStringLiteral("Failing"));
    cEntry.setData(QVariant::fromValue(reinterpret_cast<void *>(&ThrowFromMenuCallback)));
    // The error must be caught inside, because in use this call comes from a Qt slot and Qt does
    // not support exceptions passing through its signal handling. The log is where the message
    // goes instead.
    EXPECT_NO_THROW(detail::RunPluginCallback(&cEntry));
    EXPECT_TRUE(cLog.Text().contains(QLatin1String("the entry failed"))) << cLog.Text().toStdString();
}
