// The version-7 writer's object headers, property blocks, property templates and object flags.
#include "writers/KPqxWriterPqx7.h"

#include "core/documents/KPqxDocument.h"
#include "core/documents/KPqxScene.h"
#include "core/objects/KPqxClassId.h"
#include "core/objects/KPqxObject.h"
#include "core/properties/KPqxProperty.h"
#include "core/properties/KPqxPropertyPage.h"
#include "core/values/KPqxDataType.h"
#include "core/values/KPqxDateTime.h"
#include "core/values/KPqxDistance.h"
#include "fileio/KPqxFile.h"
#include "fileio/KPqxRecordedFields.h"
#include "scene/KPqxNode.h"
#include "system/KPqxProgress.h"
#include "system/KTime.h"
#include "writers/KPqxModelTailRuns.h"
#include "writers/KPqxWriteBlobValue.h"
#include "writers/KPqxPropertyRecordRuns.h"
#include "writers/KPqxWriterPqx7State.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

/// The property flags the "P" lines show or obey.
constexpr uint32_t cPqx7Animatable = 1;
constexpr uint32_t cPqx7UserDefined = 2;
constexpr uint32_t cPqx7Animated = 8;
constexpr uint32_t cPqx7Hidden = 32;
constexpr uint32_t cPqx7NotSavable = 64;
/// The part of an object's flag word files keep.
constexpr uint32_t cPqx7ObjectFlagsMask = 0xFFFFF;

bool Pqx7HasLimits(EPqxType pType)
{
    switch (pType) {
    case ePqxChar:
    case ePqxUChar:
    case ePqxShort:
    case ePqxUShort:
    case ePqxUInt:
    case ePqxLongLong:
    case ePqxULongLong:
    case ePqxHalfFloat:
    case ePqxInt:
    case ePqxDouble:
        return true;
    default:
        return false;
    }
}

/// One number in the value's own form: the integer widths, a float for half floats read as a
/// value, a double otherwise.
void Pqx7WriteNumber(KPqxFile &pFile, EPqxType pType, double pValue, bool pHalfAsDouble)
{
    switch (pType) {
    case ePqxChar:
    case ePqxUChar:
        pFile.FieldWriteByte(int8_t(int64_t(pValue)));
        break;
    case ePqxShort:
    case ePqxUShort:
        pFile.FieldWriteShort(int16_t(int64_t(pValue)));
        break;
    case ePqxUInt:
    case ePqxInt:
        pFile.FieldWriteInt(int(int64_t(pValue)));
        break;
    case ePqxLongLong:
    case ePqxULongLong:
        pFile.FieldWriteLong(int64_t(pValue));
        break;
    case ePqxHalfFloat:
        if (pHalfAsDouble)
            pFile.FieldWriteDouble(pValue);
        else
            pFile.FieldWriteFloat(float(pValue));
        break;
    default:
        pFile.FieldWriteDouble(pValue);
        break;
    }
}

/// A limit the value can be written against: present and finite.
bool Pqx7FiniteLimit(bool pPresent, double pLimit)
{
    return pPresent && std::isfinite(pLimit);
}

/// How many values a vector or matrix property holds.
int Pqx7DoubleCount(EPqxType pType)
{
    return pType == ePqxDouble2 ? 2 : pType == ePqxDouble3 ? 3 : pType == ePqxDouble4 ? 4 : 16;
}

/// The values of a vector or matrix property; their count.
int Pqx7GetDoubles(const KPqxProperty &pProperty, EPqxType pType, double (&outValues)[16])
{
    pProperty.Get(outValues, pType);
    return Pqx7DoubleCount(pType);
}

/// The scalar values of a record of fixed layout, as bits (a 4-byte value in the low bits),
/// all of one size, given in `outSize`: a user-defined property's limits and enumeration
/// texts, strings, blobs and values of 1 or 2 bytes have none (0). The property's flags and
/// value type are given, read once by the caller.
int Pqx7PropertyScalars(const KPqxProperty &pProperty, uint32_t pFlags, EPqxType pType, uint64_t (&outBits)[16],
                        int &outSize)
{
    outSize = 0;
    if (pFlags & cPqx7UserDefined)
        return 0;
    const auto lOne = [&](uint64_t pBits, int pSize) {
        outBits[0] = pBits;
        outSize = pSize;
        return 1;
    };
    switch (pType) {
    case ePqxBool:
        return lOne(pProperty.Get<bool>(ePqxBool) ? 1 : 0, 4);
    case ePqxEnum:
        return lOne(uint32_t(pProperty.Get<int>(ePqxEnum)), 4);
    case ePqxFloat:
        return lOne(std::bit_cast<uint32_t>(pProperty.Get<float>(ePqxFloat)), 4);
    case ePqxDouble2:
    case ePqxDouble3:
    case ePqxDouble4:
    case ePqxDouble44: {
        // Only the values of the type are cleared (a read that fails leaves them 0), not all 16.
        const int lCount = Pqx7DoubleCount(pType);
        double lValues[16];
        std::fill_n(lValues, lCount, 0.0);
        pProperty.Get(lValues, pType);
        for (int i = 0; i < lCount; ++i)
            outBits[i] = std::bit_cast<uint64_t>(lValues[i]);
        outSize = 8;
        return lCount;
    }
    case ePqxTime:
        return lOne(uint64_t(pProperty.Get<KTime>(ePqxTime).Get()), 8);
    case ePqxUInt:
    case ePqxInt:
        return lOne(uint32_t(int(int64_t(pProperty.Get<double>(ePqxDouble)))), 4);
    case ePqxLongLong:
    case ePqxULongLong:
        return lOne(uint64_t(int64_t(pProperty.Get<double>(ePqxDouble))), 8);
    case ePqxHalfFloat:
        return lOne(std::bit_cast<uint32_t>(float(pProperty.Get<double>(ePqxDouble))), 4);
    case ePqxDouble:
        return lOne(std::bit_cast<uint64_t>(pProperty.Get<double>(ePqxDouble)), 8);
    default:
        return 0;
    }
}

/// A property's "P" record, its flags and data type given. With `pMarks` (while its run is
/// recorded) the scalar values of a record of fixed layout are marked, in the order
/// `Pqx7PropertyScalars` gives them.
void Pqx7WritePropertyFields(KPqxFile &pFile, const KPqxProperty &pProperty, uint32_t pFlags,
                             const KPqxDataType &pDataType, KPqxRecordedFields *pMarks)
{
    const EPqxType lType = pDataType.GetType();
    const bool lAnimatable = (pFlags & cPqx7Animatable) != 0;
    const bool lUserDefined = (pFlags & cPqx7UserDefined) != 0;
    const KString lOwnName = pDataType.GetName();
    const KString lTypeName = lAnimatable ? lOwnName : pDataType.GetFileTypeName();
    std::string lFlags;
    if (lAnimatable) {
        lFlags += 'A';
        if (pFlags & cPqx7Animated)
            lFlags += '+';
    }
    if (lUserDefined)
        lFlags += 'U';
    if (pFlags & cPqx7NotSavable)
        lFlags += 'H';

    pFile.FieldWriteBegin("P");
    pFile.FieldWriteString(pProperty.GetHierarchicalName());
    pFile.FieldWriteString(lTypeName);
    pFile.FieldWriteString(lOwnName.CompareNoCase(lTypeName.BufferConst()) == 0 ? KString() : lOwnName);
    pFile.FieldWriteString(lFlags.c_str());

    if (pMarks) {
        uint64_t lScalars[16];
        int lSize = 0;
        const int lCount = Pqx7PropertyScalars(pProperty, pFlags, lType, lScalars, lSize);
        pMarks->MarkScalars(pFile, lCount, lSize);
    }
    double lValue = 0.0;
    switch (lType) {
    case ePqxBool:
        pFile.FieldWriteInt(pProperty.Get<bool>(ePqxBool) ? 1 : 0);
        break;
    case ePqxEnum:
        pFile.FieldWriteInt(pProperty.Get<int>(ePqxEnum));
        break;
    case ePqxFloat:
        pFile.FieldWriteFloat(pProperty.Get<float>(ePqxFloat));
        break;
    case ePqxDouble2:
    case ePqxDouble3:
    case ePqxDouble4:
    case ePqxDouble44: {
        double lValues[16] = {};
        pFile.FieldWriteDoubles(lValues, Pqx7GetDoubles(pProperty, lType, lValues));
        break;
    }
    case ePqxString:
        pFile.FieldWriteString(pProperty.Get<KString>(ePqxString));
        break;
    case ePqxTime:
        pFile.FieldWriteLong(pProperty.Get<KTime>(ePqxTime).Get());
        break;
    case ePqxBlob:
        KPqxWriteBlobValue(pFile, pProperty);
        break;
    case ePqxDistance: {
        const KPqxDistance lDistance = pProperty.Get<KPqxDistance>(ePqxDistance);
        pFile.FieldWriteFloat(lDistance.GetValue());
        pFile.FieldWriteString(lDistance.GetUnitName());
        break;
    }
    case ePqxDateTime:
        pFile.FieldWriteString(pProperty.Get<KPqxDateTime>(ePqxDateTime).ToString());
        break;
    default:
        if (Pqx7HasLimits(lType)) {
            lValue = pProperty.Get<double>(ePqxDouble);
            Pqx7WriteNumber(pFile, lType, lValue, false);
        }
        break;
    }

    if (lAnimatable && lUserDefined && Pqx7HasLimits(lType)) {
        // A limit that is missing or unbounded is written as the value itself; the property's
        // limits are left as they are.
        const bool lHasMin = Pqx7FiniteLimit(pProperty.HasMinLimit(), pProperty.GetMinLimit());
        const bool lHasMax = Pqx7FiniteLimit(pProperty.HasMaxLimit(), pProperty.GetMaxLimit());
        Pqx7WriteNumber(pFile, lType, lHasMin ? pProperty.GetMinLimit() : lValue, true);
        Pqx7WriteNumber(pFile, lType, lHasMax ? pProperty.GetMaxLimit() : lValue, true);
    }
    if (lType == ePqxEnum && lUserDefined) {
        std::string lItems;
        for (int i = 0; i < pProperty.GetEnumCount(); ++i) {
            if (i)
                lItems += '~';
            lItems += pProperty.GetEnumValue(i).BufferConst();
        }
        pFile.FieldWriteString(lItems.c_str());
    }
    pFile.FieldWriteEnd();
}

/// What `GetNameWithPrefix` gives, put together in the buffer: the class's prefix is read in
/// place and the buffer keeps its memory from one header to the next.
const char *Pqx7NameWithPrefix(const KPqxObject &pObject, std::string &ioBuffer)
{
    ioBuffer.clear();
    for (const KPqxClassInfo *lClass = pObject.GetRuntimeClassId().GetInfo(); lClass; lClass = lClass->mParent)
        if (!lClass->mObjectNamePrefix.IsEmpty()) {
            ioBuffer = lClass->mObjectNamePrefix.BufferConst();
            break;
        }
    ioBuffer += pObject.GetName();
    return ioBuffer.c_str();
}

/// Whether "ObjectFlags" is written for the object: the low 20 bits of its flag word are set,
/// or those of the object it is instanced from.
bool Pqx7WritesObjectFlags(const KPqxObject &pObject)
{
    const KPqxObject *lReferenced = pObject.GetReferencedObject();
    return (pObject.GetAllObjectFlags() & cPqx7ObjectFlagsMask) != 0 ||
           (lReferenced && (lReferenced->GetAllObjectFlags() & cPqx7ObjectFlagsMask) != 0);
}

/// Hands each property the object's "Properties70" holds to the step, in order, with its
/// flags, until the step answers false; false then.
template <typename Step>
bool Pqx7ForEachBlockProperty(KPqxWriterPqx7State &s, KPqxObject &pObject, const Step &pStep)
{
    const KPqxObject *lReferenced = pObject.GetReferencedObject();
    const KPqxObjectTypeInfo *lType = s.mObjectTypeTable.FindClass(pObject.GetRuntimeClassId());
    const bool lTemplateOn = lType && lType->mTemplate;
    // With a template, only the values the object holds itself are written. An object whose
    // page has the class's page as its only template holds those in its own entries, so the
    // walk can pass over the template's; any other chain is walked whole.
    KPqxPropertyPage *lPage = pObject.RootProperty.GetHandle().GetPage();
    const KPqxPropertyPage *lTemplate = lPage ? lPage->GetTemplate() : nullptr;
    const bool lOwnOnly = lTemplateOn && !lReferenced && lTemplate && !lTemplate->GetTemplate();
    const auto lNext = [&](const KPqxProperty &pProperty) {
        if (!lOwnOnly)
            return pObject.GetNextProperty(pProperty);
        for (int lId = lPage->NextOwnId(pProperty.GetHandle().GetId()); lId >= 0; lId = lPage->NextOwnId(lId))
            if (lPage->GetDefinition(lId))
                return KPqxProperty(KPqxPropertyHandle(lPage, lId));
        return KPqxProperty();
    };
    for (KPqxProperty lProperty = lNext(pObject.RootProperty); lProperty.IsValid(); lProperty = lNext(lProperty)) {
        if (lReferenced) {
            const KPqxProperty lThere = lReferenced->FindProperty(lProperty.GetName().BufferConst(), true);
            if (lThere.IsValid() && lProperty.CompareValue(lThere))
                continue;
        }
        if (lTemplateOn && !lProperty.HasValueOverride())
            continue;
        const uint32_t lFlags = lProperty.GetHandle().GetFlags();
        if (lFlags & cPqx7Hidden)
            continue;
        if (!pStep(lProperty, lFlags))
            return false;
    }
    return true;
}

} // namespace

struct KPqxWriterPqx7::BlockScratch
{
    KPqxModelBodyShape mShape;
    KPqxProperty mProperties[KPqxModelBodyShape::kMaxProperties];
    uint32_t mFlags[KPqxModelBodyShape::kMaxProperties];
    uint64_t mValues[KPqxModelBodyShape::kMaxProperties * 16];
    /// See `HoldWrittenObjects`.
    bool mHoldingWritten = false;
    std::vector<KPqxWrittenObjects::Record> mHeldWritten;
};

int64_t KPqxWriterPqx7::GetObjectId(const KPqxObject *pObject) const
{
    const KPqxScene *lScene = mState->mScene;
    if (lScene && pObject == lScene->GetRootNode())
        return 0;
    return int64_t(reinterpret_cast<uintptr_t>(pObject));
}

bool KPqxWriterPqx7::WriteObjectHeader(KPqxObject *pObject, const char *pTypeName, const char *pSubTypeName)
{
    return pObject && WriteObjectHeader(pObject, pTypeName, pSubTypeName, pObject->GetDocument());
}

bool KPqxWriterPqx7::WriteObjectHeader(KPqxObject *pObject, const char *pTypeName, const char *pSubTypeName,
                                       KPqxDocument *pDocument)
{
    KPqxWriterPqx7State &s = *mState;
    if (!pObject || !pTypeName || !pSubTypeName)
        return false;
    // The reference is looked up before the field is opened: a header given up halfway would
    // leave the field open and nest every later field of the file inside it.
    const KString *lReferenceName = nullptr;
    if (const KPqxObject *lInstanced = pObject->GetReferencedObject()) {
        if (s.mDocumentReferences)
            for (const KPqxDocumentReferenceEntry &lEntry : *s.mDocumentReferences)
                if (lEntry.mObject == lInstanced) {
                    lReferenceName = &lEntry.mName;
                    break;
                }
        if (!lReferenceName) {
            char lText[1024];
            std::snprintf(lText, sizeof lText,
                          "Object %s instances an object that is not in the document references; it was not "
                          "written\n",
                          pObject->GetNameWithPrefix().BufferConst());
            mWarnings += lText;
            return false;
        }
    }
    KPqxFile &lFile = *s.mFile;
    lFile.FieldWriteBegin(pTypeName);
    lFile.FieldWriteLong(GetObjectId(pObject));
    lFile.FieldWriteString(Pqx7NameWithPrefix(*pObject, s.mNameBuffer));
    lFile.FieldWriteString(pSubTypeName);
    if (lReferenceName) {
        lFile.FieldWriteString("ReferenceTo");
        lFile.FieldWriteString(*lReferenceName);
    }
    KPqxDocument *lDocument = pDocument;
    const KPqxWrittenObject lWritten{lDocument, IsLeftOutOfConnections(*pObject), HasNoOwnConnections(*pObject)};
    if (mBlockScratch && mBlockScratch->mHoldingWritten)
        mBlockScratch->mHeldWritten.push_back({pObject, lWritten});
    else
        s.mWrittenObjects.Put(pObject, lWritten);
    if (lDocument && lDocument != s.mDocument) {
        lFile.FieldWriteString("Doc");
        lFile.FieldWriteLong(GetObjectId(lDocument));
    }
    return true;
}

bool KPqxWriterPqx7::WriteObjectProperties(KPqxObject *pObject)
{
    if (!pObject)
        return false;
    ReportObjectProgress(*pObject);
    WritePropertyBlock(pObject);
    WriteObjectFlags(pObject);
    return true;
}

void KPqxWriterPqx7::ReportObjectProgress(const KPqxObject &pObject)
{
    KPqxWriterPqx7State &s = *mState;
    if (s.mProgress && !s.mWritingDefinitions) {
        s.mProgress->Update(1.0f, pObject.GetName());
        s.mCancelled = s.mProgress->IsCancelled();
    }
}

void KPqxWriterPqx7::WritePropertyBlock(KPqxObject *pObject)
{
    KPqxFile &lFile = *mState->mFile;
    bool lOpened = false;
    Pqx7ForEachBlockProperty(*mState, *pObject, [&](const KPqxProperty &pProperty, uint32_t pFlags) {
        if (!lOpened) {
            lFile.FieldWriteBegin("Properties70");
            lFile.FieldWriteBlockBegin();
            lOpened = true;
        }
        WriteVisibleProperty(pProperty, pFlags);
        return true;
    });
    if (lOpened) {
        lFile.FieldWriteBlockEnd();
        lFile.FieldWriteEnd();
    }
}

KPqxWriterPqx7::BlockScratch &KPqxWriterPqx7::GetBlockScratch()
{
    if (!mBlockScratch)
        mBlockScratch = KPqxNew<BlockScratch>();
    return *mBlockScratch;
}

void KPqxWriterPqx7::FreeBlockScratch(BlockScratch *pScratch)
{
    KPqxDelete(pScratch);
}

bool KPqxWriterPqx7::HoldWrittenObjects(int pCount)
{
    BlockScratch &lScratch = GetBlockScratch();
    if (lScratch.mHoldingWritten)
        return false;
    lScratch.mHoldingWritten = true;
    lScratch.mHeldWritten.clear();
    lScratch.mHeldWritten.reserve(size_t(std::max(pCount, 0)));
    return true;
}

void KPqxWriterPqx7::ReleaseWrittenObjects()
{
    if (!mBlockScratch || !mBlockScratch->mHoldingWritten)
        return;
    mBlockScratch->mHoldingWritten = false;
    // In the order the headers kept them, as they would have been put one by one.
    mState->mWrittenObjects.PutAll(mBlockScratch->mHeldWritten);
}

bool KPqxWriterPqx7::WriteModelBodyRun(KPqxObject &pObject, int pVersion, const KPqxModelTailValues &pTail)
{
    KPqxWriterPqx7State &s = *mState;
    KPqxFile &lFile = *s.mFile;
    // "ObjectFlags" stands between the property block and the tail: such a block is written
    // field by field.
    if (!lFile.IsBinary() || Pqx7WritesObjectFlags(pObject))
        return false;
    BlockScratch &lScratch = GetBlockScratch();
    // The keys below the count are all set again for this block; those past it are never read.
    KPqxModelBodyShape &lShape = lScratch.mShape;
    lShape.mCount = 0;
    lShape.mVersion = pVersion;
    lShape.mTail = pTail;
    lShape.mBigEndian = lFile.IsBigEndian();
    // Each property's record must be one of fixed layout, as a run of its own would take it.
    KPqxProperty *lProperties = lScratch.mProperties;
    uint32_t *lFlags = lScratch.mFlags;
    uint64_t *lValues = lScratch.mValues;
    size_t lValueCount = 0;
    const bool lFits = Pqx7ForEachBlockProperty(s, pObject, [&](const KPqxProperty &pProperty, uint32_t pFlags) {
        if (lShape.mCount == KPqxModelBodyShape::kMaxProperties)
            return false;
        const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
        const KPqxPropertyPage *lPage = lHandle.GetPage();
        const KPqxPropertyPage *lTemplate = lPage ? lPage->GetTemplate() : nullptr;
        if (!lTemplate)
            return false;
        KPqxPropertyRunKey &lKey = lShape.mKeys[lShape.mCount];
        lKey.mDefinition = lPage->GetDefinition(lHandle.GetId());
        if (!lKey.mDefinition)
            return false;
        const EPqxType lType = pProperty.GetPropertyDataType().GetType();
        uint64_t lBits[16];
        int lSize = 0;
        const int lCount = Pqx7PropertyScalars(pProperty, pFlags, lType, lBits, lSize);
        if (lCount <= 0)
            return false;
        std::copy(lBits, lBits + lCount, lValues + lValueCount);
        lKey.mTemplate = lTemplate;
        lKey.mId = lHandle.GetId();
        lKey.mFlags = pFlags & (cPqx7Animatable | cPqx7Animated | cPqx7NotSavable);
        lKey.mType = int(lType);
        lKey.mBigEndian = lShape.mBigEndian;
        lProperties[lShape.mCount] = pProperty;
        lFlags[lShape.mCount] = pFlags;
        ++lShape.mCount;
        lValueCount += size_t(lCount);
        return true;
    });
    if (!lFits)
        return false;
    const KPqxRecordedFields *lRun = s.mModelBodies.Find(lShape, [&](KPqxFile &pScratch, KPqxRecordedFields &pRun) {
        pScratch.FieldWriteIntField("Version", pVersion);
        if (lShape.mCount > 0) {
            pScratch.FieldWriteBegin("Properties70");
            pScratch.FieldWriteBlockBegin();
            for (int i = 0; i < lShape.mCount; ++i)
                Pqx7WritePropertyFields(pScratch, lProperties[i], lFlags[i], lProperties[i].GetPropertyDataType(),
                                        &pRun);
            pScratch.FieldWriteBlockEnd();
            pScratch.FieldWriteEnd();
        }
        KPqxWriteModelTailFields(pScratch, pTail);
    });
    return lRun && lFile.FieldWriteRun(*lRun, lValues, lValueCount);
}

bool KPqxWriterPqx7::WriteProperty(const KPqxProperty &pProperty)
{
    if (!pProperty.IsValid())
        return false;
    const uint32_t lFlags = pProperty.GetHandle().GetFlags();
    if (lFlags & cPqx7Hidden)
        return false;
    WriteVisibleProperty(pProperty, lFlags);
    return true;
}

void KPqxWriterPqx7::WriteVisibleProperty(const KPqxProperty &pProperty, uint32_t pFlags)
{
    KPqxFile &lFile = *mState->mFile;
    // A property of a template page whose record has a fixed layout is written from the run
    // recorded for it, its values patched in.
    const KPqxPropertyHandle &lHandle = pProperty.GetHandle();
    const KPqxPropertyPage *lPage = lHandle.GetPage();
    const KPqxPropertyPage *lTemplate = lPage ? lPage->GetTemplate() : nullptr;
    const KPqxDataType lDataType = pProperty.GetPropertyDataType();
    const EPqxType lType = lDataType.GetType();
    uint64_t lScalars[16];
    int lSize = 0;
    const int lCount =
        lTemplate && lFile.IsBinary() ? Pqx7PropertyScalars(pProperty, pFlags, lType, lScalars, lSize) : 0;
    if (lCount > 0) {
        KPqxPropertyRunKey lKey;
        lKey.mTemplate = lTemplate;
        lKey.mDefinition = lPage->GetDefinition(lHandle.GetId());
        lKey.mId = lHandle.GetId();
        lKey.mFlags = pFlags & (cPqx7Animatable | cPqx7Animated | cPqx7NotSavable);
        lKey.mType = int(lType);
        lKey.mBigEndian = lFile.IsBigEndian();
        const KPqxRecordedFields *lRun = nullptr;
        if (lKey.mDefinition)
            lRun = mState->mPropertyRuns.Find(lKey, [&](KPqxFile &pScratch, KPqxRecordedFields &pRun) {
                Pqx7WritePropertyFields(pScratch, pProperty, pFlags, lDataType, &pRun);
            });
        if (lRun && lFile.FieldWriteRun(*lRun, lScalars, size_t(lCount)))
            return;
    }
    Pqx7WritePropertyFields(lFile, pProperty, pFlags, lDataType, nullptr);
}

void KPqxWriterPqx7::WritePropertyTemplate(const KPqxClassId &pClassId)
{
    const KPqxPropertyHandle *lHandle = pClassId.GetClassRootProperty();
    if (!lHandle)
        return;
    const KPqxProperty lRoot(*lHandle);
    if (!lRoot.IsValid() || !lRoot.GetFirstDescendent().IsValid())
        return;
    KPqxFile &lFile = *mState->mFile;
    lFile.FieldWriteBegin("PropertyTemplate");
    lFile.FieldWriteString(pClassId.GetName());
    lFile.FieldWriteBlockBegin();
    lFile.FieldWriteBegin("Properties70");
    lFile.FieldWriteBlockBegin();
    for (KPqxProperty lProperty = lRoot.GetFirstDescendent(); lProperty.IsValid();
         lProperty = lRoot.GetNextDescendent(lProperty))
        WriteProperty(lProperty);
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
    lFile.FieldWriteBlockEnd();
    lFile.FieldWriteEnd();
}

bool KPqxWriterPqx7::WriteObjectFlags(KPqxObject *pObject)
{
    if (Pqx7WritesObjectFlags(*pObject))
        mState->mFile->FieldWriteIntField("ObjectFlags", int(pObject->GetAllObjectFlags() & cPqx7ObjectFlagsMask));
    return true;
}

} // namespace pqxsdk_2012_0
