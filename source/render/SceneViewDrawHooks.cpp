/*
 * Defines the shared hook table, constant-initialised before any start-up code runs.
 */
#include "render/SceneViewDrawHooks.h"

namespace kalvex::detail {

constinit SceneViewDrawHooks s_cSceneViewDrawHooks;

} // namespace kalvex::detail
