// Version-6 node attributes, held inside "Model" records: shared between models by name,
// started from a referenced attribute, or created from the model's kind.
#include "readers/KPqxReaderNative6.h"

#include "fileio/KPqxFile.h"
#include "readers/KPqxDocumentReferenceMap.h"
#include "readers/KPqxNodeAttributeCreation.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadModelNodeAttribute(KPqxNode *pNode, const KString &pTypeKeyword,
                                               KPqxDocumentReferenceMap *pReferences,
                                               bool &outIncludeAttributeProperties)
{
    outIncludeAttributeProperties = true;
    if (!pNode || !mFile)
        return true;
    const KString lReferenceTo = mFile->FieldReadTextField("NodeAttributeRefTo", "");
    const KString lAttributeName = mFile->FieldReadTextField("NodeAttributeName", "");
    KPqxObject *lTemplate = nullptr;
    if (!lAttributeName.IsEmpty() && lReferenceTo.IsEmpty()) {
        // An attribute an earlier model made is shared, its properties read once.
        if (KPqxObject *lShared = mAttributeMap.Find(lAttributeName.BufferConst())) {
            outIncludeAttributeProperties = false;
            KPqxNodeAttribute *lAttribute = KPqxCast<KPqxNodeAttribute>(lShared);
            if (!lAttribute)
                return false;
            pNode->SetNodeAttribute(lAttribute);
            return true;
        }
    } else if (!lAttributeName.IsEmpty()) {
        const KPqxDocumentReference *lEntry = pReferences ? pReferences->Find(lReferenceTo.BufferConst()) : nullptr;
        if (lEntry)
            lTemplate = lEntry->isExternal ? lEntry->object : mAttributeMap.Find(lReferenceTo.BufferConst());
    }
    const KString lName = KPqxObject::StripPrefix(lAttributeName.BufferConst());
    if (KPqxNodeAttribute *lAttribute = ReadNodeAttribute(pTypeKeyword, lName, lAttributeName, lTemplate))
        pNode->SetNodeAttribute(lAttribute);
    else
        outIncludeAttributeProperties = false;
    return true;
}

KPqxNodeAttribute *KPqxReaderNative6::ReadNodeAttribute(const KString &pTypeKeyword, const KString &pName,
                                                        const KString &pRegistrationName, KPqxObject *pTemplate)
{
    const KPqxNodeAttributeFields::KindKeyword *lRow = KPqxNodeAttributeFields::FindKind(pTypeKeyword.BufferConst(), 6);
    if (!lRow || !mFile)
        return nullptr;
    KPqxNodeAttribute *lAttribute = KPqxNodeAttributeFields::CreateKind(
        *this, *lRow, {mManager, *mFile, pName, pTemplate, mClassTemplates, "ORVTLightDefinition"});
    if (lAttribute && !pRegistrationName.IsEmpty())
        mAttributeMap.Insert(pRegistrationName.BufferConst(), lAttribute);
    return lAttribute;
}

bool KPqxReaderNative6::ReadNullProperties(KPqxNull *pNull)
{
    return !pNull || !mFile || KPqxNodeAttributeFields::ReadNullProperties(*mFile, *pNull);
}

bool KPqxReaderNative6::ReadMarker(KPqxMarker *pMarker)
{
    return !pMarker || !mFile || KPqxNodeAttributeFields::ReadMarker(*mFile, *pMarker);
}

} // namespace pqxsdk_2012_0
