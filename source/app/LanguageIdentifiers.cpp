/*
 * Looks up a locale's numeric identifier by a linear search of a fixed table, after catching every
 * English locale by its prefix.
 */
#include "app/LanguageIdentifiers.h"

namespace kalvex::detail {
namespace {

constexpr LanguageIdentifierEntry s_aLanguageIdentifiers[] = {
    {"cs_CZ", 1029}, {"de_DE", 1031}, {"es_ES", 1034}, {"fr_FR", 1036}, {"hu_HU", 1038},
    {"it_IT", 1040}, {"ja_JP", 1041}, {"ko_KR", 1042}, {"pl_PL", 1045}, {"pt_BR", 1046},
    {"ru_RU", 1049}, {"zh_CN", 2052}, {"zh_TW", 1028},
};

} // namespace

std::span<const LanguageIdentifierEntry> LanguageIdentifierTable()
{
    return s_aLanguageIdentifiers;
}

uint32_t LanguageIdentifier(const QString &sLocaleName)
{
    if (sLocaleName == QLatin1String("en") || sLocaleName.startsWith(QLatin1String("en_")))
        return s_iEnglishLanguageIdentifier;
    // The whole name must match, case included: "de_DE" gives 1031, while "de" or "de_AT" runs
    // through the table and gives 0.
    for (const LanguageIdentifierEntry &cEntry : s_aLanguageIdentifiers)
        if (sLocaleName == QLatin1String(cEntry.m_pLocaleName))
            return cEntry.m_iIdentifier;
    return 0;
}

} // namespace kalvex::detail
