#include "app/ApplicationEventFilter.h"

#include "app/MainWindowParts.h"
#include "app/ProgressState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEvent>
#include <QtCore/QPointer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QWidget>

namespace kalvex::detail {
namespace {

bool IsPaintOfPlainWidget(const QObject *pWatched, const QEvent *pEvent)
{
    if (pEvent->type() != QEvent::Paint && pEvent->type() != QEvent::UpdateRequest)
        return false;
    // By class name, so that this folder needs no OpenGL widget library.
    return pWatched->isWidgetType() && !pWatched->inherits("QOpenGLWidget");
}

} // namespace

bool ApplicationEventFilter::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    if (pEvent->type() == QEvent::KeyPress)
    {
        const auto *pKey = static_cast<const QKeyEvent *>(pEvent);
        if (pKey->key() == Qt::Key_Escape && pKey->modifiers() == Qt::NoModifier)
            s_cProgressState.m_bCancelRequested = true;
    }
    if (IsMainWindowBusy())
        return !IsPaintOfPlainWidget(pWatched, pEvent);
    return false;
}

void InstallApplicationEventFilter()
{
    static QPointer<ApplicationEventFilter> s_pFilter;
    QCoreApplication *pApplication = QCoreApplication::instance();
    if (!pApplication || s_pFilter)
        return;
    s_pFilter = new ApplicationEventFilter();
    s_pFilter->setParent(pApplication);
    pApplication->installEventFilter(s_pFilter);
}

} // namespace kalvex::detail
