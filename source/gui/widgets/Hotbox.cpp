/*
 * Runs the hot box as a modal overlay: `Exec` guards against re-entry and calls `Popup`, which
 * covers the screen, filters the application's events and blocks in a nested event loop. The
 * filter hands mouse and key events to the handlers here, which open menus or drag an active
 * function. Escape, the hotkey's release or the application's deactivation lead to `Close`, which
 * ends the loop and lets `Popup` return. `m_pLoop` tells whether it is open, `m_sActiveFunction`
 * whether a drag runs and `m_pRelease` whether a release still waits to be confirmed.
 */
#include "gui/widgets/Hotbox.h"

#include "Geometry.h"
#include "Kernel.h"
#include "PickHit.h"
#include "PickerLS.h"
#include "ScriptWriter.h"
#include "gui/widgets/MarkingMenuManager.h"
#include "gui/widgets/TemplateDocument.h"
#include "interaction/GUIInterface.h"
#include "interaction/MenuCheckMarks.h"
#include "mesh/XMesh.h"
#include "render/SceneView.h"

#include <QtCore/QEventLoop>
#include <QtCore/QFile>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

namespace GUI {
namespace {

constinit Hotbox *s_pHotbox = nullptr;
/// How long after the hotkey's release a press still counts as its repeat.
constexpr int s_iRepeatGapMs = 60;

/// Without a compositing manager the overlay cannot be see-through: it shows a snapshot of
/// the desktop under its circles instead.
bool Translucent()
{
    return false;
}

void ActivateMainWindow()
{
    if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
        pWindow->activateWindow();
}

/// A menu the manager believes shown but that its controller no longer has open is stale.
void DismissStaleMenu()
{
    MarkingMenuManager &cMenus = MarkingMenuManager::Instance();
    if (cMenus.IsShowing() && !cMenus.IsControllerActive())
        cMenus.Dismiss();
}

} // namespace

Hotbox::Hotbox(QWidget *pParent) : QWidget(pParent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    // Keyboard activation stays with the main window, which `Popup` also activates again after
    // showing the overlay.
    setAttribute(Qt::WA_ShowWithoutActivating);
    if (Translucent())
        setAttribute(Qt::WA_TranslucentBackground);
    else
        setAttribute(Qt::WA_NoSystemBackground);
    const QString sPath = QCoreApplication::applicationDirPath() + QStringLiteral("/Radialcmd/") + QLatin1String(s_aHotboxTemplateName);
    if (!QFile::exists(sPath))
        kalvex::Kernel()->Log(QStringLiteral("Hotbox template %1 not found\n").arg(sPath));
    m_aItems = ReadTemplate(sPath);
}

Hotbox::~Hotbox()
{
    if (m_pLoop)
        m_pLoop->exit();
    m_pLoop.reset();
    m_pSnapshot.reset();
    m_pRelease.reset();
    qApp->removeEventFilter(this);
    // The parent window may delete the hot box without `Reset`; clearing the pointer here lets the
    // next `Instance` build a new one instead of returning a dangling pointer.
    if (s_pHotbox == this)
        s_pHotbox = nullptr;
}

Hotbox &Hotbox::Instance()
{
    if (!s_pHotbox)
        s_pHotbox = new Hotbox(kalvex::Kernel()->MainWindow());
    return *s_pHotbox;
}

Hotbox *Hotbox::Existing()
{
    return s_pHotbox;
}

void Hotbox::Reset()
{
    delete s_pHotbox;
    s_pHotbox = nullptr;
}

bool Hotbox::Exec(int iX, int iY, int iCode)
{
    // `Popup` blocks until the hot box closes, so the flag stays set all that time. A hotkey press
    // that calls in again from the nested loop ends here and starts no second loop.
    if (m_bOpening)
        return true;
    m_bOpening = true;
    try
    {
        Popup(iX, iY, iCode);
    }
    catch (...) // the flag must not stay set; passed on unchanged
    {
        m_bOpening = false;
        throw;
    }
    m_bOpening = false;
    return true;
}

bool Hotbox::Popup(int iX, int iY, int iCode)
{
    const QPoint cGlobal(iX, iY);
    QScreen *pScreen = QGuiApplication::screenAt(cGlobal);
    if (!pScreen)
        return false;
    const QRect cScreen = pScreen->geometry();
    // Painting needs the centre relative to the overlay, hit testing the global one. On a screen
    // starting at (1920, 0), the point (2000, 300) gives the centre (80, 300).
    m_cCentre = cGlobal - cScreen.topLeft();
    m_cGlobalCentre = cGlobal;
    m_iHotkey = iCode;
    MarkingMenuManager &cMenus = MarkingMenuManager::Instance();
    // A stale menu uses up this call: it is dismissed and the hot box does not open.
    if (cMenus.IsShowing() && !cMenus.IsControllerActive())
    {
        cMenus.Dismiss();
        return true;
    }
    qApp->installEventFilter(this);
    setGeometry(cScreen);
    // Grabbed before `show()`, so that a hidden overlay does not end up in its own background
    // picture.
    if (!Translucent())
        m_pSnapshot = std::make_unique<QPixmap>(
            pScreen->grabWindow(0, cScreen.x(), cScreen.y(), cScreen.width(), cScreen.height()));
    if (!isVisible())
        show();
    raise();
    ActivateMainWindow();
    m_pLoop = std::make_unique<QEventLoop>();
    QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
    // Blocks here until `exit()` is called on the loop. The pointer is reset only afterwards, so
    // `IsOpen` stays true until the loop has unwound.
    m_pLoop->exec();
    QGuiApplication::restoreOverrideCursor();
    m_pLoop.reset();
    return true;
}

void Hotbox::Close()
{
    // A drag still running when the hot box closes gets its Release first, so that the function is
    // not left with a Press that has no end.
    if (!m_sActiveFunction.isEmpty())
    {
        if (Interface *pInterface = Interface::Current())
            pInterface->Events().Dispatch(FunctionEvent::Release, m_sActiveFunction);
        m_sActiveFunction.clear();
        move(0, 0);
    }
    if (m_pLoop)
        m_pLoop->exit();
    qApp->removeEventFilter(this);
    DismissStaleMenu();
    hide();
    ActivateMainWindow();
}

void Hotbox::DispatchActive(int iKind, const QPoint &cGlobal)
{
    Interface *pInterface = Interface::Current();
    if (!pInterface)
        return;
    // The cursor position goes in first, in the view's own coordinates, so that it is up to date
    // when the event is dispatched. Without a current view the event still goes out.
    if (kalvex::SceneView *pView = kalvex::SceneView::Current())
    {
        const QPoint cLocal = pView->mapFromGlobal(cGlobal);
        pInterface->CursorMoved(float(cLocal.x()), float(cLocal.y()));
    }
    pInterface->Events().Dispatch(FunctionEvent(iKind), m_sActiveFunction);
}

void Hotbox::OpenMarkingMenu(const QString &sName, const QPoint &cGlobal)
{
    MarkingMenuManager &cMenus = MarkingMenuManager::Instance();
    std::unique_ptr<MarkingMenuInstance> pMenu = cMenus.CreateMarkingMenu(sName);
    if (!pMenu)
        return;
    Interface *pInterface = Interface::Current();
    if (pInterface)
        UpdateCheckMarks(*pInterface, *pMenu);
    const QString sChosen = cMenus.Show(pMenu.get(), cGlobal.x(), cGlobal.y());
    // The menu is destroyed before the chosen command runs; `sChosen` holds the name on its own.
    // An empty name means that there is nothing to run.
    pMenu.reset();
    if (sChosen.isEmpty())
        return;
    kalvex::ScriptWriter::MenuCommand(sChosen);
    if (pInterface)
        pInterface->ExecuteFunction(sChosen);
}

// Returning true keeps an event from the widget it was meant for, so while the hot box is open,
// clicks and keys do not reach the windows below. Event types not listed pass through, which keeps
// painting and timers working.
bool Hotbox::eventFilter(QObject *, QEvent *pEvent)
{
    // A marking menu opened from a button takes the pointer and the keys while it shows.
    if (MarkingMenuManager::Instance().IsShowing() && pEvent->type() != QEvent::ApplicationDeactivate)
        return false;
    switch (pEvent->type())
    {
    case QEvent::MouseButtonPress:
        mousePressEvent(static_cast<QMouseEvent *>(pEvent));
        return true;
    case QEvent::MouseButtonRelease:
        mouseReleaseEvent(static_cast<QMouseEvent *>(pEvent));
        return true;
    case QEvent::MouseMove:
        mouseMoveEvent(static_cast<QMouseEvent *>(pEvent));
        return true;
    case QEvent::KeyPress:
        keyPressEvent(static_cast<QKeyEvent *>(pEvent));
        return true;
    case QEvent::KeyRelease:
        keyReleaseEvent(static_cast<QKeyEvent *>(pEvent));
        return true;
    case QEvent::ApplicationDeactivate:
        // The hotkey's release then goes to another program: without this the filter would
        // keep every input of this one.
        if (m_pLoop)
            Close();
        return false;
    default:
        return false;
    }
}

void Hotbox::mousePressEvent(QMouseEvent *pEvent)
{
    const QPoint cGlobal = pEvent->globalPosition().toPoint();
    // Tested in global coordinates, because the filter also passes on events whose local position
    // belongs to another widget.
    const int iButton = ButtonAt(m_aItems, m_cGlobalCentre, cGlobal);
    if (iButton < 0)
        return;
    // A copy, so the branches below do not depend on `m_aItems` while menus are open.
    const HotboxItem cItem = m_aItems[iButton];
    Interface *pInterface = Interface::Current();
    if (cItem.name == QLatin1String("Display"))
    {
        if (pInterface)
            pInterface->ShowViewMenu(cGlobal);
    }
    else if (cItem.name == QLatin1String("Geometry"))
    {
        if (!pInterface)
            return;
        kalvex::PickerLS &cHits = pInterface->CursorHits();
        if (cHits.m_bHasHits)
        {
            // Hits present but counting none open no menu. Otherwise the first hit decides, and a
            // hit without a mesh passes null; the active geometry serves only when `m_bHasHits` is
            // false.
            if (cHits.HitCount() == 0)
                return;
            const kalvex::PickHit *pHit = cHits.Hit(0);
            pInterface->ShowContextMenu(pHit && pHit->m_pMesh ? pHit->m_pMesh->Geometry() : nullptr, cGlobal, false);
        }
        else
            pInterface->ShowContextMenu(pInterface->ActiveGeometry(), cGlobal, true);
    }
    else if (cItem.name == QLatin1String("Action"))
    {
        m_sActiveFunction = cItem.markingMenu;
        // The overlay leaves the screen for the drag but is not closed: loop and filter keep
        // running, so the moves and the release still arrive here.
        move(-10000, -10000);
        DispatchActive(int(FunctionEvent::Press), cGlobal);
    }
    else
        OpenMarkingMenu(cItem.markingMenu, cGlobal);
}

void Hotbox::mouseMoveEvent(QMouseEvent *pEvent)
{
    // Set by an "Action" press; without it a move does nothing, though the filter still swallows
    // it.
    if (!m_sActiveFunction.isEmpty())
        DispatchActive(int(FunctionEvent::Move), pEvent->globalPosition().toPoint());
}

void Hotbox::mouseReleaseEvent(QMouseEvent *)
{
    if (m_sActiveFunction.isEmpty())
        return;
    move(0, 0);
    // Dispatched before the name is cleared, since the event carries it. This ends the drag only;
    // the hot box stays open for another button.
    if (Interface *pInterface = Interface::Current())
        pInterface->Events().Dispatch(FunctionEvent::Release, m_sActiveFunction);
    m_sActiveFunction.clear();
    ActivateMainWindow();
}

void Hotbox::keyPressEvent(QKeyEvent *pEvent)
{
    if (!m_pLoop)
        return;
    // Escape closes it too, for a hotkey whose release never arrives.
    if (pEvent->key() == Qt::Key_Escape)
        Close();
    // The key repeats: the release just before was part of the repeat.
    else if (pEvent->key() == (m_iHotkey & 0x10000FF))
        m_pRelease.reset();
}

void Hotbox::keyReleaseEvent(QKeyEvent *pEvent)
{
    // The mask drops modifier bits from the hotkey code before the comparison: a code of
    // 0x04000020, Ctrl with Space in Qt, compares as 0x20, the plain key.
    if (!m_pLoop || pEvent->isAutoRepeat() || pEvent->key() != (m_iHotkey & 0x10000FF))
        return;
    // The window system's key repeat may send a release not marked as repeated, followed at
    // once by the next press: the hot box closes only when no press follows shortly.
    m_pRelease = std::make_unique<QKeyEvent>(QEvent::KeyRelease, pEvent->key(), pEvent->modifiers(),
                                             pEvent->nativeScanCode(), pEvent->nativeVirtualKey(),
                                             pEvent->nativeModifiers(), pEvent->text());
    // A release at 0 ms followed by a press at 5 ms finds `m_pRelease` empty at 60 ms and changes
    // nothing; without the press the hot box closes then. With `this` as context the timer does
    // not fire once the hot box is deleted.
    QTimer::singleShot(s_iRepeatGapMs, this, [this] {
        if (!m_pRelease)
            return;
        // Taken out of the member first, so a later timer cannot close a second time. The event is
        // sent after `Close` has removed the filter, which would otherwise swallow it.
        const std::unique_ptr<QKeyEvent> pRelease = std::move(m_pRelease);
        Close();
        // The main window sees the release of its hotkey, after the hot box has closed.
        if (QWidget *pWindow = kalvex::Kernel()->MainWindow())
            QCoreApplication::sendEvent(pWindow, pRelease.get());
    });
}

void Hotbox::paintEvent(QPaintEvent *pEvent)
{
    QPainter cPainter(this);
    cPainter.setRenderHint(QPainter::Antialiasing);
    // The snapshot goes down first as the background for the half-transparent buttons.
    if (m_pSnapshot)
        cPainter.drawPixmap(0, 0, *m_pSnapshot);
    cPainter.setBrush(QColor(0, 0, 0, 217));
    cPainter.setPen(QColor(140, 140, 140));
    for (const HotboxItem &cItem : m_aItems)
    {
        const int iX = m_cCentre.x() + cItem.offsetX;
        const int iY = m_cCentre.y() + cItem.offsetY;
        const int iR = cItem.radius;
        // A `QRect` made from two points includes both corners, hence the −1: radius 20 around 100
        // spans 80 to 119, which is 40 pixels.
        cPainter.drawEllipse(QRect(QPoint(iX - iR, iY - iR), QPoint(iX + iR - 1, iY + iR - 1)));
        if (QFile::exists(cItem.icon))
        {
            const QImage cIcon(cItem.icon);
            cPainter.drawImage(iX - cIcon.width() / 2, iY - cIcon.height() / 2, cIcon);
        }
    }
    pEvent->accept();
}

} // namespace GUI
