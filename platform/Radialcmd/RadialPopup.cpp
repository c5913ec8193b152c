/*
 * Shows one open marking menu and turns mouse and key input into a chosen item or a cancel. Lay
 * converts the current menu's overflow list and the opened linear submenus into row rectangles,
 * which both painting and hit-testing read, so a change to m_pMenu or m_aOpenLists needs a new
 * Lay. Moving highlights entries and opens submenus; releasing chooses. Each way of ending sets
 * m_bFinished, so finished is emitted once, after the choice is stored.
 */
#include "RadialPopup.h"

#include "Radialcmd/MarkingMenu.h"
#include "Radialcmd/Menu.h"

#include <QtGui/QIcon>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>

#include <cmath>
#include <numbers>

namespace Radialcmd {
namespace {

constexpr int s_iDeadZone = 18;   // radius at the centre that chooses nothing
constexpr int s_iReach = 130;     // radius of the wedges, and half the radial area's side
constexpr int s_iLabelRadius = 80;
constexpr int s_iRowHeight = 22;
constexpr int s_iColumnWidth = 170;

// The direction of a place, clockwise from the top.
QPointF Direction(int iPlace)
{
    // Widget y grows downwards, hence the negated cosine: place 0 is (0, -1), up, and place 2 is
    // (1, 0), right.
    const double fAngle = iPlace * std::numbers::pi / 4.0;
    return {std::sin(fAngle), -std::cos(fAngle)};
}

QString Text(const Item &cItem)
{
    QString sText = cItem.label().toQString();
    if (cItem.isCheckable() && cItem.isChecked())
        sText = QStringLiteral("\u2713 ") + sText;
    if (cItem.hasMenu() || cItem.hasMarkingMenu())
        sText += QStringLiteral(" \u25B8");
    return sText;
}

bool Choosable(const Item *pItem)
{
    return pItem && pItem->isVisible() && pItem->isEnabled() && !pItem->isSeparator();
}

} // namespace

RadialPopup::RadialPopup(MarkingMenu *pMenu, const QPoint &cCentre)
    : QWidget(nullptr, Qt::Popup | Qt::FramelessWindowHint), m_pMenu(pMenu), m_cCentre(s_iReach, s_iReach)
{
    setObjectName(QStringLiteral("markingMenuWindow"));
    // Controller::popup keeps this window on its stack, so closing must not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);
    // Without tracking, moves arrive only while a button is held, and hovering would open nothing.
    setMouseTracking(true);
    Lay();
    move(cCentre - m_cCentre);
}

RadialPopup::~RadialPopup() = default;

int RadialPopup::WedgeAt(const QPoint &cOffset)
{
    const double fDistance = std::hypot(double(cOffset.x()), double(cOffset.y()));
    if (fDistance < s_iDeadZone || fDistance > s_iReach)
        return -1;
    // Passing x first and -y second measures the angle clockwise from the top: an offset of (50,
    // 0) gives 90 degrees, place 2.
    double fAngle = std::atan2(double(cOffset.x()), double(-cOffset.y())) * 180.0 / std::numbers::pi;
    if (fAngle < 0)
        fAngle += 360.0;
    // Rounding centres each wedge on its direction, 22.5 degrees to either side. The remainder
    // folds the last half wedge back to the top: 350 / 45 rounds to 8, which becomes place 0.
    return int(std::lround(fAngle / 45.0)) % 8;
}

void RadialPopup::Lay()
{
    m_aRows.clear();
    // Submenus already open survive a new layout; a menu without overflow has no lists at all.
    m_aOpenLists.resize(m_pMenu->hasOverflowMenu() ? std::max<size_t>(m_aOpenLists.size(), 1) : 0);
    // Slot 0 is null after mouseMoveEvent has cleared the lists, and is filled here before the
    // loop reads it.
    if (!m_aOpenLists.empty())
        m_aOpenLists[0] = m_pMenu->overflowMenu();
    int iTop = 2 * s_iReach;
    int iBottom = iTop;
    for (size_t iColumn = 0; iColumn < m_aOpenLists.size(); ++iColumn)
    {
        // The first column starts at 260, just under the radial square. A submenu opened from the
        // third row, with no separator above, starts at 260 + 2 × 22 = 304.
        int iY = iTop;
        for (int i = 0; i < m_aOpenLists[iColumn]->itemCount(); ++i)
        {
            Item *pItem = m_aOpenLists[iColumn]->itemAt(i);
            if (!pItem->isVisible())
                continue;
            const int iHeight = pItem->isSeparator() ? 6 : s_iRowHeight;
            m_aRows.push_back({pItem, QRect(int(iColumn) * s_iColumnWidth, iY, s_iColumnWidth, iHeight), int(iColumn)});
            iY += iHeight;
        }
        iBottom = std::max(iBottom, iY);
        // The next column starts beside the row that opened it.
        if (iColumn + 1 < m_aOpenLists.size())
            for (const Row &cRow : m_aRows)
                if (cRow.m_pItem->menu() == m_aOpenLists[iColumn + 1])
                    iTop = cRow.m_cRect.top();
    }
    // Two columns need 340 pixels, more than the 260 of the radial square; a single one fits
    // within it.
    resize(std::max(2 * s_iReach, int(m_aOpenLists.size()) * s_iColumnWidth), iBottom + 2);
}

Item *RadialPopup::RadialItemAt(const QPoint &cPosition) const
{
    // The point (130, 260) is exactly 130 from the centre and would still count as a wedge, but it
    // belongs to the first row.
    if (cPosition.y() >= 2 * s_iReach)
        return nullptr;
    const int iPlace = WedgeAt(cPosition - m_cCentre);
    Item *pItem = iPlace < 0 ? nullptr : m_pMenu->item(Position(iPlace));
    return Choosable(pItem) ? pItem : nullptr;
}

const RadialPopup::Row *RadialPopup::RowAt(const QPoint &cPosition) const
{
    // Separators and disabled rows are found too; callers filter with Choosable.
    for (const Row &cRow : m_aRows)
        if (cRow.m_cRect.contains(cPosition))
            return &cRow;
    return nullptr;
}

void RadialPopup::mouseMoveEvent(QMouseEvent *pEvent)
{
    const QPoint cAt = pEvent->position().toPoint();
    Item *pItem = RadialItemAt(cAt);
    if (pItem && pItem->hasMarkingMenu())
    {
        // The submenu opens where its wedge was entered.
        const QPoint cGlobal = pEvent->globalPosition().toPoint();
        m_pMenu = pItem->markingMenu();
        m_aOpenLists.clear();
        m_pHighlighted = nullptr;
        Lay();
        // This puts the pointer at the new centre, inside the dead zone, so nothing in the submenu
        // is chosen until it moves outwards.
        move(cGlobal - m_cCentre);
        update();
        return;
    }
    // A point on no row leaves the open submenus as they are.
    if (const Row *pRow = RowAt(cAt))
    {
        pItem = Choosable(pRow->m_pItem) ? pRow->m_pItem : nullptr;
        // A linear submenu opens beside its row, closing those opened further right.
        m_aOpenLists.resize(size_t(pRow->m_iColumn) + 1);
        if (pItem && pItem->hasMenu())
            m_aOpenLists.push_back(pItem->menu());
        // Lay rebuilds m_aRows, so pRow is invalid from here on.
        Lay();
    }
    if (pItem != m_pHighlighted)
    {
        m_pHighlighted = pItem;
        update();
    }
}

void RadialPopup::mouseReleaseEvent(QMouseEvent *pEvent)
{
    const QPoint cAt = pEvent->position().toPoint();
    Item *pItem = RadialItemAt(cAt);
    if (!pItem)
        if (const Row *pRow = RowAt(cAt))
            pItem = Choosable(pRow->m_pItem) ? pRow->m_pItem : nullptr;
    // Releasing over a submenu's entry keeps the menu open on it.
    if (pItem && (pItem->hasMenu() || pItem->hasMarkingMenu()))
        return;
    // Releasing over the dead zone, a separator or a disabled entry arrives here with null and
    // cancels.
    Finish(pItem);
}

void RadialPopup::mousePressEvent(QMouseEvent *pEvent)
{
    if (!rect().contains(pEvent->position().toPoint()))
        Finish(nullptr);
}

void RadialPopup::keyPressEvent(QKeyEvent *pEvent)
{
    if (pEvent->key() == Qt::Key_Escape)
        Finish(nullptr);
}

void RadialPopup::closeEvent(QCloseEvent *pEvent)
{
    // A press outside closes a pop-up window: that cancels.
    QWidget::closeEvent(pEvent);
    // Finish may have ended the menu already; the flag keeps finished from being emitted twice.
    if (!m_bFinished)
    {
        m_bFinished = true;
        emit finished();
    }
}

void RadialPopup::Cancel()
{
    Finish(nullptr);
}

void RadialPopup::Finish(Item *pChosen)
{
    if (m_bFinished)
        return;
    // Set before hide, so that a close event arriving later finds the menu already ended.
    m_bFinished = true;
    m_pChosen = pChosen;
    hide();
    emit finished();
}

void RadialPopup::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    cPainter.setRenderHint(QPainter::Antialiasing);
    cPainter.fillRect(rect(), QColor(45, 45, 45));
    cPainter.setPen(QColor(140, 140, 140));
    cPainter.drawEllipse(m_cCentre, s_iDeadZone, s_iDeadZone);
    const QFontMetrics cMetrics(font());
    for (int iPlace = 0; iPlace < s_iPositionCount; ++iPlace)
    {
        const Item *pItem = m_pMenu->item(Position(iPlace));
        if (!pItem || !pItem->isVisible())
            continue;
        const QPointF cAt = QPointF(m_cCentre) + Direction(iPlace) * s_iLabelRadius;
        const QString sText = Text(*pItem);
        QRect cBox(0, 0, cMetrics.horizontalAdvance(sText) + 12, s_iRowHeight);
        cBox.moveCenter(cAt.toPoint());
        cPainter.setPen(QColor(140, 140, 140));
        cPainter.setBrush(pItem == m_pHighlighted ? QColor(60, 110, 160) : QColor(70, 70, 70));
        cPainter.drawRoundedRect(cBox, 4, 4);
        // Drawn after the box and before the text, so the line covers the box's fill but not its
        // label.
        cPainter.drawLine(m_cCentre + (Direction(iPlace) * s_iDeadZone).toPoint(), cBox.center());
        cPainter.setPen(pItem->isEnabled() ? QColor(230, 230, 230) : QColor(120, 120, 120));
        const QIcon cIcon(pItem->icon().toQString());
        // The 16-pixel icon sits outside the box, leaving a gap of 2 pixels to its left edge.
        if (!cIcon.isNull())
            cIcon.paint(&cPainter, QRect(cBox.left() - 18, cBox.top() + 3, 16, 16));
        cPainter.drawText(cBox, Qt::AlignCenter, sText);
    }
    for (const Row &cRow : m_aRows)
    {
        if (cRow.m_pItem->isSeparator())
        {
            cPainter.setPen(QColor(110, 110, 110));
            cPainter.drawLine(cRow.m_cRect.left() + 4, cRow.m_cRect.center().y(), cRow.m_cRect.right() - 4, cRow.m_cRect.center().y());
            continue;
        }
        cPainter.fillRect(cRow.m_cRect, cRow.m_pItem == m_pHighlighted ? QColor(60, 110, 160) : QColor(55, 55, 55));
        cPainter.setPen(cRow.m_pItem->isEnabled() ? QColor(230, 230, 230) : QColor(120, 120, 120));
        cPainter.drawText(cRow.m_cRect.adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft, Text(*cRow.m_pItem));
    }
}

} // namespace Radialcmd
