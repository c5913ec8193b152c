#pragma once
// The numeric language identifiers of the locales the program is translated into: the one
// table that the system information report and the usage-data module both read.

#include <QtCore/QString>

#include <cstdint>
#include <span>

namespace kalvex::detail {

/// English: the language of the program's own texts, with no entry in the table.
inline constexpr uint32_t s_iEnglishLanguageIdentifier = 1033;

struct LanguageIdentifierEntry
{
    const char *m_pLocaleName; ///< such as "de_DE"
    uint32_t m_iIdentifier;    ///< such as 1031
};

/// The thirteen translated locales, without English, in their fixed order.
std::span<const LanguageIdentifierEntry> LanguageIdentifierTable();
/// 1033 for any English locale ("en", "en_US" ...), the table's identifier for a listed
/// locale name, else 0.
uint32_t LanguageIdentifier(const QString &sLocaleName);

} // namespace kalvex::detail
