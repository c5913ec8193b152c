// The version-5 reader's one name reference resolved after the objects: the background
// textures the older camera records name.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "geometry/KPqxFileTexture.h"
#include "scene/KPqxCamera.h"

#include <cstring>

namespace pqxsdk_2012_0 {

bool KPqxReaderNative5::ConnectCameraBackgroundTextures(KPqxScene *pScene)
{
    if (!pScene)
        return true;
    mBackgroundNames.Sort();
    const int lTextures = pScene->GetTextureCount();
    for (int lEntry = 0; lEntry < mBackgroundNames.GetCount(); ++lEntry) {
        const char *lName = nullptr;
        auto *lCamera = static_cast<KPqxCamera *>(mBackgroundNames.GetFromIndex(lEntry, &lName));
        if (!lCamera || !lName)
            continue;
        for (int lIndex = 0; lIndex < lTextures; ++lIndex) {
            auto *lTexture = KPqxCast<KPqxFileTexture>(pScene->GetTexture(lIndex));
            if (lTexture && std::strcmp(lTexture->GetName(), lName) == 0 &&
                !lCamera->BackgroundTexture.IsConnectedSrcObject(lTexture))
                lCamera->BackgroundTexture.ConnectSrcObject(lTexture);
        }
    }
    return true;
}

} // namespace pqxsdk_2012_0
