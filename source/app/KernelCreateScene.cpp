// New scenes through the kernel.
#include "Kernel.h"
#include "scene/XScene.h"

namespace kalvex {

kalvex::Scene *Kernel::CreateDefaultScene()
{
    return XScene::CreateScene(true);
}

} // namespace kalvex
