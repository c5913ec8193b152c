// The kernel's two OpenGL debugging services. They live with the rendering code because they
// speak OpenGL; the kernel interface only declares them.
#include "CurrentGLFunctions.h"
#include "Error.h"
#include "Kernel.h"
#include "LogFile.h"
#include "render/GLStateRules.h"

#include <QtOpenGL/QOpenGLFunctions_4_5_Compatibility>

#include <GL/glu.h>

namespace kalvex {

namespace {

// More than this many errors pending at once means the error flags are not what is wrong.
constexpr int s_iMaxErrorsLogged = 32;

bool RuleHolds(QOpenGLFunctions_4_5_Compatibility *pGL, const detail::GLStateRule &cRule)
{
    // Room for the largest answer any query may give.
    switch (cRule.m_eKind)
    {
    case detail::GLStateRule::Kind::Boolean:
    {
        GLboolean aValues[16] = {};
        pGL->glGetBooleanv(cRule.m_eState, aValues);
        return (aValues[0] != GL_FALSE) == (cRule.m_fExpected != 0.0f);
    }
    case detail::GLStateRule::Kind::Integer:
    {
        GLint aValues[16] = {};
        pGL->glGetIntegerv(cRule.m_eState, aValues);
        return aValues[0] == GLint(cRule.m_fExpected);
    }
    case detail::GLStateRule::Kind::TwoIntegers:
    {
        GLint aValues[16] = {};
        pGL->glGetIntegerv(cRule.m_eState, aValues);
        return aValues[0] == GLint(cRule.m_fExpected) && aValues[1] == GLint(cRule.m_fExpected);
    }
    case detail::GLStateRule::Kind::Float:
    {
        GLfloat aValues[16] = {};
        pGL->glGetFloatv(cRule.m_eState, aValues);
        return aValues[0] == cRule.m_fExpected; // NaN differs from every value
    }
    }
    return true;
}

} // namespace

void Kernel::GLCheckError(const char *pFile, const char *pFunction, unsigned iLine) const
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    // Every pending error is reported here: one left behind would be reported by the next
    // check, at the wrong place.
    for (int i = 0; i < s_iMaxErrorsLogged; ++i)
    {
        const GLenum eError = pGL->glGetError();
        if (eError == GL_NO_ERROR)
            return;
        const char *pText = reinterpret_cast<const char *>(gluErrorString(eError));
        Log(QString::asprintf("gl error: %s in %s (file %s, line %u)\n", pText ? pText : "unknown error",
                              pFunction ? pFunction : "", pFile ? pFile : "", iLine));
    }
}

void Kernel::GLCheckStates(const char *pFile, const char *pFunction, unsigned iLine) const
{
    QOpenGLFunctions_4_5_Compatibility *pGL = detail::CurrentGLFunctions();
    if (!pGL)
        return;
    int iViolated = 0;
    for (const detail::GLStateRule &cRule : detail::GLStateRules())
        if (!RuleHolds(pGL, cRule))
        {
            ++iViolated;
            // A text the list cannot hold is dropped; the count still tells.
            try
            {
                detail::s_aGLCheckMessages.Add(QString::fromLatin1(cRule.m_pHelp));
            }
            catch (Error *pError)
            {
                pError->Discard(); // the list logged the memory blocks when it failed
            }
        }
    if (iViolated == 0)
        return;
    QString sText = QString::asprintf("There were %d violated state rules when checking in function %s (file %s, line %d)\n",
                                      iViolated, pFunction ? pFunction : "", pFile ? pFile : "", int(iLine));
    for (const QString &sHelp : detail::s_aGLCheckMessages)
        sText += sHelp + QLatin1Char('\n');
    detail::s_aGLCheckMessages.Clear();
    utils::LogFile::Log(sText);
}

} // namespace kalvex
