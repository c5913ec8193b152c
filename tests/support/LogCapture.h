#pragma once
// Makes an in-memory log the default for the lifetime of the object, so a test can read
// exactly what was logged. Captures do not nest: the default is none afterwards.

#include "LogFile.h"

#include <QtCore/QBuffer>
#include <QtCore/QString>

#include <memory>

namespace kalvex::test {

class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    /// Everything logged since construction (or the last Clear), as UTF-8 text.
    QString Text() const;
    void Clear();

private:
    QBuffer m_cBuffer;
    std::unique_ptr<utils::LogFile> m_pLog;
};

} // namespace kalvex::test
