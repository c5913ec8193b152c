#include "render/SceneViewLink.h"

#include <utility>

namespace kalvex::detail {
namespace {

constinit SceneViewLink *s_pSceneView = nullptr;

} // namespace

SceneViewLink *SceneView()
{
    return s_pSceneView;
}

SceneViewLink *SetSceneView(SceneViewLink *pView)
{
    return std::exchange(s_pSceneView, pView);
}

MessageOpenMark::MessageOpenMark()
{
    if (s_pSceneView)
        s_pSceneView->SetMessageOpen(true);
}

MessageOpenMark::~MessageOpenMark()
{
    // The view may have gone while the box was open.
    if (s_pSceneView)
        s_pSceneView->SetMessageOpen(false);
}

} // namespace kalvex::detail
