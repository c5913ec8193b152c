/*
 * Shifts translation keys in place, going through the scene's animation stacks, the layers of each
 * and the three axis curves of the node in each layer. Key times are left alone, and each call
 * adds the offset again to whatever the keys then hold.
 */
#include "collada/DaeTranslationCurves.h"

#include "animation/KPqxAnimCurves.h"
#include "animation/KPqxAnimLayer.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "scene/KPqxNode.h"

namespace pqxsdk_2012_0 {

void DaeOffsetTranslationCurves(KPqxNode *pNode, const KPqxVector4 &pOffset)
{
    const KPqxScene *lScene = pNode ? pNode->GetScene() : nullptr;
    if (!lScene)
        return;
    static const char *const cChannels[3] = {"X", "Y", "Z"};
    const int lStackCount = lScene->RootProperty.GetSrcObjectCountOfClass(KPqxAnimStack::ClassId);
    for (int s = 0; s < lStackCount; ++s) {
        KPqxAnimStack *lStack =
            static_cast<KPqxAnimStack *>(lScene->RootProperty.GetSrcObjectOfClass(KPqxAnimStack::ClassId, s));
        for (int l = 0; l < lStack->GetMemberCount(); ++l) {
            // A stack's members are taken as general objects, so those that are not layers are
            // passed over.
            KPqxAnimLayer *lLayer = KPqxCast<KPqxAnimLayer>(lStack->GetMember(l));
            if (!lLayer)
                continue;
            for (int c = 0; c < 3; ++c) {
                KPqxAnimCurve *lCurve = pNode->LclTranslation.GetCurve(lLayer, "Lcl Translation", cChannels[c]);
                if (!lCurve)
                    continue;
                const float lDelta = static_cast<float>(pOffset[c]);
                // All key changes of one curve lie between this call and EndKeyModify. With an
                // offset of 2.5, a key of 10 becomes 12.5.
                lCurve->BeginKeyModify();
                for (int k = 0; k < lCurve->GetKeyCount(); ++k)
                    lCurve->SetKeyValue(k, lCurve->GetKeyValue(k) + lDelta);
                lCurve->EndKeyModify();
            }
        }
    }
}

} // namespace pqxsdk_2012_0
