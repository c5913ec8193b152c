// The version-7 writer's animation blocks: stacks with their thumbnails, layers and curve
// nodes in the common frame, and curves with their key data in the layout the export version
// reads.
#include "writers/KPqxWriterPqx7.h"

#include "animation/KFCurveKeyAttribute.h"
#include "animation/KPqxAnimCurves.h"
#include "core/documents/KPqxAnimStack.h"
#include "core/documents/KPqxScene.h"
#include "core/documents/KPqxThumbnails.h"
#include "fileio/KPqxFile.h"
#include "writers/KPqxWriterPqx7State.h"

namespace pqxsdk_2012_0 {

namespace {

/// Both bits together make a tangent mode the 2011 layout cannot hold.
constexpr uint32_t cPqx7LegacyUnreadableTangent =
    KFCurveKeyAttribute::eTangentChord | KFCurveKeyAttribute::eTangentMonotone;

bool Pqx7HasUnreadableTangent(const KPqxAnimCurve &pCurve, int pKey)
{
    return (pCurve.GetKeyTangentMode(pKey, true) & cPqx7LegacyUnreadableTangent) == cPqx7LegacyUnreadableTangent;
}

} // namespace

bool KPqxWriterPqx7::WriteAnimStackBlock(KPqxObject *pObject, const char *pBlockName)
{
    if (!OpenObjectBlock(pObject, pBlockName))
        return false;
    WriteObjectProperties(pObject);
    if (auto *lStack = KPqxCast<KPqxAnimStack>(pObject); lStack && lStack->GetThumbnail()) {
        WriteObjectProperties(lStack->GetThumbnail());
        WriteThumbnailBlock(*lStack->GetThumbnail());
    }
    CloseObjectBlock();
    return true;
}

bool KPqxWriterPqx7::WriteCurveBlock(KPqxObject *pObject, const char *pBlockName)
{
    // A curve without keys gets no block; the definitions do not count it either.
    auto *lCurve = KPqxCast<KPqxAnimCurve>(pObject);
    if (!lCurve || lCurve->GetKeyCount() == 0)
        return false;
    if (!OpenObjectBlock(pObject, pBlockName))
        return false;
    WriteObjectProperties(pObject);
    WriteCurveKeys(*lCurve);
    CloseObjectBlock();
    return true;
}

void KPqxWriterPqx7::WriteCurveKeys(KPqxAnimCurve &pCurve)
{
    KPqxFile *lFile = mState->mFile;
    if (GetFileExportVersion() != "PQX201100") {
        pCurve.Store(lFile);
        return;
    }
    bool lConvert = false;
    for (int i = 0; i < pCurve.GetKeyCount() && !lConvert; ++i)
        lConvert = Pqx7HasUnreadableTangent(pCurve, i);
    if (!lConvert) {
        if (KPqxAnimCurveKFCurve *lOwn = KPqxAnimCurveKFCurve::Cast(&pCurve))
            lOwn->StoreLegacy(lFile);
        return;
    }
    // The 2011 layout gets a copy whose unreadable keys are user tangents with the slopes the
    // curve has there; the curve itself stays as it is.
    KPqxScene *lScene = pCurve.GetScene();
    const char *lName = pCurve.GetName();
    KPqxAnimCurveKFCurve *lCopy = lScene ? KPqxAnimCurveKFCurve::Create(lScene, lName)
                                         : KPqxAnimCurveKFCurve::Create(pCurve.GetPqxSdkManager(), lName);
    if (!lCopy)
        return;
    lCopy->CopyFrom(pCurve, true);
    for (int i = 0; i < lCopy->GetKeyCount(); ++i) {
        if (!Pqx7HasUnreadableTangent(*lCopy, i))
            continue;
        const KTime lTime = pCurve.GetKeyTime(i);
        lCopy->SetKeyTangentMode(i, KFCurveKeyAttribute::eTangentUser);
        lCopy->SetKeyLeftDerivative(i, pCurve.EvaluateLeftDerivative(lTime));
        lCopy->SetKeyRightDerivative(i, pCurve.EvaluateRightDerivative(lTime));
    }
    lCopy->StoreLegacy(lFile);
    lCopy->Destroy();
}

} // namespace pqxsdk_2012_0
