/*
 * Forwards the stream's requests to whatever functions are installed in the one shared table,
 * s_cStreamHooks. Each call tests its pointer first, so a stream can run with some, all or none of
 * the hooks set.
 */
#include "objectmodel/StreamHooks.h"

#include <QtCore/QCoreApplication>

namespace kalvex::detail {

// Built at compile time, so a hook set by another file's start-up code cannot be overwritten by a
// later initialization of this table.
constinit StreamHooks s_cStreamHooks;

QString AnnounceFileEvent(StreamFileEvent eType, const QString &sName)
{
    return s_cStreamHooks.m_pFileEvent ? s_cStreamHooks.m_pFileEvent(eType, sName) : sName;
}

void ProgressStart(const QString &sText, int64_t iTotal, int64_t iStep)
{
    if (s_cStreamHooks.m_pProgressStart)
        s_cStreamHooks.m_pProgressStart(sText, iTotal, iStep);
}

void ProgressSet(int64_t iValue)
{
    if (s_cStreamHooks.m_pProgressSet)
        s_cStreamHooks.m_pProgressSet(iValue);
}

void ProgressEnd()
{
    if (s_cStreamHooks.m_pProgressEnd)
        s_cStreamHooks.m_pProgressEnd();
}

bool TakeProgressCancelRequest()
{
    return s_cStreamHooks.m_pTakeCancelRequest && s_cStreamHooks.m_pTakeCancelRequest();
}

QString HookedApplicationTitle()
{
    if (s_cStreamHooks.m_pApplicationTitle)
        return s_cStreamHooks.m_pApplicationTitle();
    const QString sName = QCoreApplication::applicationName();
    return sName.isEmpty() ? QStringLiteral("Kalvex") : sName;
}

void ResetHeldModifier()
{
    if (s_cStreamHooks.m_pResetHeldModifier)
        s_cStreamHooks.m_pResetHeldModifier();
}

} // namespace kalvex::detail
