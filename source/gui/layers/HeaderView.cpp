/*
 * Draws a picture over two of the header's sections and lets the user choose the shown columns
 * from a menu. Painting runs the base class first and adds the picture on top. A right press fills
 * the menu from the model's current header data, waits for a choice and applies it.
 */
#include "HeaderView.h"

#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtWidgets/QMenu>

HeaderView::HeaderView(Qt::Orientation eOrientation, QWidget *pParent)
    : QHeaderView(eOrientation, pParent)
    , columnMenu(std::make_unique<QMenu>())
{
    setSectionsMovable(true);
    setStretchLastSection(true);
    setDefaultAlignment(Qt::AlignLeft);
    // Wide enough for the eye picture with some air around it.
    setMinimumSectionSize(int(QPixmap(QStringLiteral("Icons/eye.png")).width() * 1.25));
}

HeaderView::~HeaderView() = default;

void HeaderView::paintSection(QPainter *pPainter, const QRect &cRect, int iLogicalIndex) const
{
    // Keeps painter changes made by the base class away from the picture drawn below.
    pPainter->save();
    QHeaderView::paintSection(pPainter, cRect, iLogicalIndex);
    pPainter->restore();

    QString sPicture;
    if (iLogicalIndex == 2)
        sPicture = QStringLiteral("Icons/eye.png");
    else if (iLogicalIndex == 1)
        sPicture = QStringLiteral("Icons/lock.png");
    else
        return;
    const QPixmap cPixmap(sPicture);
    pPainter->drawPixmap(cRect.left() + (cRect.width() - cPixmap.width()) / 2,
                         cRect.top() + (cRect.height() - cPixmap.height()) / 2, cPixmap);
}

void HeaderView::mousePressEvent(QMouseEvent *pEvent)
{
    if (pEvent->button() != Qt::RightButton || !model())
    {
        QHeaderView::mousePressEvent(pEvent);
        return;
    }
    columnMenu->clear();
    QList<QAction *> aActions;
    for (int i = 0; i < count(); ++i)
    {
        QAction *pAction = columnMenu->addAction(model()->headerData(i, Qt::Horizontal, Qt::UserRole).toString());
        pAction->setCheckable(true);
        pAction->setChecked(!isSectionHidden(i));
        // The logical index travels with the entry, so the choice stays right after columns were
        // moved.
        pAction->setData(i);
        aActions.append(pAction);
    }
    if (const QAction *pChosen = columnMenu->exec(pEvent->globalPosition().toPoint()))
    {
        const int iSection = pChosen->data().toInt();
        const bool bHidden = isSectionHidden(iSection);
        // With 5 columns and 4 hidden, 5 - 4 is 1: the shown one cannot be hidden, but a hidden
        // one can be shown.
        if (bHidden || count() - hiddenSectionCount() != 1)
            setSectionHidden(iSection, !bHidden);
    }
    // Deleted only now, because the chosen action is read above.
    qDeleteAll(aActions);
}
