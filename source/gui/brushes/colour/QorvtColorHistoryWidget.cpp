/*
 * Joins four child controls into one strip and relays their colour signals as its own. Colours
 * from outside go to the swatch, which holds both the current and the initial colour. acceptColor
 * compares these two to decide whether there is an edit to record in the queue. There is no layout
 * object: resizeEvent places the children.
 */
#include "gui/brushes/colour/QorvtColorHistoryWidget.h"

#include "gui/brushes/colour/QorvtColorEyeDropper.h"
#include "gui/brushes/colour/QorvtColorHistoryQueue.h"
#include "gui/brushes/colour/QorvtColorPickerSwatch.h"
#include "gui/brushes/colour/QorvtPrimaryColors.h"

#include <QtGui/QResizeEvent>

#include <algorithm>

QorvtColorHistoryWidget::QorvtColorHistoryWidget(QWidget *pParent)
    : QWidget(pParent),
      m_pEyeDropper(new QorvtColorEyeDropper(QIcon(QPixmap(QStringLiteral("Icons/dropper.png"))), this)),
      m_pPrimary(new QorvtPrimaryColors(this)), m_pQueue(new QorvtColorHistoryQueue(this)),
      m_pSwatch(new QorvtColorPickerSwatch(this))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_pPrimary->setTwoRowLayout(true);
    connect(m_pPrimary, &QorvtPrimaryColors::colorChanged, this, &QorvtColorHistoryWidget::colorChanged);
    connect(m_pEyeDropper, &QorvtColorEyeDropper::colorChanged, this, &QorvtColorHistoryWidget::colorChanged);
    connect(m_pQueue, &QorvtColorHistoryQueue::colorChanged, this, &QorvtColorHistoryWidget::colorChanged);
    connect(m_pSwatch, &QorvtColorPickerSwatch::colorChanged, this, &QorvtColorHistoryWidget::colorChanged);
    // These signals are relayed downwards: whoever emits them on the strip changes how the
    // eye-dropper button looks.
    connect(this, &QorvtColorHistoryWidget::eyeDropperBtnReleased, m_pEyeDropper,
            &QorvtColorEyeDropper::eyeDropperBtnReleased);
    connect(this, &QorvtColorHistoryWidget::eyeDropperBtnPressed, m_pEyeDropper,
            &QorvtColorEyeDropper::eyeDropperBtnPressed);
}

void QorvtColorHistoryWidget::setPickingEnabled(bool bEnabled)
{
    m_pQueue->setPickingEnabled(bEnabled);
    m_pPrimary->setPickingEnabled(bEnabled);
}

void QorvtColorHistoryWidget::newColor(const QorvtColor &c)
{
    m_pSwatch->newColor(c);
}

void QorvtColorHistoryWidget::colorChanging(const QorvtColor &c)
{
    m_pSwatch->colorChanging(c);
}

void QorvtColorHistoryWidget::acceptColor(const QorvtColor &c)
{
    const QorvtColor &cCurrent = m_pSwatch->currentColor();
    const QorvtColor &cInitial = m_pSwatch->initialColor();
    // Exact comparison, alpha included. When nothing was edited, the call ends here, and c does
    // not become the initial colour either.
    if (cCurrent.r == cInitial.r && cCurrent.g == cInitial.g && cCurrent.b == cInitial.b && cCurrent.a == cInitial.a)
        return;
    // The swatch's own colour goes into the queue, not c. It is read through a reference into the
    // swatch, so it must be recorded before setInitialColor changes the swatch. With the update
    // switch off, the queue is skipped but the initial colour still moves on.
    if (m_pQueue && m_bQueueUpdate)
        m_pQueue->acceptColor(cCurrent);
    m_pSwatch->setInitialColor(c);
}

void QorvtColorHistoryWidget::resizeEvent(QResizeEvent *pEvent)
{
    const int iWidth = pEvent->size().width();
    const int iHeight = pEvent->size().height();
    const QRect cContents = contentsRect();
    const int iBottom = cContents.bottom();
    const int iRight = cContents.right();
    // At 260 × 65 without margins, iA is 26 and iB is 65. The swatch then takes x 0 to 64, the
    // button is 26 pixels square at (78, 6), the fixed colours span x 119 to 259 and y 0 to 28,
    // and the queue spans x 67 to 259 and y 34 to 63.
    const int iA = std::max(2, iWidth / 10);
    const int iB = std::max(iHeight, 2 * iA);
    m_pSwatch->setGeometry(QRect(QPoint(0, 0), QPoint(iB - 1, iBottom - 1)));
    m_pEyeDropper->setGeometry(iB + iA / 2, 6, iA, iA);
    m_pPrimary->setGeometry(QRect(QPoint(iB + 2 * iA + 2, 0), QPoint(iRight, (iBottom - 1) / 2 - 3)));
    m_pQueue->setGeometry(QRect(QPoint(iB + 2, (iBottom - 1) / 2 + 3), QPoint(iRight, iBottom - 1)));
}
