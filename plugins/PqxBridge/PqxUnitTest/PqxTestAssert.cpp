#include "PqxTestAssert.h"

#include "Error.h"
#include "Kernel.h"

#include <QtCore/QString>

namespace kalvex::pqxselftest {

void PqxTestAssert(bool bHolds, const char *pExpression, int iLine)
{
    if (bHolds)
        return;
    const QString sMessage = QStringLiteral("UnitTest assert failed: %1").arg(QLatin1String(pExpression));
    Kernel()->Log(sMessage + QLatin1Char('\n'));
    throw (new Error(QString(), Error::ecGeneral, "PqxTester::Go", "plugins/PqxBridge/PqxUnitTest", uint32_t(iLine)))
        ->Format(sMessage);
}

} // namespace kalvex::pqxselftest
