#pragma once
// Option trees of I/O settings as rows, depth first: each option's depth, name, data type,
// initial value, label and flags, for comparison with tables.
#include "fileio/KPqxIOSettings.h"

#include "core/properties/KPqxProperty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// One option: its depth below the direction group, name, data type ("group" for groups),
/// initial value (an enumeration's index, then " of " and its items; a number's limits in
/// brackets), label, and the flags besides the group flag in the order UIH NotSaved UID UIBG
/// UIX UIP 0x2000.
struct OptionTreeRow
{
    int mLevel;
    std::string mName, mType, mValue, mLabel, mFlags;
    bool operator==(const OptionTreeRow &) const = default;
};

inline std::ostream &operator<<(std::ostream &pStream, const OptionTreeRow &pRow)
{
    return pStream << pRow.mLevel << " | " << pRow.mName << " | " << pRow.mType << " | " << pRow.mValue << " | "
                   << pRow.mLabel << " | " << pRow.mFlags;
}

inline std::string OptionNumber(double pValue)
{
    char lText[32];
    std::snprintf(lText, sizeof lText, "%g", pValue);
    return lText;
}

inline std::string OptionValueText(const KPqxProperty &pOption, const std::string &pType)
{
    if (pType == "Bool")
        return pOption.Get<bool>(ePqxBool) ? "true" : "false";
    if (pType == "Integer")
        return std::to_string(pOption.Get<int>(ePqxInt));
    if (pType == "Number") {
        std::string lText = OptionNumber(pOption.Get<double>(ePqxDouble));
        if (pOption.HasMinLimit() || pOption.HasMaxLimit())
            lText += " [" + OptionNumber(pOption.GetMinLimit()) + ", " + OptionNumber(pOption.GetMaxLimit()) + "]";
        return lText;
    }
    if (pType == "Enum" || pType == "Alias" || pType == "Presets") {
        std::string lText = std::to_string(pOption.Get<int>(ePqxEnum));
        for (int i = 0; i < pOption.GetEnumCount(); ++i)
            lText.append(i ? ", " : " of ").append(pOption.GetEnumValue(i).BufferConst());
        return lText;
    }
    if (pType == "Time")
        return std::to_string(pOption.Get<KTime>(ePqxTime).Get());
    if (pType == "KString" || pType == "Warning" || pType == "TextLine")
        return pOption.Get<KString>(ePqxString).BufferConst();
    return "";
}

inline std::string OptionFlagText(const KPqxProperty &pOption)
{
    static const std::pair<uint32_t, const char *> sFlags[] = {
        {KPqxIOSettings::UIH, "UIH"},  {KPqxIOSettings::NotSaved, "NotSaved"}, {KPqxIOSettings::UID, "UID"},
        {KPqxIOSettings::UIBG, "UIBG"}, {KPqxIOSettings::UIX, "UIX"},          {KPqxIOSettings::UIP, "UIP"},
        {0x2000, "0x2000"},             {0x800, "0x800"}};
    std::string lText;
    for (const auto &[lFlag, lName] : sFlags)
        if (pOption.GetFlag(lFlag))
            lText.append(lText.empty() ? "" : " ").append(lName);
    return lText;
}

/// The rows below the group, depth first; checks on the way that every option's English label
/// is its label, or its name when it has none.
/// Options for which the skip test answers true are left out with their subtrees.
using OptionTreeSkip = bool (*)(const KPqxProperty &pParent, const KPqxProperty &pOption);

inline void DumpOptionTree(KPqxIOSettings *pSettings, const KPqxProperty &pGroup, int pLevel,
                           std::vector<OptionTreeRow> &pRows, OptionTreeSkip pSkip = nullptr)
{
    for (KPqxProperty lOption = pGroup.GetChild(); lOption.IsValid(); lOption = lOption.GetSibling()) {
        if (pSkip && pSkip(pGroup, lOption))
            continue;
        const bool lGroup = lOption.GetFlag(KPqxIOSettings::UIG);
        const std::string lType = lGroup ? "group" : lOption.GetPropertyDataType().GetName().BufferConst();
        pRows.push_back({pLevel, lOption.GetName().BufferConst(), lType, lGroup ? "" : OptionValueText(lOption, lType),
                         lOption.GetLabel(false).BufferConst(), OptionFlagText(lOption)});
        const KPqxIOOptionRecord *lLabels = pSettings->GetLanguageLabels(lOption);
        EXPECT_TRUE(lLabels && lOption.GetLabel(true) == lLabels->mLabels.GetStringAt(0)) << pRows.back();
        DumpOptionTree(pSettings, lOption, pLevel + 1, pRows, pSkip);
    }
}

} // namespace pqxsdk_2012_0::test
