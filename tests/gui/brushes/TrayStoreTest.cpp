// Storing the brush page's stamp and falloff into a tray, and drawing a kind of tray items
// again.
#include "gui/GuiApplication.h"
#include "gui/PopupChoice.h"

#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "brush/Stamp.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "gui/widgets/MTray.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/TrayItem.h"
#include "support/LogCapture.h"

#include <QtTest/QTest>
#include <QtWidgets/QApplication>

#include <gtest/gtest.h>

#include <memory>

namespace kalvex::test {
namespace {

struct TrayStore : testing::Test
{
    TrayStore() { GuiApplication(); }
    ~TrayStore() override
    {
        // A tray leaves the list when it is deleted, which is what ends this loop; the last one is
        // fetched anew each time because the list changes. The tests create trays without a
        // parent, so nothing else deletes them.
        while (!GUI::MTray::Trays().isEmpty())
            delete GUI::MTray::Trays().last();
        // The curve list outlives the test. Cutting it back to the length noted at the start
        // removes the copies made meanwhile and keeps the indices of later tests right.
        kalvex::detail::SharedFalloffCurves().resize(m_iCurves);
    }
    // Taken while the fixture is constructed, before a test body can add curves.
    size_t m_iCurves = kalvex::detail::SharedFalloffCurves().size();
};

TEST_F(TrayStore, StampGoesToTheFirstOpenedTrayOfTheName)
{
    auto *pOlder = new GUI::MTray(nullptr, QStringLiteral("Stamp"), QStringLiteral("Stamp"));
    auto *pNewer = new GUI::MTray(nullptr, QStringLiteral("Stamp"), QStringLiteral("Stamp"));
    ::Stamp cStamp;
    cStamp.m_sFileName = QStringLiteral("/data/Stamps/rock.tif");
    GUI::PropertiesDialog::StoreToTray(QStringLiteral("Stamp"), QStringLiteral("Stamp"), &cStamp);
    ASSERT_EQ(pOlder->Items().size(), 1);
    // Two trays share the name, and only the one opened first receives the item.
    EXPECT_TRUE(pNewer->Items().isEmpty());
    const GUI::TrayItem *pItem = pOlder->Items().front();
    EXPECT_EQ(pItem->Kind(), QStringLiteral("Stamp"));
    EXPECT_EQ(pItem->Name(), cStamp.m_sFileName);
    EXPECT_EQ(pItem->ImagePath(), cStamp.m_sFileName);
    // The full path serves as the item's name, and so as what tells duplicates apart, while the
    // label shows the file name without folder and suffix.
    EXPECT_EQ(pItem->Label(), QStringLiteral("rock"));

    // The same stamp again is refused with the tray's message, once.
    LogCapture cLog;
    GUI::PropertiesDialog::StoreToTray(QStringLiteral("Stamp"), QStringLiteral("Stamp"), &cStamp);
    EXPECT_EQ(pOlder->Items().size(), 1);
    EXPECT_EQ(cLog.Text().count(QStringLiteral("An item by the name")), 1);
}

TEST_F(TrayStore, FalloffIsCopiedAndNamedByItsIndex)
{
    auto *pTray = new GUI::MTray(nullptr, QStringLiteral("Falloff"), QStringLiteral("Falloff"));
    std::unique_ptr<NURBSCurve> pCurve = Brush::MakeFalloffPreset(1);
    // The same curve can be stored twice, unlike a stamp: each copy gets the next index as its
    // name, so the names never clash. With 4 curves present they would be "4" and "5".
    for (int i = 0; i < 2; ++i)
        GUI::PropertiesDialog::StoreToTray(QStringLiteral("Falloff"), QStringLiteral("Falloff"), pCurve.get());
    kalvex::detail::FalloffCurveList &aCurves = kalvex::detail::SharedFalloffCurves();
    ASSERT_EQ(aCurves.size(), m_iCurves + 2);
    ASSERT_EQ(pTray->Items().size(), 2);
    EXPECT_EQ(pTray->Items()[0]->Name(), QString::number(m_iCurves));
    EXPECT_EQ(pTray->Items()[1]->Name(), QString::number(m_iCurves + 1));
    EXPECT_EQ(aCurves.back()->m_iCount, pCurve->m_iCount);
    // The list holds its own copy, so pCurve stays the owner of the original and may be destroyed
    // freely.
    EXPECT_NE(aCurves.back().get(), pCurve.get());

    ::Stamp cStamp;
    // The tray exists, but nothing is stored for the kind "Brush".
    GUI::PropertiesDialog::StoreToTray(QStringLiteral("Falloff"), QStringLiteral("Brush"), &cStamp);
    EXPECT_EQ(pTray->Items().size(), 2);
}

TEST_F(TrayStore, MenuListsTheTraysNewestFirstAndStoresTheChoice)
{
    auto *pStamps = new GUI::MTray(nullptr, QStringLiteral("Stamp"), QStringLiteral("Stamp"));
    new GUI::MTray(nullptr, QStringLiteral("Falloff"), QStringLiteral("Falloff"));
    GUI::PropertiesDialog cDialog;
    ::Stamp cStamp;
    cStamp.m_sFileName = QStringLiteral("leaves.png");
    QStringList aEntries;
    // The choice has to be prepared before the menu opens, and it also fills aEntries with the
    // texts the menu offered.
    ChooseInNextPopup(QStringLiteral("Stamp"), aEntries);
    cDialog.ShowTrayMenu(QPoint(10, 10), QStringLiteral("Stamp"), &cStamp);
    EXPECT_EQ(aEntries, (QStringList{QStringLiteral("Falloff"), QStringLiteral("Stamp")}));
    ASSERT_EQ(pStamps->Items().size(), 1);
    EXPECT_EQ(pStamps->Items().front()->Label(), QStringLiteral("leaves"));
}

// Counts the paint events of a widget.
struct PaintCounter : QObject
{
    bool eventFilter(QObject *, QEvent *pEvent) override
    {
        if (pEvent->type() == QEvent::Paint)
            ++m_iPaints;
        // Returning false passes the event on, so the button still paints itself while being
        // counted.
        return false;
    }
    int m_iPaints = 0;
};

TEST_F(TrayStore, RepaintItemsDrawsTheEntriesOfTheKind)
{
    auto *pTray = new GUI::MTray(nullptr, QStringLiteral("Falloff"), QStringLiteral("Falloff"));
    pTray->AddItem(GUI::CreateTrayItem(QStringLiteral("Falloff"), QStringLiteral("0"), QString(), nullptr, QString()));
    pTray->resize(300, 120);
    pTray->show();
    QCoreApplication::processEvents();
    auto *pButton = pTray->findChild<GUI::QTrayItem *>();
    ASSERT_NE(pButton, nullptr);
    PaintCounter cCounter;
    pButton->installEventFilter(&cCounter);
    // The paints of the first showing are not the repaint's.
    QTest::qWait(50);
    cCounter.m_iPaints = 0;
    GUI::MTray::RepaintItems(QStringLiteral("Stamp"));
    // A repaint is only requested by the call and is delivered with the pending events, so the
    // count is read after they have run.
    QCoreApplication::processEvents();
    // Entries of another kind must be left alone.
    EXPECT_EQ(cCounter.m_iPaints, 0);
    GUI::MTray::RepaintItems(QStringLiteral("Falloff"));
    QCoreApplication::processEvents();
    EXPECT_EQ(cCounter.m_iPaints, 1);
    GUI::MTray::RepaintItems(QString());
    QCoreApplication::processEvents();
    // A null kind reaches this entry too, adding exactly one more paint.
    EXPECT_EQ(cCounter.m_iPaints, 2);
}

} // namespace
} // namespace kalvex::test
