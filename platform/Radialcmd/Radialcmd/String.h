#pragma once
// The text type of the radial-menu library: a wide-character string built from Qt text.

#include <QtCore/QString>

#include <string>

namespace Radialcmd {

/// Holds the UTF-16 text of a QString as wide characters, unchanged.
class String
{
public:
    String() = default;
    String(const QString &sText) : m_sText(sText.toStdWString()) {}
    const wchar_t *c_str() const { return m_sText.c_str(); }
    const std::wstring &wide() const { return m_sText; }
    QString toQString() const { return QString::fromStdWString(m_sText); }
    bool empty() const { return m_sText.empty(); }

private:
    std::wstring m_sText;
};

} // namespace Radialcmd
