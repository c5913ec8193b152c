// The object list left open while the scene changes, driven with the real pointer: a mesh
// imported through File > Import shows as a row with its name, its class icon and the eye of
// its visibility; renamed and deleted through the row's own menu, the row follows. What the
// X server shows of the rows is read back.
#include "PanelsOnScreen.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Scene.h"
#include "gui/dialogs/Outliner.h"
#include "gui/dialogs/SceneInfoDialog.h"
#include "mesh/XGeometry.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QPointer>
#include <QtCore/QProcess>
#include <QtCore/QTimer>
#include <QtGui/QAction>
#include <QtWidgets/QApplication>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QMenu>
#include <QtWidgets/QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kalvex;
using namespace kalvex::test;

namespace {

class ObjectListOnScreen : public PanelsOnScreen
{
protected:
    void SetUp() override
    {
        PanelsOnScreen::SetUp();
        // The rows' pictures, where the program reads them: its working folder.
        QDir().mkpath(QStringLiteral("Icons"));
        for (const QString &sIcon : QDir(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons")).entryList({QStringLiteral("*.png")}))
            QFile::copy(QStringLiteral(KALVEX_PROGRAM_FOLDER "/Icons/") + sIcon, QStringLiteral("Icons/") + sIcon);
    }

    /// The open object list, or null.
    static GUI::SceneInfoDialog *OpenList()
    {
        for (QWidget *pWindow : ShownWindows())
            if (auto *pList = qobject_cast<GUI::SceneInfoDialog *>(pWindow))
                return pList;
        return nullptr;
    }

    /// The row of the list bound to a geometry, or null.
    static GUI::OutlinerItem *GeometryRow(const GUI::SceneInfoDialog &cList)
    {
        for (QTreeWidgetItemIterator it(cList.Tree()); *it; ++it)
            if (auto *pRow = dynamic_cast<GUI::OutlinerItem *>(*it); pRow && dynamic_cast<Geometry *>(pRow->BoundNode()))
                return pRow;
        return nullptr;
    }

    /// How many pixels of the cell differ from its background (its corner) on the screen.
    static int DrawnPixels(const GUI::SceneInfoDialog &cList, QTreeWidgetItem *pRow, int iColumn)
    {
        QTreeWidget *pTree = cList.Tree();
        const QRect cRow = pTree->visualItemRect(pRow);
        const QRect cCell(pTree->header()->sectionViewportPosition(iColumn), cRow.top(),
                          pTree->header()->sectionSize(iColumn), cRow.height());
        const QImage cPicture = ScreenPicture(*pTree->viewport());
        const QRgb cBackground = cPicture.pixel(cCell.left() + 1, cCell.top() + 1);
        int iDrawn = 0;
        for (int y = cCell.top() + 1; y < cCell.bottom(); ++y)
            for (int x = cCell.left() + 1; x < cCell.right(); ++x)
                if (cPicture.valid(x, y) && std::abs(qGray(cPicture.pixel(x, y)) - qGray(cBackground)) > 40)
                    ++iDrawn;
        return iDrawn;
    }

    /// Right-clicks the row and chooses the entry of the menu that opens.
    void ChooseFromRowMenu(const GUI::SceneInfoDialog &cList, QTreeWidgetItem *pRow, const QString &sEntry)
    {
        QTreeWidget *pTree = cList.Tree();
        const QRect cRow = pTree->visualItemRect(pRow);
        const QPoint cAt = pTree->viewport()->mapToGlobal(
            QPoint(pTree->header()->sectionViewportPosition(0) + 30, cRow.center().y()));
        // The menu runs its own loop: the entry is clicked from there once it shows.
        QTimer cWatch;
        QObject::connect(&cWatch, &QTimer::timeout, [&] {
            auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            if (!pMenu || !pMenu->isVisible())
                return;
            cWatch.stop();
            const QPoint cEntry = EntryPoint(*pMenu, sEntry);
            QProcess::startDetached(m_sTool, {QStringLiteral("sleep"), QStringLiteral("0.3"), QStringLiteral("mousemove"),
                                              QString::number(cEntry.x()), QString::number(cEntry.y()), QStringLiteral("sleep"),
                                              QStringLiteral("0.2"), QStringLiteral("click"), QStringLiteral("1")});
        });
        cWatch.start(50);
        Pointer({QStringLiteral("mousemove"), QString::number(cAt.x()), QString::number(cAt.y()), QStringLiteral("click"),
                 QStringLiteral("3")});
        Settle(800);
    }
};

} // namespace

TEST_F(ObjectListOnScreen, AnOpenListShowsImportRenameAndDeleteWithIconsAndNames)
{
    QString sReason;
    if (!OpenOnScreen(sReason))
        GTEST_SKIP() << qPrintable(sReason);
    ASSERT_TRUE(ChooseFromMenu(QStringLiteral("Windows"), {QStringLiteral("Object List")}));
    QPointer<GUI::SceneInfoDialog> pList;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (pList = OpenList()) != nullptr; }, 3000)) << "no object list";
    ASSERT_TRUE(QTest::qWaitForWindowExposed(pList));
    pList->resize(420, 420);
    Settle(300);
    ASSERT_EQ(GeometryRow(*pList), nullptr);

    // Imported while the list is open.
    ASSERT_TRUE(ImportThroughMenu("v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\nv -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                                  "f 1 4 3 2\nf 5 6 7 8\nf 1 2 6 5\nf 2 3 7 6\nf 3 4 8 7\nf 4 1 5 8\n"));
    pList->raise();
    Settle(600);
    ASSERT_FALSE(pList.isNull());
    GUI::OutlinerItem *pRow = GeometryRow(*pList);
    ASSERT_NE(pRow, nullptr) << "the imported mesh has no row";
    Geometry *pGeometry = Kernel()->Scene()->Geometry(0);
    EXPECT_EQ(pRow->text(0), pGeometry->Name());
    EXPECT_FALSE(pRow->icon(0).isNull()) << "the row has its class picture";
    EXPECT_EQ(pRow->text(1), QString()) << "the eye column shows its button, not a word";
    EXPECT_EQ(pRow->text(2), QString());
    ScreenPicture(*pList).save(OutputFolder() + QStringLiteral("/object-list-imported.png"));
    EXPECT_GT(DrawnPixels(*pList, pRow, 0), 40) << "the name (and its picture) show";
    EXPECT_GT(DrawnPixels(*pList, pRow, 1), 10) << "the open eye shows";

    // Renamed through the row's menu.
    {
        ScreenAnswers cAnswers(m_sTool);
        cAnswers.TypeIntoNextDialog(QStringLiteral("Crate"));
        ChooseFromRowMenu(*pList, pRow, QStringLiteral("Rename Object"));
        ASSERT_EQ(cAnswers.m_aShown.size(), 1u) << "no name was asked";
        EXPECT_TRUE(cAnswers.m_aShown[0].m_bOnScreen);
    }
    Settle(400);
    EXPECT_EQ(pGeometry->Name(), QStringLiteral("Crate"));
    pRow = GeometryRow(*pList);
    ASSERT_NE(pRow, nullptr);
    EXPECT_EQ(pRow->text(0), QStringLiteral("Crate"));
    ScreenPicture(*pList).save(OutputFolder() + QStringLiteral("/object-list-renamed.png"));
    EXPECT_GT(DrawnPixels(*pList, pRow, 0), 40);

    // Deleted through the row's menu: its row goes, and nothing is left where it was.
    const QRect cWhere = pList->Tree()->visualItemRect(pRow);
    ChooseFromRowMenu(*pList, pRow, QStringLiteral("Delete Object"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return Kernel()->Scene()->GeometryCount() == 0; }, 3000));
    Settle(400);
    EXPECT_EQ(GeometryRow(*pList), nullptr);
    const QImage cAfter = ScreenPicture(*pList->Tree()->viewport());
    cAfter.save(OutputFolder() + QStringLiteral("/object-list-deleted.png"));
    // The row's line shows the list's background alone (its colour at the left edge).
    const QRgb cBackground = cAfter.pixel(cAfter.width() - 3, cWhere.center().y());
    int iLit = 0;
    for (int x = 0; x < cAfter.width(); ++x)
        if (std::abs(qGray(cAfter.pixel(x, cWhere.center().y())) - qGray(cBackground)) > 40)
            ++iLit;
    EXPECT_EQ(iLit, 0) << "a row still shows where the mesh was";
}
