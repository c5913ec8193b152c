/*
 * Moves numbers and texts between callers and the registry helpers, with the UlgSetting descriptor
 * supplying hive, name and type. The numeric and the text functions are separate paths: a
 * descriptor of the wrong type gives none or false before the registry is asked.
 */
#include "app/usage/UlgSettings.h"

#include "app/usage/UlgRegistry.h"

namespace kalvex::detail {

// Guards the per-kind arrays, which have three elements: 2 passes, while 3 and -1 are refused
// before they can index past an end.
bool UlgIsReleaseKind(int iKind)
{
    return iKind >= int(UlgReleaseKind::Release) && iKind <= int(UlgReleaseKind::Preview);
}

QString UlgSettingName(const UlgSetting &cSetting)
{
    return QString::fromUtf16(cSetting.m_pName);
}

std::optional<uint64_t> UlgReadSetting(const UlgSetting &cSetting)
{
    if (cSetting.m_eType == UlgValueType::Dword)
    {
        uint32_t iValue = 0;
        if (UlgGetSettingReadDword(cSetting.m_iHive, UlgSettingName(cSetting), iValue))
            return iValue;
    }
    else if (cSetting.m_eType == UlgValueType::Qword)
    {
        uint64_t iValue = 0;
        if (UlgGetSettingReadQword(cSetting.m_iHive, UlgSettingName(cSetting), iValue))
            return iValue;
    }
    return std::nullopt;
}

uint64_t UlgSettingOrDefault(const UlgSetting &cSetting)
{
    // A stored 0 counts as a value: with a default of 1, a present 0 gives 0, and only a missing
    // or unreadable value gives 1.
    return UlgReadSetting(cSetting).value_or(uint64_t(cSetting.m_iDefault));
}

std::optional<QString> UlgReadSettingText(const UlgSetting &cSetting)
{
    QString sText;
    if (cSetting.m_eType != UlgValueType::String || !UlgGetSettingReadString(cSetting.m_iHive, UlgSettingName(cSetting), sText))
        return std::nullopt;
    return sText;
}

bool UlgWriteSetting(const UlgSetting &cSetting, uint64_t iValue)
{
    if (cSetting.m_eType == UlgValueType::Dword)
        return UlgGetSettingWriteDword(cSetting.m_iHive, UlgSettingName(cSetting), uint32_t(iValue));
    if (cSetting.m_eType == UlgValueType::Qword)
        return UlgGetSettingWriteQword(cSetting.m_iHive, UlgSettingName(cSetting), iValue);
    return false;
}

bool UlgWriteSettingText(const UlgSetting &cSetting, const QString &sText)
{
    return cSetting.m_eType == UlgValueType::String
        && UlgGetSettingWriteString(cSetting.m_iHive, UlgSettingName(cSetting), sText);
}

} // namespace kalvex::detail
