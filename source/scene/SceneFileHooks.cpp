/*
 * Holds the hook table, empty until start-up code fills it, and the crash-recovery flag, initially
 * off.
 */
#include "scene/SceneFileHooks.h"

namespace kalvex::detail {

constinit SceneFileHooks s_cSceneFileHooks;

namespace {
constinit bool s_bCrashRecoverySave = false;
} // namespace

void SetCrashRecoverySave(bool bOn)
{
    s_bCrashRecoverySave = bOn;
}

bool IsCrashRecoverySave()
{
    return s_bCrashRecoverySave;
}

} // namespace kalvex::detail
