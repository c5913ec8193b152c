// A second process of the usage client, started by the tests:
//   UsageProbe write <product path> <count>   schedules the product at 1, 2, ... count, each
//                                             through a whole read-change-save of the file
//   UsageProbe flag                           prints its initialised flag, sets it, prints it
// Exit code 0 when every step answered true.
#include "app/usage/UlgClient.h"

#include <QtCore/QString>

#include <cstdio>
#include <cstdlib>
#include <cstring>

int main(int argc, char **argv)
{
    using namespace kalvex::detail;
    if (argc == 4 && std::strcmp(argv[1], "write") == 0)
    {
        const QString sProduct = QString::fromLocal8Bit(argv[2]);
        const int iCount = std::atoi(argv[3]);
        for (int i = 1; i <= iCount; ++i)
            if (!UlgWriteNextDisplayDate(sProduct, i))
                return 1;
        return 0;
    }
    if (argc == 2 && std::strcmp(argv[1], "flag") == 0)
    {
        std::printf("%d", UlgIsInitialized() ? 1 : 0);
        UlgSetInitialized(true);
        std::printf("%d\n", UlgIsInitialized() ? 1 : 0);
        return 0;
    }
    return 2;
}
