// libFuzzer target of the application resources file: arbitrary bytes are read as
// "AppRes.xml" into fresh tables. A refused file ends as an Error object; a crash, a
// sanitizer report or any other exception is a finding.
#include "Error.h"
#include "FuzzHarness.h"
#include "app/AppResources.h"

#include <QtCore/QBuffer>

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    fuzz::SetUp(QStringLiteral("%1/kalvex-appres-fuzz-%2.xml"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t iSize)
{
    QByteArray aBytes(reinterpret_cast<const char *>(pData), qsizetype(iSize));
    QBuffer cBuffer(&aBytes);
    cBuffer.open(QIODevice::ReadOnly | QIODevice::Text);
    kalvex::detail::AppResourceTables cTables;
    try
    {
        kalvex::detail::ReadAppResources(cBuffer, cTables);
    }
    catch (kalvex::Error *pError)
    {
        pError->Discard();
    }
    return 0;
}
