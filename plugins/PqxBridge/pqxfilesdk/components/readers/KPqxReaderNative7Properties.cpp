// The property blocks of version-7 object records: "Properties70" with its "P" records, the
// "ObjectFlags" field after it, and blob values.
#include "readers/KPqxReaderNative7.h"

#include "core/objects/KPqxObject.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxPropertyRecord.h"
#include "scene/KPqxNode.h"
#include "system/KPqxProgress.h"

namespace pqxsdk_2012_0 {

// Read lifts the suppression of progress steps only around ReadObjects, so the global settings it
// reads after that do not advance the progress. Both steps below return true in every case, and so
// does this method.
bool KPqxReaderNative7::ReadObjectProperties(KPqxObject *pObject)
{
    if (mData && mData->mProgress && !mData->mSuppressProgressSteps && pObject)
        mData->mProgress->Update(1.0f, pObject->GetName());
    ReadProperties(pObject);
    return ReadObjectFlags(pObject);
}

bool KPqxReaderNative7::ReadProperties(KPqxObject *pObject)
{
    KPqxFile *lOpen = mData ? mData->mFile : nullptr;
    // FieldReadBegin has to stay the last test: once it succeeds the field is open and must be
    // matched by the FieldReadEnd below, which the early return skips.
    if (!lOpen || !pObject || !lOpen->FieldReadBegin("Properties70"))
        return true;
    KPqxFile &lFile = *lOpen;
    if (KPqxModelFields::EnterFieldBlock(lFile)) {
        // The records' name is looked up once for the block.
        KPqxFieldRecordWalk lRecords(lFile, "P");
        const int lCount = lRecords.Count();
        // The two finder scopes and the notices guard last until the enclosing braces close. They
        // are released in reverse order, after FieldReadBlockEnd but before FieldReadEnd.
        const KPqxPropertyFinder::RoomScope lRoom(mPropertyFinder, pObject, lCount);
        const KPqxPropertyFinder::BlockScope lBlock(mPropertyFinder);
        // Nothing but the records' reading runs until the block ends.
        const KPqxNodeValueNotices lNotices(pObject);
        // One record object serves the whole loop and is read anew for each entry.
        KPqxPropertyRecord lRecord;
        // The loop stops at the first record that cannot be entered, leaving the rest of the block
        // unread.
        for (int i = 0; i < lCount && lRecords.Begin(i); ++i) {
            lRecord.Read(lRecords, true, mPropertyFinder);
            const KPqxDataType lType = lRecord.ResolveDataType(*mManager, mPropertyFinder);
            // Stays invalid when the data type cannot be resolved. Fill is then skipped, but End
            // still runs, so the next record can be entered.
            KPqxProperty lProperty;
            if (lType.Valid())
                lProperty = lRecord.FindOrCreate(mPropertyFinder, pObject, nullptr, lType, false);
            if (lProperty.IsValid())
                lRecord.Fill(lProperty, lType, lFile, GetError(), false);
            lRecords.End();
        }
        lFile.FieldReadBlockEnd();
    }
    lFile.FieldReadEnd();
    return true;
}

// An object whose record lacks the field keeps the flags it has.
bool KPqxReaderNative7::ReadObjectFlags(KPqxObject *pObject)
{
    KPqxFile *lFile = mData ? mData->mFile : nullptr;
    if (lFile && pObject && lFile->FieldReadBegin("ObjectFlags"))
        pObject->SetAllObjectFlags(KPqxPropertyRecord::MergeObjectFlags(pObject->GetAllObjectFlags(), lFile->FieldReadInt()));
    return true;
}

bool KPqxReaderNative7::ReadBinaryData(KPqxBinaryDataSink &pSink)
{
    // Without an open file the result is false and the sink is not touched.
    return mData && mData->mFile && KPqxPropertyRecord::ReadBinaryData(*mData->mFile, GetError(), pSink);
}

} // namespace pqxsdk_2012_0
