// Version-7 "NodeAttribute" records: the kind of the type keyword, created or reused with its
// class template, the kind's own fields, then the record's property block.
#include "readers/KPqxReaderNative7.h"

#include "core/manager/KPqxSdkManager.h"
#include "readers/KPqxNodeAttributeCreation.h"

namespace pqxsdk_2012_0 {

KPqxObject *KPqxReaderNative7::ReadNodeAttribute(const KString &pType, const KString &pName, int64_t pId,
                                                 KPqxObject *pReference)
{
    if (pId == 0 || !mData || !mData->mFile)
        return nullptr;
    const ClassTemplateMap &lTemplates = mData->mClassTemplates;
    const KPqxNodeAttributeFields::KindKeyword *lRow = KPqxNodeAttributeFields::FindKind(pType.BufferConst(), 7);
    KPqxObject *lAttribute = nullptr;
    if (lRow) {
        lAttribute = KPqxNodeAttributeFields::CreateKind(
            *this, *lRow, {mManager, *mData->mFile, pName, pReference, lTemplates, "ORVTLightDefinition"});
    } else {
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
    }
    if (!lAttribute)
        return nullptr;
    ReadObjectProperties(lAttribute);
    if (lRow && lRow->mKind == KPqxNodeAttributeFields::Kind::CameraStereo)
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
