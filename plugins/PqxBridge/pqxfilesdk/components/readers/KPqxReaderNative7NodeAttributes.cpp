// Version-7 "NodeAttribute" records: the kind of the type keyword, created or reused with its
// class template, the kind's own fields, then the record's property block.
#include "readers/KPqxReaderNative7.h"

#include "core/manager/KPqxSdkManager.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxSkeleton.h"
#include "readers/KPqxNodeAttributeFields.h"
#include "scene/KPqxCachedEffect.h"
#include "scene/KPqxCamera.h"
#include "scene/KPqxCameraStereo.h"
#include "scene/KPqxCameraSwitcher.h"
#include "scene/KPqxLight.h"
#include "scene/KPqxLodGroup.h"
#include "scene/KPqxMarker.h"
#include "scene/KPqxNull.h"
#include "scene/KPqxOpticalReference.h"

namespace pqxsdk_2012_0 {

using KPqxNodeAttributeFields::Kind;

KPqxObject *KPqxReaderNative7::ReadNodeAttribute(const KString &pType, const KString &pName, int64_t pId,
                                                 KPqxObject *pReference)
{
    if (pId == 0 || !mData || !mData->mFile)
        return nullptr;
    KPqxFile &lFile = *mData->mFile;
    const ClassTemplateMap &lTemplates = mData->mClassTemplates;
    const KPqxNodeAttributeFields::KindKeyword *lRow = KPqxNodeAttributeFields::FindKind(pType.BufferConst(), 7);
    KPqxObject *lAttribute = nullptr;
    if (!lRow) {
        // A kind of a plug-in's class, or else a plain object of a class of its own that
        // carries the record's properties.
        const KPqxClassId lClass = FindOrRegisterObjectClass("NodeAttribute", pType.BufferConst(), *mManager);
        if (!lClass.IsValid())
            return nullptr;
        if (pReference) {
            lAttribute = CreateOrReuseObject(mManager, pName, pReference, lClass, lTemplates);
        } else if ((lAttribute = mManager->CreateObject(lClass, pName.BufferConst()))) {
            ApplyClassTemplate(lTemplates, lAttribute);
        }
    } else {
        switch (lRow->mKind) {
        case Kind::CachedEffect:
            lAttribute = CreateOrReuseCachedEffect(mManager, pName, pReference, lTemplates);
            break;
        case Kind::LodGroup:
            lAttribute = CreateOrReuseLodGroup(mManager, pName, pReference, lTemplates);
            break;
        case Kind::Null:
            if (KPqxNull *lNull = CreateOrReuseNull(mManager, pName, pReference, lTemplates)) {
                ReadNullProperties(lNull);
                lAttribute = lNull;
            }
            break;
        case Kind::Light:
            if (KPqxLight *lLight = CreateOrReuseLight(mManager, pName, pReference, lTemplates, "ORVTLightDefinition")) {
                ReadLight(lLight);
                lAttribute = lLight;
            }
            break;
        case Kind::Camera:
            if (KPqxCamera *lCamera = CreateOrReuseCamera(mManager, pName, pReference, lTemplates)) {
                ReadCamera(lCamera);
                lAttribute = lCamera;
            }
            break;
        case Kind::CameraStereo:
            if ((lAttribute = CreateOrReuseCameraStereo(mManager, pName, pReference, lTemplates)))
                lFile.FieldReadIntField("Version", 0);
            break;
        case Kind::CameraSwitcher:
            if (KPqxCameraSwitcher *lSwitcher = CreateOrReuseCameraSwitcher(mManager, pName, pReference, lTemplates)) {
                ReadCameraSwitcherIndices(lSwitcher);
                lAttribute = lSwitcher;
            }
            break;
        case Kind::Optical:
            lAttribute = CreateOrReuseOpticalReference(mManager, pName, pReference, lTemplates);
            break;
        case Kind::Marker:
            if (KPqxMarker *lMarker = CreateOrReuseMarker(mManager, pName, pReference, lTemplates)) {
                // The type first, so that its properties exist when the fields land.
                lMarker->SetType(KPqxMarker::EMarkerType(lRow->mSubType));
                ReadMarker(lMarker);
                lAttribute = lMarker;
            }
            break;
        case Kind::Skeleton:
            if (KPqxSkeleton *lSkeleton = CreateOrReuseSkeleton(mManager, pName, pReference, lTemplates)) {
                KPqxNodeAttributeFields::ReadSkeleton(lFile, *lSkeleton, lRow->mSubType);
                lAttribute = lSkeleton;
            }
            break;
        case Kind::Mesh:
        case Kind::Nurb:
        case Kind::Patch:
            break;
        }
    }
    if (!lAttribute)
        return nullptr;
    ReadObjectProperties(lAttribute);
    if (lRow && lRow->mKind == Kind::CameraStereo)
        ReadStereoPrecompContent(static_cast<KPqxCameraStereo *>(lAttribute));
    return lAttribute;
}

bool KPqxReaderNative7::ReadNullProperties(KPqxNull *pNull)
{
    return !pNull || !mData || !mData->mFile || KPqxNodeAttributeFields::ReadNullProperties(*mData->mFile, *pNull);
}

bool KPqxReaderNative7::ReadMarker(KPqxMarker *pMarker)
{
    return !pMarker || !mData || !mData->mFile || KPqxNodeAttributeFields::ReadMarker(*mData->mFile, *pMarker);
}

} // namespace pqxsdk_2012_0
