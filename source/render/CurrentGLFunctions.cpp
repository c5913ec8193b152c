#include "CurrentGLFunctions.h"

#include <QtCore/QPointer>
#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

namespace kalvex::detail {

QOpenGLFunctions_4_5_Compatibility *CurrentGLFunctions()
{
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    if (!pContext)
        return nullptr;
    // The functions of the context this thread asked for last: looking them up copies the
    // context's format, too slow for calls made per uniform. The guard forgets a context
    // that was destroyed, so a new context at the same address is looked up afresh.
    thread_local QPointer<QOpenGLContext> t_pLast;
    thread_local QOpenGLFunctions_4_5_Compatibility *t_pLastFunctions = nullptr;
    if (t_pLast && t_pLast.data() == pContext)
        return t_pLastFunctions;
    // The factory keeps one object per context; initialising it again is a quick no-op.
    auto *pFunctions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext);
    if (!pFunctions || !pFunctions->initializeOpenGLFunctions())
        return nullptr;
    t_pLast = pContext;
    t_pLastFunctions = pFunctions;
    return pFunctions;
}

} // namespace kalvex::detail
