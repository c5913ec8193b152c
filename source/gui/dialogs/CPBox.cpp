/*
 * Draws and handles the small box of one control point on the curve editor. It changes no curve
 * data itself: presses and menu choices are handed to the parent editor, found anew for each
 * event.
 */
#include "CPBox.h"

#include "CurveEditor.h"
#include "MenuRunner.h"

#include <QtGui/QContextMenuEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QMenu>

namespace kalvex {

CPBox::CPBox(int iIndex, QWidget *pParent, const char *pName)
    : QWidget(pParent)
    , m_iIndex(iIndex)
{
    setObjectName(QString::fromLatin1(pName));
    resize(6, 6);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize CPBox::sizeHint() const
{
    return QSize(6, 6);
}

CurveEditor *CPBox::Editor() const
{
    // Null when the parent is not a curve editor, which the callers test for.
    return qobject_cast<CurveEditor *>(parentWidget());
}

void CPBox::mousePressEvent(QMouseEvent *pEvent)
{
    CurveEditor *pEditor = Editor();
    if (pEvent->button() == Qt::LeftButton && pEditor && !pEditor->IsNurbs())
    {
        pEditor->SelectCP(this);
        pEvent->accept();
        return;
    }
    // The editor picks NURBS points by distance from the press.
    pEvent->ignore();
}

void CPBox::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    cPainter.setPen(Qt::white);
    cPainter.setBrush(m_bSelected ? Qt::white : Qt::gray);
    // The one-pixel outline adds to the size given, so 5 by 5 fills the 6 by 6 widget.
    cPainter.drawRect(0, 0, 5, 5);
}

void CPBox::contextMenuEvent(QContextMenuEvent *pEvent)
{
    CurveEditor *pEditor = Editor();
    // Accepted even when no menu follows, so that the event does not travel on to the parent.
    pEvent->accept();
    if (!pEditor || pEditor->m_bReadOnly)
        return;
    QMenu cMenu(this);
    QAction *pSelect = cMenu.addAction(tr("Select Point"));
    QAction *pDelete = cMenu.addAction(tr("Delete Point"));
    QAction *pChosen = GUI::RunMenu(cMenu, pEvent->globalPos());
    // A dismissed menu gives null, which matches neither action and also ends here.
    if (pChosen != pSelect && pChosen != pDelete)
        return;
    // `DeleteCP` takes no argument, so this point must be selected before it is called.
    pEditor->SelectCP(this);
    if (pChosen == pDelete)
        pEditor->DeleteCP();
}

} // namespace kalvex
