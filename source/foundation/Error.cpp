/*
 * Carries a message and its origin in objects that are passed around by pointer. Report() logs the
 * error, shows it and then calls Discard(), which deletes a discardable object, so the pointer
 * must not be used afterwards.
 */
#include "Error.h"

#include "LogFile.h"
#include "foundation/Interactivity.h"

namespace kalvex {

Error::Error(const QString &sMessage, ErrorCode eCode, const char *pFunction, const char *pFile, uint32_t iLine)
    : m_sMessage(sMessage), m_bDiscardable(true), m_pFunction(pFunction), m_pFile(pFile), m_iLine(iLine), m_eCode(eCode)
{
}

// Pass false for bDiscardable when the object was not created with new, since Discard() would
// otherwise delete it.
Error::Error(const QString &sMessage, bool bDiscardable, ErrorCode eCode)
    : m_sMessage(sMessage), m_bDiscardable(bDiscardable), m_pFunction(nullptr), m_pFile(nullptr), m_iLine(0), m_eCode(eCode)
{
}

Error::Error(const Error &cOther) = default;
Error &Error::operator=(const Error &cOther) = default;
Error::~Error() = default;

Error *Error::Format(const QString &sText)
{
    m_sMessage += sText;
    return this;
}

void Error::Discard() const
{
    if (m_bDiscardable)
        delete this;
}

void Error::Report(const QString &sPrefix) const
{
    utils::LogFile::Log(QStringLiteral("Reporting error:\n\tsource: %1\n\tline: %2\n\tfunction: %3\n\tmessage: %4\n")
                            .arg(QString::fromLatin1(m_pFile ? m_pFile : ""))
                            .arg(m_iLine)
                            .arg(QString::fromLatin1(m_pFunction ? m_pFunction : ""))
                            .arg(m_sMessage));
    // Only the shown text is replaced for hardware errors; the log keeps the original message.
    QString sShown = m_sMessage;
    if (m_eCode == ecHardware)
    {
        sShown = tr("Warning: Some operations are not supported by the graphics card. Please check the minimum "
                    "system requirements or update your drivers. See the log file for more details.");
        utils::LogFile::Log(QStringLiteral("Hardware failure?\n") + m_sMessage);
    }
    detail::ShowMessageBox(detail::MessageBoxType::Critical, tr("Error"), sPrefix + sShown);
    Discard();
}

// Throws the address of an existing object, so reporting exhausted memory needs no new Error.
void Error::ThrowBadAlloc()
{
    throw &s_cBadAlloc;
}

// The caller receives a discardable heap object and must throw, report or discard it.
Error *Error::NotOverridden(const QString &sOperation, const QString &sClassName)
{
    return new Error(QStringLiteral("Pure virtual function %1 is not overriden in derived class %2").arg(sOperation, sClassName),
                     ecGeneral, nullptr, nullptr, 0);
}

} // namespace kalvex
