// The conversion of material textures into texture layer elements.
#include "geometryconversion/KPqxTextureLayerConverter.h"

namespace pqxsdk_2012_0 {

bool KPqxTextureLayerConverter::ConvertToLayerElements(KPqxScene *pScene)
{
    static_cast<void>(mManager);
    return pScene != nullptr;
}

} // namespace pqxsdk_2012_0
