#include "AssertFailed.h"

#include "LogFile.h"

#include <QtCore/QString>

#include <cstdio>

namespace kalvex {

bool AssertFailed(const char *pFile, int iLine, const char *pExpression, const char *pMessage)
{
    // 1023 characters and the terminating null: snprintf cuts a longer text.
    char aText[1024];
    std::snprintf(aText, sizeof aText, "Assertion failed in %s line %d\nThe expression %s is false.\n%s",
                  pFile ? pFile : "", iLine, pExpression ? pExpression : "", pMessage ? pMessage : "");
    utils::LogFile::Log(QString::fromLocal8Bit(aText));
    return false;
}

} // namespace kalvex
