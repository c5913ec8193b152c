// The array readers of the native file: the current value as elements of one type, through
// both entry points of each type.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxArraysAhead.h"
#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFilePrivate.h"
#include "fileio/KPqxStream.h"
#include "system/KPqxParallelRanges.h"

#include <cstring>
#include <memory>
#include <new>
#include <string_view>
#include <vector>


namespace pqxsdk_2012_0 {

namespace {

/// What an array read answers without an array to give: no elements, and an element to point
/// at all the same.
template <typename T>
const T *PqxReadEmptyArray(int &outCount)
{
    // Static, so the pointer stays valid for the whole run and callers need no null check. It
    // belongs to nobody and must not be freed; with a count of 0 the element is not to be read as
    // data.
    static const T s_aEmpty[1] = {};
    outCount = 0;
    return s_aEmpty;
}

/// The layout for the arrays of the field: null when there is none or it names another field.
const KPqxArrayBlockLayout *PqxLayoutForField(const KPqxArrayBlockLayout *pLayout, const char *pField)
{
    // A layout without a field name fits all fields; one with a name needs an exact match, so a
    // field without a name gets null.
    if (!pLayout || !pLayout->mField)
        return pLayout;
    return pField && std::strcmp(pField, pLayout->mField) == 0 ? pLayout : nullptr;
}

/// Reads the nested block at the start ahead, into a block of its own, and starts each of its
/// large compressed double and int arrays inflating into the owner's arena, or into a block of
/// the layout given for the element type and field.
void PqxStartNestedArraysAhead(KPqxFieldBlock &pOwner, KPqxArraysAhead &pAhead, uint32_t pStart, bool pSwap,
                               const KPqxArrayBlockLayout *pIntLayout, const KPqxArrayBlockLayout *pDoubleLayout,
                               const KPqxArrayBlockLayout *pWidenLayout)
{
    // Works on the same stream the owner reads from, so the position and error state must look
    // untouched afterwards. The parsed block is passed to pAhead because the arrays being inflated
    // come from its values and it must outlive this call.
    KPqxStream *lStream = pOwner.GetStream();
    const int64_t lHere = lStream->Tell();
    // Records whether the stream was already in error. Only an error raised by this early read may
    // be cleared; an older one has to stay visible to the reader.
    const bool lClean = lStream->GetError() == 0;
    std::unique_ptr<KPqxFieldBlock> lRead(KPqxFieldBlock::Create(lStream, pStart, true, pOwner.IsBigEndian(), nullptr,
                                                                 0, pOwner.NestedLimit(pStart)));
    const bool lParsed = lRead && lRead->Parse();
    // The reading goes on from where it was, as if nothing had been read.
    if (lClean)
        lStream->ClearError();
    // Restored before the parse result is looked at, so a nested block that cannot be read moves
    // nothing either. With the stream at 5000 and a nested block at 9000, reading goes on at 5000.
    lStream->SetPosition(lHere);
    KPqxFieldBlock *lBlock = lParsed ? pAhead.Keep(std::move(lRead)) : nullptr;
    if (!lBlock)
        return;
    for (int f = 0; f < lBlock->GetFieldCount() && pAhead.HasRoom(); ++f) {
        KPqxFieldInstances *lField = lBlock->GetFieldByIndex(f);
        for (int n = 0; lField && n < lField->GetCount() && pAhead.HasRoom(); ++n) {
            KPqxFieldValues &lValues = lField->GetInstance(n)->mValues;
            // The first value alone decides: an instance without values, or with another type in
            // front, is left to be decoded when it is read.
            const char lType = lValues.GetValueCount() > 0 ? lValues.GetValueType(0) : 0;
            if (lType != 'd' && lType != 'i')
                continue;
            const char *lName = lBlock->GetFieldNameByIndex(f);
            KPqxFieldValues::ArrayAhead lWidened;
            // Widening is tried before the plain preparation, and only for the field the layout
            // names: here a layout without a name fits nothing, unlike in PqxLayoutForField. When
            // the values cannot be widened, the array goes on to the plain preparation below.
            if (lType == 'd' && pWidenLayout && pWidenLayout->mField && lName &&
                std::strcmp(lName, pWidenLayout->mField) == 0 &&
                lValues.PrepareWidenedAhead(0, pSwap, nullptr, *pWidenLayout, lWidened)) {
                // The block's start, the field name and the instance number tell the arrays apart.
                // Start takes over the prepared array only when it returns true; otherwise it is
                // still ours to free.
                if (!pAhead.Start(pStart, lName, n, lWidened))
                    KPqxFieldValues::FreeArrayAhead(lWidened);
                continue;
            }
            const KPqxArrayBlockLayout *lLayout = PqxLayoutForField(lType == 'i' ? pIntLayout : pDoubleLayout, lName);
            KPqxFieldValues::ArrayAhead lArray;
            // A null layout leaves the arena as the target. As above, an array that was prepared
            // but not accepted has to be freed here.
            if (lValues.PrepareArrayAhead(lType == 'd' ? KPqxArrayElement::eDouble : KPqxArrayElement::eInt, 0, pSwap,
                                          pOwner.GetArrayArena(), lArray, lLayout) &&
                !pAhead.Start(pStart, lName, n, lArray))
                KPqxFieldValues::FreeArrayAhead(lArray);
        }
    }
}

} // namespace

// Starts the work and returns while arrays may still be inflating; the readers fetch each one
// through HandOver. The named fields of the current block come first and the nested blocks share
// what room is left, so list the most useful names first. It works once per block: a second call
// finds the arrays ahead and returns at once.
void KPqxFile::FieldInflateArraysAhead(const char *const *pNames, const KPqxArrayElement *pElements, int pCount,
                                       const char *pNestedPrefix, const KPqxArrayBlockLayout *pNestedIntLayout,
                                       const KPqxArrayBlockLayout *pNestedDoubleLayout,
                                       const KPqxArrayBlockLayout *pNestedWidenLayout, void *const *pWidenRooms)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    if (!lBlock || !lBlock->IsBinary() || !lBlock->GetStream() || lBlock->GetArraysAhead())
        return;
    KPqxArraysAhead *lAhead = lBlock->MakeArraysAhead();
    if (!lAhead)
        return;
    for (int i = 0; pNames && pElements && i < pCount && lAhead->HasRoom(); ++i) {
        // The index is wanted for the block's own spelling of the name. The readers look an array
        // up by the name from GetFieldNameByIndex, so it has to be started under that same name.
        int lIndex = -1;
        KPqxFieldInstances *lField = pNames[i] ? lBlock->FindField(pNames[i], &lIndex) : nullptr;
        KPqxFieldInstance *lInstance = lField ? lField->GetCurrentInstance() : nullptr;
        KPqxFieldValues::ArrayAhead lArray;
        // A room is memory of the caller, one optional entry per name. Doubles are widened into
        // it, other elements are put there as they are.
        void *const lRoom = pWidenRooms ? pWidenRooms[i] : nullptr;
        const bool lDouble = pElements[i] == KPqxArrayElement::eDouble;
        // When the value cannot go into the room, control falls through to the arena preparation
        // below, so a given room is no promise that it gets used.
        if (lInstance && lRoom &&
            (lDouble ? lInstance->mValues.PrepareWidenedAhead(0, ReadSwapped(), lRoom, KPqxArrayBlockLayout{}, lArray)
                     : lInstance->mValues.PrepareRoomAhead(pElements[i], 0, ReadSwapped(), lRoom, lArray))) {
            // Block start 0 stands for the current block. Nested blocks are started only with a
            // start other than 0, so the two cannot be confused.
            lAhead->Start(0, lBlock->GetFieldNameByIndex(lIndex), lField->GetCurrent(), lArray);
            continue;
        }
        if (lInstance &&
            lInstance->mValues.PrepareArrayAhead(pElements[i], 0, ReadSwapped(), lBlock->GetArrayArena(), lArray))
            lAhead->Start(0, lBlock->GetFieldNameByIndex(lIndex), lField->GetCurrent(), lArray);
    }
    const std::string_view lPrefix = pNestedPrefix ? pNestedPrefix : "";
    // An empty or null prefix skips the nested blocks altogether. The comparison covers only the
    // prefix's length: "Vert" selects both "Vertices" and "VertexColor".
    for (int f = 0; !lPrefix.empty() && f < lBlock->GetFieldCount() && lAhead->HasRoom(); ++f) {
        const char *lName = lBlock->GetFieldNameByIndex(f);
        KPqxFieldInstances *lField = lBlock->GetFieldByIndex(f);
        if (!lName || !lField || std::strncmp(lName, lPrefix.data(), lPrefix.size()) != 0)
            continue;
        // Goes through all instances of the field, not just the current one, since each may hold a
        // nested block of its own.
        for (int n = 0; n < lField->GetCount() && lAhead->HasRoom(); ++n)
            if (const uint32_t lStart = lField->GetInstance(n)->mValues.GetNestedBlock())
                PqxStartNestedArraysAhead(*lBlock, *lAhead, lStart, ReadSwapped(), pNestedIntLayout,
                                          pNestedDoubleLayout, pNestedWidenLayout);
    }
}

// Meant to be asked before FieldInflateArraysAhead, to size the rooms given to it. It looks at the
// first value of the field's current instance. Once the block has arrays ahead the answer is 0,
// because that method would then start nothing more.
int KPqxFile::FieldWidenableCount(const char *pName)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    if (!lBlock || !lBlock->IsBinary() || !lBlock->GetStream() || lBlock->GetArraysAhead() || !pName)
        return 0;
    KPqxFieldInstances *lField = lBlock->FindField(pName);
    KPqxFieldInstance *lInstance = lField ? lField->GetCurrentInstance() : nullptr;
    return lInstance ? lInstance->mValues.WidenableCount(0, ReadSwapped()) : 0;
}

// The counterpart of FieldWidenableCount for a room that takes the elements without widening,
// under the same conditions.
int KPqxFile::FieldAheadCount(const char *pName, KPqxArrayElement pElement)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    if (!lBlock || !lBlock->IsBinary() || !lBlock->GetStream() || lBlock->GetArraysAhead() || !pName)
        return 0;
    KPqxFieldInstances *lField = lBlock->FindField(pName);
    KPqxFieldInstance *lInstance = lField ? lField->GetCurrentInstance() : nullptr;
    return lInstance ? lInstance->mValues.AheadCount(pElement, 0, ReadSwapped()) : 0;
}

// Gives the widened array of the current value, or null with a count of 0 when there is none. A
// null result has not taken the value, so the caller can go on to an ordinary array reader.
void *KPqxFile::FieldReadWidenedArray(int &outItems)
{
    outItems = 0;
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    if (!lBlock)
        return nullptr;
    // The hand-over has to come before TakeWidened, which can only find an array that has reached
    // the field's values.
    if (KPqxArraysAhead *lAhead = lBlock->GetArraysAhead())
        if (const char *lName = lBlock->GetFieldNameByIndex(lBlock->GetCurrentFieldIndex()))
            lAhead->HandOver(*lBlock, 0, lName);
    KPqxFieldInstance *lInstance = mPrivate->mReadInstance;
    if (!lInstance)
        return nullptr;
    void *lRoom = lInstance->mValues.TakeWidened(lInstance->mValueCursor, outItems);
    if (lRoom) {
        // Steps past the value now that its array is taken, so the next read gets the following
        // one. The index is not needed.
        int i = 0;
        TakeValue(i);
    }
    return lRoom;
}

// A caller that gave rooms must not free them while an array may still be inflating into them;
// this is the call to make first. Without a current block or arrays ahead it returns at once.
void KPqxFile::FieldWaitArraysAhead()
{
    if (KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock)
        if (KPqxArraysAhead *lAhead = lBlock->GetArraysAhead())
            lAhead->WaitAll();
}

// The common core of the typed readers. Hand-over comes first, then the value is taken, its type
// checked and its elements decoded. Without outBlock the elements stay with the field's values and
// the caller must not free them.
template <typename T>
const T *KPqxFile::ReadBlockArray(KPqxArrayElement pElement, char pCode, int &outCount, size_t pHeader,
                                  void **outBlock)
{
    outCount = 0;
    if (outBlock)
        *outBlock = nullptr;
    // An array inflating ahead is waited for and taken.
    if (KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock)
        if (KPqxArraysAhead *lAhead = lBlock->GetArraysAhead())
            if (const char *lName = lBlock->GetFieldNameByIndex(lBlock->GetCurrentFieldIndex()))
                lAhead->HandOver(*lBlock, 0, lName);
    int i = 0;
    // Taking the value comes before the type check, so a value of the wrong type is used up too
    // and the next read sees the one after it.
    KPqxFieldValues *lValues = TakeValue(i);
    if (!lValues)
        return PqxReadEmptyArray<T>(outCount);
    const char lType = lValues->GetValueType(i);
    // Binary values carry a letter per element type and it must match: reading a 'd' array as
    // float gives an empty array, not converted numbers. Text values are all 'a', so there the
    // reader that is called decides the type.
    if (lType != (lValues->IsBinary() ? pCode : 'a'))
        return PqxReadEmptyArray<T>(outCount);
    const void *lItems = lValues->GetArray(pElement, i, ReadSwapped(), mPrivate->mCurrentBlock, outCount);
    // The value just read, when it was decoded into a block of its own of that header.
    if (outBlock && outCount > 0)
        *outBlock = lValues->TakeArrayBlock(pElement, i, pHeader);
    // Passing through PqxReadEmptyArray also sets a count below zero to 0.
    return outCount > 0 ? static_cast<const T *>(lItems) : PqxReadEmptyArray<T>(outCount);
}

// When outBlock comes back set, the block is the caller's; when it is null, the elements still
// belong to the field's values. The caller must handle both, as only a value decoded into a block
// of its own with this header can be given away.
const int32_t *KPqxFile::FieldReadIntArrayBlock(int &outCount, size_t pHeader, void *&outBlock)
{
    return ReadBlockArray<int32_t>(KPqxArrayElement::eInt, 'i', outCount, pHeader, &outBlock);
}

const double *KPqxFile::FieldReadDoubleArrayBlock(int &outCount, size_t pHeader, void *&outBlock)
{
    return ReadBlockArray<double>(KPqxArrayElement::eDouble, 'd', outCount, pHeader, &outBlock);
}

// Unlike FieldInflateArraysAhead this returns only when the arrays are finished, and the ordinary
// readers then find them decoded. It is purely a gain in time: a field that is missing or cannot
// be prepared is skipped and decoded when read. Fewer than two arrays leave nothing to share out.
void KPqxFile::FieldDecodeArraysAhead(const char *const *pNames, const KPqxArrayElement *pElements, int pCount)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    if (!lBlock || !lBlock->IsBinary() || !pNames || !pElements || pCount < 2)
        return;
    struct Job
    {
        // Points into the current block, which must therefore stay in place until the last loop
        // has run.
        KPqxFieldValues *mValues;
        KPqxFieldValues::ArrayAhead mAhead;
    };
    std::vector<Job> lJobs;
    try {
        // Reserving for all names up front means that no later push_back allocates.
        lJobs.reserve(size_t(pCount));
        for (int i = 0; i < pCount; ++i) {
            KPqxFieldInstances *lField = pNames[i] ? lBlock->FindField(pNames[i]) : nullptr;
            KPqxFieldInstance *lInstance = lField ? lField->GetCurrentInstance() : nullptr;
            Job lJob{lInstance ? &lInstance->mValues : nullptr, {}};
            if (lJob.mValues &&
                lJob.mValues->PrepareArrayAhead(pElements[i], 0, ReadSwapped(), lBlock->GetArrayArena(), lJob.mAhead))
                lJobs.push_back(lJob);
        }
    } catch (const std::bad_alloc &) {
        // Lack of memory is no error here, since the readers can still decode each array on their
        // own.
        return;
    }
    // The first array inflates here, each other one on a thread of its own (here when none
    // can be started).
    KPqxRunOnThreads(int(lJobs.size()),
                     [&lJobs](int i) { KPqxFieldValues::InflateArrayAhead(lJobs[size_t(i)].mAhead); });
    // Back on the calling thread: the workers touched only their own mAhead, and the field values
    // are changed here by one thread alone.
    for (const Job &lJob : lJobs)
        lJob.mValues->FinishArrayAhead(lJob.mAhead);
}

const double *KPqxFile::FieldReadDoubleArray(int &outCount)
{
    return ReadBlockArray<double>(KPqxArrayElement::eDouble, 'd', outCount);
}

const float *KPqxFile::FieldReadFloatArray(int &outCount)
{
    return ReadBlockArray<float>(KPqxArrayElement::eFloat, 'f', outCount);
}

const int32_t *KPqxFile::FieldReadIntArray(int &outCount)
{
    return ReadBlockArray<int32_t>(KPqxArrayElement::eInt, 'i', outCount);
}

// Shares the code 'i' with the signed reader. The file does not record the sign, so the caller has
// to know which of the two to use; the long, short and byte pairs work alike.
const uint32_t *KPqxFile::FieldReadUnsignedIntArray(int &outCount)
{
    return ReadBlockArray<uint32_t>(KPqxArrayElement::eUnsignedInt, 'i', outCount);
}

const int64_t *KPqxFile::FieldReadLongArray(int &outCount)
{
    return ReadBlockArray<int64_t>(KPqxArrayElement::eLong, 'l', outCount);
}


const uint64_t *KPqxFile::FieldReadUnsignedLongArray(int &outCount)
{
    return ReadBlockArray<uint64_t>(KPqxArrayElement::eUnsignedLong, 'l', outCount);
}

const int16_t *KPqxFile::FieldReadShortArray(int &outCount)
{
    return ReadBlockArray<int16_t>(KPqxArrayElement::eShort, 'h', outCount);
}

const uint16_t *KPqxFile::FieldReadUnsignedShortArray(int &outCount)
{
    return ReadBlockArray<uint16_t>(KPqxArrayElement::eUnsignedShort, 'h', outCount);
}

const bool *KPqxFile::FieldReadBoolArray(int &outCount)
{
    return ReadBlockArray<bool>(KPqxArrayElement::eBool, 'b', outCount);
}

const int8_t *KPqxFile::FieldReadByteArray(int &outCount)
{
    return ReadBlockArray<int8_t>(KPqxArrayElement::eByte, 'c', outCount);
}

const uint8_t *KPqxFile::FieldReadUnsignedByteArray(int &outCount)
{
    return ReadBlockArray<uint8_t>(KPqxArrayElement::eUnsignedByte, 'c', outCount);
}

// The unnamed pointer only selects the overload by its type and is never read, so a null of the
// right type will do. A bare nullptr fits all overloads equally and does not compile.
const double *KPqxFile::FieldReadArray(int &outCount, const double *)
{
    return FieldReadDoubleArray(outCount);
}

const float *KPqxFile::FieldReadArray(int &outCount, const float *)
{
    return FieldReadFloatArray(outCount);
}

const int32_t *KPqxFile::FieldReadArray(int &outCount, const int32_t *)
{
    return FieldReadIntArray(outCount);
}

const uint32_t *KPqxFile::FieldReadArray(int &outCount, const uint32_t *)
{
    return FieldReadUnsignedIntArray(outCount);
}

// Pointer types do not convert into each other: where int64_t is long, a long long pointer matches
// no overload.
const int64_t *KPqxFile::FieldReadArray(int &outCount, const int64_t *)
{
    return FieldReadLongArray(outCount);
}

const uint64_t *KPqxFile::FieldReadArray(int &outCount, const uint64_t *)
{
    return FieldReadUnsignedLongArray(outCount);
}

const int16_t *KPqxFile::FieldReadArray(int &outCount, const int16_t *)
{
    return FieldReadShortArray(outCount);
}

const uint16_t *KPqxFile::FieldReadArray(int &outCount, const uint16_t *)
{
    return FieldReadUnsignedShortArray(outCount);
}

const bool *KPqxFile::FieldReadArray(int &outCount, const bool *)
{
    return FieldReadBoolArray(outCount);
}

// int8_t is signed char, a type distinct from char, so a plain char pointer selects neither this
// overload nor the unsigned one.
const int8_t *KPqxFile::FieldReadArray(int &outCount, const int8_t *)
{
    return FieldReadByteArray(outCount);
}

const uint8_t *KPqxFile::FieldReadArray(int &outCount, const uint8_t *)
{
    return FieldReadUnsignedByteArray(outCount);
}

} // namespace pqxsdk_2012_0
