#pragma once
// The values of the usage client's key, with the hive each lives in, its type and the value
// that applies while it is missing or unreadable. The machine hive holds policy, which the
// client only reads; the per-user hive holds the user's answers and the per-user schedule.
// Thread-safety: any thread (see UlgRegistry.h).

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kalvex::detail {

/// The kind of release a program is; per-kind values are looked up by it.
enum class UlgReleaseKind
{
    Release = 0,
    Beta = 1,
    Preview = 2
};

/// True for the three kinds above; any other number names no kind.
bool UlgIsReleaseKind(int iKind);

enum class UlgValueType
{
    Dword,
    Qword,
    String
};

/// The hive selectors of the client's key.
inline constexpr int s_iUlgMachineHive = 0;
inline constexpr int s_iUlgUserHive = 1;

struct UlgSetting
{
    const char16_t *m_pName;
    int m_iHive;
    UlgValueType m_eType;
    int64_t m_iDefault; ///< for the string values, the number their missing text stands for
};

namespace UlgSettings {
inline constexpr UlgSetting Enabled{u"UsagelogEnabled", s_iUlgMachineHive, UlgValueType::Dword, 1};
inline constexpr UlgSetting ActiveNotification{u"ActiveNotification", s_iUlgMachineHive, UlgValueType::Dword, 1};
inline constexpr UlgSetting ProductSpecificNotification{u"ProductSpecificNotification", s_iUlgMachineHive,
                                                         UlgValueType::Dword, 1};
inline constexpr UlgSetting WaitTimeRelease{u"ActiveNotificationWaitTimeReleaseFirstStartup", s_iUlgMachineHive,
                                            UlgValueType::Dword, 2};
inline constexpr UlgSetting WaitTimeBeta{u"ActiveNotificationWaitTimeBetaFirstStartup", s_iUlgMachineHive,
                                         UlgValueType::Dword, 0};
inline constexpr UlgSetting OptIn[3]{
    {u"UsagelogOptIn", s_iUlgUserHive, UlgValueType::Dword, 0},
    {u"UsagelogOptInBeta", s_iUlgUserHive, UlgValueType::Dword, 0},
    {u"UsagelogOptInPreview", s_iUlgUserHive, UlgValueType::Dword, 0}};
inline constexpr UlgSetting RemindOn[3]{
    {u"NotificationRemindOn", s_iUlgUserHive, UlgValueType::Dword, 1},
    {u"NotificationRemindOnBeta", s_iUlgUserHive, UlgValueType::Dword, 1},
    {u"NotificationRemindOnPreview", s_iUlgUserHive, UlgValueType::Dword, 1}};
/// Missing by default: only a present, non-zero value counts as set.
inline constexpr UlgSetting RePrompted{u"UsagelogRePrompted", s_iUlgUserHive, UlgValueType::Dword, 0};
/// Per kind; the preview kind shares the beta kind's name.
inline constexpr UlgSetting NextDisplayDate[3]{
    {u"ActiveNotificationNextDisplayDate", s_iUlgUserHive, UlgValueType::String, 0},
    {u"ActiveNotificationNextDisplayDateBeta", s_iUlgUserHive, UlgValueType::String, 0},
    {u"ActiveNotificationNextDisplayDateBeta", s_iUlgUserHive, UlgValueType::String, 0}};
/// Rewritten with each newly scheduled due time while present; never created.
inline constexpr UlgSetting DisplayedDate{u"ActiveNotificationDisplayedDate", s_iUlgUserHive, UlgValueType::Qword, 0};
} // namespace UlgSettings

QString UlgSettingName(const UlgSetting &cSetting);

/// The stored DWORD or QWORD value; none when it is missing or of another type.
std::optional<uint64_t> UlgReadSetting(const UlgSetting &cSetting);
/// The stored value, or the setting's default.
uint64_t UlgSettingOrDefault(const UlgSetting &cSetting);
/// The stored text of a string value; none when it is missing or of another type.
std::optional<QString> UlgReadSettingText(const UlgSetting &cSetting);

bool UlgWriteSetting(const UlgSetting &cSetting, uint64_t iValue);
bool UlgWriteSettingText(const UlgSetting &cSetting, const QString &sText);

} // namespace kalvex::detail
