// The tray window: its menu and layout, its file (round trip, the form of earlier versions,
// bad lines, failed saves), adding, renaming and deleting items, and picking its buttons.
#include "TrayController.h"
#include "TrayPictures.h"
#include "app/Interactivity.h"
#include "brush/FalloffCurves.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/BrushItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "gui/widgets/TrayItemList.h"
#include "interaction/LineTokens.h"
#include "objectmodel/DialogServices.h"
#include "objectmodel/KernelFileDialogs.h"
#include "support/LogCapture.h"
#include "support/ScriptCapture.h"
#include "UploadRecorder.h"
#include "support/StubBrowser.h"

#include "ApplicationResources.h"
#include "BrushConfiguration.h"
#include "BrushOperation.h"
#include "Kernel.h"
#include "NURBSCurve.h"
#include "Preferences.h"

#include <QtCore/QDir>
#include <QtCore/QElapsedTimer>
#include <QtCore/QFile>
#include <QtTest/QTest>
#include <QtWidgets/QLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QToolButton>

#include <sys/stat.h>

using namespace kalvex;

namespace {

/// The name prompts answered from a queue; an empty queue cancels.
class ScriptedPrompts : public detail::DialogServices
{
public:
    // Install returns the services that were active before, and the destructor puts them back.
    // Nested instances must therefore end in reverse order, as locals do.
    ScriptedPrompts() : m_pPrevious(Install(this)) {}
    ~ScriptedPrompts() override { Install(m_pPrevious); }
    // The question is recorded before the answer is looked up, so a cancelled prompt appears in
    // m_aAsked too. On a cancel outText is left untouched.
    bool AskText(const QString &sCaption, const QString &sLabel, const QString &sPreset, const QString &, const QString &,
                 QString &outText) override
    {
        // The three texts are filled in by one call, so a percent sign inside a caption or preset
        // is not taken for another placeholder.
        m_aAsked << QStringLiteral("%1|%2|%3").arg(sCaption, sLabel, sPreset);
        if (m_aAnswers.isEmpty())
            return false;
        outText = m_aAnswers.takeFirst();
        return true;
    }
    QStringList m_aAsked;
    QStringList m_aAnswers;

private:
    DialogServices *m_pPrevious;
};

/// Temporary data and settings folders for the tray files, with the recording services and
/// controller.
class TrayWindowFixture : public ::testing::Test, protected test::TrayControllerFixture
{
protected:
    // Both folders must point to temporary ones before a test makes a tray, because a tray reads
    // its file when constructed and writes it when destroyed.
    TrayWindowFixture()
    {
        m_pPreferences->datapath.SetValue(m_cData.path(), Attribute::tfSilent);
        m_pPreferences->settingspath.SetValue(m_cSettings.path(), Attribute::tfSilent);
    }
    // The brush list is shared by the whole process. The tools leave it before they are deleted,
    // or later tests would find dangling pointers there.
    ~TrayWindowFixture() override
    {
        for (::Brush *pTool : m_aTools)
            ::Brush::List().removeOne(pTool);
        qDeleteAll(m_aTools);
    }
    /// The tray's file in the data folder, or in another folder.
    QString TrayFile(const QString &sName, const QTemporaryDir *pFolder = nullptr) const
    {
        // Both branches are const references to a folder object, so nothing is copied. The tray
        // "Late" gives Trays/Late.txt below the chosen folder.
        return (pFolder ? *pFolder : m_cData).filePath(QStringLiteral("Trays/%1.txt").arg(sName));
    }
    // A failed assertion leaves this helper but not the test that called it. The file is closed on
    // return, so a tray constructed next reads the full text.
    void Write(const QString &sName, const QByteArray &aText, const QTemporaryDir *pFolder = nullptr) const
    {
        QDir().mkpath(QFileInfo(TrayFile(sName, pFolder)).path());
        QFile cFile(TrayFile(sName, pFolder));
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(aText);
    }
    QByteArray Read(const QString &sName, const QTemporaryDir *pFolder = nullptr) const
    {
        QFile cFile(TrayFile(sName, pFolder));
        return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray("<none>");
    }
    ::Brush *Tool(const QString &sName)
    {
        auto *pTool = new ::Brush(sName, sName, 1, QStringLiteral("sculpting"));
        ::Brush::List().append(pTool);
        // The fixture keeps the pointer so that its destructor can take the tool off the shared
        // list and delete it.
        m_aTools.append(pTool);
        return pTool;
    }
    // The names come in the tray's item order, which is also the order of the lines in its file.
    static QStringList Names(const GUI::MTray &cTray)
    {
        QStringList aNames;
        for (const GUI::TrayItem *pItem : cTray.Items())
            aNames << pItem->Name();
        return aNames;
    }
    // Separators become "--" so that their place in the menu can be compared along with the texts,
    // which keep their '&' shortcut marks.
    static QStringList Texts(const QMenu &cMenu)
    {
        QStringList aTexts;
        for (const QAction *pAction : cMenu.actions())
            aTexts << (pAction->isSeparator() ? QStringLiteral("--") : pAction->text());
        return aTexts;
    }

    // The folders outlive the trays that are locals of a test body, so the save in a tray's
    // destructor still finds them.
    QTemporaryDir m_cData;
    QTemporaryDir m_cSettings;
    /// The kernel's while it lives.
    std::unique_ptr<Preferences> m_pPreferences = std::make_unique<Preferences>();
    QList<::Brush *> m_aTools;
};

using MTrayMenu = TrayWindowFixture;
using MTrayFile = TrayWindowFixture;
using MTrayPicking = TrayWindowFixture;

TEST_F(MTrayMenu, NameKindAndMenuEntries)
{
    // The file has to exist before the tray is made. A line holds six fields: kind, name, image
    // path, label, extra text and the mark for an edited label.
    Write(QStringLiteral("unknown_tray"), "Stamp;/s/kept.png;;;;0\n");
    const GUI::MTray cUnnamed(nullptr, QString(), QString());
    EXPECT_EQ(cUnnamed.objectName(), "unknown_tray");
    EXPECT_EQ(Names(cUnnamed), QStringList({"/s/kept.png"})) << "its file in the data folder";
    EXPECT_EQ(cUnnamed.height(), 50) << "a tray without parent is 50 high";

    // Without a kind argument the tray takes its kind from its name if that is a known kind.
    // "Stamp" qualifies, while "Mine" below gives an empty kind.
    const GUI::MTray cStamp(nullptr, QStringLiteral("Stamp"), QString());
    EXPECT_EQ(cStamp.Kind(), "Stamp");
    EXPECT_EQ(Texts(*cStamp.Menu()), QStringList({"&Add Stamp", "&Delete", "&Rename"})) << "no community: no upload";
    // The entry's whatsThis holds the bare kind, free of the "&Add " in its text.
    EXPECT_EQ(cStamp.Menu()->actions()[0]->whatsThis(), "Stamp");
    EXPECT_FALSE(cStamp.Menu()->actions()[1]->isEnabled()) << "no current item";

    const GUI::MTray cMixed(nullptr, QStringLiteral("Mine"), QString());
    EXPECT_EQ(cMixed.Kind(), "");
    ASSERT_EQ(Texts(*cMixed.Menu()), QStringList({"&Add", "&Delete", "&Rename"}));
    // A tray without a kind offers its kinds in a submenu, where a tray with one has a plain
    // entry.
    const QMenu *pAdd = cMixed.Menu()->actions()[0]->menu();
    ASSERT_NE(pAdd, nullptr);
    const QStringList aKinds = {"Camera Bookmark", "Falloff", "Stamp", "Stencil", "Tool", "Material Preset", "Lighting Preset"};
    EXPECT_EQ(Texts(*pAdd), aKinds);
    for (const QAction *pAction : pAdd->actions())
        EXPECT_EQ(pAction->whatsThis(), pAction->text());

    // A kind passed in wins over the name, so "Sculpt" still makes a tool tray.
    const GUI::MTray cTools(nullptr, QStringLiteral("Sculpt"), QStringLiteral("Tool"));
    EXPECT_EQ(Texts(*cTools.Menu()), QStringList({"&Add Tool", "&Delete", "&Rename"}));

    // The trays form one chain, newest first; the list of trays walks it oldest first.
    EXPECT_EQ(GUI::MTray::s_pFirst, &cTools);
    // The list holds non-const pointers while these trays are const, so the casts serve the
    // address comparison and nothing is changed through them.
    EXPECT_EQ(GUI::MTray::Trays(), (QList<GUI::MTray *>{const_cast<GUI::MTray *>(&cUnnamed), const_cast<GUI::MTray *>(&cStamp),
                                                       const_cast<GUI::MTray *>(&cMixed), const_cast<GUI::MTray *>(&cTools)}));
    // The dialog kind table makes a tray of the name given, taking its kind from the name.
    const GUI::MTray::Factory cFactory;
    EXPECT_EQ(cFactory.Create(QStringLiteral("LogWindow"), nullptr, QStringLiteral("Stencil")), nullptr);
    std::unique_ptr<QWidget> pMade(cFactory.Create(QStringLiteral("MTray"), nullptr, QStringLiteral("Stencil")));
    auto *pMadeTray = qobject_cast<GUI::MTray *>(pMade.get());
    ASSERT_NE(pMadeTray, nullptr);
    EXPECT_EQ(pMadeTray->Kind(), "Stencil");
    EXPECT_EQ(GUI::MTray::s_pFirst, pMadeTray);
    // Destroying the newest tray takes away the head of the chain, which must then move back to
    // the tray made before it.
    pMade.reset();
    EXPECT_EQ(GUI::MTray::s_pFirst, &cTools) << "a tray leaves the chain with its destruction";

    // While the community is there, stamp and stencil trays offer the upload after a separator.
    QWidget cMainWindow;
    // The tests clear this pointer again before the local window is destroyed, as the setting
    // outlasts the test.
    detail::SetMainWindow(&cMainWindow);
    static test::StubBrowser s_cBrowser; // registered plug-ins outlive the registry
    s_cBrowser.m_bAvailable = true;
    Kernel()->RegisterWindowPlugin(&s_cBrowser);
    const GUI::MTray cStencils(nullptr, QStringLiteral("Stencil"), QString());
    EXPECT_EQ(Texts(*cStencils.Menu()), QStringList({"&Add Stencil", "&Delete", "&Rename", "--", "Upload to Kalvex Community"}));
    const GUI::MTray cFalloffs(nullptr, QStringLiteral("Falloff"), QString());
    // Three entries mean there is neither a separator nor an upload for falloffs, even with the
    // community available.
    EXPECT_EQ(Texts(*cFalloffs.Menu()).size(), 3);
    // The static browser keeps its state after this test, so the availability is switched off
    // again.
    s_cBrowser.m_bAvailable = false;
    detail::SetMainWindow(nullptr);
}


TEST_F(MTrayMenu, UploadHandsTheCurrentImageButNotOff)
{
    QWidget cMainWindow;
    detail::SetMainWindow(&cMainWindow);
    static test::UploadRecorder s_cBrowser; // registered plug-ins outlive the registry
    Kernel()->RegisterWindowPlugin(&s_cBrowser);
    for (const char *pKind : {"Stamp", "Stencil"})
    {
        // The name differs from the kind, so the kind must come from the third argument.
        GUI::MTray cTray(nullptr, QStringLiteral("Unsaved %1").arg(QLatin1String(pKind)), QLatin1String(pKind));
        // "OFF" becomes button 0 and the real image button 1, the order in which the clicks below
        // use them.
        cTray.AddItem(GUI::CreateTrayItem(QLatin1String(pKind), QStringLiteral("OFF"), QString(), nullptr, QString()));
        cTray.AddItem(GUI::CreateTrayItem(QLatin1String(pKind), QStringLiteral("/i/%1.png").arg(QLatin1String(pKind)),
                                          QString(), nullptr, QString()));
        QAction *pUpload = cTray.Menu()->actions().last();
        ASSERT_EQ(pUpload->text(), "Upload to Kalvex Community");
        EXPECT_FALSE(pUpload->isEnabled()) << "no current item";
        const QList<GUI::QTrayItem *> aButtons = cTray.ItemList()->Buttons();
        QTest::mouseClick(aButtons[0], Qt::LeftButton);
        // "OFF" is the current item now, and triggering the entry must not hand over anything. The
        // check is on the recorded uploads, so it holds whether the entry is disabled or the tray
        // ignores the call.
        pUpload->trigger();
        QTest::mouseClick(aButtons[1], Qt::LeftButton);
        EXPECT_TRUE(pUpload->isEnabled());
        pUpload->trigger();
    }
    // One upload per kind is expected, in loop order, with the leading number telling a stamp (0)
    // from a stencil (1).
    EXPECT_EQ(s_cBrowser.m_aUploads, QStringList({"0:/i/Stamp.png", "1:/i/Stencil.png"})) << "nothing for \"OFF\"";
    detail::SetMainWindow(nullptr);
}

TEST_F(MTrayMenu, LayoutOfMenuButtonAndShelf)
{
    GUI::MTray cTray(nullptr, QStringLiteral("Unsaved layout"), QStringLiteral("Stamp"));
    QToolButton *pMenuButton = cTray.MenuButton();
    EXPECT_EQ(pMenuButton->size(), QSize(20, 20));
    EXPECT_EQ(pMenuButton->maximumSize(), QSize(20, 20));
    EXPECT_TRUE(pMenuButton->autoRaise());
    // The layouts are looked up by object name, so renaming them in the tray makes these lookups
    // return null.
    auto *pColumn = cTray.findChild<QVBoxLayout *>(QStringLiteral("vboxLayout"));
    auto *pRow = cTray.findChild<QHBoxLayout *>(QStringLiteral("hboxLayout"));
    ASSERT_NE(pColumn, nullptr);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pColumn->spacing(), 6);
    EXPECT_EQ(pColumn->contentsMargins(), QMargins());
    ASSERT_EQ(pColumn->count(), 2);
    // The column's second item is a spacer that grows vertically only and so takes up spare height
    // below the first.
    ASSERT_NE(pColumn->itemAt(1)->spacerItem(), nullptr);
    EXPECT_EQ(pColumn->itemAt(1)->sizeHint(), QSize(20, 21));
    EXPECT_EQ(pColumn->itemAt(1)->expandingDirections(), Qt::Vertical);
    EXPECT_EQ(pRow->spacing(), 6);
    EXPECT_EQ(pRow->contentsMargins(), QMargins(4, 4, 4, 4));
    auto *pScroll = cTray.findChild<QScrollArea *>();
    ASSERT_NE(pScroll, nullptr);
    EXPECT_EQ(pScroll->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(pScroll->horizontalScrollBarPolicy(), Qt::ScrollBarAsNeeded);
    EXPECT_EQ(pScroll->frameShape(), QFrame::NoFrame);
    EXPECT_EQ(pScroll->focusPolicy(), Qt::NoFocus);
    EXPECT_TRUE(pScroll->widgetResizable());
    EXPECT_EQ(pScroll->widget(), cTray.ItemList());
    // The minimum height follows the list's own margin. With a top margin of 4, for example, it
    // would be 2 * 4 + 42 = 50.
    EXPECT_EQ(pScroll->minimumHeight(), 2 * cTray.ItemList()->layout()->contentsMargins().top() + 42);

    // A resize refits the list to the height the scroll area gives it.
    for (int i = 0; i < 6; ++i)
        cTray.AddItem(new GUI::StampItem(QStringLiteral("/s/%1.png").arg(i), QString()));
    // The resize comes before the tray is shown, and Qt completes the layout of a hidden widget
    // when it is shown. The heights are therefore compared after the window is exposed.
    cTray.resize(300, 140);
    cTray.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cTray));
    EXPECT_EQ(cTray.ItemList()->height(), pScroll->viewport()->height());
}

TEST_F(MTrayMenu, MenuButtonRunsTheMenuAndAddsTheChosenKind)
{
    ::Brush *pCurrent = Tool(QStringLiteral("Current"));
    // A new falloff item is copied from the current tool, so adding one needs a current brush.
    m_cController.SetCurrentBrush(pCurrent);
    detail::FalloffCurveList &aCurves = detail::SharedFalloffCurves();
    // The curve list is shared by the process. Its size is kept to find the new curve and to trim
    // the list at the end.
    const size_t iCurves = aCurves.size();
    GUI::MTray cTray(nullptr, QStringLiteral("Falloff"), QString());
    cTray.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cTray));
    QPoint cShownAt;
    bool bPressedWhileShown = false;
    QElapsedTimer cClock;
    qint64 iWaited = 0;
    // The replacement runs where the menu would open, so it can note the position, the delay and
    // the button's state at that moment. Returning the first action stands for the user choosing
    // the add entry.
    const GUI::MenuRunner fPrevious = GUI::SetMenuRunner([&](QMenu &cMenu, const QPoint &cAt) -> QAction * {
        cShownAt = cAt;
        iWaited = cClock.elapsed();
        bPressedWhileShown = cTray.MenuButton()->isDown();
        // An empty menu gives a null action here instead of an access past the end.
        return cMenu.actions().value(0);
    });
    // The clock starts directly before the press, so the time read in the runner is the delay
    // between press and menu.
    cClock.start();
    // No release is sent. The menu runs inside the press, so its effects can be checked as soon as
    // this call returns.
    QTest::mousePress(cTray.MenuButton(), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(cShownAt, cTray.MenuButton()->mapToGlobal(QPoint(5, 6)));
    EXPECT_TRUE(bPressedWhileShown);
    EXPECT_GE(iWaited, 150) << "the button shows pressed first";
    EXPECT_FALSE(cTray.MenuButton()->isDown()) << "the press is consumed";
    ASSERT_EQ(aCurves.size(), iCurves + 1) << "a copy of the current tool's falloff";
    ASSERT_EQ(cTray.Items().size(), 1);
    // The item is named by the index of its curve. If the list held 9 curves, the copy is at index
    // 9 and the name is "9".
    EXPECT_EQ(cTray.Items()[0]->Name(), QString::number(iCurves));

    // Without a current tool there is nothing to copy.
    m_cController.SetCurrentBrush(nullptr);
    QTest::mousePress(cTray.MenuButton(), Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(cTray.Items().size(), 1);
    // The runner refers to locals of this test, so the previous one must be back before they go
    // out of scope.
    GUI::SetMenuRunner(fPrevious);
    // This drops the copied curve from the shared list, so that later tests find it at its earlier
    // size.
    aCurves.resize(iCurves);
}

TEST_F(MTrayMenu, AddRenameAndDeleteThroughThePrompts)
{
    ScriptedPrompts cPrompts;
    test::TrayPictures cPictures;
    const QString sRock = cPictures.Png(QStringLiteral("rock.png"), Qt::gray);
    const QString sLeaf = cPictures.Png(QStringLiteral("leaf.png"), Qt::green);
    // The dialog replacement below captures nothing and reaches these lists because they are
    // static. They are filled and cleared separately, since a static is initialised once even if
    // the test runs again.
    static QStringList s_aChosen;
    static QStringList s_aAsked;
    s_aChosen = {sRock, sLeaf};
    s_aAsked.clear();
    // The dialog functions are global, so the whole set is saved here and put back once the stamp
    // tray is done.
    const detail::FileDialogShows cSaved = detail::s_cFileDialogShows;
    detail::s_cFileDialogShows.m_pOpenFiles = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                 const QString &sFilter, QString *, QFileDialog::Options) {
        s_aAsked << sCaption << sFolder << sFilter;
        return s_aChosen;
    };
    Kernel()->Preferences()->defaultstampdir.SetValue(QStringLiteral("/stamps/start"), Attribute::tfSilent);
    {
        GUI::MTray cStamps(nullptr, QStringLiteral("Unsaved stamps"), QStringLiteral("Stamp"));
        // The slot is invoked by name. Tray and test share a thread, so the call is direct and
        // finished when it returns.
        QMetaObject::invokeMethod(&cStamps, "slotAdd", Q_ARG(QString, QStringLiteral("Stamp")));
        // One dialog records three texts, so a size of three also means that it opened once for
        // both files.
        ASSERT_EQ(s_aAsked.size(), 3);
        EXPECT_EQ(s_aAsked[0], "Choose an image file");
        EXPECT_EQ(s_aAsked[1], "/stamps/start");
        EXPECT_TRUE(s_aAsked[2].startsWith("All Formats (")) << s_aAsked[2].toStdString();
        EXPECT_TRUE(s_aAsked[2].contains("*.png")) << s_aAsked[2].toStdString();
        EXPECT_EQ(Names(cStamps), QStringList({sRock, sLeaf}));
        EXPECT_EQ(cStamps.Items()[1]->ImagePath(), sLeaf);
        EXPECT_EQ(Kernel()->Preferences()->defaultstampdir.Value(), sLeaf) << "set for each file";

        // Adding a name the tray has: the critical box, the held button forgotten, no change.
        m_cController.SetFirstModifierHeld(true);
        test::LogCapture cLog;
        // The dialog returns the same two files again, so both names are already in the tray and
        // its list must stay as it is.
        QMetaObject::invokeMethod(&cStamps, "slotAdd", Q_ARG(QString, QStringLiteral("Stamp")));
        EXPECT_EQ(Names(cStamps), QStringList({sRock, sLeaf}));
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("%1: An item by the name \"%2\" already exists. Enter a different name.")
                                             .arg(ApplicationTitle(), sRock)))
            << cLog.Text().toStdString();
        EXPECT_FALSE(m_cController.IsFirstModifierHeld());

        // Rename and delete act on the current item.
        GUI::QTrayItem *pLeaf = cStamps.ItemList()->ButtonOf(cStamps.Items()[1]);
        QTest::mouseClick(pLeaf, Qt::LeftButton);
        ASSERT_EQ(cStamps.CurrentItem(), pLeaf);
        EXPECT_TRUE(cStamps.Menu()->actions()[1]->isEnabled());
        cPrompts.m_aAnswers = {QStringLiteral("Fern")};
        cStamps.Menu()->actions()[2]->trigger();
        // The preset part is empty because the prompt offers the label, and this stamp has none
        // yet.
        EXPECT_EQ(cPrompts.m_aAsked.last(), "Item Name|Name : |") << "a stamp has no label";
        EXPECT_EQ(cStamps.Items()[1]->Label(), "Fern");
        EXPECT_EQ(pLeaf->text(), "Fern");
        EXPECT_EQ(pLeaf->objectName(), sLeaf) << "the name stays";
        // The delete entry removes the current item, so pLeaf must not be used after this line.
        cStamps.Menu()->actions()[1]->trigger();
        EXPECT_EQ(Names(cStamps), QStringList({sRock}));
        EXPECT_EQ(cStamps.CurrentItem(), nullptr);
        EXPECT_FALSE(cStamps.Menu()->actions()[1]->isEnabled());

        // A button's own rename renames the item and the button; its own delete removes it.
        GUI::QTrayItem *pRock = cStamps.ItemList()->Buttons()[0];
        cPrompts.m_aAnswers = {QStringLiteral("/s/other.png")};
        // The button's own rename changes the item's name and offers the old name as preset, while
        // the menu's rename above changed the label and kept the name.
        QMetaObject::invokeMethod(pRock, "renameSelf");
        EXPECT_EQ(cPrompts.m_aAsked.last(), QStringLiteral("Item Name|Name : |%1").arg(sRock));
        EXPECT_EQ(Names(cStamps), QStringList({"/s/other.png"}));
        EXPECT_EQ(pRock->objectName(), "/s/other.png");
        QMetaObject::invokeMethod(pRock, "deleteSelf");
        EXPECT_TRUE(cStamps.Items().isEmpty());
        // The item leaves the list at once, but its button is deleted by a posted event. No event
        // loop runs here, so those events are delivered by hand before the buttons are counted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(cStamps.ItemList()->Buttons().isEmpty());
    }
    detail::s_cFileDialogShows = cSaved;

    // Named kinds: the prompt, the preset's picture path, a refused folder name, a cancel.
    GUI::MTray cMixed(nullptr, QStringLiteral("Unsaved mixed"), QString());
    const QString sData = Kernel()->Preferences()->datapath.Value();
    // Five adds meet four answers, taken in order: "Clay" for the material, "../out" for the
    // lighting, "Front" and "a;b" for the two bookmarks. The tool finds the queue empty, which
    // counts as a cancel.
    cPrompts.m_aAnswers = {QStringLiteral("Clay"), QStringLiteral("../out"), QStringLiteral("Front"), QStringLiteral("a;b")};
    for (const char *pKind : {"Material Preset", "Lighting Preset", "Camera Bookmark", "Camera Bookmark", "Tool"})
        QMetaObject::invokeMethod(&cMixed, "slotAdd", Q_ARG(QString, QLatin1String(pKind)));
    // All five prompts are recorded, refused and cancelled ones included, so the material's prompt
    // is the fifth from the end.
    EXPECT_EQ(cPrompts.m_aAsked.mid(cPrompts.m_aAsked.size() - 5, 1), QStringList({"Material Preset Name|Name : |"}));
    EXPECT_EQ(Names(cMixed), QStringList({"Clay", "Front"})) << "\"../out\" and \"a;b\" refused, the tool cancelled";
    EXPECT_EQ(cMixed.Items()[0]->ImagePath(), QStringLiteral("%1/Presets/materials/Clay/Preview.png").arg(sData));
    // A new bookmark keeps its picture in a temporary file that the item holds, unlike the
    // material preset, whose picture path lies in the data folder.
    ASSERT_NE(cMixed.Items()[1]->TemporaryFile(), nullptr);
    EXPECT_TRUE(QFileInfo(cMixed.Items()[1]->ImagePath()).fileName().startsWith("KalvexBookmarkItem"));
}

TEST_F(MTrayFile, ItemsWrittenOnDestructionAndReadBack)
{
    // A tool and a configuration share the name "Clay", because an edited label has to reach the
    // display name of both.
    Tool(QStringLiteral("Clay"));
    auto *pConfiguration = new BrushConfiguration(BrushOperation::StaticClass(), 3, QStringLiteral("Clay"),
                                                  QStringLiteral("Clay"), QStringLiteral("Sculpt Tools"),
                                                  QStringLiteral("Sculpt Tools"), QString());
    BrushOperation::AddConfiguration(pConfiguration);
    {
        GUI::MTray cTray(nullptr, QStringLiteral("Mixed"), QString());
        cTray.AddItem(new GUI::StampItem(QStringLiteral("OFF"), QStringLiteral("Icons/off.png")));
        cTray.AddItem(new GUI::StencilItem(QStringLiteral("/t/a;b.png"), QStringLiteral("/t/thumbnails/a;b.png")));
        auto *pTool = new GUI::BrushItem(QStringLiteral("Clay"), QString(), QString(), QString());
        cTray.AddItem(pTool);
        // Setting the label marks it as edited, which is the 1 at the end of the tool's line. The
        // falloff gets its label through the constructor and keeps 0.
        pTool->SetLabel(QStringLiteral("Wet\nclay"));
        cTray.AddItem(new GUI::FalloffItem(QStringLiteral("2"), QString(), QStringLiteral("Soft")));
        // Five items are added but four lines are expected, as the bookmark is not written to the
        // tray's file.
        cTray.AddItem(new GUI::BookmarkItem(QStringLiteral("Front"), QString(), nullptr, QStringLiteral("persp")));
    }
    // A semicolon inside a field is written with a backslash before it, and a line break as a
    // backslash and an n. Each item thus stays on one line with six fields: "/t/a;b.png" becomes
    // /t/a\;b.png.
    EXPECT_EQ(QString::fromUtf8(Read(QStringLiteral("Mixed"))).toStdString(), "Stamp;OFF;Icons/off.png;;;0\n"
                                             "Stencil;/t/a\\;b.png;/t/thumbnails/a\\;b.png;;;0\n"
                                             "Tool;Clay;;Wet\\nclay;;1\n"
                                             "Falloff;2;;Soft;;0\n");
    ::Brush::ByName(QStringLiteral("Clay"))->SetDisplayName(QStringLiteral("Clay"));
    // Both display names are set back to "Clay" first, so finding the label there later proves
    // that loading the tray applied it.
    pConfiguration->SetDisplayName(QStringLiteral("Clay"));
    GUI::MTray cAgain(nullptr, QStringLiteral("Mixed"), QString());
    ASSERT_EQ(Names(cAgain), QStringList({"OFF", "/t/a;b.png", "Clay", "2"}));
    EXPECT_EQ(cAgain.Items()[1]->ImagePath(), "/t/thumbnails/a;b.png");
    EXPECT_EQ(cAgain.Items()[2]->Label(), "Wet\nclay");
    EXPECT_TRUE(cAgain.Items()[2]->IsLabelEdited());
    EXPECT_EQ(::Brush::ByName(QStringLiteral("Clay"))->DisplayName(), "Wet\nclay") << "the label names the tool again";
    EXPECT_EQ(pConfiguration->DisplayName(), "Wet\nclay");
    EXPECT_EQ(cAgain.Items()[3]->Label(), "Soft");

    // A bookmark line is read like any other, with its camera as the extra text.
    Write(QStringLiteral("Views"), "Camera Bookmark;Top;/b/top.png;;ortho;0\n");
    const GUI::MTray cViews(nullptr, QStringLiteral("Views"), QString());
    ASSERT_EQ(cViews.Items().size(), 1);
    EXPECT_EQ(cViews.Items()[0]->Extra(), "ortho");
}

TEST_F(MTrayFile, EarlierFilesAndBadLines)
{
    // No escapes and backslashes in paths: read as they stand.
    Write(QStringLiteral("Old"), "Stamp;C:\\Stamps\\rock.png;C:\\Stamps\\thumbnails\\rock.png;;;0\n"
                                 "\n"
                                 "Stamp;/s/after-blank.png;;;;0\n"
                                 "Stamps;/s/wrong-kind.png;;;;0\n"
                                 "Stamp;/s/after-blank.png;;;;0\n"
                                 "Falloff;3\n"
                                 "Falloff;4;;Four;;yes\n");
    // The capture must begin before the tray is made, since the lines are read and the skipped
    // ones logged in its constructor.
    test::LogCapture cLog;
    const GUI::MTray cOld(nullptr, QStringLiteral("Old"), QString());
    // Pairs such as \r and \t in these paths are not turned into control characters.
    EXPECT_EQ(Names(cOld), QStringList({"C:\\Stamps\\rock.png", "/s/after-blank.png", "3", "4"}));
    EXPECT_EQ(cOld.Items()[0]->ImagePath(), "C:\\Stamps\\thumbnails\\rock.png");
    // The line "Falloff;3" has two of the six fields, and with no label the item shows its name.
    EXPECT_EQ(cOld.Items()[2]->Label(), "3") << "missing fields read empty";
    EXPECT_FALSE(cOld.Items()[3]->IsLabelEdited()) << "an edited mark that is no number is 0";
    const QString sFile = TrayFile(QStringLiteral("Old"));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Tray \"Old\": skipped line 4 of %1\n").arg(sFile)));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Tray \"Old\": skipped line 5 of %1\n").arg(sFile))) << "a duplicate";
    EXPECT_FALSE(cLog.Text().contains("already exists")) << "no box for a file's lines";
}

// Trays save to the data folder; those destroyed after the folder was pointed to the settings
// folder (the main window's last trays) save there, and their next start reads them back
// from there while the data folder has no file of that name.
TEST_F(MTrayFile, DataFolderAndTraysSavedLateInTheShutDown)
{
    // The pointer lets this tray be destroyed at a chosen moment, after the folder has changed.
    auto pLate = std::make_unique<GUI::MTray>(nullptr, QStringLiteral("Late"), QString());
    pLate->AddItem(new GUI::StampItem(QStringLiteral("/s/late.png"), QString()));
    {
        GUI::MTray cDocked(nullptr, QStringLiteral("Docked"), QString());
        cDocked.AddItem(new GUI::StampItem(QStringLiteral("/s/docked.png"), QString()));
    }
    // This setting is shared by the trays and applies to saves from here on, until a tray is
    // loaded. "Docked" was saved before it, "Late" is saved after it.
    GUI::MTray::SetTrayFolder(m_cSettings.path());
    pLate.reset();
    EXPECT_EQ(Read(QStringLiteral("Docked")), "Stamp;/s/docked.png;;;;0\n");
    EXPECT_EQ(Read(QStringLiteral("Docked"), &m_cSettings), "<none>");
    EXPECT_EQ(Read(QStringLiteral("Late"), &m_cSettings), "Stamp;/s/late.png;;;;0\n");
    EXPECT_EQ(Read(QStringLiteral("Late")), "<none>");

    // The same name now exists in both folders with different contents, which shows which file a
    // load prefers.
    Write(QStringLiteral("Docked"), "Stamp;/s/stale.png;;;;0\n", &m_cSettings);
    {
        const GUI::MTray cDocked(nullptr, QStringLiteral("Docked"), QString());
        EXPECT_EQ(Names(cDocked), QStringList({"/s/docked.png"})) << "the data folder's file comes first";
        GUI::MTray cLate(nullptr, QStringLiteral("Late"), QString());
        EXPECT_EQ(Names(cLate), QStringList({"/s/late.png"})) << "no file in the data folder: the settings folder's";
        // The added item tells the two files apart: when the block ends, the data folder's file
        // gets both stamps while the settings folder's still has one.
        cLate.AddItem(new GUI::StampItem(QStringLiteral("/s/later.png"), QString()));
    }
    EXPECT_EQ(Read(QStringLiteral("Late")), "Stamp;/s/late.png;;;;0\nStamp;/s/later.png;;;;0\n")
        << "a load takes the data folder again";
    const GUI::MTray cLate(nullptr, QStringLiteral("Late"), QString());
    EXPECT_EQ(Names(cLate), QStringList({"/s/late.png", "/s/later.png"}));
}

TEST_F(MTrayFile, FailedSaveIsLoggedAndLeavesWhatWasThere)
{
    // The tray's file is a folder: nothing can be put in its place.
    QDir().mkpath(TrayFile(QStringLiteral("Kept")));
    {
        GUI::MTray cTray(nullptr, QStringLiteral("Kept"), QString());
        cTray.AddItem(new GUI::StampItem(QStringLiteral("/s/new.png"), QString()));
        test::LogCapture cLog;
        // The save is called directly so that its message falls within the capture, which ends
        // before the tray is destroyed.
        cTray.SaveTray();
        EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Tray \"Kept\" could not be saved to %1\n").arg(TrayFile("Kept"))))
            << cLog.Text().toStdString();
    }
    // The tray is gone by now, so this covers the save in its destructor as well.
    EXPECT_TRUE(QFileInfo(TrayFile(QStringLiteral("Kept"))).isDir());

    // The trays' folder is a file: it cannot be made, and the file stays as it was.
    QDir(m_cData.path()).removeRecursively();
    QDir().mkpath(m_cData.path());
    QFile cBlocker(m_cData.filePath(QStringLiteral("Trays")));
    ASSERT_TRUE(cBlocker.open(QIODevice::WriteOnly));
    cBlocker.write("not a folder");
    // Closing puts the text on disk before the tray tries to save, and lets the same object be
    // opened for reading afterwards.
    cBlocker.close();
    // This capture surrounds the block, because the save it waits for happens when the tray is
    // destroyed at the block's end.
    test::LogCapture cLog;
    {
        GUI::MTray cTray(nullptr, QStringLiteral("Lost"), QString());
        cTray.AddItem(new GUI::StampItem(QStringLiteral("/s/new.png"), QString()));
    }
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Tray \"Lost\" could not be saved to %1\n").arg(TrayFile("Lost"))));
    ASSERT_TRUE(cBlocker.open(QIODevice::ReadOnly));
    EXPECT_EQ(cBlocker.readAll(), "not a folder");
}

TEST_F(MTrayPicking, PickReleasesThePreviousAppliesAndRecords)
{
    const QString sWorking = QDir::currentPath();
    GUI::MTray cTray(nullptr, QStringLiteral("Unsaved picks"), QStringLiteral("Stamp"));
    // The working folder is written in upper case to show that the recorded path is shortened
    // without regard to case. In a folder /tmp/run, the name /TMP/RUN/Stamps/rock.png is recorded
    // as Stamps/rock.png.
    cTray.AddItem(new GUI::StampItem(sWorking.toUpper() + QStringLiteral("/Stamps/rock.png"), QString()));
    cTray.AddItem(new GUI::StampItem(QStringLiteral("/s/say \"hi\".png"), QString()));
    cTray.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cTray));
    const QList<GUI::QTrayItem *> aButtons = cTray.ItemList()->Buttons();
    // Recording starts after the items are added, so the script holds nothing but the three
    // clicks.
    test::ScriptCapture cScript;
    QTest::mouseClick(aButtons[0], Qt::LeftButton);
    EXPECT_TRUE(aButtons[0]->isChecked());
    EXPECT_EQ(cTray.CurrentItem(), aButtons[0]);
    QTest::mouseClick(aButtons[1], Qt::LeftButton);
    EXPECT_FALSE(aButtons[0]->isChecked()) << "the previous one is released";
    EXPECT_FALSE(aButtons[0]->isDown());
    EXPECT_TRUE(aButtons[1]->isChecked());
    // A click on a checked button would normally uncheck it. The tray keeps the current one
    // checked, and the click still applies the stamp again.
    QTest::mouseClick(aButtons[1], Qt::LeftButton);
    EXPECT_TRUE(aButtons[1]->isChecked()) << "the current one stays checked";
    // The controller receives the full name, unshortened and unquoted, once for each of the three
    // clicks.
    EXPECT_EQ(m_cController.m_aLog, QStringList({QStringLiteral("stamp %1/Stamps/rock.png").arg(sWorking.toUpper()),
                                                 "stamp /s/say \"hi\".png", "stamp /s/say \"hi\".png"}));
    const QStringList aLines = cScript.Text().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(aLines.size(), 3);
    EXPECT_EQ(aLines[0], "trayItemToggle \"Stamp\" \"Stamps/rock.png\"") << "relative to the working folder";
    // Picking the current item again is recorded like the first time.
    EXPECT_EQ(aLines[2], aLines[1]);
    // The quoted name reads back as it was.
    GUI::LineTokens cTokens(aLines[1].mid(QStringLiteral("trayItemToggle ").size()));
    EXPECT_EQ(cTokens.Next(), "Stamp");
    EXPECT_EQ(cTokens.Next(), "/s/say \"hi\".png");
}

} // namespace
