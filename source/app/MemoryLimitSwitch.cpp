#include "app/MemoryLimitSwitch.h"

#include "foundation/MemoryAccount.h"

#include <QtCore/QByteArray>

#include <cstdint>

namespace kalvex::detail {

bool SetMemoryLimitFromText(const char *pText)
{
    const QByteArray aText = QByteArray(pText ? pText : "").trimmed();
    if (aText.size() < 2)
        return false;
    int iShift = 0;
    switch (aText.back())
    {
    case 'k': case 'K': iShift = 10; break;
    case 'm': case 'M': iShift = 20; break;
    case 'g': case 'G': iShift = 30; break;
    default: return false;
    }
    bool bOk = false;
    const uint64_t iNumber = aText.chopped(1).toULongLong(&bOk);
    if (!bOk || iNumber > (~uint64_t(0) >> iShift))
        return false;
    SetMemoryLimit(iNumber << iShift);
    return true;
}

} // namespace kalvex::detail

