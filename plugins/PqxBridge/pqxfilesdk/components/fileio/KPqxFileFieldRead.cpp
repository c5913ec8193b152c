// Reading the fields of an open section: the cursors over the parsed blocks, the value readers
// and the readers by name.
#include "fileio/KPqxFile.h"

#include "fileio/KPqxArraysAhead.h"
#include "fileio/KPqxFieldBlock.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFilePrivate.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cstring>

namespace pqxsdk_2012_0 {

// Navigation.

namespace {

/// The current instance of the innermost block as the block's cursors give it; null without one.
KPqxFieldInstance *PqxBlockReadInstance(const KPqxFilePrivate &p)
{
    // Follows three links: the innermost block, its current field, that field's current instance.
    // A missing link at any step gives null. This walk defines what `mReadInstance` has to hold.
    const KPqxFieldBlock *lBlock = p.mCurrentBlock;
    const KPqxFieldInstances *lField = lBlock ? lBlock->GetCurrentField() : nullptr;
    return lField ? lField->GetCurrentInstance() : nullptr;
}

/// The current instance of the innermost block; null without one. Inlined into every value
/// reader, which runs once per value read.
[[gnu::always_inline]] inline KPqxFieldInstance *PqxReadInstance(const KPqxFilePrivate &p)
{
    // `mReadInstance` is a cache of that walk. Code that moves the current block, field or
    // instance has to refresh it before the next read, or values come from the wrong instance.
    // Builds with asserts repeat the walk here to catch a missed refresh.
    assert(p.mReadInstance == PqxBlockReadInstance(p));
    return p.mReadInstance;
}

/// `KPqxFile::TakeValue`, inlined.
[[gnu::always_inline]] inline KPqxFieldValues *PqxTakeValue(const KPqxFilePrivate &p, int &outIndex)
{
    KPqxFieldInstance *lInstance = PqxReadInstance(p);
    if (!lInstance) {
        // The index means nothing without a set of values, so callers test the returned pointer
        // and not the index.
        outIndex = -1;
        return nullptr;
    }
    // The index is handed out before the cursor moves, and the cursor stops at the value count.
    // With 3 values, successive takes give 0, 1, 2 and then 3 again and again. A take past the end
    // therefore still returns the values, with an index equal to the count, and the getter called
    // with it decides the result.
    outIndex = lInstance->mValueCursor;
    if (lInstance->mValueCursor < lInstance->mValues.GetValueCount())
        ++lInstance->mValueCursor;
    return &lInstance->mValues;
}

// True when the byte order of the file differs from that of the machine. On a little-endian
// machine a big-endian file gives true != false, so values are swapped; a little-endian file gives
// false != false, so they are not.
[[gnu::always_inline]] inline bool PqxReadSwapped(const KPqxFilePrivate &p)
{
    return p.mBigEndian != (std::endian::native == std::endian::big);
}

} // namespace

// Used where the current block changes or is rewound, since the block's own cursors then decide
// the instance. Functions that already hold the new instance store it in the cache themselves.
void KPqxFileUpdateReadInstance(KPqxFilePrivate &p)
{
    p.mReadInstance = PqxBlockReadInstance(p);
}

KPqxFieldInstance *KPqxFile::ReadInstance() const
{
    return PqxReadInstance(*mPrivate);
}

KPqxFieldValues *KPqxFile::TakeValue(int &outIndex)
{
    return PqxTakeValue(*mPrivate, outIndex);
}

bool KPqxFile::ReadSwapped() const
{
    return mPrivate->mBigEndian != (std::endian::native == std::endian::big);
}

// Rewinds the innermost block alone; the blocks around it are not touched by this call. The cache
// is refreshed because the rewind may change which instance is current.
void KPqxFile::FieldReadResetPosition()
{
    if (KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock)
        lBlock->Rewind();
    KPqxFileUpdateReadInstance(*mPrivate);
}

int KPqxFile::FieldGetCount()
{
    return mPrivate->mCurrentBlock ? mPrivate->mCurrentBlock->GetFieldCount() : 0;
}

// The result is 0 for an unknown name, a null name and no open block alike, so it can serve as a
// plain test for presence.
int KPqxFile::FieldGetInstanceCount(const char *pName)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    const KPqxFieldInstances *lField = lBlock && pName ? lBlock->FindField(pName) : nullptr;
    return lField ? lField->GetCount() : 0;
}

int KPqxFile::FieldGetIndex(const char *pName)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    int lIndex = -1;
    // The whole condition is evaluated before `lIndex` is read, so the index returned is the one
    // `FindField` has just stored.
    return lBlock && pName && lBlock->FindField(pName, &lIndex) ? lIndex : -1;
}

// Never returns null: an index without a name, or no open block, gives the empty string.
const char *KPqxFile::FieldGetName(int pIndex)
{
    const char *lName = mPrivate->mCurrentBlock ? mPrivate->mCurrentBlock->GetFieldNameByIndex(pIndex) : nullptr;
    return lName ? lName : "";
}

// Opens the named field at its current instance, which need not be the first. Because
// `FieldReadEnd` steps that instance on, repeated begin and end pairs on one name walk through its
// instances in order.
bool KPqxFile::FieldReadBegin(const char *pName)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    if (!lBlock || !pName)
        return false;
    int lIndex = -1;
    KPqxFieldInstances *lField = lBlock->FindField(pName, &lIndex);
    KPqxFieldInstance *lInstance = lField ? lField->GetCurrentInstance() : nullptr;
    // A failure here leaves the field cursor and the cached instance as they were, unlike a
    // failure in `FieldReadBeginAt`.
    if (!lInstance)
        return false;
    lBlock->SetCurrentFieldIndex(lIndex);
    // Reading restarts at the first value. Beginning the same field again without a `FieldReadEnd`
    // rereads the same instance from its start.
    lInstance->mValueCursor = 0;
    mPrivate->mReadInstance = lInstance;
    return true;
}

bool KPqxFile::FieldReadBeginInstance(const char *pName, int pInstance)
{
    KPqxFieldBlock *lBlock = mPrivate->mCurrentBlock;
    int lIndex = -1;
    KPqxFieldInstances *lField = lBlock && pName ? lBlock->FindField(pName, &lIndex) : nullptr;
    // The range is checked before any cursor moves, so a bad instance number changes nothing.
    // After a successful begin, `FieldReadEnd` steps on from `pInstance`, and a later
    // `FieldReadBegin` of the name continues behind it.
    if (!lField || pInstance < 0 || pInstance >= lField->GetCount())
        return false;
    lField->SetCurrent(pInstance);
    return FieldReadBeginAt(lIndex, pInstance);
}

bool KPqxFile::FieldReadBeginAt(int pIndex, int pInstance)
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxFieldBlock *lBlock = p.mCurrentBlock;
    if (!lBlock)
        return false;
    // The index is set before it is known to be usable; asking the block for its current field
    // afterwards is what tests it.
    lBlock->SetCurrentFieldIndex(pIndex);
    KPqxFieldInstances *lField = lBlock->GetCurrentField();
    if (!lField || pInstance < 0 || pInstance >= lField->GetCount()) {
        // The field index moved all the same.
        p.mReadInstance = lField ? lField->GetCurrentInstance() : nullptr;
        return false;
    }
    lField->SetCurrent(pInstance);
    KPqxFieldInstance *lInstance = lField->GetCurrentInstance();
    lInstance->mValueCursor = 0;
    p.mReadInstance = lInstance;
    return true;
}

void KPqxFile::FieldReadEnd()
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxFieldBlock *lBlock = p.mCurrentBlock;
    if (KPqxFieldInstances *lField = lBlock ? lBlock->GetCurrentField() : nullptr) {
        // The current instance may reach the count, one past the last, but goes no further. With 2
        // instances it runs 0, 1, 2 and stays at 2. Values left unread in the instance are passed
        // over.
        if (lField->GetCurrent() < lField->GetCount())
            lField->SetCurrent(lField->GetCurrent() + 1);
        // The cache follows to the next instance, whose value cursor is not reset here; the next
        // begin does that.
        p.mReadInstance = lField->GetCurrentInstance();
    }
}

bool KPqxFile::FieldHasBlock()
{
    const KPqxFieldInstance *lInstance = ReadInstance();
    // A nested block is given by its start, and 0 stands for no block.
    return lInstance && lInstance->mValues.GetNestedBlock() != 0;
}

bool KPqxFile::FieldReadBlockBegin()
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxFieldBlock *lBlock = p.mCurrentBlock;
    const KPqxFieldInstance *lInstance = ReadInstance();
    const uint32_t lStart = lInstance ? lInstance->mValues.GetNestedBlock() : 0;
    // A field without a nested block is an ordinary false, with no error set. The failures further
    // down set `eFileCorrupted`.
    if (lStart == 0)
        return false;
    // `lBlock` needs no null check: an instance was found, and instances come only from a current
    // block.
    KPqxFieldBlock *lChild = lBlock->CreateChildBlock(lStart);
    if (!lChild) {
        p.mError.SetLastErrorID(eFileCorrupted);
        return false;
    }
    // The child becomes current and is counted before it is parsed. If parsing fails, the reader
    // thus still stands in a child, and `FieldReadBlockEnd` leads back to the parent.
    p.mCurrentBlock = lChild;
    ++p.mReadDepth;
    // The depth is tested first, so a block nested too deeply is not parsed at all. The limit
    // itself is still allowed; one level more is refused.
    if (p.mReadDepth <= kMaxReadBlockDepth && lChild->Parse()) {
        // The arrays of the block read ahead go to its values.
        if (KPqxArraysAhead *lAhead = lBlock->GetArraysAhead())
            lAhead->HandOver(*lChild, lStart);
        // Refreshed after the parse, since the child's fields and cursors now decide the instance.
        KPqxFileUpdateReadInstance(p);
        return true;
    }
    // What a failed parse gathered is dropped: the reader stays in an empty child.
    lChild = lBlock->CreateChildBlock(lStart);
    // If no second child can be made, the reader falls back to the parent and the count is taken
    // back, so `mReadDepth` keeps matching the current block.
    p.mCurrentBlock = lChild ? lChild : lBlock;
    if (!lChild)
        --p.mReadDepth;
    // Until this point the cache still names the parent's instance, which would be wrong inside
    // the empty child.
    KPqxFileUpdateReadInstance(p);
    p.mError.SetLastErrorID(eFileCorrupted);
    return false;
}

void KPqxFile::FieldReadBlockEnd()
{
    KPqxFilePrivate &p = *mPrivate;
    KPqxFieldBlock *lBlock = p.mCurrentBlock;
    KPqxFieldBlock *lParent = lBlock ? lBlock->GetParent() : nullptr;
    // The root block of the section is never left this way, so a surplus end does nothing and the
    // depth is not lowered.
    if (!lParent || lBlock == p.mCurrentSectionRoot)
        return;
    // The reader moves to the parent before the child is destroyed. The parent's cursors were not
    // touched by the reads inside, so reading resumes at the field that held the block.
    p.mCurrentBlock = lParent;
    --p.mReadDepth;
    lParent->DestroyChildBlock();
    // The cached instance may have belonged to the destroyed child, so no value may be read before
    // this refresh.
    KPqxFileUpdateReadInstance(p);
}

int KPqxFile::FieldReadGetCount()
{
    const KPqxFieldInstance *lInstance = ReadInstance();
    return lInstance ? lInstance->mValues.GetValueCount() : 0;
}

int KPqxFile::FieldReadGetRemain()
{
    const KPqxFieldInstance *lInstance = ReadInstance();
    // Counts the values still ahead of the cursor: 5 values with the cursor at 2 leave 3.
    return lInstance ? lInstance->mValues.GetValueCount() - lInstance->mValueCursor : 0;
}

char KPqxFile::FieldReadGetType()
{
    const KPqxFieldInstance *lInstance = ReadInstance();
    // Looks at the value the next read would take, without moving the cursor. Without an instance
    // the answer is 'S'.
    return lInstance ? lInstance->mValues.GetValueType(lInstance->mValueCursor) : 'S';
}

// Value readers.

char KPqxFile::FieldReadCharacter()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetChar(i) : 0;
}

const char *KPqxFile::FieldReadString()
{
    int i = 0;
    KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetString(i, PqxReadSwapped(*mPrivate)) : "";
}

std::string_view KPqxFile::FieldReadStringView()
{
    int i = 0;
    KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    if (!lValues)
        return {};
    // The text seen in place needs no scratch room: the full reader is reached only for the rest.
    std::string_view lText;
    // The value has already been taken, and both attempts use the same index `i`, so falling
    // through to the full reader does not consume a second value.
    if (lValues->FindStringInPlace(i, PqxReadSwapped(*mPrivate), lText))
        return lText;
    return lValues->GetStringView(i, PqxReadSwapped(*mPrivate));
}

int KPqxFile::FieldReadStringViewsInPlace(std::string_view *outTexts, int pCount)
{
    KPqxFieldInstance *lInstance = PqxReadInstance(*mPrivate);
    if (!lInstance || !outTexts || pCount <= 0)
        return 0;
    // Fewer texts than asked for may come back, and the cursor moves only past those delivered.
    // With the cursor at 2 and 5 of 8 texts read, it goes to 7, and a single read can carry on
    // with that value.
    const int lRead = lInstance->mValues.GetStringViewsInPlace(lInstance->mValueCursor, pCount,
                                                               PqxReadSwapped(*mPrivate), outTexts);
    lInstance->mValueCursor += lRead;
    return lRead;
}

// Takes a private copy of the read position, which the file does not see until `Hand` writes it
// back. Without an instance or a list the count is 0, so `Start` is not called. `mStart` is
// computed from `mIndex` and `mCount`, and members are initialised in declaration order, so those
// two must be declared before it.
KPqxFieldValueReader::KPqxFieldValueReader(KPqxFile &pFile)
    : mFile(pFile),
      mInstance(PqxReadInstance(*pFile.mPrivate)),
      mList(mInstance ? mInstance->mValues.mList : nullptr),
      mCount(mList ? mInstance->mValues.mValueCount : 0),
      mIndex(mInstance ? mInstance->mValueCursor : 0),
      mStart(mIndex >= 0 && mIndex < mCount ? mInstance->mValues.Start(mIndex) : 0),
      mSwap(PqxReadSwapped(*pFile.mPrivate))
{
}

// Keeps the addresses of the file's current block and read instance, so later changes to them stay
// visible, while `mBlock`, `mField` and `mStartCount` record the state at construction. The file
// has to outlive the walk.
KPqxFieldRecordWalk::KPqxFieldRecordWalk(KPqxFile &pFile, int pFieldIndex)
    : mFile(pFile),
      mCurrentBlock(&pFile.mPrivate->mCurrentBlock),
      mReadInstance(&pFile.mPrivate->mReadInstance),
      mBlock(pFile.mPrivate->mCurrentBlock),
      mFieldIndex(pFieldIndex),
      mField(mBlock ? mBlock->GetFieldByIndex(pFieldIndex) : nullptr),
      mStartCount(mField ? mField->GetCount() : 0),
      mSwap(PqxReadSwapped(*pFile.mPrivate))
{
}

// `FindField` writes `mFieldIndex` while `mField` is initialised. The index must therefore be
// declared first, or its -1 would overwrite the position found.
KPqxFieldRecordWalk::KPqxFieldRecordWalk(KPqxFile &pFile, const char *pName)
    : mFile(pFile),
      mCurrentBlock(&pFile.mPrivate->mCurrentBlock),
      mReadInstance(&pFile.mPrivate->mReadInstance),
      mBlock(pFile.mPrivate->mCurrentBlock),
      mFieldIndex(-1),
      mField(mBlock && pName ? mBlock->FindField(pName, &mFieldIndex) : nullptr),
      mStartCount(mField ? mField->GetCount() : 0),
      mSwap(PqxReadSwapped(*pFile.mPrivate))
{
}

// Takes the full route by index, which checks the instance and updates both the cursors and the
// cached instance.
bool KPqxFieldRecordWalk::BeginThroughFile(int pInstance)
{
    return mFile.FieldReadBeginAt(mFieldIndex, pInstance);
}

void KPqxFieldRecordWalk::EndThroughFile()
{
    mFile.FieldReadEnd();
}

void KPqxFieldValueReader::Hand()
{
    // Stores the private position in the instance, so that the file's own readers go on with the
    // same value.
    if (mInstance)
        mInstance->mValueCursor = mIndex;
}

void KPqxFieldValueReader::TakeBack()
{
    if (!mInstance)
        return;
    // The counterpart of `Hand`: picks up the position the file reader left and works out the
    // start of the next value again. At the end there is no next value, so the start becomes 0.
    mIndex = mInstance->mValueCursor;
    mStart = mIndex >= 0 && mIndex < mCount ? mInstance->mValues.Start(mIndex) : 0;
}

std::string_view KPqxFieldValueReader::StringViewSlow(bool &outHeld)
{
    // The order is fixed: hand over, read, take back. This works only while the file still stands
    // on `mInstance`, because the file reads through its own cached instance.
    Hand();
    const std::string_view lText = mFile.FieldReadStringView();
    TakeBack();
    outHeld = false;
    return lText;
}

int KPqxFieldValueReader::IntSlow()
{
    // With `mIndex` at 4, `Hand` sets the cursor to 4, the file reads value 4 and moves to 5, and
    // `TakeBack` brings `mIndex` to 5.
    Hand();
    const int lValue = mFile.FieldReadInt();
    TakeBack();
    return lValue;
}

double KPqxFieldValueReader::DoubleSlow()
{
    Hand();
    const double lValue = mFile.FieldReadDouble();
    TakeBack();
    return lValue;
}

const char *KPqxFile::FieldReadText()
{
    return FieldReadString();
}

int8_t KPqxFile::FieldReadByte()
{
    // The byte is read unsigned and then reinterpreted: 200 comes back as -56.
    return int8_t(FieldReadUnsignedByte());
}

uint8_t KPqxFile::FieldReadUnsignedByte()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetByte(i) : 0;
}

int16_t KPqxFile::FieldReadShort()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetShort(i, PqxReadSwapped(*mPrivate)) : 0;
}

uint16_t KPqxFile::FieldReadUnsignedShort()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetUnsignedShort(i, PqxReadSwapped(*mPrivate)) : 0;
}

int KPqxFile::FieldReadInt()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetInt(i, PqxReadSwapped(*mPrivate)) : 0;
}

uint32_t KPqxFile::FieldReadUnsignedInt()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetUnsignedInt(i, PqxReadSwapped(*mPrivate)) : 0;
}

int64_t KPqxFile::FieldReadLong()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetLong(i, PqxReadSwapped(*mPrivate)) : 0;
}

uint64_t KPqxFile::FieldReadUnsignedLong()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetUnsignedLong(i, PqxReadSwapped(*mPrivate)) : 0;
}

bool KPqxFile::FieldReadBool()
{
    // Any nonzero integer counts as true, so 2 and -1 do as well as 1.
    return FieldReadInt() != 0;
}

float KPqxFile::FieldReadFloat()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetFloat(i, PqxReadSwapped(*mPrivate)) : 0.0f;
}

double KPqxFile::FieldReadDouble()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetDouble(i, PqxReadSwapped(*mPrivate)) : 0.0;
}

namespace {

/// Up to count values from the instance's value cursor by the run reader, the cursor moved past
/// them, as that many single reads would do; 0 for each missing one (all, without an instance).
template <typename T, typename Run>
void ReadValueRun(KPqxFieldInstance *pInstance, T *outValues, int pCount, Run &&pRun)
{
    if (!outValues || pCount <= 0)
        return;
    int lTaken = 0;
    if (pInstance) {
        const int lCursor = pInstance->mValueCursor;
        // With 5 values, the cursor at 3 and 4 wanted, 2 are taken and the last 2 outputs are
        // filled with 0. The lower bound keeps the count from going negative.
        lTaken = std::clamp(pInstance->mValues.GetValueCount() - lCursor, 0, pCount);
        // The run reader is not called for an empty run, so it can rely on at least one value.
        if (lTaken > 0)
            pRun(pInstance->mValues, lCursor, lTaken, outValues);
        pInstance->mValueCursor += lTaken;
    }
    std::fill(outValues + lTaken, outValues + pCount, T(0));
}

} // namespace

void KPqxFile::FieldReadInts(int *outValues, int pCount)
{
    const bool lSwap = PqxReadSwapped(*mPrivate);
    // The whole run is fetched with one `GetInts` call instead of one take per value.
    ReadValueRun(PqxReadInstance(*mPrivate), outValues, pCount, [lSwap](const KPqxFieldValues &v, int pFirst, int pRun, int *out) {
        v.GetInts(pFirst, pRun, lSwap, out);
    });
}

void KPqxFile::FieldReadFloats(float *outValues, int pCount)
{
    const bool lSwap = PqxReadSwapped(*mPrivate);
    ReadValueRun(PqxReadInstance(*mPrivate), outValues, pCount,
                 [lSwap](const KPqxFieldValues &v, int pFirst, int pRun, float *out) {
                     v.GetFloats(pFirst, pRun, lSwap, out);
                 });
}

void KPqxFile::FieldReadFloat3(float outValues[3])
{
    FieldReadFloats(outValues, 3);
}

void KPqxFile::FieldReadFloat4(float outValues[4])
{
    FieldReadFloats(outValues, 4);
}

void KPqxFile::FieldReadDoubles(double *outValues, int pCount)
{
    const bool lSwap = PqxReadSwapped(*mPrivate);
    ReadValueRun(PqxReadInstance(*mPrivate), outValues, pCount,
                 [lSwap](const KPqxFieldValues &v, int pFirst, int pRun, double *out) {
                     v.GetDoubles(pFirst, pRun, lSwap, out);
                 });
}

void KPqxFile::FieldReadDouble3(double outValues[3])
{
    FieldReadDoubles(outValues, 3);
}

void KPqxFile::FieldReadDouble4(double outValues[4])
{
    FieldReadDoubles(outValues, 4);
}

const void *KPqxFile::FieldReadRaw(int &outSize)
{
    // Set first, so that a null result for a missing instance comes with size 0.
    outSize = 0;
    int i = 0;
    KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    return lValues ? lValues->GetRaw(i, PqxReadSwapped(*mPrivate), outSize) : nullptr;
}

KTime KPqxFile::FieldReadTime()
{
    int i = 0;
    const KPqxFieldValues *lValues = PqxTakeValue(*mPrivate, i);
    if (!lValues)
        return KTime();
    // A time is stored either as a whole number of `KTime` units or as seconds. In a binary file
    // the type of the value itself decides; in a text file the section version does, so version
    // 2000 is read as seconds and 2001 as units.
    const bool lUnits = mPrivate->mBinary ? lValues->GetValueType(i) == 'L' : GetCurrentSectionVersion() >= 2001;
    if (lUnits)
        return KTime(lValues->GetLong(i, PqxReadSwapped(*mPrivate)));
    KTime lTime;
    lTime.SetSeconds(lValues->GetDouble(i, PqxReadSwapped(*mPrivate)));
    return lTime;
}

KTimeSpan KPqxFile::FieldReadTimeSpan()
{
    KTimeSpan lSpan;
    // Uses up two values, the start before the stop. They are separate statements, so the order of
    // the reads is fixed.
    lSpan.mStart = FieldReadTime();
    lSpan.mStop = FieldReadTime();
    return lSpan;
}

// Field readers by name.

template <typename T, typename R>
T KPqxFile::ReadFieldValue(const char *pName, T pDefault, R pRead)
{
    // The default stands in only for a field that cannot be opened; a field that is there but has
    // no values gives whatever the reader returns. Each successful call uses up one instance, so
    // two calls with the same name read two successive instances.
    if (!FieldReadBegin(pName))
        return pDefault;
    // Read before `FieldReadEnd`, which moves the reader on to the next instance.
    const T lValue = pRead();
    FieldReadEnd();
    return lValue;
}

template <typename T, typename R>
void KPqxFile::ReadFieldValues(const char *pName, T *outValues, const T *pDefault, int pCount, R pRead)
{
    if (!outValues || pCount <= 0)
        return;
    if (!FieldReadBegin(pName)) {
        // Without a default the output keeps its previous contents. `memmove` allows the two
        // ranges to overlap, so a caller may pass the same array as output and default. A given
        // default must hold `pCount` elements.
        if (pDefault)
            std::memmove(outValues, pDefault, size_t(pCount) * sizeof(T));
        return;
    }
    // A field shorter than `pCount` is not topped up from the default: with 2 values for 3
    // outputs, the third comes from a read past the end.
    for (int i = 0; i < pCount; ++i)
        outValues[i] = pRead();
    FieldReadEnd();
}

char KPqxFile::FieldReadCharacterField(const char *pName, char pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadCharacter(); });
}

KString KPqxFile::FieldReadStringField(const char *pName, const char *pDefault)
{
    // Written out instead of using `ReadFieldValue`, since the default is a C string and the
    // result a `KString`. A null default gives an empty string.
    if (!FieldReadBegin(pName))
        return KString(pDefault ? pDefault : "");
    // Built while the instance is still current, before `FieldReadEnd` steps on.
    KString lValue(FieldReadString());
    FieldReadEnd();
    return lValue;
}

KString KPqxFile::FieldReadTextField(const char *pName, const char *pDefault)
{
    return FieldReadStringField(pName, pDefault);
}

int8_t KPqxFile::FieldReadByteField(const char *pName, int8_t pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadByte(); });
}

uint8_t KPqxFile::FieldReadUnsignedByteField(const char *pName, uint8_t pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadUnsignedByte(); });
}

int16_t KPqxFile::FieldReadShortField(const char *pName, int16_t pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadShort(); });
}

uint16_t KPqxFile::FieldReadUnsignedShortField(const char *pName, uint16_t pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadUnsignedShort(); });
}

int KPqxFile::FieldReadIntField(const char *pName, int pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadInt(); });
}

uint32_t KPqxFile::FieldReadUnsignedIntField(const char *pName, uint32_t pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadUnsignedInt(); });
}

int64_t KPqxFile::FieldReadLongField(const char *pName, int64_t pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadLong(); });
}

uint64_t KPqxFile::FieldReadUnsignedLongField(const char *pName, uint64_t pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadUnsignedLong(); });
}

bool KPqxFile::FieldReadBoolField(const char *pName, bool pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadInt() != 0; });
}

float KPqxFile::FieldReadFloatField(const char *pName, float pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadFloat(); });
}

double KPqxFile::FieldReadDoubleField(const char *pName, double pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadDouble(); });
}

void KPqxFile::FieldReadFloatsField(const char *pName, float *outValues, const float *pDefault, int pCount)
{
    // Reads one value at a time through `FieldReadFloat`, not as a run like `FieldReadFloats`.
    ReadFieldValues(pName, outValues, pDefault, pCount, [this] { return FieldReadFloat(); });
}

void KPqxFile::FieldReadFloat3Field(const char *pName, float outValues[3], const float *pDefault)
{
    // The sizes in the parameter list are not enforced by the language: `outValues`, and
    // `pDefault` unless null, must have room for 3 floats.
    FieldReadFloatsField(pName, outValues, pDefault, 3);
}

void KPqxFile::FieldReadFloat4Field(const char *pName, float outValues[4], const float *pDefault)
{
    FieldReadFloatsField(pName, outValues, pDefault, 4);
}

void KPqxFile::FieldReadDoublesField(const char *pName, double *outValues, const double *pDefault, int pCount)
{
    ReadFieldValues(pName, outValues, pDefault, pCount, [this] { return FieldReadDouble(); });
}

void KPqxFile::FieldReadDouble3Field(const char *pName, double outValues[3], const double *pDefault)
{
    FieldReadDoublesField(pName, outValues, pDefault, 3);
}

void KPqxFile::FieldReadDouble4Field(const char *pName, double outValues[4], const double *pDefault)
{
    FieldReadDoublesField(pName, outValues, pDefault, 4);
}

const void *KPqxFile::FieldReadRawField(const char *pName, int &outSize)
{
    outSize = 0;
    // There is no default to pass: a field that cannot be opened gives null with size 0.
    if (!FieldReadBegin(pName))
        return nullptr;
    // The pointer is passed on as it is; no copy is made here.
    const void *lData = FieldReadRaw(outSize);
    FieldReadEnd();
    return lData;
}

KTime KPqxFile::FieldReadTimeField(const char *pName, KTime pDefault)
{
    return ReadFieldValue(pName, pDefault, [this] { return FieldReadTime(); });
}

KTimeSpan KPqxFile::FieldReadTimeSpanField(const char *pName)
{
    // Both ends of the span come from one instance of the field. Without the field, the result is
    // a default-constructed span.
    return ReadFieldValue(pName, KTimeSpan(), [this] { return FieldReadTimeSpan(); });
}

} // namespace pqxsdk_2012_0
