#pragma once
// The texts values are handed over in by attribute name: floats as the shortest text that
// reads back as the same float ("0.4", not "0.400000"), flags as "true" or "false".

#include <QtCore/QString>

#include <charconv>

namespace kalvex {

inline QString ShortestFloatText(float fValue)
{
    char aText[32];
    const std::to_chars_result cEnd = std::to_chars(aText, aText + sizeof(aText), fValue);
    return QString::fromLatin1(aText, int(cEnd.ptr - aText));
}

inline QString BoolText(bool bValue)
{
    return bValue ? QStringLiteral("true") : QStringLiteral("false");
}

} // namespace kalvex
