#include "readers/KPqxPropertyRecord.h"

#include "core/manager/KPqxSdkManager.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/values/KPqxConvertValue.h"
#include "fileio/KPqxError.h"
#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFile.h"
#include "readers/KPqxBlobBuilder.h"
#include "readers/KPqxModelFields.h"
#include "readers/KPqxPropertyFinder.h"
#include "readers/KPqxReader.h"

#include <array>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

const char cBinaryDataField[] = "BinaryData";
const char cBinaryDataError[] = "Error decoding binary data chunk.";
// The codes of the file's and the reader's error for a blob that cannot be decoded: a count or
// a chunk the blob cannot take, and chunks that end before the count.
constexpr int cRefusedFileCode = 11;
constexpr int cRefusedReaderCode = KPqxReader::eFileNotCreated;
constexpr int cShortFileCode = KPqxFile::eFileCorrupted;
constexpr int cShortReaderCode = KPqxReader::eFileCorrupted;

template <typename T>
void Store(KPqxProperty &pProperty, const T &pValue, EPqxType pType)
{
    pProperty.Set(&pValue, pType);
}

template <typename T>
void Store(KPqxProperty &pProperty, bool pCheckInherited, const T &pValue, EPqxType pType)
{
    pProperty.Set(&pValue, pType, pCheckInherited);
}

bool FailBinaryData(KPqxFile &pFile, KPqxError &pReaderError, int pFileCode, int pReaderCode)
{
    pFile.GetError().SetLastErrorWithText(pFileCode, cBinaryDataError);
    pReaderError.SetLastErrorID(pReaderCode);
    return false;
}

/// The bytes the "BinaryData" fields of the current block hold, counted up to the limit; false
/// when a value before it is no chunk.
bool CountBinaryData(KPqxFile &pFile, int pLimit, int64_t &outHeld)
{
    outHeld = 0;
    const int lFields = pFile.FieldGetInstanceCount(cBinaryDataField);
    for (int i = 0; i < lFields && outHeld < pLimit; ++i) {
        if (!pFile.FieldReadBeginInstance(cBinaryDataField, i))
            break;
        bool lChunk = true;
        while (lChunk && outHeld < pLimit && pFile.FieldReadGetRemain() > 0) {
            int lSize = 0;
            lChunk = pFile.FieldReadRaw(lSize) != nullptr;
            outHeld += lSize;
        }
        pFile.FieldReadEnd();
        if (!lChunk)
            return false;
    }
    return true;
}

/// Copies the chunks into the builder, the last one clamped to what is left of its size.
bool CopyBinaryData(KPqxFile &pFile, KPqxBinaryDataSink &pBuilder)
{
    const int lFields = pFile.FieldGetInstanceCount(cBinaryDataField);
    bool lAppended = true;
    for (int i = 0; lAppended && i < lFields && pBuilder.GetPosition() < pBuilder.GetSize(); ++i) {
        if (!pFile.FieldReadBeginInstance(cBinaryDataField, i))
            break;
        while (lAppended && pBuilder.GetPosition() < pBuilder.GetSize() && pFile.FieldReadGetRemain() > 0) {
            int lSize = 0;
            const void *lChunk = pFile.FieldReadRaw(lSize);
            const int lLeft = pBuilder.GetSize() - pBuilder.GetPosition();
            lAppended = pBuilder.Append(lChunk, lSize < lLeft ? lSize : lLeft);
        }
        pFile.FieldReadEnd();
    }
    return lAppended;
}

/// What the letter "N" sets in the table below: no flag bit.
constexpr uint8_t cAttributeLetter = 0x80;
static_assert((KPqxPropertyRecord::cLetterMask & cAttributeLetter) == 0 && KPqxPropertyRecord::cLetterMask <= 0xFF);

/// For every byte, the flag bits its letter sets, and `cAttributeLetter` for "N".
constexpr auto cLetterTable = [] {
    std::array<uint8_t, 256> lTable{};
    for (int i = 0; i < 4; ++i)
        lTable[static_cast<unsigned char>(KPqxPropertyRecord::cLetters[i])] = uint8_t(KPqxPropertyRecord::cLetterBits[i]);
    lTable['N'] = cAttributeLetter;
    return lTable;
}();

} // namespace

void KPqxPropertyRecord::Read(KPqxFile &pFile, bool pWithDataTypeName)
{
    mTexts = nullptr;
    KPqxFieldValueReader lValues(pFile);
    Read(lValues, pWithDataTypeName, nullptr);
}

void KPqxPropertyRecord::Read(const KPqxFieldRecordWalk &pWalk, bool pWithDataTypeName, KPqxPropertyFinder &pFinder)
{
    KPqxFieldValueReader lValues = pWalk.MakeValueReader();
    const int lTextCount = pWithDataTypeName ? 4 : 3;
    mTexts = pFinder.RecordTextsAt(pWalk.Place());
    size_t lAvailable = 0;
    const unsigned char *lHere = lValues.Here(lAvailable);
    if (!lHere) {
        mTexts = nullptr;
    } else if (mTexts && lValues.Left() >= lTextCount && mTexts->Same(lHere, lAvailable, lTextCount, lValues.Swapped())) {
        // The texts kept are these, in place: what was made of them holds.
        const auto lText = [&](int i) {
            return std::string_view(reinterpret_cast<const char *>(lHere) + mTexts->mAt[i], mTexts->mLength[i]);
        };
        mName = lText(0);
        mTypeName = lText(1);
        mDataTypeName = pWithDataTypeName ? lText(2) : std::string_view();
        mKey.mName = mName;
        mKey.mHash = mTexts->mHash;
        mKey.mHierarchical = mTexts->mHierarchical;
        mBits = mTexts->mBits;
        mAttribute = mTexts->mAttribute;
        mCreated = false;
        lValues.Pass(lTextCount, mTexts->mSize);
        return;
    }
    Read(lValues, pWithDataTypeName, lHere);
}

void KPqxPropertyRecord::Read(KPqxFieldValueReader &pValues, bool pWithDataTypeName, const unsigned char *pKeepFrom)
{
    // The texts are seen where the container holds them; any other is copied into the
    // record's room before the next one is read (the flags, looked at at once, are not).
    std::string_view lTexts[KPqxRecordTexts::cMaxTexts];
    const int lTextCount = pWithDataTypeName ? 4 : 3;
    const int lInPlace = pValues.StringViewsHeld(lTexts, lTextCount);
    for (int i = lInPlace; i < lTextCount; ++i) {
        bool lHeld = false;
        lTexts[i] = pValues.StringView(lHeld);
        if (!lHeld && i < lTextCount - 1)
            lTexts[i] = mCopies[i].assign(lTexts[i]);
    }
    mName = lTexts[0];
    mTypeName = lTexts[1];
    mDataTypeName = pWithDataTypeName ? lTexts[2] : std::string_view();
    // Every text read holds no zero byte: one seen in place was checked for it, any other was
    // cut at its first.
    mKey = KPqxPropertyFinder::NameKey::OfText(mName);
    // The letters are only looked at, in one pass through a table of what each letter sets:
    // the text stays the file's.
    const std::string_view lFlags = lTexts[lTextCount - 1];
    uint32_t lLetters = 0;
    for (const char c : lFlags)
        lLetters |= cLetterTable[static_cast<unsigned char>(c)];
    mBits = lLetters & cLetterMask;
    mAttribute = (lLetters & cAttributeLetter) != 0;
    mCreated = false;
    if (!mTexts)
        return;
    // Texts seen in place one after the other from the bytes on are kept for the next block,
    // when they fit; others are not, and what was kept for the place no longer answers.
    const auto *lBase = reinterpret_cast<const char *>(pKeepFrom);
    const size_t lSize = pKeepFrom && lInPlace == lTextCount ? size_t(lFlags.data() + lFlags.size() - lBase) : 0;
    KPqxRecordTexts &lKept = *mTexts;
    if (lSize == 0 || lSize > KPqxRecordTexts::cMaxBytes) {
        lKept.mSize = 0;
        mTexts = nullptr;
        return;
    }
    std::memcpy(lKept.mBytes, pKeepFrom, lSize);
    lKept.mSize = uint16_t(lSize);
    lKept.mTexts = uint8_t(lTextCount);
    lKept.mSwap = pValues.Swapped();
    for (int i = 0; i < lTextCount; ++i) {
        lKept.mAt[i] = uint16_t(lTexts[i].data() - lBase);
        lKept.mLength[i] = uint16_t(lTexts[i].size());
    }
    lKept.mHash = mKey.mHash;
    lKept.mHierarchical = mKey.mHierarchical;
    lKept.mBits = mBits;
    lKept.mAttribute = mAttribute;
    lKept.mTypeChanges = 0;
}

KPqxDataType KPqxPropertyRecord::ResolveDataType(const KPqxSdkManager &pManager, const char *pName,
                                                 const char *pTypeName)
{
    const KPqxDataType lType = pManager.FindDataType(pName);
    return lType.Valid() ? lType : KPqxDataType::FindByFileTypeName(pTypeName);
}

void KPqxPropertyRecord::ApplyFlags(KPqxProperty &pProperty) const
{
    // Only the bits that differ change, each as if set on its own, so that each falls back to
    // inheriting when it comes to equal its template's again; an entry of the object's own is
    // made once for all of them.
    pProperty.GetHandle().ModifyFlags(cLetterMask, mBits);
}

KPqxProperty KPqxPropertyRecord::FindOrCreate(KPqxPropertyFinder &pFinder, KPqxObject *pObject,
                                              const KPqxObject *pFallback, const KPqxDataType &pDataType,
                                              bool pWholeNameWithoutParent)
{
    mCreated = false;
    KPqxProperty lFound = pFinder.FindRecord(*pObject, mKey);
    if (!lFound.IsValid() && pFallback)
        lFound = pFinder.Find(*pFallback, mKey);
    if (lFound.IsValid())
        return lFound;
    // The key found no separator in a name without a zero byte: the whole text holds none.
    const bool lPlain = !mKey.mHierarchical && mKey.mName.size() == mName.size();
    const size_t lSplit = lPlain ? std::string::npos : mName.rfind('|');
    if (lSplit != std::string::npos) {
        const KPqxProperty lParent = pFinder.Find(*pObject, std::string(mName.substr(0, lSplit)).c_str());
        if (lParent.IsValid())
            return lSplit + 1 < mName.size() ? Create(lParent, pDataType, TerminatedName() + lSplit + 1) : KPqxProperty();
        if (!pWholeNameWithoutParent)
            return KPqxProperty();
    }
    const char *lPooled = pFinder.PooledName(mKey);
    const KPqxProperty lCreated =
        lPooled ? Create(pObject->RootProperty, pDataType, lPooled, true) : Create(pObject->RootProperty, pDataType, TerminatedName());
    if (lCreated.IsValid())
        pFinder.Created(*pObject, mKey, lCreated, true);
    return lCreated;
}

const char *KPqxPropertyRecord::TerminatedName()
{
    return mTerminatedName.assign(mName).c_str();
}

KPqxProperty KPqxPropertyRecord::Create(const KPqxProperty &pParent, const KPqxDataType &pDataType, const char *pName,
                                        bool pNamePooled)
{
    // What `KPqxProperty::Create` makes, with the record's letters set at once: the new property
    // holds no flag of a template, so they are the flags `ApplyFlags` would leave.
    if (!pParent.IsValid())
        return KPqxProperty();
    const KPqxPropertyHandle lChild = pParent.GetHandle().Add(pName, pDataType.GetHandle(), mBits, pNamePooled);
    if (!lChild.IsValid())
        return KPqxProperty();
    mCreated = true;
    return KPqxProperty(lChild);
}

void KPqxPropertyRecord::Fill(KPqxProperty &pProperty, const KPqxDataType &pDataType, KPqxFile &pFile,
                              KPqxError &pReaderError, bool pVersion6) const
{
    if (!mCreated)
        ApplyFlags(pProperty);
    if (CarriesNoValue(pDataType))
        return;
    // A property just made has the record's data type, whose value type its value record was
    // made of, and no template holds a value of its new id to compare with.
    // Otherwise the value type of the property's own data type: its definition's, found once,
    // when it names a data type (none otherwise).
    EPqxType lType = ePqxUndefined;
    if (mCreated) {
        const KPqxPropertyPage *lPage = pProperty.GetHandle().GetPage();
        const KPqxPropertyValue *lValue = lPage ? lPage->GetValueRecord(pProperty.GetHandle().GetId()) : nullptr;
        lType = lValue ? lValue->mType : KPqxPropertyHandle(pDataType.GetHandle().GetPage(), 0).GetType();
    } else if (const KPqxPropertyPage *lPage = pProperty.GetHandle().GetPage()) {
        const KPqxPropertyDefinition *lDefinition = lPage->GetDefinition(pProperty.GetHandle().GetId());
        lType = lDefinition && lDefinition->mDataType ? EffectiveType(lDefinition) : ePqxUndefined;
    }
    const int lEnumIndex = ReadValue(pFile, pReaderError, pProperty, lType, !mCreated);
    if (IsUserDefined())
        ReadUserExtras(pFile, pProperty, lEnumIndex, pVersion6);
}

bool KPqxPropertyRecord::CarriesNoValue(const KPqxDataType &pDataType)
{
    return pDataType == DTEvent || pDataType == DTAction || pDataType == DTCompound;
}

int KPqxPropertyRecord::ReadValue(KPqxFile &pFile, KPqxError &pReaderError, KPqxProperty &pProperty)
{
    return ReadValue(pFile, pReaderError, pProperty, pProperty.GetPropertyDataType().GetType());
}

int KPqxPropertyRecord::ReadValue(KPqxFile &pFile, KPqxError &pReaderError, KPqxProperty &pProperty, EPqxType pType,
                                  bool pCheckInherited)
{
    switch (pType) {
    case ePqxChar:
        Store(pProperty, pCheckInherited, int8_t(pFile.FieldReadByte()), ePqxChar);
        break;
    case ePqxUChar:
        Store(pProperty, pCheckInherited, uint8_t(pFile.FieldReadUnsignedByte()), ePqxUChar);
        break;
    case ePqxShort:
        Store(pProperty, pCheckInherited, int16_t(pFile.FieldReadShort()), ePqxShort);
        break;
    case ePqxUShort:
        Store(pProperty, pCheckInherited, uint16_t(pFile.FieldReadUnsignedShort()), ePqxUShort);
        break;
    case ePqxUInt:
        Store(pProperty, pCheckInherited, uint32_t(pFile.FieldReadUnsignedInt()), ePqxUInt);
        break;
    case ePqxLongLong:
        Store(pProperty, pCheckInherited, int64_t(pFile.FieldReadLong()), ePqxLongLong);
        break;
    case ePqxULongLong:
        Store(pProperty, pCheckInherited, uint64_t(pFile.FieldReadUnsignedLong()), ePqxULongLong);
        break;
    case ePqxHalfFloat:
        Store(pProperty, pCheckInherited, KPqxFloatToHalf(pFile.FieldReadFloat()), ePqxHalfFloat);
        break;
    case ePqxBool:
        Store(pProperty, pCheckInherited, KPqxFieldValueReader(pFile).Int() != 0, ePqxBool);
        break;
    case ePqxInt:
        Store(pProperty, pCheckInherited, KPqxFieldValueReader(pFile).Int(), ePqxInt);
        break;
    case ePqxFloat:
        Store(pProperty, pCheckInherited, float(pFile.FieldReadFloat()), ePqxFloat);
        break;
    case ePqxDouble:
        Store(pProperty, pCheckInherited, KPqxFieldValueReader(pFile).Double(), ePqxDouble);
        break;
    case ePqxDouble2: {
        pqxDouble2 lValue;
        KPqxFieldValueReader(pFile).Doubles(lValue.mData, 2);
        Store(pProperty, pCheckInherited, lValue, ePqxDouble2);
        break;
    }
    case ePqxDouble3: {
        pqxDouble3 lValue;
        KPqxFieldValueReader(pFile).Doubles(lValue.mData, 3);
        Store(pProperty, pCheckInherited, lValue, ePqxDouble3);
        break;
    }
    case ePqxDouble4: {
        pqxDouble4 lValue;
        KPqxFieldValueReader(pFile).Doubles(lValue.mData, 4);
        Store(pProperty, pCheckInherited, lValue, ePqxDouble4);
        break;
    }
    case ePqxDouble44: {
        pqxDouble44 lValue;
        KPqxFieldValueReader lValues(pFile);
        for (pqxDouble4 &lRow : lValue.mData)
            lValues.Doubles(lRow.mData, 4);
        Store(pProperty, pCheckInherited, lValue, ePqxDouble44);
        break;
    }
    case ePqxEnum: {
        // The property turns the index into its enumeration value.
        const int lIndex = KPqxFieldValueReader(pFile).Int();
        Store(pProperty, pCheckInherited, lIndex, ePqxInt);
        return lIndex;
    }
    case ePqxString: {
        bool lHeld = false;
        const std::string_view lText = KPqxFieldValueReader(pFile).StringView(lHeld);
        Store(pProperty, pCheckInherited, KString(lText.data(), lText.size()), ePqxString);
        break;
    }
    case ePqxTime:
        Store(pProperty, pCheckInherited, KTime(pFile.FieldReadTime()), ePqxTime);
        break;
    case ePqxBlob: {
        KPqxBlobBuilder lBuilder;
        if (ReadBinaryData(pFile, pReaderError, lBuilder))
            Store(pProperty, pCheckInherited, lBuilder.GetBlob(), ePqxBlob);
        break;
    }
    case ePqxDistance: {
        const float lAmount = pFile.FieldReadFloat();
        const KString lUnit = pFile.FieldReadString();
        Store(pProperty, pCheckInherited, KPqxDistance(lAmount, lUnit), ePqxDistance);
        break;
    }
    case ePqxDateTime: {
        const KString lText = pFile.FieldReadString();
        KPqxDateTime lDate;
        if (!lText.IsEmpty() && lDate.FromString(lText))
            Store(pProperty, pCheckInherited, lDate, ePqxDateTime);
        break;
    }
    default:
        // No value: "event" and "Compound" types, references.
        break;
    }
    return 0;
}

bool KPqxPropertyRecord::ReadBinaryData(KPqxFile &pFile, KPqxError &pReaderError, KPqxBinaryDataSink &pBuilder)
{
    const int lCount = pFile.FieldReadInt();
    if (!pBuilder.Allocate(lCount < 0 ? lCount : 0))
        return FailBinaryData(pFile, pReaderError, cRefusedFileCode, cRefusedReaderCode);
    if (!KPqxModelFields::EnterFieldBlock(pFile))
        return lCount == 0 || FailBinaryData(pFile, pReaderError, cShortFileCode, cShortReaderCode);
    // The chunks are counted before the buffer is sized, so that a count the record does not
    // back allocates nothing.
    int64_t lHeld = 0;
    bool lRead = false;
    if (!CountBinaryData(pFile, lCount, lHeld) || lHeld < lCount)
        FailBinaryData(pFile, pReaderError, cShortFileCode, cShortReaderCode);
    else if (!pBuilder.Allocate(lCount) || !CopyBinaryData(pFile, pBuilder))
        FailBinaryData(pFile, pReaderError, cRefusedFileCode, cRefusedReaderCode);
    else
        lRead = true;
    pFile.FieldReadBlockEnd();
    return lRead;
}

void KPqxPropertyRecord::ReadUserExtras(KPqxFile &pFile, KPqxProperty &pProperty, int pEnumIndex, bool pVersion6)
{
    // Two values of the reader's type, as doubles.
    const auto lLimits = [&](auto pRead) {
        const double lMin = double(pRead());
        SetLimits(pProperty, lMin, double(pRead()));
    };
    const auto lDoubles = [&] { return pFile.FieldReadDouble(); };
    switch (pProperty.GetPropertyDataType().GetType()) {
    case ePqxChar:
        lLimits([&] { return int8_t(pFile.FieldReadByte()); });
        break;
    case ePqxUChar:
        lLimits([&] { return uint8_t(pFile.FieldReadUnsignedByte()); });
        break;
    case ePqxShort:
        lLimits([&] { return int16_t(pFile.FieldReadShort()); });
        break;
    case ePqxUShort:
        lLimits([&] { return uint16_t(pFile.FieldReadUnsignedShort()); });
        break;
    case ePqxUInt:
        lLimits([&] { return uint32_t(pFile.FieldReadUnsignedInt()); });
        break;
    case ePqxLongLong:
        if (pVersion6)
            lLimits([&] { return int64_t(pFile.FieldReadLong()); });
        break;
    case ePqxULongLong:
        lLimits([&] { return uint64_t(pFile.FieldReadUnsignedLong()); });
        break;
    case ePqxHalfFloat:
    case ePqxFloat:
        if (pVersion6)
            lLimits([&] { return pFile.FieldReadFloat(); });
        else
            lLimits(lDoubles);
        break;
    case ePqxBool:
        if (pVersion6)
            lLimits([&] { return bool(pFile.FieldReadBool()); });
        else
            lLimits(lDoubles);
        break;
    case ePqxInt:
        lLimits([&] { return int(pFile.FieldReadInt()); });
        break;
    case ePqxDouble:
        lLimits(lDoubles);
        break;
    case ePqxEnum: {
        const KString lItems = pFile.FieldReadString();
        AddEnumItems(pProperty, lItems, pVersion6);
        Store(pProperty, pEnumIndex, ePqxInt);
        break;
    }
    default:
        break;
    }
}

void KPqxPropertyRecord::AddEnumItems(KPqxProperty &pProperty, const KString &pItems, bool pKeepEmpty)
{
    const char *lText = pItems.BufferConst();
    const size_t lLength = pItems.GetLen();
    size_t lStart = 0;
    for (size_t i = 0; i <= lLength; ++i) {
        if (i < lLength && lText[i] != '~')
            continue;
        if (i > lStart || (pKeepEmpty && i < lLength))
            pProperty.AddEnumValue(KString(lText + lStart, i - lStart));
        lStart = i + 1;
    }
}

void KPqxPropertyRecord::SetLimits(KPqxProperty &pProperty, double pMin, double pMax)
{
    pProperty.SetMinLimit(pMin);
    pProperty.SetMaxLimit(pMax);
}

KPqxPropertyNameIndexScope::KPqxPropertyNameIndexScope(const KPqxObject *pObject)
{
    if (!pObject)
        return;
    mRoot = pObject->GetRootProperty().GetHandle();
    const KPqxPropertyPage *lPage = mRoot.GetPage();
    mOwned = lPage && lPage->GetNameIndexUseCount() == 0;
    if (mOwned)
        mRoot.BeginNameIndex();
}

KPqxPropertyNameIndexScope::~KPqxPropertyNameIndexScope()
{
    if (mOwned)
        mRoot.EndNameIndex();
}

} // namespace pqxsdk_2012_0
