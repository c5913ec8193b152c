#pragma once
// An item list on screen with a row of stamp buttons, for the list and drag-and-drop tests.

#include "TrayController.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/TrayItem.h"
#include "gui/widgets/TrayItemList.h"

#include <QtTest/QTest>
#include <QtWidgets/QLayout>

#include <gtest/gtest.h>

namespace kalvex::test {

class TrayListFixture : public ::testing::Test, protected TrayControllerFixture
{
protected:
    TrayListFixture() { m_pList = new GUI::TrayItemList(&m_cWindow); }
    ~TrayListFixture() override
    {
        const QList<GUI::TrayItem *> aItems = m_pList->Items();
        delete m_pList;
        qDeleteAll(aItems);
    }
    /// Stamps named "a", "b", ... without pictures, shown in one row 40 high.
    void ShowStamps(int iCount)
    {
        for (int i = 0; i < iCount; ++i)
            m_pList->InsertItem(new GUI::StampItem(QString(QChar('a' + i)), QString()), i);
        m_cWindow.resize(400, 60);
        m_cWindow.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&m_cWindow));
        m_pList->FitToHeight(40);
        m_pList->layout()->activate();
        QCoreApplication::processEvents();
    }
    /// The item names in list order.
    QString Order() const
    {
        QString sOrder;
        for (const GUI::TrayItem *pItem : m_pList->Items())
            sOrder += pItem->Name();
        return sOrder;
    }
    /// The button names in layout order.
    QString ButtonOrder() const
    {
        QString sOrder;
        for (const GUI::QTrayItem *pButton : m_pList->Buttons())
            sOrder += pButton->objectName();
        return sOrder;
    }
    GUI::QTrayItem *ButtonNamed(const QString &sName) const
    {
        for (GUI::QTrayItem *pButton : m_pList->Buttons())
            if (pButton->objectName() == sName)
                return pButton;
        return nullptr;
    }

    QWidget m_cWindow;
    GUI::TrayItemList *m_pList;
};

} // namespace kalvex::test
