#include "app/usage/UlgRegistry.h"

#include <QtCore/QSettings>
#include <QtCore/QVariant>

#include <array>
#include <memory>

namespace kalvex::detail {
namespace {

// The type markers that open every stored text.
constexpr QStringView s_sUlgDwordMarker = u"dword:";
constexpr QStringView s_sUlgQwordMarker = u"qword:";
constexpr QStringView s_sUlgStringMarker = u"sz:";

struct UlgHiveName
{
    QStringView m_sName;
    UlgHive m_eHive;
};

constexpr std::array<UlgHiveName, 5> s_aUlgHiveNames{{
    {u"HKEY_CLASSES_ROOT", UlgHive::ClassesRoot},
    {u"HKEY_CURRENT_CONFIG", UlgHive::CurrentConfig},
    {u"HKEY_CURRENT_USER", UlgHive::CurrentUser},
    {u"HKEY_LOCAL_MACHINE", UlgHive::LocalMachine},
    {u"HKEY_USERS", UlgHive::Users},
}};

/// The value's place in its hive's file, with the file opened; none when a name is missing or
/// the hive has no storage here.
struct UlgValuePlace
{
    std::unique_ptr<QSettings> m_pFile;
    QString m_sKey;
};

std::optional<UlgValuePlace> OpenUlgValue(const QString &sHive, const QString &sKey, const QString &sName)
{
    if (sHive.isEmpty() || sKey.isEmpty() || sName.isEmpty())
        return std::nullopt;
    const std::optional<UlgHive> eHive = UlgHiveFromName(sHive);
    if (!eHive || (*eHive != UlgHive::CurrentUser && *eHive != UlgHive::LocalMachine))
        return std::nullopt;
    const QSettings::Scope eScope = *eHive == UlgHive::CurrentUser ? QSettings::UserScope : QSettings::SystemScope;
    UlgValuePlace cPlace;
    cPlace.m_pFile = std::make_unique<QSettings>(QSettings::IniFormat, eScope, QStringLiteral("Orvantis"),
                                                 QStringLiteral("Usagelog"));
    // A hive is one file: no value may come from the organisation's or the other scope's file.
    cPlace.m_pFile->setFallbacksEnabled(false);
    QString sGroup = sKey;
    sGroup.replace(u'\\', u'/');
    cPlace.m_sKey = sGroup + u'/' + sName;
    return cPlace;
}

/// The stored text after its type marker; none when the value is missing or of another type.
std::optional<QString> ReadUlgTyped(const QString &sHive, const QString &sKey, const QString &sName,
                                    QStringView sMarker)
{
    const std::optional<UlgValuePlace> cPlace = OpenUlgValue(sHive, sKey, sName);
    if (!cPlace)
        return std::nullopt;
    const QVariant vValue = cPlace->m_pFile->value(cPlace->m_sKey);
    if (vValue.typeId() != QMetaType::QString)
        return std::nullopt;
    const QString sStored = vValue.toString();
    if (!sStored.startsWith(sMarker))
        return std::nullopt;
    return sStored.mid(sMarker.size());
}

bool WriteUlgTyped(const QString &sHive, const QString &sKey, const QString &sName, const QString &sStored)
{
    const std::optional<UlgValuePlace> cPlace = OpenUlgValue(sHive, sKey, sName);
    if (!cPlace)
        return false;
    cPlace->m_pFile->setValue(cPlace->m_sKey, sStored);
    cPlace->m_pFile->sync();
    return cPlace->m_pFile->status() == QSettings::NoError;
}

/// Only plain decimal digits: a sign, blanks or anything else make the value unreadable.
std::optional<uint64_t> UlgUnsignedDigits(const QString &sDigits)
{
    if (sDigits.isEmpty())
        return std::nullopt;
    for (QChar c : sDigits)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    bool bOk = false;
    const qulonglong iValue = sDigits.toULongLong(&bOk);
    if (!bOk)
        return std::nullopt;
    return iValue;
}

const QString &UlgSettingsKey()
{
    static const QString s_sKey = QString::fromUtf16(s_aUlgSettingsKey);
    return s_sKey;
}

/// The hive name of a selector; empty (which every accessor refuses) for an unknown one.
QString UlgHiveOfSelector(int iHive)
{
    switch (iHive)
    {
    case 0:
        return QStringLiteral("HKEY_LOCAL_MACHINE");
    case 1:
        return QStringLiteral("HKEY_CURRENT_USER");
    default:
        return QString();
    }
}

} // namespace

std::optional<UlgHive> UlgHiveFromName(const QString &sHive)
{
    for (const UlgHiveName &cEntry : s_aUlgHiveNames)
        if (sHive == cEntry.m_sName)
            return cEntry.m_eHive;
    return std::nullopt;
}

bool UlgReadDword(const QString &sHive, const QString &sKey, const QString &sName, uint32_t &outValue)
{
    const std::optional<QString> sText = ReadUlgTyped(sHive, sKey, sName, s_sUlgDwordMarker);
    const std::optional<uint64_t> iValue = sText ? UlgUnsignedDigits(*sText) : std::nullopt;
    if (!iValue || *iValue > UINT32_MAX)
        return false;
    outValue = uint32_t(*iValue);
    return true;
}

bool UlgReadQword(const QString &sHive, const QString &sKey, const QString &sName, uint64_t &outValue)
{
    const std::optional<QString> sText = ReadUlgTyped(sHive, sKey, sName, s_sUlgQwordMarker);
    const std::optional<uint64_t> iValue = sText ? UlgUnsignedDigits(*sText) : std::nullopt;
    if (!iValue)
        return false;
    outValue = *iValue;
    return true;
}

bool UlgReadString(const QString &sHive, const QString &sKey, const QString &sName, QString &outValue)
{
    const std::optional<QString> sText = ReadUlgTyped(sHive, sKey, sName, s_sUlgStringMarker);
    if (!sText)
        return false;
    const qsizetype iEnd = sText->indexOf(QChar(0));
    outValue = iEnd < 0 ? *sText : sText->left(iEnd);
    return true;
}

bool UlgWriteDword(const QString &sHive, const QString &sKey, const QString &sName, uint32_t iValue)
{
    return WriteUlgTyped(sHive, sKey, sName, s_sUlgDwordMarker.toString() + QString::number(iValue));
}

bool UlgWriteQword(const QString &sHive, const QString &sKey, const QString &sName, uint64_t iValue)
{
    return WriteUlgTyped(sHive, sKey, sName, s_sUlgQwordMarker.toString() + QString::number(iValue));
}

bool UlgWriteString(const QString &sHive, const QString &sKey, const QString &sName, const std::optional<QString> &sValue)
{
    if (sValue)
        return WriteUlgTyped(sHive, sKey, sName, s_sUlgStringMarker.toString() + *sValue);
    const std::optional<UlgValuePlace> cPlace = OpenUlgValue(sHive, sKey, sName);
    if (!cPlace || !cPlace->m_pFile->contains(cPlace->m_sKey))
        return false;
    cPlace->m_pFile->remove(cPlace->m_sKey);
    cPlace->m_pFile->sync();
    return cPlace->m_pFile->status() == QSettings::NoError;
}

bool UlgGetSettingReadDword(int iHive, const QString &sName, uint32_t &outValue)
{
    return UlgReadDword(UlgHiveOfSelector(iHive), UlgSettingsKey(), sName, outValue);
}

bool UlgGetSettingReadQword(int iHive, const QString &sName, uint64_t &outValue)
{
    return UlgReadQword(UlgHiveOfSelector(iHive), UlgSettingsKey(), sName, outValue);
}

bool UlgGetSettingReadString(int iHive, const QString &sName, QString &outValue)
{
    return UlgReadString(UlgHiveOfSelector(iHive), UlgSettingsKey(), sName, outValue);
}

bool UlgGetSettingWriteDword(int iHive, const QString &sName, uint32_t iValue)
{
    return UlgWriteDword(UlgHiveOfSelector(iHive), UlgSettingsKey(), sName, iValue);
}

bool UlgGetSettingWriteQword(int iHive, const QString &sName, uint64_t iValue)
{
    return UlgWriteQword(UlgHiveOfSelector(iHive), UlgSettingsKey(), sName, iValue);
}

bool UlgGetSettingWriteString(int iHive, const QString &sName, const std::optional<QString> &sValue)
{
    return UlgWriteString(UlgHiveOfSelector(iHive), UlgSettingsKey(), sName, sValue);
}

} // namespace kalvex::detail
