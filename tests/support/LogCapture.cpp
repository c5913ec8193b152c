/*
 * Backs a log with a memory buffer, so that a test can read back as text what was written.
 */
#include "support/LogCapture.h"

namespace kalvex::test {

LogCapture::LogCapture()
{
    m_cBuffer.open(QIODevice::ReadWrite);
    m_pLog = std::make_unique<utils::LogFile>(&m_cBuffer, true);
}

LogCapture::~LogCapture() = default;

QString LogCapture::Text() const
{
    return QString::fromUtf8(m_cBuffer.data());
}

void LogCapture::Clear()
{
    // Emptying the bytes does not move the write position, so the seek must follow for the next
    // entry to start at 0.
    m_cBuffer.buffer().clear();
    m_cBuffer.seek(0);
}

} // namespace kalvex::test
