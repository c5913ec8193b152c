#include "KalVexMain.h"

#include "LogFile.h"

#include <QtCore/QStringList>

int KalVexMain(int argc, char **argv)
{
    QStringList aArguments;
    for (int i = 0; i < argc; ++i)
        aArguments << QString::fromLocal8Bit(argv[i]);
    kalvex::utils::LogFile::Log(QStringLiteral("Kalvex started: %1\n").arg(aArguments.join(QLatin1Char(' '))));
    return 0;
}
