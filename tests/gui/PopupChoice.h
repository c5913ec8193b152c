#pragma once
// Answers the next pop-up menu that a modal loop runs: records the texts of its entries and
// clicks the entry of the text with the mouse, or closes the menu when no entry has it.

#include <QtCore/QStringList>
#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QMenu>

namespace kalvex::test {

/// Arms the answer for the menu open after the delay; the entries' texts (separators left
/// out) go to aOffered, which must outlive the menu.
inline void ChooseInNextPopup(const QString &sEntry, QStringList &aOffered, int iDelayMs = 0)
{
    QTimer::singleShot(iDelayMs, [sEntry, &aOffered] {
        auto *pMenu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
        if (!pMenu)
            return;
        QAction *pChosen = nullptr;
        for (QAction *pEntry : pMenu->actions())
            if (!pEntry->isSeparator())
            {
                aOffered << pEntry->text();
                if (pEntry->text() == sEntry)
                    pChosen = pEntry;
            }
        if (pChosen)
            QTest::mouseClick(pMenu, Qt::LeftButton, {}, pMenu->actionGeometry(pChosen).center());
        else
            pMenu->close();
    });
}

} // namespace kalvex::test
