#pragma once
// Floats written as the shortest text that reads back as the same float: written numbers keep
// every bit the value holds (six significant digits would move 1234.5123 by 0.005).

#include <QtCore/QTextStream>

#include <charconv>

namespace kalvex {

struct ExactFloat
{
    float m_fValue;
};

inline QTextStream &operator<<(QTextStream &cStream, ExactFloat cFloat)
{
    char aText[32];
    const std::to_chars_result cEnd = std::to_chars(aText, aText + sizeof(aText) - 1, cFloat.m_fValue);
    *cEnd.ptr = 0;
    return cStream << static_cast<const char *>(aText);
}

} // namespace kalvex
