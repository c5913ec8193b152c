#include "animation/KFCurveSettings.h"

namespace pqxsdk_2012_0 {

namespace {

constinit double s_dUnrollPrecision = 0.25;
constinit bool s_bUnrollPathTest = false;

} // namespace

double GetUnrollPrecision()
{
    return s_dUnrollPrecision;
}

double SetUnrollPrecision(double pPrecision)
{
    s_dUnrollPrecision = pPrecision;
    return s_dUnrollPrecision;
}

bool GetUnrollPathTest()
{
    return s_bUnrollPathTest;
}

void SetUnrollPathTest(bool pOn)
{
    s_bUnrollPathTest = pOn;
}

} // namespace pqxsdk_2012_0
