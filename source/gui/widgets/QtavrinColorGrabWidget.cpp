/*
 * Lets the user pick a colour from a screenshot shown full screen. Grab takes the picture, shows
 * the widget and waits in a local event loop until a mouse release or Escape calls Finish, which
 * records the outcome and ends the loop. An installed presenter takes the place of that loop and
 * acts on the widget directly.
 */
#include "gui/widgets/QtavrinColorGrabWidget.h"

#include "foundation/Interactivity.h"

#include <QtCore/QEventLoop>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <utility>

namespace {

// A local static is built on first use, so the presenter can be installed at any point of
// start-up.
QtavrinColorGrabWidget::Presenter &InstalledPresenter()
{
    static QtavrinColorGrabWidget::Presenter s_fPresenter;
    return s_fPresenter;
}

/// The swatch that follows the cursor: its side and its offset from the hot spot.
constexpr int s_iSwatchSide = 24;
constexpr int s_iSwatchOffset = 16;

} // namespace

QtavrinColorGrabWidget::Presenter QtavrinColorGrabWidget::SetPresenter(Presenter fPresenter)
{
    return std::exchange(InstalledPresenter(), std::move(fPresenter));
}

bool QtavrinColorGrabWidget::Grab(kalvex::Color &ioColour)
{
    const Presenter &fPresenter = InstalledPresenter();
    if (!fPresenter && kalvex::detail::IsNonInteractive())
        return false;
    // Without a primary screen the image stays null: no position in it is valid, so no swatch is
    // drawn and a release picks nothing.
    QImage cScreen;
    if (QScreen *pScreen = QGuiApplication::primaryScreen())
        cScreen = pScreen->grabWindow(0).toImage();
    QtavrinColorGrabWidget cWidget(cScreen);
    if (fPresenter)
        fPresenter(cWidget);
    else
    {
        QEventLoop cLoop;
        cWidget.m_pLoop = &cLoop;
        cWidget.showFullScreen();
        cWidget.grabMouse(Qt::CrossCursor);
        cWidget.grabKeyboard();
        // quit() has no effect on a loop that is not running yet. If the grab already ended while
        // the window was being shown, exec() would wait for an end that has passed.
        if (!cWidget.m_bFinished)
            cLoop.exec();
        cWidget.releaseKeyboard();
        cWidget.releaseMouse();
        // cLoop ends with this block but cWidget lives on, so the pointer must not stay behind.
        cWidget.m_pLoop = nullptr;
    }
    if (!cWidget.m_bPicked)
        return false;
    ioColour = cWidget.m_cPicked;
    return true;
}

QtavrinColorGrabWidget::QtavrinColorGrabWidget(const QImage &cScreen)
    : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_cScreen(cScreen)
{
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    if (!m_cScreen.isNull())
        resize(m_cScreen.size());
}

QtavrinColorGrabWidget::~QtavrinColorGrabWidget() = default;

void QtavrinColorGrabWidget::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    cPainter.drawImage(0, 0, m_cScreen);
    // pixelColor() needs a position inside the image. With the cursor at (100, 50), the swatch
    // starts at (116, 66), clear of the pixel it shows.
    if (m_cScreen.valid(m_cCursor))
    {
        const QRect cSwatch(m_cCursor + QPoint(s_iSwatchOffset, s_iSwatchOffset), QSize(s_iSwatchSide, s_iSwatchSide));
        cPainter.fillRect(cSwatch, m_cScreen.pixelColor(m_cCursor));
        cPainter.setPen(Qt::black);
        cPainter.drawRect(cSwatch);
    }
}

void QtavrinColorGrabWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    m_cCursor = pEvent->position().toPoint();
    update();
}

void QtavrinColorGrabWidget::mouseReleaseEvent(QMouseEvent *pEvent)
{
    const QPoint cAt = pEvent->position().toPoint();
    // A release outside the picture (no screenshot) picks nothing.
    if (!m_cScreen.valid(cAt))
    {
        Finish(false);
        return;
    }
    const QColor cColour = m_cScreen.pixelColor(cAt);
    // The channels become fractions from 0 to 1: 255 gives 1.0 and 51 gives 0.2.
    m_cPicked = kalvex::Color(float(cColour.redF()), float(cColour.greenF()), float(cColour.blueF()), float(cColour.alphaF()));
    Finish(true);
}

void QtavrinColorGrabWidget::keyPressEvent(QKeyEvent *pEvent)
{
    if (pEvent->key() == Qt::Key_Escape)
        Finish(false);
    else
        QWidget::keyPressEvent(pEvent);
}

void QtavrinColorGrabWidget::Finish(bool bPicked)
{
    // The first outcome stands; a later release or Escape changes nothing.
    if (m_bFinished)
        return;
    m_bPicked = bPicked;
    m_bFinished = true;
    hide();
    if (m_pLoop)
        m_pLoop->quit();
}
