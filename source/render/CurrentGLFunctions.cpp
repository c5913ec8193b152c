#include "render/CurrentGLFunctions.h"

#include <QtGui/QOpenGLContext>
#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>
#include <QtOpenGL/QOpenGLVersionFunctionsFactory>

namespace kalvex::detail {

QOpenGLFunctions_4_5_Compatibility *CurrentGLFunctions()
{
    QOpenGLContext *pContext = QOpenGLContext::currentContext();
    if (!pContext)
        return nullptr;
    // The factory keeps one object per context; initialising it again is a quick no-op.
    auto *pFunctions = QOpenGLVersionFunctionsFactory::get<QOpenGLFunctions_4_5_Compatibility>(pContext);
    if (!pFunctions || !pFunctions->initializeOpenGLFunctions())
        return nullptr;
    return pFunctions;
}

} // namespace kalvex::detail
