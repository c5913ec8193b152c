// Appends import requests to a command port as a second start of the program does:
//   PortWriter <port> <first id> <second id> <count> <folder>
// writes, for i from 0 to count − 1, one request for each id naming "<folder>/file <i>.pqx".
#include "app/CommandPortFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    const QStringList aArguments = cApplication.arguments();
    if (aArguments.size() != 6)
        return 2;
    const int iCount = aArguments[4].toInt();
    for (int i = 0; i < iCount; ++i)
        for (const QString &sID : {aArguments[2], aArguments[3]})
            if (!kalvex::detail::AppendImportRequest(aArguments[1], sID.toLongLong(),
                                                      QStringLiteral("%1/file %2.pqx").arg(aArguments[5]).arg(i)))
                return 1;
    return 0;
}
