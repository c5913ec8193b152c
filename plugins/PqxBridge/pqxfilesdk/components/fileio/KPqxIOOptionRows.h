#pragma once
/// \file KPqxIOOptionRows.h
/// Options described as table rows: the default option tree and the formats' options are
/// added row by row. A row names its parent by path and adds nothing when the parent is missing.

#include "core/properties/KPqxProperty.h"
#include "fileio/KPqxIOSettings.h"

#include <cstddef>

namespace pqxsdk_2012_0 {

enum class EDefaultKind
{
    Group,
    Bool,
    Integer,
    Number,
    String,
    Warning,
    TextLine,
    Enum,
    Presets,
    Statistics,
    Languages, ///< an enumeration of the user-interface language ids
    Units,     ///< an enumeration of the standard units' labels
    Time,
    Alias      ///< an enumeration of the version data type
};

/// One option of the default tree. The flags hold `UIH`, `NotSaved` and `UID` for an option
/// not shown, not saved or not enabled, and the display flags set after creation.
struct DefaultOptionRow
{
    const char *mParent;
    const char *mName;
    EDefaultKind mKind;
    const char *mLabel;
    uint32_t mFlags = 0;
    double mValue = 0.0;             ///< Bool, Integer, Number, and an enumeration's index
    const char *mText = nullptr;     ///< String and Warning
    const char *const *mItems = nullptr; ///< Enum: null-terminated
    bool mLimited = false;           ///< Number: between 0 and 1
    bool mIfAbsent = false;          ///< Enum, Alias: items appended only when none equals them ignoring case
};

inline constexpr uint32_t cDefaultHidden = KPqxIOSettings::UIH;
inline constexpr uint32_t cDefaultUnsaved = KPqxIOSettings::NotSaved;
inline constexpr uint32_t cDefaultDisabled = KPqxIOSettings::UID;
inline constexpr uint32_t cDefaultBoolGroup = KPqxIOSettings::UIBG;
inline constexpr uint32_t cDefaultDisplayHint = KPqxIOSettings::UIX;
inline constexpr uint32_t cDefaultPanel = KPqxIOSettings::UIP;
/// Set on the two direction groups; read nowhere.
inline constexpr uint32_t cDefaultDirectionGroup = 0x800;
/// Set on the two automatic scale switches; read nowhere.
inline constexpr uint32_t cDefaultDynamicScale = 0x2000;

inline constexpr DefaultOptionRow DefaultGroup(const char *pParent, const char *pName, const char *pLabel, uint32_t pFlags = 0)
{
    return {pParent, pName, EDefaultKind::Group, pLabel, pFlags};
}

inline constexpr DefaultOptionRow DefaultValue(const char *pParent, const char *pName, EDefaultKind pKind, const char *pLabel,
                                 double pValue, uint32_t pFlags = 0)
{
    return {pParent, pName, pKind, pLabel, pFlags, pValue};
}

inline constexpr DefaultOptionRow DefaultText(const char *pParent, const char *pName, EDefaultKind pKind, const char *pLabel,
                                const char *pText, uint32_t pFlags = 0)
{
    return {pParent, pName, pKind, pLabel, pFlags, 0.0, pText};
}

inline constexpr DefaultOptionRow DefaultItems(const char *pParent, const char *pName, const char *pLabel, int pIndex,
                                 const char *const *pItems, uint32_t pFlags = 0)
{
    return {pParent, pName, EDefaultKind::Enum, pLabel, pFlags, double(pIndex), nullptr, pItems};
}

inline constexpr DefaultOptionRow DefaultPrecision(const char *pParent, const char *pName, const char *pLabel, double pValue)
{
    return {pParent, pName, EDefaultKind::Number, pLabel, 0, pValue, nullptr, nullptr, true};
}

/// Creates the row's option below its parent (nothing, and an invalid property, when the parent
/// is missing), with its initial value, flags and items.
KPqxProperty AddOptionRow(KPqxIOSettings &pSettings, const DefaultOptionRow &pRow);

template <size_t N>
void AddOptionRows(KPqxIOSettings &pSettings, const DefaultOptionRow (&pRows)[N])
{
    for (const DefaultOptionRow &lRow : pRows)
        AddOptionRow(pSettings, lRow);
}

} // namespace pqxsdk_2012_0
