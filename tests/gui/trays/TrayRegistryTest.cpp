// The operations across every open tray: choosing by kind and name and by index, going back
// to the choice before, removing the scene's items, adding to the trays of a kind (also
// through the plug-ins' accessor), the store-to-tray menu, and a played tray pick.
#include "TrayController.h"
#include "brush/FalloffCurves.h"
#include "brush/Stamp.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/TrayItemList.h"
#include "gui/widgets/TrayKinds.h"
#include "interaction/ScriptHost.h"
#include "interaction/ScriptPlayer.h"
#include "support/LogCapture.h"

#include "Kernel.h"
#include "NURBSCurve.h"
#include "TrayAccessor.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTemporaryDir>
#include <QtTest/QTest>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <memory>

using namespace kalvex;

namespace {

/// A controller that, like the real one, asks the trays to show a tool it was given.
class ReselectingController : public test::RecordingController
{
public:
    // Calls back into the trays while one of them may still be applying this very tool, so a tray
    // without a guard against re-entry would log the tool again or recurse. The call is recorded
    // first, which keeps the log in the order the calls arrived. A null tool is recorded but not
    // selected, as it has no name to ask for.
    void SelectBrush(::Brush *pBrush, bool bUpdate) override
    {
        RecordingController::SelectBrush(pBrush, bUpdate);
        if (pBrush && m_bReselect)
            GUI::MTray::SelectItem(QStringLiteral("Tool"), pBrush->StringID(), true);
    }
    // Off by default, so that building trays and plain picks log only what the trays do by
    // themselves.
    bool m_bReselect = false;
};

/// Tools of the test's names, trays that save nowhere, and the controller above.
class TrayRegistryFixture : public ::testing::Test
{
protected:
    // Widgets need an application object, and no tray exists until a test calls Tray().
    TrayRegistryFixture() { test::GuiApplication(); }
    ~TrayRegistryFixture() override
    {
        // The order matters. Members are destroyed only after this body, so the trays are cleared
        // here, while the tools still exist. The tools then leave the shared list before they are
        // deleted; otherwise the list would carry dangling pointers into the next test.
        m_aTrays.clear();
        for (::Brush *pTool : m_aTools)
            ::Brush::List().removeOne(pTool);
        qDeleteAll(m_aTools);
    }
    void Tools(std::initializer_list<const char *> aNames)
    {
        for (const char *pName : aNames)
        {
            auto *pTool = new ::Brush(QLatin1String(pName), QLatin1String(pName), 1, QStringLiteral("sculpting"));
            ::Brush::List().append(pTool);
            // A second record of the tools this test added, so that the destructor takes out just
            // these and leaves other entries of the shared list alone.
            m_aTools.append(pTool);
        }
    }
    /// A tray of the name and kind holding items of the names.
    GUI::MTray &Tray(const QString &sName, const QString &sKind, std::initializer_list<const char *> aItems)
    {
        // Each tray is held by pointer, so the references handed to a test stay valid when a later
        // call makes the vector grow. The trays have no parent widget, which leaves the vector as
        // their owner.
        m_aTrays.push_back(std::make_unique<GUI::MTray>(nullptr, sName, sKind));
        GUI::MTray &cTray = *m_aTrays.back();
        // A tray refuses an item whose name it already holds, so a name repeated in aItems fails
        // here.
        for (const char *pItem : aItems)
            EXPECT_TRUE(cTray.AddItem(GUI::CreateTrayItem(sKind, QLatin1String(pItem), QString(), nullptr, QString())));
        return cTray;
    }
    // An index past the end gives null instead of an assertion, and the caller must not
    // dereference that.
    static GUI::QTrayItem *Button(const GUI::MTray &cTray, int iIndex) { return cTray.ItemList()->Buttons().value(iIndex); }
    /// The buttons as "name:checked,down".
    static QStringList States(const GUI::MTray &cTray)
    {
        // The two digits stand side by side: "Clay:10" is a button that is checked but not held
        // down, "Clay:11" one that is both.
        QStringList aStates;
        for (const GUI::QTrayItem *pButton : cTray.ItemList()->Buttons())
            aStates << QStringLiteral("%1:%2%3").arg(pButton->Item()->Name()).arg(int(pButton->isChecked())).arg(int(pButton->isDown()));
        return aStates;
    }

    // Declared before the controller, so the services are built first and are still there when the
    // controller is destroyed.
    test::ServiceFixture m_cServices;
    ReselectingController m_cController;
    QList<::Brush *> m_aTools;
    std::vector<std::unique_ptr<GUI::MTray>> m_aTrays;
};

using TrayRegistry = TrayRegistryFixture;
using TrayStoreMenu = TrayRegistryFixture;
using TrayPlayback = TrayRegistryFixture;

TEST_F(TrayRegistry, KindsAndTitlesRegisteredOnce)
{
    GUI::MTray::RegisterKinds();
    // The second call must leave the table as it was; appending again would give fourteen entries
    // instead of seven.
    GUI::MTray::RegisterKinds();
    QStringList aKinds;
    QStringList aTitles;
    for (const GUI::TrayKind &cKind : GUI::TrayKinds())
    {
        aKinds << QLatin1String(cKind.m_pName);
        aTitles << QLatin1String(cKind.m_pTitle);
    }
    // The comparison covers the order as well as the names. Only the first kind has a title that
    // differs from its name, the plural "Camera Bookmarks".
    EXPECT_EQ(aKinds, QStringList({"Camera Bookmark", "Falloff", "Stamp", "Stencil", "Tool", "Material Preset",
                                   "Lighting Preset"}));
    EXPECT_EQ(aTitles, QStringList({"Camera Bookmarks", "Falloff", "Stamp", "Stencil", "Tool", "Material Preset",
                                    "Lighting Preset"}));
}

// Every tray showing the tool presses it and applies it once; the other tools are unchecked
// without anything applied, other kinds only released; the controller's asking again while
// the tool is applied does not apply it a second time.
TEST_F(TrayRegistry, SelectItemChoosesTheToolInEveryTrayShowingIt)
{
    EXPECT_FALSE(GUI::MTray::SelectItem(QStringLiteral("Tool"), QStringLiteral("Clay"), false)) << "no tray";
    Tools({"Clay", "Grab"});
    GUI::MTray &cSculpt = Tray(QStringLiteral("SculptTools"), QStringLiteral("Tool"), {"Grab", "Clay"});
    GUI::MTray &cMine = Tray(QStringLiteral("Mine"), QStringLiteral("Tool"), {"Clay", "Grab"});
    GUI::MTray &cStamps = Tray(QStringLiteral("Stamp"), QStringLiteral("Stamp"), {"Clay"});
    // Puts a wrong choice in place, Grab in the tool tray and Clay in the stamp tray, so that
    // there is something to release. Signals are blocked for each button, so the setup does not
    // run the handlers of a real pick.
    for (GUI::QTrayItem *pButton : {Button(cSculpt, 0), Button(cStamps, 0)})
    {
        const QSignalBlocker cBlock(pButton);
        pButton->setChecked(true);
        pButton->setDown(true);
    }
    m_cController.m_aLog.clear();
    m_cController.m_bReselect = true;
    // Choosing has to press buttons that are already there; any count above 0 would mean the list
    // was given new ones.
    int iNewButtons = 0;
    QObject::connect(cSculpt.ItemList(), &GUI::TrayItemList::insertNewItem, [&iNewButtons] { ++iNewButtons; });

    EXPECT_TRUE(GUI::MTray::SelectItem(QStringLiteral("Tool"), QStringLiteral("Clay"), false));
    // Two trays show Clay and each applies it once, which makes two lines. The controller's call
    // back into SelectItem happens inside each of these and must add none.
    EXPECT_EQ(m_cController.m_aLog, QStringList({"tool Clay 1", "tool Clay 1"})) << "once per tray";
    EXPECT_EQ(States(cSculpt), QStringList({"Grab:00", "Clay:11"}));
    EXPECT_EQ(States(cMine), QStringList({"Clay:11", "Grab:00"}));
    // The item has the same name as the tool but sits in a stamp tray: its button comes up, while
    // its check mark stays.
    EXPECT_EQ(States(cStamps), QStringList({"Clay:10"})) << "another kind is only released";
    EXPECT_EQ(cSculpt.CurrentItem(), Button(cSculpt, 1));
    // Positions count from 1 and button indexes from 0, so the button at index 1 is position 2.
    EXPECT_EQ(cSculpt.CurrentPosition(), 2);
    EXPECT_EQ(cMine.CurrentItem(), Button(cMine, 0));
    EXPECT_EQ(iNewButtons, 0);

    // Pressed already: nothing is applied again.
    m_cController.m_aLog.clear();
    GUI::MTray::SelectItem(QStringLiteral("Tool"), QStringLiteral("Clay"), false);
    EXPECT_TRUE(m_cController.m_aLog.isEmpty());
    // Only shown: current, pressed and checked, and nothing applied.
    GUI::MTray::ShowItemChecked(QStringLiteral("Tool"), QStringLiteral("Grab"), false);
    EXPECT_TRUE(m_cController.m_aLog.isEmpty());
    EXPECT_EQ(States(cSculpt), QStringList({"Grab:11", "Clay:00"}));
    EXPECT_EQ(cSculpt.CurrentItem(), Button(cSculpt, 0));
}

TEST_F(TrayRegistry, SelectItemScrollsTheChoiceIntoView)
{
    Tools({"Clay"});
    GUI::MTray &cTray = Tray(QStringLiteral("Wide"), QStringLiteral("Stamp"), {});
    for (int i = 0; i < 40; ++i)
        cTray.AddItem(new GUI::StampItem(QStringLiteral("/s/%1.png").arg(i), QString()));
    // Much narrower than forty buttons in a row. The assertion on the scroll bar's maximum makes
    // sure of that, since without an overflow the checks below would pass with no scrolling at
    // all.
    cTray.resize(240, 60);
    cTray.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cTray));
    auto *pScroll = cTray.findChild<QScrollArea *>();
    ASSERT_NE(pScroll, nullptr);
    ASSERT_GT(pScroll->horizontalScrollBar()->maximum(), 0) << "the buttons reach past the right edge";
    GUI::MTray::SelectItem(QStringLiteral("Stamp"), QStringLiteral("/s/39.png"), true);
    const QWidget *pLast = Button(cTray, 39);
    // The visible part of the scrolled widget in that widget's own coordinates: with the content
    // scrolled by 500, the viewport's origin maps to x = 500. A button's geometry is relative to
    // its parent, so the comparison relies on the item list sharing its origin with the scrolled
    // widget.
    const QRect cShown(pScroll->widget()->mapFrom(pScroll->viewport(), QPoint(0, 0)), pScroll->viewport()->size());
    EXPECT_GE(pLast->geometry().left(), cShown.left()) << "scrolled into view";
    EXPECT_LE(pLast->geometry().right(), cShown.right()) << "scrolled into view";
    EXPECT_GT(pScroll->horizontalScrollBar()->value(), 0);
    EXPECT_EQ(pScroll->verticalScrollBar()->value(), 0);
}

// The tool-slot switches: choosing by index in the trays of a name, and going back.
TEST_F(TrayRegistry, SelectByIndexAndToggleBack)
{
    Tools({"A", "B", "C"});
    GUI::MTray &cTools = Tray(QStringLiteral("Tools"), QStringLiteral("Tool"), {"A", "B", "C"});
    GUI::MTray &cOther = Tray(QStringLiteral("Other"), QStringLiteral("Tool"), {"A", "B", "C"});
    GUI::MTray &cPair = Tray(QStringLiteral("Pair"), QStringLiteral("Tool"), {"A", "B"});
    m_cController.m_aLog.clear();
    // Index 2 is the second item, B. The first argument is matched against the tray's name, not
    // its kind, which is why "Other" and "Pair" stay untouched although they hold tools too.
    GUI::MTray::SelectByIndex(QStringLiteral("Tools"), 2, false);
    EXPECT_EQ(m_cController.m_aLog, QStringList({"tool B 1"}));
    EXPECT_TRUE(Button(cTools, 1)->isChecked());
    EXPECT_EQ(cTools.PreviousPosition(), 1) << "the indexes start at 1";
    EXPECT_EQ(cTools.CurrentPosition(), 2);
    EXPECT_FALSE(cTools.IsHeld());
    EXPECT_EQ(States(cOther), QStringList({"A:00", "B:00", "C:00"})) << "only trays of the name";

    // The pair of current and previous moves from 2 and 1 to 3 and 2. Going back therefore picks
    // index 2, B, and not the index 1 the tray started from.
    GUI::MTray::SelectByIndex(QStringLiteral("Tools"), 3, false);
    GUI::MTray::MarkToggleBack(QStringLiteral("Tools"));
    EXPECT_TRUE(cTools.IsHeld());
    EXPECT_FALSE(cOther.IsHeld());
    m_cController.m_aLog.clear();
    GUI::MTray::ToggleBack(QStringLiteral("Tools"));
    EXPECT_EQ(m_cController.m_aLog, QStringList({"tool B 1"})) << "the index before";
    EXPECT_EQ(cTools.CurrentPosition(), 2);
    EXPECT_FALSE(cTools.IsHeld());
    // The first return used up the mark. If the second call still acted, it would switch to
    // another index and leave a line in the log.
    m_cController.m_aLog.clear();
    GUI::MTray::ToggleBack(QStringLiteral("Tools"));
    EXPECT_TRUE(m_cController.m_aLog.isEmpty()) << "no mark, nothing";

    // Past the end: every button released, nothing picked, the indexes kept.
    GUI::MTray::SelectByIndex(QStringLiteral("Pair"), 2, false);
    // Pressed by hand, so that the release by the call below can be observed.
    Button(cPair, 1)->setDown(true);
    m_cController.m_aLog.clear();
    // The tray holds two items, so 3 is the first index past its end. Positions 2 and 1 are those
    // left by the valid choice before.
    GUI::MTray::SelectByIndex(QStringLiteral("Pair"), 3, false);
    EXPECT_TRUE(m_cController.m_aLog.isEmpty());
    EXPECT_FALSE(Button(cPair, 1)->isDown());
    EXPECT_EQ(cPair.CurrentPosition(), 2);
    EXPECT_EQ(cPair.PreviousPosition(), 1);
    // The hotkeys' names are the same operations.
    GUI::MTray::PressItem(QStringLiteral("Pair"), 1, false);
    // One line is enough to prove the press: the log was cleared before the call past the end, and
    // that call wrote nothing.
    EXPECT_EQ(m_cController.m_aLog, QStringList({"tool A 1"}));
}

TEST_F(TrayRegistry, RemoveSceneItemsTakesEveryBookmark)
{
    GUI::MTray &cViews = Tray(QStringLiteral("Views"), QStringLiteral("Camera Bookmark"), {});
    GUI::MTray &cMixed = Tray(QStringLiteral("Mixed"), QStringLiteral("Stamp"), {"/s/a.png"});
    // One bookmark goes into a stamp tray, so the test also shows that the removal is not limited
    // to trays of the bookmark kind.
    for (GUI::MTray *pTray : {&cViews, &cMixed})
    {
        auto *pBookmark = new GUI::BookmarkItem(QStringLiteral("Front"), QString(), nullptr, QStringLiteral("persp"));
        pBookmark->SetSceneItem(true);
        ASSERT_TRUE(pTray->AddItem(pBookmark));
    }
    cViews.show();
    cMixed.show();
    // Real clicks make these buttons current. In the first tray that is the bookmark; in the mixed
    // one it is the stamp at index 0, which was there before the bookmark and must stay current
    // afterwards.
    QTest::mouseClick(Button(cViews, 0), Qt::LeftButton);
    QTest::mouseClick(Button(cMixed, 0), Qt::LeftButton);
    ASSERT_NE(cViews.CurrentItem(), nullptr);
    GUI::MTray::RemoveSceneItems();
    EXPECT_TRUE(cViews.Items().isEmpty());
    EXPECT_EQ(cViews.CurrentItem(), nullptr) << "its current item was the bookmark";
    EXPECT_EQ(cMixed.Items().size(), 1);
    EXPECT_EQ(cMixed.CurrentItem(), Button(cMixed, 0));
    // Buttons dropped with deleteLater go only when this event is delivered, and no event loop
    // runs in the test. The items are gone at once, so they are checked before this line and the
    // button counts after it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(cViews.ItemList()->Buttons().size(), 0);
    EXPECT_EQ(cMixed.ItemList()->Buttons().size(), 1);
}

// A plug-in adds a stamp to every stamp tray and chooses it; a second call chooses it again
// without a box per tray.
TEST_F(TrayRegistry, AccessorAddsToTheTraysOfTheKindAndSelects)
{
    GUI::MTray &cFirst = Tray(QStringLiteral("Stamps A"), QStringLiteral("Stamp"), {});
    GUI::MTray &cSecond = Tray(QStringLiteral("Stamps B"), QStringLiteral("Stamp"), {"/s/other.png"});
    // Its name equals the kind asked for below while its own kind differs, which tells a match by
    // kind from a match by name.
    GUI::MTray &cStencils = Tray(QStringLiteral("Stamp"), QStringLiteral("Stencil"), {});
    m_cController.m_aLog.clear();
    Kernel()->TrayAccessor()->AddAndSelectTrayItem(QStringLiteral("Stamp"), QStringLiteral("/x/rock.png"), QString());
    for (const GUI::MTray *pTray : {&cFirst, &cSecond})
    {
        ASSERT_TRUE(pTray->HasItemNamed(QStringLiteral("/x/rock.png"))) << pTray->objectName().toStdString();
        EXPECT_EQ(pTray->Items().back()->ImagePath(), "/x/rock.png");
        EXPECT_TRUE(Button(*pTray, int(pTray->Items().size()) - 1)->isChecked());
    }
    EXPECT_TRUE(cStencils.Items().isEmpty()) << "a tray of the name but another kind";
    EXPECT_EQ(m_cController.m_aLog, QStringList({"stamp /x/rock.png", "stamp /x/rock.png"}));

    // A button that is already pressed is not applied again, so another stamp is chosen first. The
    // tray without that stamp has its rock button released as well, which is why both trays log
    // the rock again below.
    GUI::MTray::SelectItem(QStringLiteral("Stamp"), QStringLiteral("/s/other.png"), false);
    test::LogCapture cLog;
    m_cController.m_aLog.clear();
    // The picture differs from the first call's, yet the name alone decides that the item is there
    // already. The sizes stay at 1 and 2.
    Kernel()->TrayAccessor()->AddAndSelectTrayItem(QStringLiteral("Stamp"), QStringLiteral("/x/rock.png"), QStringLiteral("/p.png"));
    EXPECT_EQ(cFirst.Items().size(), 1);
    EXPECT_EQ(cSecond.Items().size(), 2);
    EXPECT_FALSE(cLog.Text().contains("already exists")) << "no box";
    EXPECT_TRUE(cLog.Text().contains("Tray \"Stamps B\" holds the item \"/x/rock.png\" already\n"));
    EXPECT_EQ(m_cController.m_aLog, QStringList({"stamp /x/rock.png", "stamp /x/rock.png"})) << "chosen again";
    // No open tray has this kind, so the call finds nowhere to add the item.
    Kernel()->TrayAccessor()->AddAndSelectTrayItem(QStringLiteral("Lighting Preset"), QStringLiteral("Sun"), QString());
    EXPECT_FALSE(cFirst.HasItemNamed(QStringLiteral("Sun")));
}

/// Answers the menu with the entry of that what's-this text (none: no choice) and keeps
/// what it offered.
class ChoosingRunner
{
public:
    // The runner captures this object's address, so the object has to stay where it was built for
    // as long as the runner is installed. The runner it replaces is kept for the destructor.
    explicit ChoosingRunner(QString sChoice)
        : m_sChoice(std::move(sChoice)), m_fPrevious(GUI::SetMenuRunner([this](QMenu &cMenu, const QPoint &) {
              return Choose(cMenu);
          }))
    {
    }
    // Puts the replaced runner back, so runners in nested or successive scopes must end in the
    // reverse order of their creation.
    ~ChoosingRunner() { GUI::SetMenuRunner(m_fPrevious); }
    QStringList m_aOffered;

private:
    // Looks through the menu and one level of submenus. A later match overwrites an earlier one:
    // with two entries "Stamp", the last is returned. A submenu is noted in brackets and its
    // entries with a leading space, and the entry that opens it is not itself a possible choice.
    QAction *Choose(QMenu &cMenu)
    {
        QAction *pChosen = nullptr;
        for (QAction *pAction : cMenu.actions())
        {
            if (pAction->menu())
            {
                m_aOffered << QStringLiteral("[%1]").arg(pAction->text());
                for (QAction *pInner : pAction->menu()->actions())
                {
                    m_aOffered << QStringLiteral(" %1|%2").arg(pInner->text(), pInner->whatsThis());
                    // A null string compares equal to an empty one, so without the null test "no
                    // choice" would pick any entry that has no what's-this text.
                    if (!m_sChoice.isNull() && pInner->whatsThis() == m_sChoice)
                        pChosen = pInner;
                }
                continue;
            }
            m_aOffered << (pAction->isSeparator() ? QStringLiteral("--") : pAction->text() + "|" + pAction->whatsThis());
            if (!m_sChoice.isNull() && !pAction->isSeparator() && pAction->whatsThis() == m_sChoice)
                pChosen = pAction;
        }
        return pChosen;
    }
    QString m_sChoice;
    GUI::MenuRunner m_fPrevious;
};

TEST_F(TrayStoreMenu, OffersTheTraysNewestFirstAndStoresIntoTheOldestOfTheName)
{
    // The order of creation matters: the menu lists the newest tray first, so the entries read
    // cNewer, cFalloff, cOlder. The runner answers with the last match for "Stamp", which is the
    // entry of cOlder.
    GUI::MTray &cOlder = Tray(QStringLiteral("Stamp"), QStringLiteral("Stamp"), {});
    GUI::MTray &cFalloff = Tray(QStringLiteral("Falloff"), QStringLiteral("Falloff"), {});
    GUI::MTray &cNewer = Tray(QStringLiteral("Stamp"), QStringLiteral("Stamp"), {});
    GUI::PropertiesDialog cDialog;
    ::Stamp cStamp;
    // The file name is all the item is made from: it becomes both name and picture path, and its
    // base name without the extension becomes the label "rock".
    cStamp.m_sFileName = QStringLiteral("/data/brushes/rock.tif");
    {
        ChoosingRunner cRunner(QStringLiteral("Stamp"));
        cDialog.ShowTrayMenu(QPoint(5, 5), QStringLiteral("Stamp"), &cStamp);
        EXPECT_EQ(cRunner.m_aOffered, QStringList({"--", "Stamp|Stamp", "Falloff|Falloff", "Stamp|Stamp"}));
    }
    ASSERT_EQ(cOlder.Items().size(), 1);
    EXPECT_TRUE(cNewer.Items().isEmpty());
    EXPECT_EQ(cOlder.Items()[0]->Name(), "/data/brushes/rock.tif");
    EXPECT_EQ(cOlder.Items()[0]->ImagePath(), "/data/brushes/rock.tif");
    EXPECT_EQ(cOlder.Items()[0]->Label(), "rock");

    // Inside "Store To"; the same stamp again gets the tray's box and adds nothing.
    {
        test::LogCapture cLog;
        ChoosingRunner cRunner(QStringLiteral("Stamp"));
        // The last argument moves the entries into a submenu; their order and texts stay the same.
        cDialog.ShowTrayMenu(QPoint(5, 5), QStringLiteral("Stamp"), &cStamp, false);
        EXPECT_EQ(cRunner.m_aOffered, QStringList({"--", "[Store To]", " Stamp|Stamp", " Falloff|Falloff", " Stamp|Stamp"}));
        EXPECT_EQ(cLog.Text().count("An item by the name"), 1);
    }
    EXPECT_EQ(cOlder.Items().size(), 1);

    // No choice, or a kind that is neither stamp nor falloff: nothing stored.
    const struct
    {
        const char *pKind;
        QString sChoice;
    } aNothing[] = {{"Stamp", QString()}, {"Tool", QStringLiteral("Falloff")}};
    // The first case has a kind that can be stored but no answer. The second answers with an entry
    // the menu does offer, but for a kind that is not stored, so the falloff tray must stay empty.
    for (const auto &c : aNothing)
    {
        ChoosingRunner cRunner(c.sChoice);
        cDialog.ShowTrayMenu(QPoint(5, 5), QLatin1String(c.pKind), &cStamp);
    }
    EXPECT_TRUE(cFalloff.Items().isEmpty());
    EXPECT_TRUE(cNewer.Items().isEmpty());
}

TEST_F(TrayStoreMenu, FalloffCopyStaysWhenTheTrayRefusesTheItem)
{
    kalvex::detail::FalloffCurveList &aCurves = kalvex::detail::SharedFalloffCurves();
    // The copy's item is named after the index the copy gets in the shared list. With 12 curves
    // the next one has index 12, so an item "12" placed in the tray beforehand takes that name and
    // forces the refusal.
    const size_t iCurves = aCurves.size();
    GUI::MTray &cTray = Tray(QStringLiteral("Falloff"), QStringLiteral("Falloff"), {});
    cTray.AddItem(new GUI::FalloffItem(QString::number(iCurves), QString(), QString()));
    GUI::PropertiesDialog cDialog;
    kalvex::NURBSCurve cCurve(3, false);
    test::LogCapture cLog;
    {
        ChoosingRunner cRunner(QStringLiteral("Falloff"));
        cDialog.ShowTrayMenu(QPoint(5, 5), QStringLiteral("Falloff"), &cCurve);
    }
    // The copy is appended before the tray is asked, and the refusal does not take it back.
    EXPECT_EQ(aCurves.size(), iCurves + 1);
    EXPECT_EQ(cTray.Items().size(), 1) << "its name was taken";
    EXPECT_EQ(cLog.Text().count("An item by the name"), 1);
    // The list is shared by the whole process, so the extra curve is cut off again for the tests
    // that follow.
    aCurves.resize(iCurves);
}

// A recorded pick plays back as the choice of that item, the name relative to the working
// folder.
TEST_F(TrayPlayback, PlayedToggleChoosesTheItem)
{
    QTemporaryDir cWorking;
    const QString sPrevious = QDir::currentPath();
    QDir::setCurrent(cWorking.path());
    // Built from the current path and not from cWorking.path(): the system may report the folder
    // with its symbolic links resolved, and the name must equal the one the player forms from the
    // relative path.
    const QString sRock = QDir::currentPath() + QStringLiteral("/Stamps/rock.png");
    GUI::MTray &cTray = Tray(QStringLiteral("Stamp"), QStringLiteral("Stamp"), {"OFF"});
    cTray.AddItem(new GUI::StampItem(sRock, QString()));
    m_cController.m_aLog.clear();
    QFile cScript(cWorking.filePath(QStringLiteral("pick.txt")));
    ASSERT_TRUE(cScript.open(QIODevice::WriteOnly));
    cScript.write("trayItemToggle \"Stamp\" \"Stamps/rock.png\"\n");
    // Closing flushes the buffered text, so the player finds the whole line when it opens the
    // file.
    cScript.close();
    GUI::ScriptPlayer cPlayer(GUI::ScriptHost::Current());
    cPlayer.Play(cScript.fileName());
    // The process leaves the temporary folder before cWorking removes it at the end of the test.
    QDir::setCurrent(sPrevious);
    EXPECT_EQ(m_cController.m_aLog, QStringList({QStringLiteral("stamp %1").arg(sRock)}));
    EXPECT_TRUE(Button(cTray, 1)->isChecked());
    EXPECT_EQ(cTray.CurrentItem(), Button(cTray, 1));
}

} // namespace
