// The kalvex program: hands its command line to the framework and returns its result.
#include "KalVexMain.h"

int main(int argc, char **argv)
{
    return KalVexMain(argc, argv);
}
