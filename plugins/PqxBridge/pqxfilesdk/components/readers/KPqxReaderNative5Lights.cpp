// Version-5 light records, and the gobos of the "GoboManager" block: named projection
// pictures with three drawing switches, given to lights by name.
#include "readers/KPqxReaderNative5.h"

#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxObject.h"
#include "core/string/KString.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxFieldBlocks.h"
#include "readers/KPqxLightFields.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxNode.h"

#include <vector>

namespace pqxsdk_2012_0 {

/// One "Gobo" block: its name, picture path and the three switches in the order of
/// "DrawComponent" (ground projection, volumetric light, front-facing volumetric light).
struct KPqxGoboRecord
{
    KString mName;
    KString mPath;
    bool mDraw[3] = {false, false, false};
    bool mUsed = false;
};

bool KPqxReaderNative5::ReadLight(KPqxLight *pLight)
{
    if (pLight && mFile)
        KPqxLightFields::ReadLight(*mFile, *pLight);
    return true;
}

void KPqxReaderNative5::ReadGobos(KPqxScene *pScene)
{
    if (!pScene || !mFile)
        return;
    // The records live for this block only; a link names its light and gobo and is applied at
    // once, so only lights read before the block can take a gobo.
    std::vector<KPqxGoboRecord> lGobos;
    while (mFile->FieldReadBegin("Gobo")) {
        KPqxFieldBlocks::InBlock(*mFile, [&] {
            lGobos.emplace_back();
            ReadGobo(lGobos.back());
        });
        mFile->FieldReadEnd();
    }
    KPqxNode *lRoot = pScene->GetRootNode();
    while (mFile->FieldReadBegin("LightGobo")) {
        const KString lNodeName = KPqxObject::StripPrefix(mFile->FieldReadText());
        const KString lGoboName = KPqxObject::StripPrefix(mFile->FieldReadText());
        mFile->FieldReadEnd();
        KPqxNode *lNode = lRoot ? lRoot->FindChild(lNodeName.BufferConst(), true) : nullptr;
        KPqxLight *lLight = lNode ? lNode->GetLight() : nullptr;
        if (!lLight)
            continue;
        for (KPqxGoboRecord &lGobo : lGobos) {
            if (lGobo.mName != lGoboName)
                continue;
            lLight->FileName.Set(lGobo.mPath);
            lLight->DrawGroundProjection.Set(lGobo.mDraw[0]);
            lLight->DrawVolumetricLight.Set(lGobo.mDraw[1]);
            lLight->DrawFrontFacingVolumetricLight.Set(lGobo.mDraw[2]);
            lGobo.mUsed = true;
            break;
        }
    }
}

void KPqxReaderNative5::ReadGobo(KPqxGoboRecord &pRecord)
{
    pRecord.mName = KPqxObject::StripPrefix(mFile->FieldReadTextField("GoboName", ""));
    pRecord.mPath = mFile->FieldReadTextField("GoboPath", "");
    if (mFile->FieldReadBegin("DrawComponent")) {
        for (bool &lDraw : pRecord.mDraw)
            lDraw = mFile->FieldReadBool();
        mFile->FieldReadEnd();
    }
}

} // namespace pqxsdk_2012_0
