#include "app/ReadRegistryText.h"

#include "app/usage/UlgRegistry.h"

#include <cstdint>

namespace kalvex {

bool ReadRegistryText(detail::RegistryRoot eRoot, const QString &sKeyPath, const QString &sValueName, QString &outText)
{
    const QString sHive = eRoot == detail::RegistryRoot::CurrentUser ? QStringLiteral("HKEY_CURRENT_USER")
                                                                     : QStringLiteral("HKEY_LOCAL_MACHINE");
    QString sText;
    if (detail::UlgReadString(sHive, sKeyPath, sValueName, sText))
    {
        if (sText.size() > s_iRegistryTextLength)
            return false;
        outText = sText;
        return true;
    }
    uint32_t iValue = 0;
    if (!detail::UlgReadDword(sHive, sKeyPath, sValueName, iValue))
        return false;
    outText = QString::number(iValue);
    return true;
}

} // namespace kalvex
