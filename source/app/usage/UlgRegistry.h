#pragma once
// The typed value storage of the usage client. Two hives are kept, each in its own INI file
// through QSettings: the per-user hive (QSettings::UserScope, written by the user's programs)
// and the machine hive (QSettings::SystemScope, policy that a user's programs normally can
// only read). A key path is a group of the file ("\" separates its parts) and every value
// keeps its type in its stored text, so that a value of another type reads as missing, as
// callers expect of typed storage. The other predefined hives are known by name but have no
// storage here: every access to them fails.
// Failures never raise: each operation answers false and leaves its output alone.
// Thread-safety: any thread; QSettings serialises writes to one file between processes.

#include <QtCore/QString>

#include <cstdint>
#include <optional>

namespace kalvex::detail {

enum class UlgHive
{
    ClassesRoot,
    CurrentConfig,
    CurrentUser,
    LocalMachine,
    Users
};

/// "HKEY_CLASSES_ROOT", "HKEY_CURRENT_CONFIG", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE" or
/// "HKEY_USERS"; none for any other text.
std::optional<UlgHive> UlgHiveFromName(const QString &sHive);

// The hive name, the key path and the value name must all be given (not empty), or the
// operation fails at once.
bool UlgReadDword(const QString &sHive, const QString &sKey, const QString &sName, uint32_t &outValue);
bool UlgReadQword(const QString &sHive, const QString &sKey, const QString &sName, uint64_t &outValue);
/// A stored text ends at its first NUL character.
bool UlgReadString(const QString &sHive, const QString &sKey, const QString &sName, QString &outValue);
bool UlgWriteDword(const QString &sHive, const QString &sKey, const QString &sName, uint32_t iValue);
bool UlgWriteQword(const QString &sHive, const QString &sKey, const QString &sName, uint64_t iValue);
/// With a text, stores it; without one, deletes the value (false when there was none).
bool UlgWriteString(const QString &sHive, const QString &sKey, const QString &sName, const std::optional<QString> &sValue);

/// The usage client's own key, below either hive.
inline constexpr char16_t s_aUlgSettingsKey[] = u"Software\\Orvantis\\Usagelog";

/// The same operations on the client's own key, the hive chosen by selector: 0 the machine
/// hive, 1 the per-user hive; any other selector fails at once.
bool UlgGetSettingReadDword(int iHive, const QString &sName, uint32_t &outValue);
bool UlgGetSettingReadQword(int iHive, const QString &sName, uint64_t &outValue);
bool UlgGetSettingReadString(int iHive, const QString &sName, QString &outValue);
bool UlgGetSettingWriteDword(int iHive, const QString &sName, uint32_t iValue);
bool UlgGetSettingWriteQword(int iHive, const QString &sName, uint64_t iValue);
bool UlgGetSettingWriteString(int iHive, const QString &sName, const std::optional<QString> &sValue);

} // namespace kalvex::detail
