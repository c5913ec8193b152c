#include "gui/widgets/Hotbox.h"

#include "Geometry.h"
#include "Kernel.h"
#include "PickerLS.h"
#include "Scene.h"
#include "PickHit.h"
#include "mesh/XMesh.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QEventLoop>
#include <QtGui/QKeyEvent>
#include <QtGui/QMouseEvent>
#include <QtGui/QPainter>
#include <QtGui/QScreen>
#include <QtWidgets/QApplication>

namespace GUI {
namespace {

constinit Hotbox *s_pHotbox = nullptr;
constexpr int s_iAreaWidth = 160;
constexpr int s_iAreaHeight = 40;

Hotbox::Runner &InstalledRunner()
{
    static Hotbox::Runner s_fRunner;
    return s_fRunner;
}

} // namespace

Hotbox::Hotbox(QWidget *pParent) : QWidget(pParent, Qt::Popup | Qt::FramelessWindowHint)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

Hotbox &Hotbox::Instance()
{
    if (!s_pHotbox)
        s_pHotbox = new Hotbox(kalvex::Kernel()->MainWindow());
    return *s_pHotbox;
}

void Hotbox::Destroy()
{
    delete s_pHotbox;
    s_pHotbox = nullptr;
}

bool Hotbox::IsShowing()
{
    return s_pHotbox && s_pHotbox->m_bShowing;
}

Hotbox::Runner Hotbox::SetRunner(Runner fRunner)
{
    Runner fPrevious = std::move(InstalledRunner());
    InstalledRunner() = std::move(fRunner);
    return fPrevious;
}

void Hotbox::Show(int iX, int iY, int iCode)
{
    if (m_bShowing)
        return;
    m_cOrigin = QPoint(iX, iY);
    m_iHotkey = iCode;
    if (const QScreen *pScreen = QGuiApplication::screenAt(m_cOrigin))
        setGeometry(pScreen->geometry());
    m_bShowing = true;
    try
    {
        if (InstalledRunner())
            InstalledRunner()(*this);
        else
        {
            show();
            QEventLoop cLoop;
            // The loop ends when the hot box is hidden.
            while (isVisible())
                cLoop.processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    catch (...) // the showing flag must not stay set, then passed on unchanged
    {
        m_bShowing = false;
        throw;
    }
    m_bShowing = false;
    hide();
}

QRect Hotbox::DisplayArea() const
{
    const QPoint cCentre = mapFromGlobal(m_cOrigin);
    return QRect(cCentre.x() - s_iAreaWidth / 2, cCentre.y() - 2 * s_iAreaHeight, s_iAreaWidth, s_iAreaHeight);
}

QRect Hotbox::GeometryArea() const
{
    const QPoint cCentre = mapFromGlobal(m_cOrigin);
    return QRect(cCentre.x() - s_iAreaWidth / 2, cCentre.y() + s_iAreaHeight, s_iAreaWidth, s_iAreaHeight);
}

void Hotbox::ClickAt(const QPoint &cLocal, const QPoint &cGlobal)
{
    kalvex::detail::InterfaceServices &cInterface = kalvex::detail::InterfaceServices::Current();
    if (DisplayArea().contains(cLocal))
    {
        hide();
        cInterface.ShowEmptySpaceMenu(cGlobal);
        return;
    }
    if (GeometryArea().contains(cLocal))
    {
        hide();
        kalvex::PickerLS &cHits = cInterface.CursorHits();
        // The geometry under the cursor gets its menu; without one the active geometry's
        // (possibly none) opens as a marking menu.
        kalvex::Geometry *pGeometry = nullptr;
        bool bRadial = false;
        if (cHits.HitCount() > 0 && cHits.Hit(0)->m_pMesh)
            pGeometry = cHits.Hit(0)->m_pMesh->Geometry();
        else
        {
            bRadial = true;
            if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
                pGeometry = pScene->ActiveGeometry();
        }
        cInterface.ShowContextMenu(pGeometry, cGlobal, bRadial);
        return;
    }
    hide();
}

void Hotbox::mousePressEvent(QMouseEvent *pEvent)
{
    ClickAt(pEvent->position().toPoint(), pEvent->globalPosition().toPoint());
}

void Hotbox::keyReleaseEvent(QKeyEvent *pEvent)
{
    if (!pEvent->isAutoRepeat())
        hide();
}

void Hotbox::paintEvent(QPaintEvent *)
{
    QPainter cPainter(this);
    for (const auto &[cArea, pText] : {std::pair{DisplayArea(), "Display"}, std::pair{GeometryArea(), "Geometry"}})
    {
        cPainter.fillRect(cArea, QColor(64, 64, 64, 200));
        cPainter.setPen(Qt::white);
        cPainter.drawText(cArea, Qt::AlignCenter, QCoreApplication::translate("GUI::Hotbox", pText));
    }
}

} // namespace GUI
