/*
 * Makes a titled, collapsible section out of a host widget: a header sits above a frame, and the
 * frame's inner layout holds the content. While the constructor runs, this object acts as an
 * ordinary QVBoxLayout so that the frame can be added; afterwards addItem, itemAt, takeAt and
 * count work on the inner layout. setGeometry and sizeHint place and measure header and frame by
 * hand, using the header height and the collapsed state that the setters keep.
 */
#include "gui/brushes/colour/QorvtFrameLayout.h"

#include "gui/brushes/colour/QorvtFrameLayoutHeader.h"

#include <QtWidgets/QFrame>
#include <QtWidgets/QStyle>
#include <QtWidgets/QWidget>

namespace {

// Marks the parts the section builds for itself; getChildren leaves out widgets that carry this
// name.
const QString s_sInternalName = QStringLiteral("tavrinLayoutInternalWidget");
constexpr int s_iLargestSize = 16777215;

} // namespace

QorvtFrameLayout::QorvtFrameLayout(QWidget *pHost) : QVBoxLayout(pHost)
{
    m_pHeader = new QorvtFrameLayoutHeader(this, pHost);
    m_pHeader->setObjectName(s_sInternalName);
    m_pHeader->move(0, 0);
    // The height follows the point size: a 9 point font gives a header of 18 pixels.
    m_iHeaderHeight = m_pHeader->font().pointSize() + 9;

    m_pFrame = new QFrame(pHost);
    m_pFrame->setObjectName(s_sInternalName);
    m_pFrame->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    addWidget(m_pFrame);

    m_pInner = new QVBoxLayout(m_pFrame);
    m_pInner->setObjectName(s_sInternalName);

    setProperty("hasMarginsSet", true);
    if (pHost)
        pHost->setSizePolicy(QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding);
    // The frame must have been added before this switch, since later additions go to the inner
    // layout, that is, into the frame itself.
    m_bConstructing = false;
    showTitle();
}

void QorvtFrameLayout::setTitle(const QString &sTitle)
{
    m_sTitle = sTitle;
    repaintHeader();
}

void QorvtFrameLayout::setCollapsible(bool bCollapsible)
{
    m_bCollapsible = bCollapsible;
    repaintHeader();
}

void QorvtFrameLayout::setCollapsed(bool bCollapsed)
{
    if (!m_bCollapsible || bCollapsed == m_bCollapsed)
        return;
    m_bCollapsed = bCollapsed;
    // Measured while the children still show, because hidden widgets drop out of a layout's
    // minimum size; sizeHint uses this width so that collapsing does not narrow the section.
    if (bCollapsed)
        m_cRememberedSize = m_pInner->minimumSize();
    for (int i = 0; i < m_pInner->count(); ++i)
        if (QWidget *pWidget = m_pInner->itemAt(i)->widget())
        {
            pWidget->setVisible(!bCollapsed);
            if (!bCollapsed && pWidget->layout())
                pWidget->layout()->invalidate();
        }
    if (QWidget *pHost = parentWidget())
    {
        pHost->setMaximumHeight(bCollapsed ? m_iHeaderHeight : s_iLargestSize);
        pHost->update();
    }
    invalidate();
}

void QorvtFrameLayout::showTitle()
{
    m_pHeader->show();
    updateMargins();
}

void QorvtFrameLayout::hideTitle()
{
    m_pHeader->hide();
    updateMargins();
}

bool QorvtFrameLayout::isTitleVisible() const
{
    // Asks whether the header itself was hidden; isVisible would also be false while the host is
    // not yet on screen.
    return !m_pHeader->isHidden();
}

void QorvtFrameLayout::setTitleIndent(int iIndent)
{
    m_iTitleIndent = iIndent;
    repaintHeader();
}

void QorvtFrameLayout::setTitleFont(const QFont &cFont)
{
    m_pHeader->setFont(cFont);
    m_iHeaderHeight = cFont.pointSize() + 9;
    updateMargins();
    repaintHeader();
}

QFont QorvtFrameLayout::titleFont() const
{
    return m_pHeader->font();
}

void QorvtFrameLayout::setBorderStyle(int iStyle)
{
    m_iBorderStyle = iStyle;
    if (!m_bConstructing)
        applyBorder(iStyle);
}

void QorvtFrameLayout::setBorderVisible(bool bVisible)
{
    m_bBorderVisible = bVisible;
    // 4 lies past the four shapes, so applyBorder draws no frame, and the chosen style stays
    // stored for the next time the border is shown.
    applyBorder(bVisible ? m_iBorderStyle : 4);
}

void QorvtFrameLayout::setMarginWidth(int iMargin)
{
    m_iMarginWidth = iMargin;
    updateMargins();
}

void QorvtFrameLayout::setMarginHeight(int iMargin)
{
    m_iMarginHeight = iMargin;
    updateMargins();
}

QObjectList QorvtFrameLayout::getChildren() const
{
    QObjectList aChildren;
    for (int i = 0; i < m_pInner->count(); ++i)
        if (QWidget *pWidget = m_pInner->itemAt(i)->widget(); pWidget && pWidget->objectName() != s_sInternalName)
            aChildren.append(pWidget);
    return aChildren;
}

void QorvtFrameLayout::addItem(QLayoutItem *pItem)
{
    if (m_bConstructing)
    {
        // A host that lays out its own children has handed over the section's parts already.
        if (QWidget *pWidget = pItem->widget(); pWidget && QVBoxLayout::indexOf(pWidget) >= 0)
            delete pItem;
        else
            QVBoxLayout::addItem(pItem);
        return;
    }
    // The item that wraps a widget can go: addWidget makes a new one and moves the widget under
    // the frame. An item without a widget, such as a spacer, is deleted and adds nothing.
    QWidget *pWidget = pItem->widget();
    delete pItem;
    if (!pWidget)
        return;
    m_pInner->addWidget(pWidget);
    if (m_bCollapsed)
        pWidget->hide();
}

QLayoutItem *QorvtFrameLayout::itemAt(int iIndex) const
{
    if (m_bConstructing)
        return QVBoxLayout::itemAt(iIndex);
    return m_pInner ? m_pInner->itemAt(iIndex) : nullptr;
}

QLayoutItem *QorvtFrameLayout::takeAt(int iIndex)
{
    if (m_bConstructing)
        return QVBoxLayout::takeAt(iIndex);
    return m_pInner ? m_pInner->takeAt(iIndex) : nullptr;
}

int QorvtFrameLayout::count() const
{
    if (m_bConstructing)
        return QVBoxLayout::count();
    return m_pInner ? m_pInner->count() : 0;
}

void QorvtFrameLayout::setGeometry(const QRect &cRect)
{
    // Calls QLayout directly, past the box arrangement, and places both parts in the host's
    // coordinates. At 200 by 100 with a header of 18, the frame covers rows 18 to 99.
    QLayout::setGeometry(cRect);
    const bool bHeader = m_pHeader && !m_pHeader->isHidden();
    if (bHeader)
        m_pHeader->setGeometry(0, 0, cRect.width(), m_iHeaderHeight);
    if (m_pFrame && !m_pFrame->isHidden())
    {
        const int iTop = bHeader ? m_iHeaderHeight : 0;
        m_pFrame->setGeometry(QRect(QPoint(0, iTop), QPoint(cRect.width() - 1, cRect.height() - 1)));
    }
}

QSize QorvtFrameLayout::sizeHint() const
{
    QSize cHint(0, 0);
    if (!m_bConstructing && m_pInner)
    {
        // With an inner minimum of 120 by 60, a frame width of 1 and a header of 18, the hint is
        // 122 by 80, or wider if the title needs it; collapsed, the height is just the 18.
        const QSize cInner = m_pInner->minimumSize();
        cHint = cHint.expandedTo(m_bCollapsed ? QSize(m_cRememberedSize.width(), cInner.height()) : cInner);
        const int iFrame = 2 * m_pFrame->frameWidth();
        cHint += QSize(iFrame, iFrame);
    }
    else
        cHint = cHint.expandedTo(QVBoxLayout::minimumSize());
    if (m_pHeader && !m_pHeader->isHidden())
    {
        const QStyle *pStyle = m_pHeader->style();
        const int iOffset = 2 * pStyle->pixelMetric(QStyle::PM_ButtonMargin) + (m_bCollapsible ? m_iHeaderHeight - 2 : 0);
        const int iText = QFontMetrics(m_pHeader->font()).boundingRect(QRect(), Qt::AlignCenter | Qt::TextSingleLine, m_sTitle).width();
        cHint.setWidth(std::max(cHint.width(), iOffset + iText));
        if (!m_bConstructing && m_pInner)
            cHint.setHeight(cHint.height() + m_iHeaderHeight);
        if (m_bCollapsed)
            cHint.setHeight(m_iHeaderHeight);
    }
    return cHint;
}

void QorvtFrameLayout::updateMargins()
{
    const bool bHeader = m_pHeader && !m_pHeader->isHidden();
    // The header is not an item of this layout, so the top margin reserves its room.
    setContentsMargins(0, bHeader ? m_iHeaderHeight : 0, 0, 0);
    if (m_pInner)
        m_pInner->setContentsMargins(m_iMarginWidth, m_iMarginHeight, m_iMarginWidth, m_iMarginHeight);
}

void QorvtFrameLayout::applyBorder(int iStyle)
{
    static const int s_aShapes[4] = {QFrame::Panel | QFrame::Sunken, QFrame::Panel | QFrame::Raised,
                                     QFrame::Box | QFrame::Sunken, QFrame::Box | QFrame::Raised};
    m_pFrame->setFrameStyle(iStyle >= 0 && iStyle < 4 ? s_aShapes[iStyle] : int(QFrame::NoFrame));
}

void QorvtFrameLayout::repaintHeader()
{
    if (m_pHeader)
        m_pHeader->update();
}
