// Routing of the mouse, wheel, tablet and key input to the interaction controller: the
// window's own handlers, and the application-wide event filter that sees every object's
// events.
#include "app/Kalvex.h"

#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "Preferences.h"
#include "Scene.h"
#include "app/PenPressure.h"
#include "foundation/StartupSwitches.h"
#include "render/CameraView.h"
#include "gui/dialogs/UVView.h"
#include "interaction/GUIInterface.h"
#include "render/ActiveCamera.h"
#include "render/KvxContextMenuEvent.h"
#include "render/SceneView.h"
#include "render/XCamera.h"

#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QTabletEvent>
#include <QtGui/QWheelEvent>
#include <QtWidgets/QApplication>

#include <algorithm>
#include <cmath>

namespace {

// The marker of a press the filter delivered again; such a press passes the filter as is.
constexpr Qt::MouseButton s_eRedeliveredMarker = Qt::MouseButton(0x4000000);

// A tablet event older than this no longer gives the pressure of mouse moves.
constexpr int s_iTabletPressureAge = 1000;

GUI::PointerEvent PointerEventOf(const QPointF &cPosition, Qt::MouseButtons eButtons, Qt::KeyboardModifiers eModifiers, float fPressure)
{
    GUI::PointerEvent cRecord;
    cRecord.m_fX = float(cPosition.x());
    cRecord.m_fY = float(cPosition.y());
    cRecord.m_fPressure = fPressure;
    cRecord.m_bLeft = eButtons.testFlag(Qt::LeftButton);
    cRecord.m_bMiddle = eButtons.testFlag(Qt::MiddleButton);
    cRecord.m_bRight = eButtons.testFlag(Qt::RightButton);
    cRecord.m_iModifiers = int32_t(eModifiers.toInt());
    return cRecord;
}

bool IsCameraView(const QObject *pObject)
{
    return dynamic_cast<const GUI::CameraView *>(pObject) != nullptr;
}

} // namespace

namespace kalvex::detail {

float PenPressureOf(double fTabletPressure, int iMinimum, int iMaximum)
{
    const double fPressure = (fTabletPressure - iMinimum) / double(iMaximum - iMinimum);
    if (std::isnan(fPressure))
        return 0.0f;
    return float(std::clamp(fPressure, 0.0, 1.0));
}

} // namespace kalvex::detail

void Kalvex::RouteMouseEvent(QEvent *pEvent, bool bPressed)
{
    if (IsBusy() || !m_pInterface)
        return;
    if (pEvent->type() == QEvent::Wheel)
    {
        auto *pWheel = static_cast<QWheelEvent *>(pEvent);
        GUI::PointerEvent cRecord = PointerEventOf(pWheel->position(), pWheel->buttons(), pWheel->modifiers(), m_pInterface->PenPressure());
        cRecord.m_fWheelDelta = float(pWheel->angleDelta().y());
        m_pInterface->WheelTurned(cRecord);
    }
    else
    {
        auto *pMouse = static_cast<QMouseEvent *>(pEvent);
        m_pInterface->PointerButton(PointerEventOf(pMouse->position(), pMouse->buttons(), pMouse->modifiers(), m_pInterface->PenPressure()), bPressed);
    }
    m_pInterface->SetTabletOffsets(-1.0, -1.0);
}

void Kalvex::SetFunctionEnabled(const QString &sName, bool bEnabled)
{
    if (m_pInterface && !m_pInterface->SetToolActionEnabled(sName, bEnabled))
        m_pInterface->SetNamedFunctionEnabled(sName, bEnabled);
}

void Kalvex::mousePressEvent(QMouseEvent *pEvent)
{
    RouteMouseEvent(pEvent, true);
}

void Kalvex::mouseReleaseEvent(QMouseEvent *pEvent)
{
    RouteMouseEvent(pEvent, false);
}

void Kalvex::wheelEvent(QWheelEvent *pEvent)
{
    RouteMouseEvent(pEvent, false);
}

void Kalvex::NotifyKeyboardEvent(int iKind, const QKeyEvent &cEvent)
{
    kalvex::KeyboardEventNotifier cNotifier;
    cNotifier.m_iKind = iKind;
    cNotifier.m_iKey = cEvent.key();
    cNotifier.m_iModifiers = int32_t(cEvent.modifiers().toInt());
    kalvex::Kernel()->m_pKeyboardEvent.SetValue(&cNotifier, 0);
    kalvex::Kernel()->m_pKeyboardEvent.SetValue(nullptr, 0);
}

void Kalvex::keyPressEvent(QKeyEvent *pEvent)
{
    NotifyKeyboardEvent(0, *pEvent);
    if (pEvent->key() == Qt::Key_F1 && !pEvent->modifiers().testFlag(Qt::AltModifier))
        OnDocumentation(QString());
    else if (pEvent->key() == Qt::Key_Escape && IsBusy() && m_pInterface)
        m_pInterface->RequestCancel();
    if (!IsBusy() && m_pInterface)
        m_pInterface->KeyPressed(pEvent);
}

void Kalvex::keyReleaseEvent(QKeyEvent *pEvent)
{
    NotifyKeyboardEvent(1, *pEvent);
    if (!IsBusy() && m_pInterface)
        m_pInterface->KeyReleased(pEvent);
}

bool Kalvex::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    const bool bCameraView = IsCameraView(pWatched);
    const QEvent::Type eType = pEvent->type();
    if (!m_pInterface)
        return QMainWindow::eventFilter(pWatched, pEvent);

    if (eType == QEvent::WindowActivate)
        m_pInterface->ClearModifiers();

    // Not while busy: a timer that fires inside a long operation's progress updates would
    // draw meshes that the operation is still building.
    if (eType == QEvent::Timer && !kalvex::detail::CurrentStartupSwitches().m_bMapExtraction && m_p3DView && !IsBusy())
    {
        auto *pCamera = kalvex::ActiveXCamera();
        if (pCamera && pCamera->IsRedrawPending())
            m_p3DView->updateGL();
    }

    const bool bMouse = eType == QEvent::MouseButtonPress || eType == QEvent::MouseButtonRelease || eType == QEvent::MouseMove;
    if (bMouse)
        m_cInputClock.Start();

    if (eType == QEvent::MouseMove && bCameraView && !IsBusy())
    {
        auto *pMove = static_cast<QMouseEvent *>(pEvent);
        // The start-up time holds the time of the last tablet event once there was one.
        const bool bRecentTablet = kalvex::ApplicationClock() - m_iStartupTime < s_iTabletPressureAge;
        const float fPressure = bRecentTablet ? m_pInterface->PenPressure() : 1.0f;
        const GUI::PointerEvent cRecord = PointerEventOf(pMove->position(), pMove->buttons(), pMove->modifiers(), fPressure);
        if (cRecord.m_bLeft != m_pInterface->RecordedLeft() || cRecord.m_bMiddle != m_pInterface->RecordedMiddle() ||
            cRecord.m_bRight != m_pInterface->RecordedRight())
            m_pInterface->PointerButton(cRecord, false);
        m_pInterface->PointerMoved(cRecord);
    }

    if ((eType == QEvent::TabletMove || eType == QEvent::TabletPress || eType == QEvent::TabletRelease) && !IsBusy() &&
        (pWatched == m_p3DView || (m_pUVView && pWatched == static_cast<QObject *>(m_pUVView))))
    {
        auto *pTablet = static_cast<QTabletEvent *>(pEvent);
        m_pInterface->SetPenPressure(kalvex::detail::PenPressureOf(pTablet->pressure(), m_pPreferences->minpenpressure.Value(),
                                                                   m_pPreferences->maxpenpressure.Value()));
        m_iStartupTime = kalvex::ApplicationClock();
        if (eType == QEvent::TabletRelease)
            m_pInterface->SetTabletOffsets(-1.0, -1.0);
        else
        {
            auto *pWidget = static_cast<QWidget *>(pWatched);
            const QPointF cOrigin = pWidget->mapToGlobal(QPointF(pWidget->pos()));
            const QPointF cOffset = pTablet->globalPosition() - cOrigin;
            m_pInterface->SetTabletOffsets(cOffset.x(), cOffset.y());
        }
    }

    if (eType == QEvent::KeyRelease && !static_cast<QKeyEvent *>(pEvent)->isAutoRepeat())
        m_pInterface->ClearHeldHotkey();

    if (bMouse && bCameraView)
    {
        auto *pMouse = static_cast<QMouseEvent *>(pEvent);
        if (!pMouse->buttons().testFlag(s_eRedeliveredMarker))
        {
            const Qt::KeyboardModifiers eModifiers = pMouse->modifiers();
            if (eType == QEvent::MouseButtonPress && (eModifiers & (Qt::ControlModifier | Qt::AltModifier)))
            {
                // Delivered again with the marker, so the view sees the press after the
                // filter has passed it once.
                QMouseEvent cAgain(eType, pMouse->position(), pMouse->scenePosition(), pMouse->globalPosition(), pMouse->button(),
                                   pMouse->buttons() | s_eRedeliveredMarker, eModifiers, pMouse->pointingDevice());
                cAgain.setAccepted(false);
                pEvent->accept();
                if (QApplication::instance()->notify(pWatched, &cAgain))
                    return true;
            }
            else if (pMouse->buttons().testFlag(Qt::RightButton) && eModifiers == Qt::NoModifier && !m_pInterface->IsHotkeyHeld())
            {
                kalvex::KvxContextMenuEvent cMenu(QContextMenuEvent::Mouse, pMouse->position().toPoint(), pMouse->globalPosition().toPoint());
                cMenu.setAccepted(false);
                pEvent->accept();
                if (QApplication::instance()->notify(pWatched, &cMenu))
                    return true;
            }
        }
    }

    if (eType == QEvent::ContextMenu && bCameraView && !dynamic_cast<kalvex::KvxContextMenuEvent *>(pEvent))
    {
        pEvent->accept();
        return true;
    }
    return QMainWindow::eventFilter(pWatched, pEvent);
}
