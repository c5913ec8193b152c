// The property blocks of version-6 object records: "Properties70" or "Properties60" with their
// "Property" records, attribute properties of nodes, and the "ObjectFlags" field.
#include "readers/KPqxReaderNative6.h"

#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFile.h"
#include "geometry/KPqxNodeAttribute.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxPropertyRecord.h"
#include "scene/KPqxNode.h"
#include "system/KPqxProgress.h"

namespace pqxsdk_2012_0 {

bool KPqxReaderNative6::ReadObjectProperties(KPqxObject *pObject)
{
    return ReadObjectProperties(pObject, mFile, false);
}

bool KPqxReaderNative6::ReadObjectProperties(KPqxObject *pObject, KPqxFile *pFile, bool pIncludeAttributeProperties)
{
    if (mProgress && !mSuppressProgressSteps && pObject)
        mProgress->Update(1.0f, pObject->GetName());
    ReadProperties(pObject, pFile, pIncludeAttributeProperties);
    return ReadObjectFlags(pObject, pFile);
}

bool KPqxReaderNative6::ReadProperties(KPqxObject *pObject, KPqxFile *pFile, bool pIncludeAttributeProperties)
{
    if (!pFile || !pObject)
        return true;
    KPqxFile &lFile = *pFile;
    const bool lWithDataTypeName = lFile.FieldReadBegin("Properties70");
    if (!lWithDataTypeName && !lFile.FieldReadBegin("Properties60"))
        return true;
    if (KPqxModelFields::EnterFieldBlock(lFile)) {
        // Records flagged "N" belong to a node's attribute; a record without the letter fills the
        // attribute's property too when only the attribute has one of its name.
        KPqxNode *lNode = KPqxCast<KPqxNode>(pObject);
        KPqxObject *lAttribute = lNode ? lNode->GetNodeAttribute() : nullptr;
        KPqxFieldRecordWalk lRecords(lFile, "Property");
        const int lCount = lRecords.Count();
        const KPqxPropertyFinder::RoomScope lRoom(mPropertyFinder, pObject, lCount);
        const KPqxPropertyFinder::BlockScope lBlock(mPropertyFinder);
        // Nothing but the records' reading runs until the block ends.
        const KPqxNodeValueNotices lNotices(pObject);
        KPqxPropertyRecord lRecord;
        for (int i = 0; i < lCount && lRecords.Begin(i); ++i) {
            lRecord.Read(lRecords, lWithDataTypeName, mPropertyFinder);
            const KPqxDataType lType = lRecord.ResolveDataType(*mManager, mPropertyFinder);
            const bool lOnAttribute = lRecord.IsAttributeProperty();
            KPqxProperty lProperty;
            if (lType.Valid() && (pIncludeAttributeProperties || !lOnAttribute))
                lProperty = lOnAttribute ? lRecord.FindOrCreate(mPropertyFinder, lAttribute ? lAttribute : pObject, nullptr, lType, true)
                                         : lRecord.FindOrCreate(mPropertyFinder, pObject, lAttribute, lType, true);
            if (lProperty.IsValid())
                lRecord.Fill(lProperty, lType, lFile, GetError(), true);
            lRecords.End();
        }
        lFile.FieldReadBlockEnd();
    }
    lFile.FieldReadEnd();
    return true;
}

bool KPqxReaderNative6::ReadObjectFlags(KPqxObject *pObject, KPqxFile *pFile)
{
    if (pFile && pObject && pFile->FieldReadBegin("ObjectFlags")) {
        pObject->SetAllObjectFlags(KPqxPropertyRecord::MergeObjectFlags(pObject->GetAllObjectFlags(), pFile->FieldReadInt()));
        pFile->FieldReadEnd();
    }
    return true;
}

} // namespace pqxsdk_2012_0
