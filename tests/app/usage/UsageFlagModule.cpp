// A module of the test process that carries the usage client through the framework library,
// as a plug-in does: the tests set and read the initialised flag through it.
#include "app/usage/UlgClient.h"

extern "C" void UsageFlagModuleSet(bool bValue)
{
    kalvex::detail::UlgSetInitialized(bValue);
}

extern "C" bool UsageFlagModuleGet()
{
    return kalvex::detail::UlgIsInitialized();
}
