/*
 * Keeps a list of HTML messages, fades them with a timer and paints them over a camera view.
 * AddMessage parses and measures a text, makes older messages at the same position vanish and
 * starts the timer; updateHUD then moves every message through its states by elapsed time and
 * deletes those that have faded out. Draw places messages lazily and paints them with an opacity
 * taken from their progress. The list owns its messages, and the timer runs exactly while the list
 * has entries.
 */
#include "render/HUD.h"

#include "Kernel.h"
#include "Preferences.h"
#include "render/CameraView.h"

#include <QtCore/QTimer>
#include <QtGui/QPainter>
#include <QtGui/QTextDocument>

#include <algorithm>
#include <memory>

namespace kalvex {

HUD::HUD(GUI::CameraView *pView) : m_pView(pView), m_pTimer(new QTimer(this))
{
    m_pTimer->setInterval(s_iTimerInterval);
    m_pTimer->setSingleShot(false);
    connect(m_pTimer, &QTimer::timeout, this, &HUD::updateHUD);
    if (m_pView)
    {
        m_iWidth = m_pView->width();
        m_iHeight = m_pView->height();
    }
    // The clock must be started before Now is asked, since Now reads it as long as no replacement
    // clock is set.
    m_cElapsed.start();
    m_iLastUpdate = Now();
    m_sStyleSheet = QStringLiteral("body { color:#FFFFFF; font-size:10pt; font-weight: bold; }\t"
                                   "h1 { font-size:12pt }\t"
                                   "b { color:#FFFF66; }");
}

HUD::~HUD()
{
    for (HUDMessage *pMessage : m_aMessages)
        delete pMessage;
    m_aMessages.Clear();
}

qint64 HUD::Now() const
{
    return m_fNow ? m_fNow() : m_cElapsed.elapsed();
}

void HUD::SetClock(std::function<qint64()> fNow)
{
    m_fNow = std::move(fNow);
    // The new clock may count from another origin, so the old reading is useless; keeping it could
    // make the next step jump by any amount.
    m_iLastUpdate = Now();
}

bool HUD::IsTimerRunning() const
{
    return m_pTimer->isActive();
}

void HUD::AddMessage(int iCategory, int iAutoHide, int iPosition, const QString &sText, QPoint cPoint, int iInitialState)
{
    const QString sHtml = QStringLiteral("<body>") + sText + QStringLiteral("</body>");
    // The HTML is parsed once, into the document the new message would draw; the comparison
    // with the messages already shown reads its plain text (the style sheet changes no text).
    auto pMessage = std::make_unique<HUDMessage>();
    pMessage->m_cDocument.setDefaultStyleSheet(m_sStyleSheet);
    pMessage->m_cDocument.setHtml(sHtml);
    const QString sPlain = pMessage->m_cDocument.toPlainText();
    for (HUDMessage *pShown : m_aMessages)
        if (pShown->m_iPosition == iPosition && pShown->m_cDocument.toPlainText() == sPlain)
        {
            // Progress is left as it is: a message caught fading out at 0.4 counts as having been
            // shown for 0.4 of its 2 s, so an auto-hiding one stays another 1.2 s. The timer
            // already runs because the list is not empty.
            pShown->m_iState = Shown;
            return;
        }
    // This must come before the new message joins the list, or it would be told to vanish as well.
    HideMessages(iPosition, true);

    pMessage->m_iCategory = iCategory;
    pMessage->m_iAutoHide = iAutoHide;
    pMessage->m_iState = iInitialState;
    pMessage->m_iPosition = iPosition;
    // A view without a size yet gives no fraction rather than an infinite one.
    pMessage->m_fXFraction = m_iWidth > 0 ? double(float(cPoint.x()) / float(m_iWidth)) : 0.0;
    pMessage->m_fYFraction = m_iHeight > 0 ? double(float(cPoint.y()) / float(m_iHeight)) : 0.0;
    // Without a text width the document reports its natural size, so short texts keep a tight
    // frame and only wider ones are wrapped at the maximum.
    QSize cSize = pMessage->m_cDocument.size().toSize();
    if (cSize.width() > s_iMaximumTextWidth)
    {
        pMessage->m_cDocument.setTextWidth(s_iMaximumTextWidth);
        cSize = pMessage->m_cDocument.size().toSize();
    }
    pMessage->m_cTextRect = QRect(QPoint(0, 0), cSize);

    // When the list cannot grow the message is dropped rather than left unowned.
    if (m_aMessages.Add(pMessage.get()) == ~uint32_t(0))
        return;
    // The list owns the message from here on; until this point the unique_ptr frees it on every
    // way out.
    pMessage.release();
    if (!m_pTimer->isActive())
    {
        // The last reading dates from before the timer stopped. After 10 s of idling, the first
        // step would otherwise count those 10 s and finish the 0.5 s fade-in at once.
        m_iLastUpdate = Now();
        m_pTimer->start();
    }
}

void HUD::HideMessages(int iPosition, bool bFast)
{
    for (HUDMessage *pMessage : m_aMessages)
    {
        if (pMessage->m_iPosition != iPosition)
            continue;
        // While shown, progress measures time, so it is turned into full opacity before the fade.
        // A message still fading in keeps its value: at 0.3 it vanishes within 60 ms.
        if (pMessage->m_iState == Shown)
            pMessage->m_fProgress = 1.0;
        pMessage->m_iState = bFast ? Vanishing : FadingOut;
    }
}

void HUD::Clear()
{
    for (HUDMessage *pMessage : m_aMessages)
        delete pMessage;
    m_aMessages.Clear();
    m_pTimer->stop();
}

bool HUD::IsDrawn(int iCategory)
{
    // Without preferences only the Always category is drawn.
    const Preferences *pPreferences = Kernel()->Preferences();
    switch (iCategory)
    {
    case Information:
        return pPreferences && pPreferences->hudinfomessage.Value();
    case Help:
        return pPreferences && pPreferences->hudhelpmessage.Value();
    case Always:
        return true;
    default:
        return false;
    }
}

void HUD::Place(HUDMessage &cMessage, int iWidth, int iHeight)
{
    QRect &cText = cMessage.m_cTextRect;
    const int w = cText.width();
    const int h = cText.height();
    // The first switch sets the row and the second the column. In an 800 × 600 view a 200 × 40
    // text at position 4 gets top 300 - 20 = 280 and left 400 - 100 = 300. Position 9 adds the
    // frame width so that the frame's corner, not the text's, lands on the point: a fraction of
    // 0.25 gives frame left 200 and text left 205.
    switch (cMessage.m_iPosition)
    {
    case 3:
    case 4:
    case 5:
        cText.moveTop(iHeight / 2 - h / 2);
        break;
    case 6:
    case 7:
    case 8:
        cText.moveBottom(iHeight - s_iMargin);
        break;
    case 9:
        cText.moveTop(int(double(iHeight) * cMessage.m_fYFraction) + s_iFrame);
        break;
    default:
        cText.moveTop(s_iMargin);
        break;
    }
    switch (cMessage.m_iPosition)
    {
    case 1:
    case 4:
    case 7:
        cText.moveLeft(iWidth / 2 - w / 2);
        break;
    case 2:
    case 5:
    case 8:
        cText.moveRight(iWidth - s_iMargin);
        break;
    case 9:
        cText.moveLeft(int(double(iWidth) * cMessage.m_fXFraction) + s_iFrame);
        break;
    default:
        cText.moveLeft(s_iMargin);
        break;
    }
    cMessage.m_cFrameRect = cText.adjusted(-s_iFrame, -s_iFrame, s_iFrame, s_iFrame);
}

void HUD::Draw(QPainter *pPainter)
{
    if (!pPainter)
        return;
    // Qt 6 antialiases at high quality whenever antialiasing is on.
    pPainter->setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    bool bPlaceAll = false;
    if (m_pView && (m_pView->width() != m_iWidth || m_pView->height() != m_iHeight))
    {
        m_iWidth = m_pView->width();
        m_iHeight = m_pView->height();
        bPlaceAll = true;
    }
    QPen cPen(QColor(64, 64, 64, 128), 3.0, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin);
    const QBrush cBrush(QColor(128, 128, 128, 128), Qt::SolidPattern);
    for (HUDMessage *pMessage : m_aMessages)
    {
        pPainter->setOpacity(pMessage->m_iState == Shown ? 1.0 : pMessage->m_fProgress);
        const QRect &cFrame = pMessage->m_cFrameRect;
        // A new message has an inverted frame rectangle and is therefore placed on its first
        // painting. The reference cFrame sees the result.
        if (bPlaceAll || cFrame.left() > cFrame.right() || cFrame.top() > cFrame.bottom())
            Place(*pMessage, m_iWidth, m_iHeight);
        if (!IsDrawn(pMessage->m_iCategory))
            continue;
        pPainter->setPen(cPen);
        pPainter->setBrush(cBrush);
        // Roundness relative to the size gives every frame corners of the same radius.
        pPainter->drawRoundedRect(cFrame, 2000 / std::max(cFrame.width(), 1), 2000 / std::max(cFrame.height(), 1),
                                  Qt::RelativeSize);
        pPainter->translate(pMessage->m_cTextRect.topLeft());
        pMessage->m_cDocument.drawContents(pPainter);
        // Takes back the shift to the text, so that the next message's frame is again drawn in
        // view coordinates.
        pPainter->resetTransform();
    }
}

void HUD::Remove(HUDMessage *pMessage)
{
    m_aMessages.Remove(pMessage);
    delete pMessage;
}

void HUD::RequestRepaint()
{
    ++m_iRepaintRequests;
    if (m_pView)
        m_pView->update();
}

void HUD::updateHUD()
{
    const qint64 iNow = Now();
    const double dt = double(iNow - m_iLastUpdate);
    m_iLastUpdate = iNow;
    bool bRepaint = false;
    uint32_t i = 0;
    while (i < m_aMessages.ItemCount())
    {
        HUDMessage *pMessage = m_aMessages[i];
        switch (pMessage->m_iState)
        {
        case FadingIn:
            // Steps follow the measured time, not the number of ticks: 25 ms add 0.05, and a late
            // tick adds more.
            pMessage->m_fProgress += dt / 500.0;
            if (pMessage->m_fProgress >= 1.0)
            {
                pMessage->m_iState = Shown;
                // From here progress counts the time shown, so it starts again at zero.
                pMessage->m_fProgress = 0.0;
            }
            bRepaint = true;
            break;
        case Shown:
            pMessage->m_fProgress += dt / 2000.0;
            if (pMessage->m_fProgress >= 1.0 && pMessage->m_iAutoHide)
            {
                pMessage->m_iState = FadingOut;
                pMessage->m_fProgress = 1.0;
            }
            break;
        case FadingOut:
            pMessage->m_fProgress -= dt / 2000.0;
            bRepaint = true;
            break;
        case Vanishing:
            pMessage->m_fProgress -= dt / 200.0;
            bRepaint = true;
            break;
        default:
            break;
        }
        // The state is checked too, because progress means opacity only in these two states.
        if ((pMessage->m_iState == FadingOut || pMessage->m_iState == Vanishing) && pMessage->m_fProgress < 0.0)
        {
            // The walk goes on with the entry that moved into this place.
            Remove(pMessage);
            if (m_aMessages.ItemCount() == 0)
                m_pTimer->stop();
            continue;
        }
        ++i;
    }
    if (bRepaint)
        RequestRepaint();
}

} // namespace kalvex
