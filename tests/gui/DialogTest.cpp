/*
 * Exercises the dialog base, the table that finds dialog factories by class name, and the help
 * buttons, on real widgets and after a call of GuiApplication(). Much of the state outlives a
 * single test: the refresh log, the list of opened topics, the kind table and the handler of the
 * help buttons are shared through statics. Tests therefore clear a log before they read it, and
 * both button tests take their handler off at the end. The case that needs a differently filled
 * table runs in a child process.
 */
#include "gui/dialogs/Dialog.h"
#include "gui/dialogs/DialogKinds.h"
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/LogWindow.h"
#include "gui/dialogs/StyleSheetEditor.h"
#include "gui/widgets/Frame.h"
#include "foundation/StartupOptions.h"

#include "GuiApplication.h"

#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMainWindow>
#include <QtWidgets/QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// A dialog kind with a chain, as the property and node table dialogs keep one.
class ChainedDialog : public GUI::Dialog
{
public:
    // Sets the link of the base directly. The next dialog is not owned through it here, so the
    // older dialog has to be made first and live longer.
    ChainedDialog(const QString &sName, ChainedDialog *pNext) : GUI::Dialog(nullptr, sName) { m_pNextDialog = pNext; }
    // Logs the name before calling the base, so the log shows the order in which the call reaches
    // the dialogs. The override does not follow the link itself: the base call carries the refresh
    // on to the next dialog.
    void Refresh() override
    {
        s_aRefreshed.push_back(objectName());
        GUI::Dialog::Refresh();
    }
    // One log for all instances, since the order across two dialogs is what gets compared. Entries
    // stay until a test clears them.
    static inline std::vector<QString> s_aRefreshed;
};

// Topics received by the help handlers, in click order. The handlers capture nothing, so they need
// a list they can reach from anywhere; it lasts as long as the process.
std::vector<QString> &Opened()
{
    static std::vector<QString> s_aOpened;
    return s_aOpened;
}

} // namespace

TEST(Dialog, IsANodeNamedAfterTheDialog)
{
    kalvex::test::GuiApplication();
    // Both dialogs live on the stack and are never closed here: with WA_DeleteOnClose set, close()
    // would delete an object that was not made with new. The newer one is destroyed first, so its
    // link never points to a dead dialog.
    ChainedDialog cOlder(QStringLiteral("Brush"), nullptr);
    ChainedDialog cNewer(QStringLiteral("Stamp"), &cOlder);
    EXPECT_EQ(cNewer.Name(), "Stamp");
    EXPECT_EQ(cNewer.objectName(), "Stamp");
    EXPECT_TRUE(cNewer.testAttribute(Qt::WA_DeleteOnClose));
    // The path joins the dialog's name and the item with a dot: "Stamp" and "strength" give
    // "Stamp.strength.html".
    EXPECT_EQ(cNewer.HelpPath(QStringLiteral("strength")), "help/whatsthis/Stamp.strength.html");
    ChainedDialog::s_aRefreshed.clear();
    cNewer.Refresh();
    EXPECT_EQ(ChainedDialog::s_aRefreshed, std::vector<QString>({"Stamp", "Brush"}));
    cNewer.ShowAsWindow();
    EXPECT_FALSE(cNewer.isVisible()) << "the base does nothing";
}

// Escape from a field of a dialog placed in a tray leaves the panel in its tray; a dialog of
// its own window still closes on Escape.
TEST(Dialog, EscapeClosesOnlyADialogOfItsOwnWindow)
{
    kalvex::test::GuiApplication();
    QMainWindow cWindow;
    auto *pTray = new GUI::Frame(&cWindow, QStringLiteral("East"));
    cWindow.addDockWidget(Qt::RightDockWidgetArea, pTray);
    // A QPointer turns null when its object is deleted, so the checks after Escape can notice a
    // deleted dialog without touching freed memory.
    QPointer<GUI::Dialog> pPanel = new GUI::Dialog(nullptr, QStringLiteral("Layers"));
    auto *pField = new QLineEdit(pPanel);
    (new QVBoxLayout(pPanel))->addWidget(pField);
    // The tray gives the dialog a parent, so it is no window any more and goes with cWindow. Only
    // the second dialog below has to be deleted by hand.
    pTray->AddWidget(pPanel, QStringLiteral("Layers"), QStringLiteral("Layers"));
    cWindow.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&cWindow));
    ASSERT_FALSE(pPanel->isWindow());
    ASSERT_TRUE(pPanel->isVisible());
    QTest::keyClick(pField, Qt::Key_Escape);
    // Closing a widget with WA_DeleteOnClose only posts its deletion. Delivering these events by
    // hand makes a panel that did close really disappear, so the null check that follows can catch
    // it.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(pPanel.isNull());
    EXPECT_TRUE(pPanel->isVisible());

    QPointer<GUI::Dialog> pOwn = new GUI::Dialog(nullptr, QStringLiteral("Question"));
    auto *pOwnField = new QLineEdit(pOwn);
    pOwn->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pOwn));
    QTest::keyClick(pOwnField, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Deleted and merely hidden both count as closed. The null test has to come first, as it keeps
    // isVisible() from being called through a null pointer.
    EXPECT_TRUE(pOwn.isNull() || !pOwn->isVisible());
    delete pOwn.data();
}

TEST(DialogKinds, OnlyClassNamesCreateDialogs)
{
    kalvex::test::GuiApplication();
    GUI::RegisterDialogKinds();
    const GUI::DialogKinds &cTable = GUI::DialogKinds::Table();
    const qsizetype iRow = cTable.m_aClassNames.indexOf(QStringLiteral("LogWindow"));
    // indexOf() answers -1 for an absent name; stopping here keeps that value from being used as
    // an index into the parallel lists.
    ASSERT_GE(iRow, 0);
    EXPECT_EQ(cTable.m_aLabels[iRow], "Log");
    EXPECT_EQ(cTable.m_aTranslatedLabels[iRow], "Log");
    EXPECT_EQ(GUI::CreateDialog(QStringLiteral("Log"), nullptr, QStringLiteral("Log")), nullptr) << "a label is no kind";
    EXPECT_EQ(GUI::CreateDialog(QStringLiteral("logwindow"), nullptr, QString()), nullptr);
    // A factory makes only its own class: the one from the LogWindow row answers null when asked
    // for another kind, even one that the table holds elsewhere.
    EXPECT_EQ(cTable.m_aFactories[iRow]->Create(QStringLiteral("PropertiesDialog"), nullptr, QString()), nullptr);
    std::unique_ptr<QWidget> pLog(GUI::CreateDialog(QStringLiteral("LogWindow"), nullptr, QStringLiteral("Log")));
    EXPECT_NE(qobject_cast<GUI::LogWindow *>(pLog.get()), nullptr);
}

TEST(HelpButton, ClicksOpenTheirOwnTopic)
{
    kalvex::test::GuiApplication();
    kalvex::HelpButton::SetDocumentationHandler([](const QString &sHelpID) { Opened().push_back(sHelpID); });
    kalvex::HelpButton cBrush(nullptr, QStringLiteral("BrushHelp"), QStringLiteral("Help..."));
    kalvex::HelpButton cEmpty(nullptr, QString(), QStringLiteral("?"));
    EXPECT_EQ(cBrush.text(), "Help...");
    Opened().clear();
    cBrush.click();
    // An empty help ID is not swallowed: the click still reaches the handler, with an empty
    // string.
    cEmpty.click();
    cBrush.SetHelpID(QStringLiteral("StampHelp"));
    // The ID counts as it is at the click, so the same button reports "BrushHelp" first and
    // "StampHelp" now.
    cBrush.click();
    EXPECT_EQ(Opened(), std::vector<QString>({"BrushHelp", "", "StampHelp"}));
    EXPECT_EQ(cBrush.HelpID(), "StampHelp");
    EXPECT_NE(kalvex::HelpButton::s_pSignalMapper, nullptr);
    kalvex::HelpButton::SetDocumentationHandler(nullptr);
}

namespace {

using KindRow = std::pair<const char *, const char *>;

// The expected rows as class name and label. Their order matters, because TableIs compares index
// by index; the test-mode case appends its eleventh row to this same list.
std::vector<KindRow> FirstTenKinds()
{
    return {{"HotkeyEditor", "Hotkeys"},       {"ImageBrowserDialog", "Image Browser"}, {"CombinedLayerDialog", "Layers"},
            {"LayerFilterList", "Viewport Filters"}, {"LogWindow", "Log"},               {"SceneInfoDialog", "Object List"},
            {"PreferencesDialog", "Preferences"}, {"NodeTableDialog", "Node View"},      {"PropertiesDialog", "Properties"},
            {"MTray", "Tray"}};
}

// Whether the table holds exactly these rows in this order, labels translated in "GUI::Dialog".
::testing::AssertionResult TableIs(const std::vector<KindRow> &aRows, bool bLastUntranslated)
{
    const GUI::DialogKinds &cTable = GUI::DialogKinds::Table();
    // The four lists are parallel, so all lengths are compared before the loop indexes any of
    // them; a shorter list would otherwise be read past its end.
    if (cTable.m_aClassNames.size() != qsizetype(aRows.size()) || cTable.m_aFactories.size() != qsizetype(aRows.size()) ||
        cTable.m_aLabels.size() != qsizetype(aRows.size()) || cTable.m_aTranslatedLabels.size() != qsizetype(aRows.size()))
        return ::testing::AssertionFailure() << "rows: " << cTable.m_aClassNames.size();
    for (size_t i = 0; i < aRows.size(); ++i)
    {
        // Only the last row can be exempt: with eleven rows and the flag set that is i == 10,
        // whose label is expected unchanged.
        const bool bUntranslated = bLastUntranslated && i + 1 == aRows.size();
        const QString sTranslated = bUntranslated ? QString::fromLatin1(aRows[i].second)
                                                  : QCoreApplication::translate("GUI::Dialog", aRows[i].second);
        if (cTable.m_aClassNames[i] != aRows[i].first || cTable.m_aLabels[i] != aRows[i].second ||
            cTable.m_aTranslatedLabels[i] != sTranslated || !cTable.m_aFactories[i])
            return ::testing::AssertionFailure() << "row " << i << ": " << cTable.m_aClassNames[i].toStdString();
    }
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(DialogKinds, TenRowsInMenuOrderFilledOnce)
{
    kalvex::test::GuiApplication();
    // Ten rows are right only outside test mode, which adds one more.
    ASSERT_FALSE(kalvex::detail::CurrentStartupOptions().testMode);
    GUI::RegisterDialogKinds();
    // The repeated call must add nothing: a second fill would make twenty rows and fail the size
    // check in TableIs.
    GUI::RegisterDialogKinds();
    EXPECT_TRUE(TableIs(FirstTenKinds(), false));
    for (const char *pKind : {"Properties", "mtray", "StyleSheetEditor", "NoSuchDialog", ""})
        EXPECT_EQ(GUI::CreateDialog(QString::fromLatin1(pKind), nullptr, QStringLiteral("x")), nullptr) << pKind;
}

TEST(DialogKinds, TestModeAddsTheStyleSheetEditor)
{
    // The table is filled once per process: a process of its own starts in test mode.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The threadsafe style starts the test program again for this statement, so options and table
    // of the parent stay as they are, and the result comes back only as exit code 0 or 1. Inside,
    // the order counts: the mode is set first, then the table is emptied, then the kinds are
    // registered. A table that was already filled would keep its ten rows.
    EXPECT_EXIT(
        {
            kalvex::test::GuiApplication();
            kalvex::detail::StartupOptions cOptions = kalvex::detail::CurrentStartupOptions();
            cOptions.testMode = true;
            kalvex::detail::SetStartupOptions(cOptions);
            GUI::DialogKinds::Table() = GUI::DialogKinds();
            GUI::RegisterDialogKinds();
            std::vector<KindRow> aRows = FirstTenKinds();
            aRows.push_back({"StyleSheetEditor", "Style Sheet Editor"});
            std::unique_ptr<QWidget> pEditor(GUI::CreateDialog(QStringLiteral("StyleSheetEditor"), nullptr, QStringLiteral("css")));
            const auto *pSheetEditor = qobject_cast<GUI::StyleSheetEditor *>(pEditor.get());
            std::exit(TableIs(aRows, true) && pSheetEditor && pSheetEditor->windowTitle() == QStringLiteral("css") ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

namespace {

void OpenTopic(const QString &sHelpID)
{
    Opened().push_back(sHelpID);
}

} // namespace

TEST(HelpButton, ButtonsMadeBeforeTheHandlerReachIt)
{
    kalvex::test::GuiApplication();
    // The buttons are made while no handler is set, so the later clicks succeed only if the
    // handler is looked up at the click and not when a button is made.
    kalvex::HelpButton::SetDocumentationHandler(nullptr);
    kalvex::HelpButton cA(nullptr, QStringLiteral("A"), QStringLiteral("Help"));
    kalvex::HelpButton cB(nullptr, QStringLiteral("B"), QStringLiteral("Help"));
    Opened().clear();
    cA.click();
    EXPECT_TRUE(Opened().empty()) << "no handler, nothing opens";
    kalvex::HelpButton::SetDocumentationHandler(&OpenTopic);
    cA.click();
    cB.click();
    cA.SetHelpID(QStringLiteral("C"));
    cA.click();
    // A single "A": the click made without a handler is lost, not kept and delivered later.
    EXPECT_EQ(Opened(), std::vector<QString>({"A", "B", "C"}));
    kalvex::HelpButton::SetDocumentationHandler(nullptr);
}
