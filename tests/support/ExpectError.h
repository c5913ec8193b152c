#pragma once
// Checks that a call raises the system's general error with the expected message.

#include "Error.h"

#include <QtCore/QString>

#include <gtest/gtest.h>

#include <functional>

namespace kalvex::test {

/// Runs the call and expects it to raise an Error with this message (and function, when given).
inline void ExpectError(const std::function<void()> &fCall, const QString &sMessage, const char *pFunction = nullptr)
{
    try
    {
        fCall();
        ADD_FAILURE() << "no error raised, expected: " << sMessage.toStdString();
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        EXPECT_EQ(pError->Message(), sMessage);
        if (pFunction)
        {
            EXPECT_STREQ(pError->Function(), pFunction);
        }
        pError->Discard();
    }
}

} // namespace kalvex::test
