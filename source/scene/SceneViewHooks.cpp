/*
 * Holds the scene's view hooks, all null until a view sets them.
 */
#include "scene/SceneViewHooks.h"

namespace kalvex::detail {

constinit SceneViewHooks s_cSceneViewHooks;

} // namespace kalvex::detail
