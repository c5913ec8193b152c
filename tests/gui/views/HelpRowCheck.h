#pragma once
// The check of a small dialog's last row: the help button and the dialog's buttons.

#include "HelpButton.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QHBoxLayout>

#include <gtest/gtest.h>

namespace kalvex::test {

/// The row holds a help button for the topic, "Help...", 80 wide with the row's stretch, then
/// a horizontal box of exactly the buttons; returns the box (null when the row is not so).
inline QDialogButtonBox *ExpectHelpRow(QLayoutItem *pItem, const QString &sTopic, QDialogButtonBox::StandardButtons eButtons)
{
    auto *pRow = pItem ? qobject_cast<QHBoxLayout *>(pItem->layout()) : nullptr;
    EXPECT_NE(pRow, nullptr);
    if (!pRow || pRow->count() != 2)
        return nullptr;
    auto *pHelp = qobject_cast<HelpButton *>(pRow->itemAt(0)->widget());
    EXPECT_NE(pHelp, nullptr);
    if (pHelp)
    {
        EXPECT_EQ(pHelp->HelpID(), sTopic);
        EXPECT_EQ(pHelp->text(), QStringLiteral("Help..."));
        EXPECT_EQ(pHelp->minimumWidth(), 80);
        EXPECT_EQ(pHelp->maximumWidth(), 80);
    }
    EXPECT_EQ(pRow->stretch(0), 1);
    auto *pButtons = qobject_cast<QDialogButtonBox *>(pRow->itemAt(1)->widget());
    EXPECT_NE(pButtons, nullptr);
    if (!pButtons)
        return nullptr;
    EXPECT_EQ(pButtons->standardButtons(), eButtons);
    EXPECT_EQ(pButtons->orientation(), Qt::Horizontal);
    return pButtons;
}

} // namespace kalvex::test
