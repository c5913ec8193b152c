#pragma once
/// \file Error.h
/// The one exception object of Kalvex.

#include <QtCore/QCoreApplication>
#include <QtCore/QString>
#include <cstdint>

namespace kalvex {

/// A failure raised anywhere in the system. Errors are created on the heap and thrown as
/// pointers (`throw new Error(...)`); a handler catches `Error*` and ends the object with
/// `Report` or `Discard`. The shared out-of-memory error `s_cBadAlloc` is never freed, so
/// raising it allocates nothing and it may be thrown again at any time.
class Error
{
    Q_DECLARE_TR_FUNCTIONS(kalvex::Error)

public:
    /// Kinds of failure; every raising site uses `ecGeneral`.
    enum ErrorCode : int32_t
    {
        ecNone = 0,
        ecOutOfMemory = 1,   ///< carried only by `s_cBadAlloc`
        ecHardware = 2,      ///< graphics hardware: Report shows the driver warning
        ecReserved3 = 3,
        ecGeneral = 4,
        ecReserved5 = 5,
        ecReserved6 = 6,
        ecReserved7 = 7
    };

    /// A heap error; function and file are not copied and must outlive the error.
    Error(const QString &sMessage, ErrorCode eCode, const char *pFunction, const char *pFile, uint32_t iLine);
    Error(const Error &cOther);
    Error &operator=(const Error &cOther);
    ~Error();

    ErrorCode Code() const { return m_eCode; }
    const QString &Message() const { return m_sMessage; }
    const char *Function() const { return m_pFunction; }
    const char *File() const { return m_pFile; }
    uint32_t Line() const { return m_iLine; }

    /// Appends the text to the message and returns this error, so that a raise can be one expression.
    Error *Format(const QString &sText);

    /// Frees a heap error; leaves the shared out-of-memory error alone. The pointer is gone afterwards.
    void Discard() const;

    /// Logs the error, shows it to the user (a log line when nothing may block) and discards it.
    void Report(const QString &sPrefix = QString()) const;

    /// Throws the address of the shared out-of-memory error.
    [[noreturn]] static void ThrowBadAlloc();

    /// A heap error for a virtual operation that a derived class had to supply.
    /// \param sOperation qualified operation name, e.g. "kalvex::Image::VerticalFlip"
    /// \param sClassName registered name of the object's most derived class
    static Error *NotOverridden(const QString &sOperation, const QString &sClassName);

    static QString trUtf8(const char *pSource, const char *pDisambiguation = nullptr, int iCount = -1)
    {
        return tr(pSource, pDisambiguation, iCount);
    }

    static Error s_cBadAlloc;

private:
    Error(const QString &sMessage, bool bDiscardable, ErrorCode eCode);

    QString m_sMessage;
    bool m_bDiscardable;
    const char *m_pFunction;
    const char *m_pFile;
    uint32_t m_iLine;
    ErrorCode m_eCode;
};

} // namespace kalvex
