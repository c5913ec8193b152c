// Arbitrary bytes built into one mesh node with texture and material elements (see
// PqxTextureLayersScene.h), converted to material copies and back to layer elements: nothing
// may crash, leak or read freed memory.
#include "PqxTextureLayersScene.h"

#include "geometryconversion/KPqxTextureLayerConverter.h"

using namespace pqxsdk_2012_0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *pData, size_t pSize)
{
    KPqxSdkManager *lManager = KPqxSdkManager::Create();
    KPqxScene *lScene = ::fuzz::BuildPqxTextureLayerScene(lManager, pData, pSize);
    KPqxTextureLayerConverter(lManager).ConvertFromLayerElements(lScene);
    KPqxTextureLayerConverter(lManager).ConvertToLayerElements(lScene);
    lManager->Destroy();
    return 0;
}
