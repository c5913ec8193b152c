// The item list: the order of the tray's items beside their buttons, inserting and removing
// buttons, and the rows the buttons take at a height.
#include "TrayListFixture.h"

#include <QtCore/QPointer>
#include <QtTest/QSignalSpy>

using namespace kalvex;

namespace {

using TrayItemList = test::TrayListFixture;

TEST_F(TrayItemList, ItemsAndButtonsInOneOrder)
{
    QSignalSpy cNew(m_pList, &GUI::TrayItemList::insertNewItem);
    auto *pB = new GUI::StampItem(QStringLiteral("b"), QString());
    auto *pA = new GUI::StampItem(QStringLiteral("a"), QString());
    auto *pC = new GUI::StampItem(QStringLiteral("c"), QString());
    GUI::QTrayItem *pButtonB = m_pList->InsertItem(pB, 7); // past the end: last
    // Traced from the empty list: b, then a b, then a b c, so the final order differs from the
    // order of insertion.
    m_pList->InsertItem(pA, 0);
    m_pList->InsertItem(pC, 2);
    EXPECT_EQ(Order(), "abc");
    EXPECT_EQ(ButtonOrder(), "abc");
    ASSERT_EQ(cNew.count(), 3);
    EXPECT_EQ(cNew.first().first().value<GUI::QTrayItem *>(), pButtonB);
    EXPECT_EQ(pButtonB->parentWidget(), m_pList);
    EXPECT_EQ(pButtonB->Item(), pB);
    EXPECT_EQ(m_pList->IndexOf(pC), 2);
    EXPECT_EQ(m_pList->ButtonOf(pA)->objectName(), "a");

    // Taking an item out of the order keeps its button; taking a button out keeps the item.
    m_pList->Delete(pB);
    EXPECT_EQ(Order(), "ac");
    EXPECT_EQ(m_pList->IndexOf(pB), -1);
    EXPECT_EQ(ButtonOrder(), "abc");
    m_pList->RemoveWidget(pButtonB);
    EXPECT_EQ(ButtonOrder(), "ac");
    EXPECT_EQ(pButtonB->parentWidget(), nullptr);
    GUI::QTrayItem cStranger(QStringLiteral("x"), QIcon(), QString(), nullptr, &m_cWindow, QString());
    m_pList->RemoveWidget(&cStranger);
    EXPECT_EQ(cStranger.parentWidget(), nullptr) << "any button loses its parent";
    EXPECT_EQ(ButtonOrder(), "ac");
    // The button has no parent now and the item is no longer in Items(), which the fixture's
    // destructor deletes from, so the test frees both by hand.
    delete pButtonB;
    delete pB;

    // The pointer turns null only when the button is destroyed. No events run between the removal
    // and the check, so RemoveAllWidgets has to delete the buttons at once.
    QPointer<GUI::QTrayItem> pButtonA = m_pList->ButtonOf(pA);
    m_pList->RemoveAllWidgets();
    EXPECT_TRUE(pButtonA.isNull());
    EXPECT_TRUE(m_pList->Buttons().isEmpty());
    EXPECT_EQ(Order(), "ac") << "the items are the tray's";
}

TEST_F(TrayItemList, ButtonsFillAsManyRowsAsTheHeightHolds)
{
    ShowStamps(6);
    const QList<GUI::QTrayItem *> aButtons = m_pList->Buttons();
    const int iSpacing = m_pList->layout()->spacing();
    EXPECT_EQ(aButtons[5]->geometry().topLeft(), QPoint(5 * (40 + iSpacing), 0)) << "one row at 40";
    const int iOneRow = m_pList->width();
    // Exactly two buttons of 40 and the gap between them. Six buttons over two rows make three
    // columns, so index 2 ends the first row and index 3 starts the second at x = 0.
    m_pList->FitToHeight(2 * 40 + iSpacing);
    // Applies the pending layout now; the geometries read below would otherwise depend on the
    // event loop running first.
    m_pList->layout()->activate();
    EXPECT_EQ(aButtons[2]->geometry().topLeft(), QPoint(2 * (40 + iSpacing), 0));
    EXPECT_EQ(aButtons[3]->geometry().topLeft(), QPoint(0, 40 + iSpacing)) << "two rows of three";
    EXPECT_EQ(m_pList->height(), 2 * 40 + iSpacing);
    EXPECT_EQ(m_pList->width(), iOneRow / 2);
}

} // namespace
