// The marking-menu manager over template folders of the test and the scripted controller:
// loading, building, the item state by name, run-time items, showing and dismissing.
#include "GuiApplication.h"
#include "support/LogCapture.h"
#include "support/MarkingMenuScript.h"

#include "Kernel.h"
#include "app/Interactivity.h"

#include <QtCore/QTranslator>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace kalvex::test;

namespace {

// Starts the application before it hands out the manager. The manager is one object for all tests,
// so templates loaded by one test stay in it until the next load replaces them.
GUI::MarkingMenuManager &Manager()
{
    GuiApplication();
    return GUI::MarkingMenuManager::Instance();
}

/// Loads the folder and answers what was logged.
QString LoadLogged(const TemplateFolder &cFolder)
{
    LogCapture cLog;
    cFolder.Load();
    return cLog.Text();
}

// Each round loads a folder of its own and checks two things: what was logged, and what names the
// manager knows afterwards. Because a load replaces the earlier templates, a name expected or
// missing below speaks of this round's file alone.
TEST(MarkingMenuLoading, FailuresAreLoggedAndNothingOfAFileThatDidNotParseIsKept)
{
    GUI::MarkingMenuManager &cManager = Manager();
    {
        LogCapture cLog;
        LoadMarkingMenusBelow(QDir::tempPath() + QStringLiteral("/no-such-folder"));
        EXPECT_EQ(cLog.Text(), QStringLiteral("Cannot find the Radial Cmd templates directory\n"));
    }
    struct Case
    {
        const char *m_pFile;
        QByteArray m_aText;
        QString m_sLog;     ///< expected in the log ("" for nothing); "%1" is the file's path
        QStringList m_aPlain;
    };
    // A text that breaks off is reported at its end: 11 characters for the root tag and 30 for the
    // template tag give column 41. In laughs.xml each entity repeats the one before ten times: 10,
    // 100, 1000 and at last 10,000 characters. A wrong root element is logged, but its template B
    // is kept all the same. In two.xml C counts as plain because "True" is not "true", and the
    // names come back sorted, not in file order.
    const Case aCases[] = {
        {"not.xml", "<radialcmd><markingMenuTemplate name='A'>", "Marking Menu template parsing error at line 1, column 41: ",
         {}}, // what was parsed before the error is no template the file meant
        // An entity that expands past the parser's limit, and an external one.
        {"laughs.xml",
         "<!DOCTYPE radialcmd [<!ENTITY a 'xxxxxxxxxx'><!ENTITY b '&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;'>"
         "<!ENTITY c '&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;'><!ENTITY d '&c;&c;&c;&c;&c;&c;&c;&c;&c;&c;'>]>"
         "<radialcmd><markingMenuTemplate name='A'/><markingMenuTemplate name='&d;'/></radialcmd>",
         "Marking Menu template parsing error at line 1, column ", {}},
        {"external.xml",
         "<!DOCTYPE radialcmd [<!ENTITY e SYSTEM 'file:///etc/hostname'>]>"
         "<radialcmd><markingMenuTemplate name='A'/><markingMenuTemplate name='&e;'/></radialcmd>",
         "Marking Menu template parsing error at line 1, column ", {}},
        // The hot box's template is the hot box's alone.
        {"Hotbox.xml", "<hotbox><hotboxItem name='Display'/></hotbox>", "", {}},
        {"other.xml", "<menus><markingMenuTemplate name='B'/></menus>", "This is not a valid marking menu templates file\n", {"B"}},
        {"two.xml", "<radialcmd><markingMenuTemplate name='Z'/><markingMenuTemplate name='C' context='True'/></radialcmd>", "",
         {"C", "Z"}},
    };
    for (const Case &cCase : aCases)
    {
        TemplateFolder cFolder;
        cFolder.Write(QLatin1String(cCase.m_pFile), cCase.m_aText);
        const QString sLog = LoadLogged(cFolder);
        if (cCase.m_sLog.isEmpty())
        {
            // contains() is true of any text when asked for an empty one, so the silent cases need
            // a check of their own.
            EXPECT_TRUE(sLog.isEmpty()) << sLog.toStdString();
        }
        else
        {
            EXPECT_TRUE(sLog.contains(cCase.m_sLog)) << cCase.m_pFile << ": " << sLog.toStdString();
        }
        EXPECT_EQ(cManager.TemplateNames(false), cCase.m_aPlain) << cCase.m_pFile;
        EXPECT_TRUE(cManager.TemplateNames(true).isEmpty()) << cCase.m_pFile;
    }
    // A file that is no XML: the parse error, and nothing more is made of it.
    TemplateFolder cBroken;
    cBroken.Write(QStringLiteral("a.xml"), "plain text");
    const QString sLog = LoadLogged(cBroken);
    EXPECT_TRUE(sLog.startsWith(QLatin1String("Marking Menu template parsing error at line 1, column 1: "))) << sLog.toStdString();
    EXPECT_FALSE(sLog.contains(QLatin1String("This is not a valid marking menu templates file"))) << sLog.toStdString();

    // A FIFO in a template's place is passed over at once instead of waiting for a writer,
    // whether it is listed or named.
    TemplateFolder cFifo;
    cFifo.WriteTemplate(QStringLiteral("b.xml"), QStringLiteral("B"), "");
    const QString sFifo = cFifo.PathOf(QStringLiteral("a.xml"));
    // Opening a FIFO to read waits until somebody opens it to write. Nobody does here, so a
    // manager that simply opened it would hang the test instead of failing it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(sFifo).constData(), 0600), 0);
    LoadLogged(cFifo);
    EXPECT_EQ(cManager.TemplateNames(false), QStringList{"B"});
    LogCapture cFifoLog;
    // Goes past the listing of the folder and names the FIFO directly, so the refusal has to sit
    // in the loading of a single file as well.
    cManager.LoadTemplateFile(sFifo);
    EXPECT_TRUE(cFifoLog.Text().startsWith(QStringLiteral("Failed to load marking menu template %1\n").arg(sFifo)))
        << cFifoLog.Text().toStdString();

    // An unreadable file.
    TemplateFolder cLocked;
    cLocked.WriteTemplate(QStringLiteral("a.xml"), QStringLiteral("A"), "");
    QFile::setPermissions(cLocked.PathOf(QStringLiteral("a.xml")), QFileDevice::WriteOwner);
    if (!QFile(cLocked.PathOf(QStringLiteral("a.xml"))).open(QIODevice::ReadOnly)) // not when run as root
    {
        EXPECT_TRUE(LoadLogged(cLocked).startsWith(
            QStringLiteral("Failed to load marking menu template %1\n").arg(cLocked.PathOf(QStringLiteral("a.xml")))));
    }

    // An oversized file is refused unread.
    TemplateFolder cLarge;
    // 2 << 20 is 2,097,152 blanks, twice 1 MB. Apart from its size the file is a good template, so
    // the size alone is what gets it refused.
    cLarge.WriteTemplate(QStringLiteral("a.xml"), QStringLiteral("A"), QByteArray(2 << 20, ' '));
    EXPECT_TRUE(LoadLogged(cLarge).contains(QLatin1String("is larger than 1 MB and was not read")));
    EXPECT_TRUE(cManager.TemplateNames(false).isEmpty());

    // Nesting as deep as a file below the size limit allows is refused unparsed (the parser
    // took minutes over it).
    TemplateFolder cDeep;
    // 300,000 tags of 3 characters after a root tag of 11 make 900,011 bytes: below the size
    // limit, so the file passes that check, and far beyond 256 levels.
    cDeep.Write(QStringLiteral("a.xml"), "<radialcmd>" + QByteArray("<a>").repeated(300000));
    EXPECT_TRUE(LoadLogged(cDeep).contains(QLatin1String("nests elements deeper than 256 levels and was not read")));
    EXPECT_TRUE(cManager.TemplateNames(false).isEmpty());
}

TEST(MarkingMenuLoading, KindsNamesAndReplacement)
{
    GUI::MarkingMenuManager &cManager = Manager();
    TemplateFolder cFolder;
    // The name "Same" occurs three times, twice plain and once as a context menu. Plain and
    // context templates are kept apart, so the context one does not replace a plain one, but the
    // last plain one replaces the first.
    cFolder.Write(QStringLiteral("one.xml"),
                  "<radialcmd><markingMenuTemplate name='Same'><markingMenuItem name='first'/></markingMenuTemplate>"
                  "<markingMenuTemplate name='Same' context='true'><markingMenuItem name='context'/></markingMenuTemplate>"
                  "<markingMenuTemplate name='Only context' context='true'/>"
                  "<markingMenuTemplate name='Same'><markingMenuItem name='later'/></markingMenuTemplate></radialcmd>");
    cFolder.Load();
    EXPECT_EQ(cManager.TemplateNames(false), QStringList{"Same"});
    EXPECT_EQ(cManager.TemplateNames(true), (QStringList{"Only context", "Same"}));
    std::unique_ptr<GUI::MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(QStringLiteral("Same"));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->ItemNames(), QStringList{"later"}) << "the plain one, the later of the two";
    EXPECT_NE(cManager.CreateMarkingMenu(QStringLiteral("Only context")), nullptr);

    LogCapture cLog;
    EXPECT_EQ(cManager.CreateMarkingMenu(QStringLiteral("Nothing")), nullptr);
    EXPECT_EQ(cLog.Text(), QStringLiteral("Cannot found marking menu template for Nothing\n"));
}

/// Translates "North item" and its tool tip in the context "Every"; nothing else.
class TestTranslator : public QTranslator
{
public:
    // The context is the template's name, so two templates may have the same text translated
    // differently. Null for the rest lets the source text stand.
    QString translate(const char *pContext, const char *pSource, const char *, int) const override
    {
        if (QByteArray(pContext) == "Every" && QByteArray(pSource) == "North item")
            return QStringLiteral("Nordeintrag");
        if (QByteArray(pContext) == "Every" && QByteArray(pSource) == "Tip")
            return QStringLiteral("Hinweis");
        return QString();
    }
    bool isEmpty() const override { return false; }
};

/// A template with every element.
const QByteArray s_aEvery =
    "<markingMenuItem name='n' text='North item' position='north' icon='n.png' tooltip='Tip' checkable='true'/>"
    "<markingMenuItem name='ne' text='NE' position='NORTHEAST' checkable='True'/>"
    "<markingMenuItem name='any' text='Any' position='norht'/>"
    "<markingMenu name='sub' text='Sub' position='south'>"
    "  <markingMenuItem name='sub.e' text='E' position='east'/>"
    "  <overflowMenu><menuItem name='sub.more' text='More'/></overflowMenu>"
    "</markingMenu>"
    "<unknown name='ignored'/>"
    "<overflowMenu>"
    "  <menuItem name='o1' text='O1' checkable='true'/>"
    "  <Separator/>"
    "  <subMenu name='list' text='List'><menuItem name='list.a' text='A'/></subMenu>"
    "  <markingMenuItem name='not in a list'/>"
    "</overflowMenu>";

TEST(MarkingMenuBuilding, EveryElementBecomesItsItem)
{
    GUI::MarkingMenuManager &cManager = Manager();
    TemplateFolder cFolder;
    cFolder.WriteTemplate(QStringLiteral("every.xml"), QStringLiteral("Every"), s_aEvery);
    cFolder.Load();
    TestTranslator cTranslator;
    // The template is already loaded, and the translator is taken out before the menu is looked
    // at, so the labels have to be translated while the menu is built.
    QCoreApplication::installTranslator(&cTranslator);
    std::unique_ptr<GUI::MarkingMenuInstance> pMenu = cManager.CreateMarkingMenu(QStringLiteral("Every"));
    QCoreApplication::removeTranslator(&cTranslator);
    ASSERT_NE(pMenu, nullptr);
    // Names come in document order, a menu before its own items. The unknown element, the
    // separator and the marking item inside the overflow list leave no name.
    EXPECT_EQ(pMenu->ItemNames(), (QStringList{"n", "ne", "any", "sub", "sub.e", "sub.more", "o1", "list", "list.a"}));

    // Tags are unique, never 0 and in creation order.
    const Radialcmd::MarkingMenu &cRoot = *pMenu->Root();
    for (int iTag = 1; iTag <= pMenu->ItemNames().size(); ++iTag)
    {
        const Radialcmd::Item *pItem = cRoot.findItemWithTag(iTag);
        ASSERT_NE(pItem, nullptr) << iTag;
        EXPECT_EQ(pItem->value().toQString(), pMenu->ItemNames()[iTag - 1]);
    }
    const ShownMenu cShown(cRoot);
    struct Expected
    {
        const char *m_pName;
        const char *m_pLabel;
        const char *m_pParent;
        // Places count clockwise from north: 0 is north, 1 north-east, 2 east, 4 south, 5
        // south-west and 7 north-west; -1 marks an entry of a list, which has no place on the
        // ring.
        int m_iPosition;
        bool m_bCheckable;
        const char *m_pIcon;
    };
    // "ne" is written with "True" and comes out not checkable, while places are read without
    // regard to case. "any" finds north taken by "n" and gets 7, the next place tried. The icon
    // path is "Icons/" plus the name given, so an item without an icon is left with the bare
    // folder, and a submenu in a list has no path at all.
    const Expected aExpected[] = {
        {"n", "Nordeintrag", "", 0, true, "Icons/n.png"},
        {"ne", "NE", "", 1, false, "Icons/"},
        {"any", "Any", "", 7, false, "Icons/"}, // a misspelled place: the first free one
        {"sub", "Sub", "", 4, false, "Icons/"},
        {"sub.e", "E", "sub", 2, false, "Icons/"},
        {"sub.more", "More", "sub", -1, false, "Icons/"},
        {"o1", "O1", "OverflowMenu", -1, true, "Icons/"},
        {"list", "List", "OverflowMenu", -1, false, ""},
        {"list.a", "A", "list", -1, false, "Icons/"},
    };
    for (const Expected &cExpected : aExpected)
    {
        const ShownItem *pItem = cShown.Find(QLatin1String(cExpected.m_pName));
        ASSERT_NE(pItem, nullptr) << cExpected.m_pName;
        EXPECT_EQ(pItem->m_sLabel, QString::fromUtf8(cExpected.m_pLabel)) << cExpected.m_pName;
        EXPECT_EQ(pItem->m_sParent, QLatin1String(cExpected.m_pParent)) << cExpected.m_pName;
        EXPECT_EQ(pItem->m_iPosition, cExpected.m_iPosition) << cExpected.m_pName;
        EXPECT_EQ(pItem->m_bCheckable, cExpected.m_bCheckable) << cExpected.m_pName;
        EXPECT_EQ(pMenu->FindItem(QLatin1String(cExpected.m_pName))->icon().toQString(), QLatin1String(cExpected.m_pIcon))
            << cExpected.m_pName;
    }
    EXPECT_EQ(pMenu->FindItem(QStringLiteral("n"))->toolTip().toQString(), QStringLiteral("Hinweis"));
    int iSeparators = 0;
    for (const ShownItem &cItem : cShown.Items())
        iSeparators += cItem.m_bSeparator;
    EXPECT_EQ(iSeparators, 1);
}

// Forty menus stay below the 256 levels a file may have, so the file loads and the limit is met
// only when the menu is built, which is why the log is captured after Load(). Thirty-three names
// are left, m0 to m32: the outermost menu and 32 levels below it.
TEST(MarkingMenuBuilding, NestingBeyondTheLimitIsLeftOutAndLogged)
{
    QByteArray aBody;
    for (int i = 0; i < 40; ++i)
        aBody += "<markingMenu name='m" + QByteArray::number(i) + "' position='north'>";
    for (int i = 0; i < 40; ++i)
        aBody += "</markingMenu>";
    TemplateFolder cFolder;
    cFolder.WriteTemplate(QStringLiteral("deep.xml"), QStringLiteral("Deep"), aBody);
    cFolder.Load();
    LogCapture cLog;
    std::unique_ptr<GUI::MarkingMenuInstance> pMenu = Manager().CreateMarkingMenu(QStringLiteral("Deep"));
    ASSERT_NE(pMenu, nullptr);
    EXPECT_EQ(pMenu->ItemNames().size(), 33);
    EXPECT_TRUE(cLog.Text().contains(QLatin1String("nests menus deeper than 32 levels"))) << cLog.Text().toStdString();
}

// Builds the same menu anew for each test, so a state set or an item added in one does not reach
// the next. ASSERT macros cannot be used in a constructor, so the tests check m_pMenu themselves
// before they call M().
class MarkingMenuItems : public ::testing::Test
{
protected:
    MarkingMenuItems()
    {
        m_cFolder.WriteTemplate(QStringLiteral("every.xml"), QStringLiteral("Every"), s_aEvery);
        m_cFolder.Load();
        m_pMenu = Manager().CreateMarkingMenu(QStringLiteral("Every"));
    }
    GUI::MarkingMenuInstance &M() { return *m_pMenu; }

    TemplateFolder m_cFolder;
    std::unique_ptr<GUI::MarkingMenuInstance> m_pMenu;
};

TEST_F(MarkingMenuItems, StateByName)
{
    ASSERT_TRUE(m_pMenu);
    M().SetItemVisible(QStringLiteral("ne"), false);
    M().SetItemEnabled(QStringLiteral("ne"), false);
    // "ne" is not checkable by its template; it must become so before the next line, or the check
    // mark would be refused as it is for "any".
    M().SetItemCheckable(QStringLiteral("ne"), true);
    M().SetItemChecked(QStringLiteral("ne"), true);
    EXPECT_FALSE(M().IsItemVisible(QStringLiteral("ne")));
    EXPECT_FALSE(M().IsItemEnabled(QStringLiteral("ne")));
    EXPECT_TRUE(M().IsItemCheckable(QStringLiteral("ne")));
    EXPECT_TRUE(M().IsItemChecked(QStringLiteral("ne")));
    // Only a checkable item takes a check mark.
    M().SetItemChecked(QStringLiteral("any"), true);
    EXPECT_FALSE(M().IsItemChecked(QStringLiteral("any")));
    for (const char *pName : {"nobody", ""})
    {
        M().SetItemVisible(QLatin1String(pName), true);
        EXPECT_FALSE(M().IsItemVisible(QLatin1String(pName)));
        EXPECT_FALSE(M().IsItemEnabled(QLatin1String(pName)));
        EXPECT_FALSE(M().IsItemCheckable(QLatin1String(pName)));
        EXPECT_FALSE(M().IsItemChecked(QLatin1String(pName)));
    }
    EXPECT_TRUE(M().IsItemVisible(QStringLiteral("n")) && M().IsItemEnabled(QStringLiteral("n")));
}

TEST_F(MarkingMenuItems, RunTimeItems)
{
    ASSERT_TRUE(m_pMenu);
    struct Case
    {
        const char *m_pParent;
        const char *m_pName;
        const char *m_pPosition;
        // The expected answer of AddItem. It is no sign that the item was added: "r5" answers
        // true, yet is not shown, because its place is taken.
        bool m_bHeld;
        const char *m_pLog;
        const char *m_pShownParent; ///< where it shows; null when not added
        int m_iPosition;
    };
    // The cases run in order on one menu and build on each other. In "sub" the template holds
    // east, 2; "r3" then takes 0, "r4" finds 0 taken and gets 7, and "r6" takes 5. "r2" goes into
    // the overflow list and uses up no place. "list" has no places, so the wish for north is
    // ignored there.
    const Case aCases[] = {
        {"OverflowMenu", "r1", "", true, "", "OverflowMenu", -1},
        {"sub", "r2", "OVERFLOW", true, "", "sub", -1},
        {"sub", "r3", "dontCare", true, "", "sub", 0},  // north is free in the submenu
        {"sub", "r4", "DONTCARE", true, "", "sub", 7},  // then northWest
        {"sub", "r5", "east", true, "Already have a menu item on this position, not change.\n", nullptr, 0},
        {"sub", "r6", "southWest", true, "", "sub", 5},
        {"list", "r7", "north", true, "", "list", -1},
        {"n", "r8", "north", false, "", nullptr, 0},      // opens no submenu
        {"nobody", "r9", "north", false, "", nullptr, 0}, // no parent of the name
    };
    for (const Case &cCase : aCases)
    {
        LogCapture cLog;
        EXPECT_EQ(M().AddItem(QLatin1String(cCase.m_pParent), QLatin1String(cCase.m_pName), QStringLiteral("Label"),
                              QLatin1String(cCase.m_pPosition)),
                  cCase.m_bHeld)
            << cCase.m_pName;
        EXPECT_EQ(cLog.Text(), QLatin1String(cCase.m_pLog)) << cCase.m_pName;
        // The item lives in the shown menu: the menu is kept while the item is looked at.
        const ShownMenu cShown(*M().Root());
        const ShownItem *pItem = cShown.Find(QLatin1String(cCase.m_pName));
        if (!cCase.m_pShownParent)
        {
            EXPECT_EQ(pItem, nullptr) << cCase.m_pName;
            continue;
        }
        ASSERT_NE(pItem, nullptr) << cCase.m_pName;
        EXPECT_EQ(pItem->m_sParent, QLatin1String(cCase.m_pShownParent)) << cCase.m_pName;
        EXPECT_EQ(pItem->m_iPosition, cCase.m_iPosition) << cCase.m_pName;
        EXPECT_TRUE(M().ItemNames().endsWith(QLatin1String(cCase.m_pName))) << "the next tag";
        EXPECT_TRUE(M().IsItemVisible(QLatin1String(cCase.m_pName))) << "found by name";
    }
    // The sub menu's places fill up; then nothing more is added.
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(M().AddItem(QStringLiteral("sub"), QStringLiteral("fill%1").arg(i), QString(), QStringLiteral("dontCare")));
    // Of eight places four were taken, 0, 2, 5 and 7, and the loop filled the other four. The next
    // item finds none free; unlike a single place already taken, this answers false.
    LogCapture cLog;
    EXPECT_FALSE(M().AddItem(QStringLiteral("sub"), QStringLiteral("full"), QString(), QStringLiteral("dontCare")));
    EXPECT_EQ(cLog.Text(), QStringLiteral("There is not more position in this marking menu for new items, please create "
                                          "sub marking menu.\n"));
    EXPECT_FALSE(M().ItemNames().contains(QStringLiteral("full")));
}

TEST_F(MarkingMenuItems, ShowAnswersTheChosenValueAndMarksTheTimeItShows)
{
    ASSERT_TRUE(m_pMenu);
    GUI::MarkingMenuManager &cManager = Manager();
    QWidget cWindow;
    kalvex::detail::SetMainWindow(&cWindow);
    QString sInner;
    QPoint cAt;
    {
        // The script stands in for the user: it is called inside Show(), while the menu counts as
        // showing, with the place asked for, and the name it returns is the chosen value.
        MenuScript cScript([&](const Radialcmd::MarkingMenu &, int iX, int iY) {
            EXPECT_TRUE(cManager.IsShowing());
            cAt = QPoint(iX, iY);
            // A second menu while this one is showing shows nothing.
            GUI::MarkingMenuInstance cOther;
            sInner = cManager.Show(&cOther, 0, 0);
            return QStringLiteral("list.a");
        });
        EXPECT_EQ(cManager.Show(nullptr, 1, 2), QString());
        EXPECT_EQ(cManager.Show(m_pMenu.get(), 30, 40), QStringLiteral("list.a"));
    }
    // Also shows that the script ran at all: sInner is empty from the start, and its check would
    // pass without a run.
    EXPECT_EQ(cAt, QPoint(30, 40));
    EXPECT_EQ(sInner, QString());
    EXPECT_FALSE(cManager.IsShowing());
    // cWindow is a local of this test, so the pointer is taken back before the widget goes away.
    kalvex::detail::SetMainWindow(nullptr);
}

TEST(MarkingMenuDismiss, AnActiveControllerIsAskedElseMenuWindowsGetEscape)
{
    GUI::MarkingMenuManager &cManager = Manager();
    // Counts only a bare Escape press, without modifiers, text or repetition; an event put
    // together differently is not counted.
    struct EscapeCounter : QWidget
    {
        int m_iEscapes = 0;
        void keyPressEvent(QKeyEvent *pEvent) override
        {
            if (pEvent->key() == Qt::Key_Escape && pEvent->modifiers() == Qt::NoModifier && pEvent->text().isEmpty() &&
                pEvent->count() == 1 && !pEvent->isAutoRepeat())
                ++m_iEscapes;
        }
    };
    EscapeCounter cMenuWindow;
    // The object name is what picks the window out: cOther differs in nothing but the name and
    // gets no key.
    cMenuWindow.setObjectName(QStringLiteral("markingMenuWindow"));
    EscapeCounter cOther;
    const int iDismissals = ScriptedController::Dismissals();
    ScriptedController::Active() = true;
    // The controller is dismissed and the window gets no Escape on top. The dismissal also ends
    // the active state, so the second call below takes the other way.
    cManager.Dismiss();
    EXPECT_EQ(ScriptedController::Dismissals(), iDismissals + 1);
    EXPECT_EQ(cMenuWindow.m_iEscapes, 0);
    cManager.Dismiss(); // the controller has nothing open now
    EXPECT_EQ(cMenuWindow.m_iEscapes, 1);
    EXPECT_EQ(cOther.m_iEscapes, 0);
}

} // namespace
