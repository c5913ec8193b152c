#include "scene/ObjLineReader.h"

#include "Error.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <new>
#include <string_view>

namespace kalvex::detail {

bool IsObjStatement(const char *pLine)
{
    static constexpr const char *s_aSkipped[] = {
        "o",    "s",    "l",     "p",        "vp",       "mtllib",     "usemtl",    "usemap", "maplib", "mg",
        "cstype", "deg", "bmat", "step",     "curv",     "curv2",      "surf",      "parm",   "trim",   "hole",
        "scrv", "sp",   "end",   "con",      "call",     "csh",        "lod",       "bevel",  "c_interp",
        "d_interp", "shadow_obj", "trace_obj", "ctech", "stech"};
    const char *p = pLine;
    while (*p == ' ' || *p == '\t')
        ++p;
    if (*p == 0 || *p == '#')
        return true;
    const char *pEnd = p;
    while (*pEnd != 0 && *pEnd != ' ' && *pEnd != '\t')
        ++pEnd;
    const std::string_view sWord(p, size_t(pEnd - p));
    if (sWord == "v" || sWord == "vt" || sWord == "vn" || sWord == "f" || sWord == "g")
        return true;
    return std::find(std::begin(s_aSkipped), std::end(s_aSkipped), sWord) != std::end(s_aSkipped);
}

ObjLineReader::ObjLineReader(QIODevice &cDevice) : m_cDevice(cDevice), m_aBuffer(size_t(s_iBufferSize) + 1)
{
    m_iFilePosition = m_cDevice.pos();
    Refill();
    SkipByteOrderMark();
}

void ObjLineReader::SkipByteOrderMark()
{
    // A UTF-8 byte-order mark is no part of the first line.
    if (m_iFilePosition - int64_t(m_iValid) == 0 && m_iValid >= 3 && uint8_t(m_aBuffer[0]) == 0xEF &&
        uint8_t(m_aBuffer[1]) == 0xBB && uint8_t(m_aBuffer[2]) == 0xBF)
        m_iLineStart = m_iScanned = 3;
}

void ObjLineReader::Rewind()
{
    m_iValid = m_iLineStart = m_iScanned = 0;
    m_bEnd = m_bReadFailed = m_bJoined = false;
    m_iFilePosition = 0;
    if (!m_cDevice.seek(0))
        m_bReadFailed = m_bEnd = true;
    else
    {
        Refill();
        SkipByteOrderMark();
    }
}

bool ObjLineReader::NextLine(const char *&outLine, size_t &outLength)
{
    for (;;)
    {
        char *pBuffer = m_aBuffer.data();
        size_t i = m_iScanned;
        while (i < m_iValid && pBuffer[i] != '\n' && pBuffer[i] != '\r')
            ++i;
        if (i < m_iValid && i > m_iLineStart && pBuffer[i - 1] == '\\')
        {
            // A backslash before the line end joins the next line: both become blanks, and a
            // CR LF pair is one line end (its LF may still be unread).
            if (pBuffer[i] == '\r' && i + 1 == m_iValid && !m_bEnd)
            {
                m_iScanned = i;
                Refill();
                continue;
            }
            m_bJoined = true;
            const bool bCRLF = pBuffer[i] == '\r' && i + 1 < m_iValid && pBuffer[i + 1] == '\n';
            pBuffer[i - 1] = pBuffer[i] = ' ';
            if (bCRLF)
                pBuffer[++i] = ' ';
            m_iScanned = i + 1;
            continue;
        }
        if (i < m_iValid || (m_bEnd && m_iLineStart < m_iValid))
        {
            // A final line without its end gets the zero byte in the spare byte behind the data.
            pBuffer[i] = 0;
            outLine = pBuffer + m_iLineStart;
            m_iLineOffset = m_iFilePosition - int64_t(m_iValid) + int64_t(m_iLineStart);
            outLength = i - m_iLineStart;
            m_iLineStart = m_iScanned = std::min(i + 1, m_iValid);
            return true;
        }
        m_iScanned = i;
        if (m_bEnd)
            return false;
        Refill(); // at the end of the file the rest is the final line
    }
}

bool ObjLineReader::Refill()
{
    if (m_bEnd)
        return false;
    const size_t iRest = m_iValid - m_iLineStart;
    if (m_iLineStart > 0)
    {
        std::memmove(m_aBuffer.data(), m_aBuffer.data() + m_iLineStart, iRest);
        m_iScanned -= m_iLineStart;
        m_iLineStart = 0;
        m_iValid = iRest;
    }
    if (m_iValid + 1 == m_aBuffer.size())
    {
        // One line fills the buffer: it grows for that line.
        try
        {
            m_aBuffer.resize(2 * (m_aBuffer.size() - 1) + 1);
        }
        catch (const std::bad_alloc &)
        {
            Error::ThrowBadAlloc();
        }
    }
    const qint64 iRead = m_cDevice.read(m_aBuffer.data() + m_iValid, qint64(m_aBuffer.size() - 1 - m_iValid));
    if (iRead <= 0)
    {
        m_bReadFailed = iRead < 0;
        m_bEnd = true;
        return false;
    }
    m_iValid += size_t(iRead);
    m_iFilePosition += iRead;
    return true;
}

} // namespace kalvex::detail
