// Appends import requests to a command port as a second start of the program does:
//   PortWriter <port> <first id> <second id> <count>
// writes, for i from 0 to count − 1, one request for each id naming "/received/file <i>.pqx".
#include "app/CommandPortFile.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QStringList>

int main(int argc, char **argv)
{
    QCoreApplication cApplication(argc, argv);
    const QStringList aArguments = cApplication.arguments();
    if (aArguments.size() != 5)
        return 2;
    const int iCount = aArguments[4].toInt();
    for (int i = 0; i < iCount; ++i)
        for (const QString &sID : {aArguments[2], aArguments[3]})
            if (!kalvex::detail::AppendImportRequest(aArguments[1], sID.toLongLong(),
                                                      QStringLiteral("/received/file %1.pqx").arg(i)))
                return 1;
    return 0;
}
