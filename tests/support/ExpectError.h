#pragma once
// The checks of raised errors that every test area shares: the general error with its
// message (and, when given, the function and file it names), the shared out-of-memory
// error, and the error of an operation that a class had to supply.

#include "Error.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <functional>

namespace kalvex::test {

/// Runs the call and expects it to raise the general error with this message; the function
/// and the file the error names are checked when given.
inline void ExpectError(const std::function<void()> &fCall, const QString &sMessage, const char *pFunction = nullptr,
                        const char *pFile = nullptr)
{
    try
    {
        fCall();
        ADD_FAILURE() << "no error raised, expected: " << sMessage.toStdString();
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral) << sMessage.toStdString();
        EXPECT_EQ(pError->Message(), sMessage);
        if (pFunction)
        {
            EXPECT_STREQ(pError->Function(), pFunction);
        }
        if (pFile)
        {
            EXPECT_STREQ(pError->File(), pFile);
        }
        pError->Discard();
    }
}

/// Runs the call; true when it raised the general error (which is then discarded), false when it
/// raised none or another one.
inline bool RaisedGeneralError(const std::function<void()> &fCall)
{
    try
    {
        fCall();
    }
    catch (Error *pError)
    {
        const bool bGeneral = pError->Code() == Error::ecGeneral;
        pError->Discard();
        return bGeneral;
    }
    return false;
}

/// Runs the call and expects the shared out-of-memory error.
inline void ExpectOutOfMemory(const std::function<void()> &fCall)
{
    try
    {
        fCall();
        ADD_FAILURE() << "no error raised, expected the out-of-memory error";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError, &Error::s_cBadAlloc);
        EXPECT_EQ(pError->Code(), Error::ecOutOfMemory);
        pError->Discard();
    }
}

/// Runs the call and expects the not-overridden error for the operation on the class: the
/// general code and no function, file or line.
inline void ExpectNotOverridden(const std::function<void()> &fCall, const QString &sOperation, const QString &sClassName)
{
    try
    {
        fCall();
        ADD_FAILURE() << "no error raised by " << sOperation.toStdString();
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral) << sOperation.toStdString();
        EXPECT_EQ(pError->Message(),
                  QStringLiteral("Pure virtual function %1 is not overriden in derived class %2").arg(sOperation, sClassName));
        EXPECT_EQ(pError->Function(), nullptr) << sOperation.toStdString();
        EXPECT_EQ(pError->File(), nullptr) << sOperation.toStdString();
        EXPECT_EQ(pError->Line(), 0u) << sOperation.toStdString();
        pError->Discard();
    }
}

} // namespace kalvex::test
