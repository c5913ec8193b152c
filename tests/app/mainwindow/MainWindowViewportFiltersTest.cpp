// The "Viewport Filters" tab as a new user meets it, with the shipped filters on a real model:
// the menu button's "New Filter" lists them, "Tonemapper" is picked with the keyboard, a click
// on its row switches it on (the picture changes and the properties show its settings), its eye
// switches it off again (the picture returns), and "Delete Layer" removes it. Pictures of the
// panel and of the 3D view after each step are kept in the test output.
#include "MainWindowFixture.h"

#include "Kernel.h"
#include "Scene.h"
#include "ViewPortFilter.h"
#include "foundation/DataDirectory.h"
#include "gui/dialogs/Outliner.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/layers/LayerFilterList.h"
#include "render/SceneView.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolButton>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

const char *const s_pModel = "/usr/share/assimp/models/OBJ/WusonOBJ.obj";

GUI::LayerFilterList *WindowFilterList()
{
    GUI::LayerFilterList *pFound = nullptr;
    for (GUI::LayerList *pList = GUI::LayerList::s_pFirst; pList; pList = pList->NextList())
        if (auto *pFilters = dynamic_cast<GUI::LayerFilterList *>(pList))
            pFound = pFilters;
    return pFound;
}

/// Opens the list's menu with a click on its button and walks it with the keyboard: down to
/// the top entry, and when a submenu entry is named, right into it and down to that entry,
/// then Return. Answers the texts of the submenu's entries (or of the top menu).
QStringList ChooseFromMenu(GUI::LayerFilterList &cList, const QString &sTop, const QString &sEntry)
{
    QStringList aSeen;
    auto Walk = [](QMenu &cMenu, const QString &sText) {
        const QList<QAction *> aActions = cMenu.actions();
        for (QAction *pAction : aActions)
        {
            QTest::keyClick(&cMenu, Qt::Key_Down);
            if (pAction->text() == sText)
                return true;
        }
        return false;
    };
    QTimer::singleShot(50, [&] {
        auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        for (QAction *pAction : pMenu->actions())
            aSeen << pAction->text();
        if (!Walk(*pMenu, sTop))
        {
            pMenu->close();
            return;
        }
        if (sEntry.isEmpty())
        {
            QTest::keyClick(pMenu, Qt::Key_Return);
            return;
        }
        QTest::keyClick(pMenu, Qt::Key_Right);
        QTimer::singleShot(50, [&, pMenu] {
            auto *pSub = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!pSub || pSub == pMenu)
            {
                pMenu->close();
                return;
            }
            aSeen.clear();
            for (QAction *pAction : pSub->actions())
                aSeen << pAction->text();
            // The first entry is active once the submenu opens from the keyboard.
            const int iIndex = int(aSeen.indexOf(sEntry));
            for (int i = 0; i < iIndex; ++i)
                QTest::keyClick(pSub, Qt::Key_Down);
            if (iIndex >= 0)
                QTest::keyClick(pSub, Qt::Key_Return);
            else
                pMenu->close();
        });
    });
    QTest::mousePress(cList.MenuButton(), Qt::LeftButton);
    QApplication::processEvents();
    return aSeen;
}

class MainWindowViewportFilters : public MainWindowFixture
{
protected:
    static void Keep(QWidget &cWidget, const QString &sName)
    {
        QApplication::processEvents();
        cWidget.grab().save(OutputFolder() + QStringLiteral("/filters-") + sName);
    }
    QImage ViewPicture(SceneView &cView, const QString &sName)
    {
        return Screenshot(cView, OutputFolder() + QStringLiteral("/filters-view-") + sName);
    }
};

} // namespace

TEST_F(MainWindowViewportFilters, TheTonemapperFromTheTabOnARealModel)
{
    if (!QFile::exists(QString::fromLatin1(s_pModel)))
        GTEST_SKIP() << "the model " << s_pModel << " is not installed";
    // The program's icons beside it, as an installation has them: the eye column is as wide as
    // its icon.
    QFile::link(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons"), QDir::current().filePath(QStringLiteral("Icons")));
    if (!Start())
        GTEST_SKIP() << "no display";
    // The filters read their shader files from the program's folder.
    detail::SetDataDirectory(QStringLiteral(KALVEX_PROGRAM_FOLDER));
    m_pWindow->show();
    QApplication::processEvents();
    Scene::LoadData cData(true, -1, 0);
    ASSERT_NE(Kernel()->Scene()->Import(cData, QString::fromLatin1(s_pModel)), nullptr);
    SceneView *pView = m_pWindow->View3D();
    GUI::LayerFilterList *pList = WindowFilterList();
    ASSERT_TRUE(pView && pList);
    GUI::Outliner &cTree = *pList->Tree();
    // The tab is brought to the front as a user would, with a click on its title.
    QTabWidget *pTabs = nullptr;
    for (QWidget *p = pList->parentWidget(); p && !pTabs; p = p->parentWidget())
        pTabs = qobject_cast<QTabWidget *>(p);
    ASSERT_NE(pTabs, nullptr);
    int iTab = -1;
    for (int i = 0; i < pTabs->count(); ++i)
        if (pTabs->tabText(i) == QLatin1String("Viewport Filters"))
            iTab = i;
    ASSERT_GE(iTab, 0);
    QTest::mouseClick(pTabs->tabBar(), Qt::LeftButton, Qt::NoModifier, pTabs->tabBar()->tabRect(iTab).center());
    QApplication::processEvents();
    ASSERT_TRUE(pList->isVisible());
    const int iRows = cTree.topLevelItemCount();
    const unsigned iFilters = pView->FilterCount();
    const QImage cPlain = ViewPicture(*pView, QStringLiteral("0-plain.png"));
    Keep(*pList, QStringLiteral("0-panel.png"));

    // "New Filter" lists the shipped filters; "Tonemapper" is picked from it.
    const QStringList aEntries = ChooseFromMenu(*pList, QStringLiteral("New Filter"), QStringLiteral("Tonemapper"));
    EXPECT_TRUE(aEntries.contains(QStringLiteral("Tonemapper"))) << aEntries.join(", ").toStdString();
    EXPECT_TRUE(aEntries.contains(QStringLiteral("Screen Space Ambient Occlusion"))) << aEntries.join(", ").toStdString();
    ASSERT_EQ(pView->FilterCount(), iFilters + 1);
    ViewPortFilter *pFilter = pView->Filter(iFilters);
    ASSERT_EQ(pFilter->RuntimeClass()->Name(), QStringLiteral("Exposurefx"));
    ASSERT_EQ(cTree.topLevelItemCount(), iRows + 1);
    QTreeWidgetItem *pRow = cTree.topLevelItem(0);
    ASSERT_EQ(GUI::LayerList::LayerOf(pRow), pFilter);
    Keep(*pList, QStringLiteral("1-added.png"));

    // A click on the row switches it on and shows its settings; the picture changes.
    pFilter->SetVisible(false);
    QTest::mouseClick(cTree.viewport(), Qt::LeftButton, Qt::NoModifier, cTree.visualItemRect(pRow).center());
    QApplication::processEvents();
    EXPECT_TRUE(pFilter->Visible());
    ASSERT_FALSE(GUI::PropertiesDialog::OpenDialogs().isEmpty());
    EXPECT_EQ(GUI::PropertiesDialog::OpenDialogs().first()->Target(), pFilter);
    const QImage cMapped = ViewPicture(*pView, QStringLiteral("2-tonemapper-on.png"));
    EXPECT_FALSE(ChangedPixels(cPlain, cMapped, 2).isEmpty()) << "the tone mapper changes the picture";
    Keep(*pList, QStringLiteral("2-on.png"));
    Keep(*GUI::PropertiesDialog::OpenDialogs().first(), QStringLiteral("2-properties.png"));

    // Its eye switches it off again: the plain picture returns, and the row stays.
    auto *pEye = qobject_cast<QAbstractButton *>(cTree.indexWidget(cTree.indexFromItem(pRow, 1)));
    ASSERT_NE(pEye, nullptr);
    EXPECT_TRUE(pEye->isChecked());
    EXPECT_TRUE(pEye->isVisible());
    QTest::mouseClick(pEye, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_FALSE(pFilter->Visible());
    const QImage cBack = ViewPicture(*pView, QStringLiteral("3-tonemapper-off.png"));
    EXPECT_TRUE(ChangedPixels(cPlain, cBack, 2).isEmpty()) << "the plain picture returns";
    EXPECT_EQ(cTree.topLevelItemCount(), iRows + 1);
    Keep(*pList, QStringLiteral("3-off.png"));

    // "Delete Layer" removes the selected filter.
    cTree.setCurrentItem(pRow);
    ChooseFromMenu(*pList, QStringLiteral("Delete Layer"), QString());
    EXPECT_EQ(pView->FilterCount(), iFilters);
    EXPECT_EQ(cTree.topLevelItemCount(), iRows);
    Keep(*pList, QStringLiteral("4-deleted.png"));
}

} // namespace kalvex::test
