#pragma once
// The locales the usage library has texts for, with the numeric language identifiers it
// takes. English has no entry: it is the library's own language (1033).

#include <array>

namespace kalvex::detail {

struct WindowsLanguageId
{
    const char16_t *m_pLocale;
    int m_iLanguage;
};

inline constexpr int s_iEnglishLanguageId = 1033;

inline constexpr std::array<WindowsLanguageId, 13> s_aWindowsLanguageIds{{
    {u"cs_CZ", 1029},
    {u"de_DE", 1031},
    {u"es_ES", 1034},
    {u"fr_FR", 1036},
    {u"hu_HU", 1038},
    {u"it_IT", 1040},
    {u"ja_JP", 1041},
    {u"ko_KR", 1042},
    {u"pl_PL", 1045},
    {u"pt_BR", 1046},
    {u"ru_RU", 1049},
    {u"zh_CN", 2052},
    {u"zh_TW", 1028},
}};

} // namespace kalvex::detail
