/*
 * Lets the user pick a colour anywhere on the desktop and hands it to the caller of `grabColor`.
 * `exec` takes the screenshot and remembers the old colours before it shows the window, because
 * activating the window starts the mouse grab and the first move already pushes a colour. From
 * then on the event handlers do the work: moves pick and push, a release or Escape calls `finish`.
 * `m_bFinished` makes the handlers ignore input that arrives after the end. With a presenter
 * installed there is no event loop, and the result comes back through `m_iResult`.
 */
#include "gui/brushes/colour/QtavrinColorGrabWidget.h"

#include "BrushOperation.h"
#include "ImagePlaneInterface.h"
#include "Kernel.h"
#include "Scene.h"
#include "ViewPort.h"
#include "foundation/Interactivity.h"
#include "interaction/GUIInterface.h"
#include "gui/brushes/colour/QorvtColorPicker.h"
#include "render/SceneView.h"

#include <QtCore/QEventLoop>
#include <QtGui/QGuiApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPixmap>
#include <QtGui/QScreen>

#include <utility>

namespace {

const QString s_sColourAttribute = QStringLiteral("Color");

// Returned by reference, so that `SetPresenter` can exchange the one instance which `grabColor`
// and `exec` read.
QtavrinColorGrabWidget::Presenter &InstalledPresenter()
{
    static QtavrinColorGrabWidget::Presenter s_fPresenter;
    return s_fPresenter;
}

/// The colour picker while the controller asks for picked colours to be passed to it.
QorvtColorPicker *PushedPicker()
{
    // Looked up anew for each use, since the flag may change while the grab's event loop runs.
    GUI::Interface *pInterface = GUI::Interface::Current();
    return pInterface && pInterface->ColorPickerFlag ? pInterface->ColorPicker() : nullptr;
}

kalvex::BrushOperation *ActiveOperation()
{
    GUI::Interface *pInterface = GUI::Interface::Current();
    return pInterface ? pInterface->ActiveBrushOperation() : nullptr;
}

} // namespace

QtavrinColorGrabWidget::Presenter QtavrinColorGrabWidget::SetPresenter(Presenter fPresenter)
{
    return std::exchange(InstalledPresenter(), std::move(fPresenter));
}

bool QtavrinColorGrabWidget::grabColor(QorvtColor &outColour)
{
    QWidget *pMainWindow = kalvex::Kernel()->MainWindow();
    if (!pMainWindow)
        return false;
    // A presenter stands in for the user, so a non-interactive run is turned away only when none
    // is installed.
    if (!InstalledPresenter() && kalvex::detail::IsNonInteractive())
        return false;
    QtavrinColorGrabWidget cGrab(pMainWindow);
    if (cGrab.exec() == 0)
        return false;
    outColour = cGrab.m_cColor;
    return true;
}

// With -1, -1 Qt takes the centre of the pixmap as the cursor's hot spot, the point whose position
// the mouse events report.
QtavrinColorGrabWidget::QtavrinColorGrabWidget(QWidget *pParent)
    : QWidget(pParent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), m_cColor(Qt::black),
      m_cCursor(QPixmap(QStringLiteral("Icons/dropper.png")), -1, -1)
{
    // Moves reach the window without a held button too.
    setMouseTracking(true);
}

QtavrinColorGrabWidget::~QtavrinColorGrabWidget()
{
    // The mouse can still be grabbed here if the loop was left without `finish`, for example
    // because the application quit.
    if (mouseGrabber() == this)
        releaseMouse();
}

int QtavrinColorGrabWidget::exec()
{
    QRect cDesktop;
    QScreen *pPrimary = QGuiApplication::primaryScreen();
    // The union of all screens can start at negative coordinates: screens 1920 wide at x = -1920
    // and x = 0 give an origin of -1920 and a width of 3840. The origin is therefore kept along
    // with the picture.
    for (QScreen *pScreen : QGuiApplication::screens())
        cDesktop |= pScreen->geometry();
    m_pScreenshot = std::make_unique<QImage>();
    if (pPrimary && cDesktop.isValid())
        *m_pScreenshot = pPrimary->grabWindow(0, cDesktop.x(), cDesktop.y(), cDesktop.width(), cDesktop.height()).toImage();
    m_cScreenshotOrigin = cDesktop.topLeft();
    rememberColours();

    setWindowOpacity(0.);
    // A rectangle whose two corners are the same point is one pixel wide and high, not empty.
    setGeometry(QRect(QPoint(0, 0), QPoint(0, 0)));
    show();
    raise();
    // Without a window manager nothing else makes the window active, and the grab begins then.
    activateWindow();
    if (const Presenter &fPresenter = InstalledPresenter())
    {
        fPresenter(*this);
        // A presenter that returns without ending the grab counts as a cancel, so the window does
        // not stay open with the mouse held.
        if (!m_bFinished)
            finish(0);
        return m_iResult;
    }
    m_pLoop = new QEventLoop(this);
    return m_pLoop->exec(QEventLoop::AllEvents);
}

bool QtavrinColorGrabWidget::event(QEvent *pEvent)
{
    // The window can be activated more than once; the mouse is grabbed only if it is not held
    // already and the grab has not ended.
    if (pEvent->type() == QEvent::WindowActivate && mouseGrabber() != this && !m_bFinished)
        grabMouse(m_cCursor);
    return QWidget::event(pEvent);
}

void QtavrinColorGrabWidget::paintEvent(QPaintEvent *pEvent)
{
    QWidget::paintEvent(pEvent);
}

void QtavrinColorGrabWidget::mousePressEvent(QMouseEvent *)
{
}

void QtavrinColorGrabWidget::keyPressEvent(QKeyEvent *pEvent)
{
    if (pEvent->key() != Qt::Key_Escape || m_bFinished)
        return;
    restoreColours();
    finish(0);
}

void QtavrinColorGrabWidget::mouseReleaseEvent(QMouseEvent *pEvent)
{
    if (m_bFinished)
        return;
    // Picks at the release position itself, so a click without any earlier move still yields a
    // colour. It has to come before `finish`, after which `mouseMoveEvent` returns at once.
    mouseMoveEvent(pEvent);
    finish(m_pScreenshot ? 1 : 0);
    if (QorvtColorPicker *pPicker = PushedPicker())
        emit pPicker->eyeDropperBtnReleased();
}

void QtavrinColorGrabWidget::mouseMoveEvent(QMouseEvent *pEvent)
{
    if (m_bFinished)
        return;
    const QPoint cGlobal = pEvent->globalPosition().toPoint();
    // What is not available (view, camera, image plane) is simply not filled in. `cPlane` is
    // declared out here because `cScene` may point to it until `PickColour` has run.
    kalvex::colour::PickScene cScene;
    cScene.m_cGlobal = cGlobal;
    cScene.m_pScreenshot = m_pScreenshot.get();
    cScene.m_cScreenshotOrigin = m_cScreenshotOrigin;
    kalvex::colour::PickPlane cPlane;
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
    {
        cScene.m_cInView = pView->mapFromGlobal(cGlobal);
        cScene.m_cViewSize = pView->size();
        if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
            cScene.m_pCamera = pScene->ActiveCamera();
        if (kalvex::ImagePlaneInterface *pPlane = kalvex::ViewPort::ActiveImagePlane())
        {
            cPlane.m_pImage = pPlane->Image();
            if (cPlane.m_pImage)
            {
                cPlane.m_cImageToScreen = pPlane->ImageToScreenMatrix();
                cPlane.m_fDepth = pPlane->Depth();
                cScene.m_pPlane = &cPlane;
            }
        }
    }
    GUI::Interface *pInterface = GUI::Interface::Current();
    cScene.m_sChannel = kalvex::colour::PickChannel(pInterface ? pInterface->ActivePaintLayer() : nullptr);
    kalvex::colour::PickColour(cScene, m_cCopies, m_cColor);

    // Set even if neither the picker nor a brush takes the colour; `restoreColours` looks for both
    // again.
    m_bPushed = true;
    if (QorvtColorPicker *pPicker = PushedPicker())
        pPicker->SetColor(m_cColor);
    // The colour travels as text, red, green, blue and alpha parted by spaces: 0.5, 0.25, 1, 1
    // becomes "0.5 0.25 1 1".
    if (kalvex::BrushOperation *pOperation = ActiveOperation())
        GUI::Interface::SetAttributeByName(pOperation, s_sColourAttribute,
                                           QStringLiteral("%1 %2 %3 %4")
                                               .arg(double(m_cColor.r))
                                               .arg(double(m_cColor.g))
                                               .arg(double(m_cColor.b))
                                               .arg(double(m_cColor.a)));
}

void QtavrinColorGrabWidget::finish(int iCode)
{
    // Set first, because releasing the mouse and hiding the window can cause further events, and
    // `event` must not grab the mouse again.
    m_bFinished = true;
    m_iResult = iCode;
    if (mouseGrabber() == this)
        releaseMouse();
    hide();
    if (m_pLoop)
        m_pLoop->exit(iCode);
}

void QtavrinColorGrabWidget::rememberColours()
{
    // The plain pointer does not keep the brush alive, which is why `restoreColours` compares it
    // with the active brush before using it.
    m_pOperation = ActiveOperation();
    m_sOperationColour = m_pOperation ? GUI::Interface::AttributeByNameAsString(m_pOperation, s_sColourAttribute) : QString();
    QorvtColorPicker *pPicker = PushedPicker();
    m_bPickerColour = pPicker != nullptr;
    if (pPicker)
        m_cPickerColour = pPicker->currentColor();
}

void QtavrinColorGrabWidget::restoreColours()
{
    // Without a push nothing was changed, so there is nothing to put back.
    if (!m_bPushed)
        return;
    // Only the brush the grab began with gets its colour back, and only one that had a colour.
    if (m_pOperation && m_pOperation == ActiveOperation() && !m_sOperationColour.isEmpty())
        GUI::Interface::SetAttributeByName(m_pOperation, s_sColourAttribute, m_sOperationColour);
    if (m_bPickerColour)
        if (QorvtColorPicker *pPicker = PushedPicker())
            pPicker->SetColor(m_cPickerColour);
}
