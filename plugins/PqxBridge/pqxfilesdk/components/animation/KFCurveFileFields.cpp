#include "animation/KFCurveFileFields.h"

#include "fileio/KPqxFile.h"

#include <bit>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

const char *const s_pOptimizedDataComment = " This array contains optimized data. Do not edit.";

char ExtrapolationLetter(int pType)
{
    switch (pType) {
    case 1:
        return 'C';
    case 2:
        return 'R';
    case 3:
        return 'M';
    case 4:
        return 'K';
    default:
        return '0';
    }
}

int ExtrapolationFromLetter(char pLetter)
{
    switch (pLetter) {
    case 'C':
        return 1;
    case 'R':
        return 2;
    case 'M':
        return 3;
    case 'K':
        return 4;
    default:
        return 0;
    }
}

void WriteExtrapolationBlock(KPqxFile &pFile, const char *pName, int pType, int pCount)
{
    if (pType == 0 || (pType == 1 && pCount == 0))
        return;
    pFile.FieldWriteBegin(pName);
    pFile.FieldWriteBlockBegin();
    pFile.FieldWriteCharacterField("Type", ExtrapolationLetter(pType));
    pFile.FieldWriteIntField("Repetition", pCount);
    pFile.FieldWriteBlockEnd();
    pFile.FieldWriteEnd();
}

/// The type and repetition of one extrapolation block; false when the block is absent.
bool ReadExtrapolationBlock(KPqxFile &pFile, const char *pName, int &pOutType, int &pOutCount)
{
    if (!pFile.FieldReadBegin(pName))
        return false;
    pOutType = 0;
    pOutCount = 0;
    const bool lHasBlock = pFile.FieldHasBlock();
    if (pFile.FieldReadBlockBegin()) {
        pOutType = ExtrapolationFromLetter(pFile.FieldReadCharacterField("Type", '0'));
        pOutCount = pFile.FieldReadIntField("Repetition", 0);
        pFile.FieldReadBlockEnd();
    } else if (lHasBlock) {
        // A block that could not be read leaves the file in an empty child of its own.
        pFile.FieldReadBlockEnd();
    }
    pFile.FieldReadEnd();
    return true;
}

void SetDamagedField(KPqxFile &pFile)
{
    pFile.GetError().SetLastErrorID(KPqxFile::eDamagedField);
}

} // namespace

bool KFCurve::WriteToFile(KPqxFile *pFile, bool pOnlyDefault, bool pColor, int pKeyVersion)
{
    if (!pFile)
        return false;
    pFile->FieldWriteDoubleField("Default", mDefaultValue);
    if (pOnlyDefault)
        return true;
    if (mKeyCount > 0) {
        pFile->FieldWriteIntField("KeyVer", pKeyVersion);
        if (pKeyVersion < 4007)
            WriteKeysPerKey(pFile, pKeyVersion);
        else
            WriteKeyArrays(pFile, pKeyVersion);
        WriteExtrapolationBlock(*pFile, "Pre-Extrapolation", mPreExtrapolation, mPreExtrapolationCount);
        WriteExtrapolationBlock(*pFile, "Post-Extrapolation", mPostExtrapolation, mPostExtrapolationCount);
    }
    if (pColor) {
        pFile->FieldWriteBegin("Color");
        for (float lComponent : mColor)
            pFile->FieldWriteDouble(lComponent);
        pFile->FieldWriteEnd();
    }
    return true;
}

void KFCurve::WriteKeyArrays(KPqxFile *pFile, int pKeyVersion)
{
    if (!pFile)
        return;
    std::vector<int64_t> lTimes(static_cast<size_t>(mKeyCount));
    std::vector<float> lValues(static_cast<size_t>(mKeyCount));
    std::vector<uint32_t> lFlags, lWords, lRuns;
    const KA *lDefault = KFCurveGetDefaultAttribute();
    const KA *lPrevious = nullptr;
    for (int i = 0; i < mKeyCount; ++i) {
        const KFCurveKeySlot &lSlot = Slot(i);
        lTimes[size_t(i)] = lSlot.mTime.Get();
        lValues[size_t(i)] = lSlot.mValue;
        const KA *lAttribute = lSlot.mAttribute ? lSlot.mAttribute : lDefault;
        if (i > 0 && lAttribute == lPrevious) {
            ++lRuns.back();
            continue;
        }
        lPrevious = lAttribute;
        lFlags.push_back(lAttribute ? lAttribute->mFlags : 0);
        for (int w = 0; w < 4; ++w)
            lWords.push_back(lAttribute ? lAttribute->GetDataWord(w) : 0);
        lRuns.push_back(1);
    }
    pFile->FieldWriteBegin("KeyTime");
    pFile->FieldWriteLongArray(mKeyCount, lTimes.data());
    pFile->FieldWriteEnd();
    pFile->FieldWriteBegin("KeyValueFloat");
    pFile->FieldWriteFloatArray(mKeyCount, lValues.data());
    pFile->FieldWriteEnd();
    pFile->FieldWriteBegin("KeyAttrFlags");
    pFile->FieldWriteUnsignedIntArray(int(lFlags.size()), lFlags.data());
    pFile->FieldWriteEnd();
    pFile->WriteComment(s_pOptimizedDataComment);
    pFile->FieldWriteBegin("KeyAttrDataFloat");
    if (pFile->IsBinary() || pKeyVersion == 4007) {
        std::vector<float> lFloats(lWords.size());
        if (!lWords.empty())
            std::memcpy(lFloats.data(), lWords.data(), lWords.size() * sizeof(float));
        // Nine digits bring back every float's bits (NaN patterns excepted) from the text.
        pFile->FieldWriteFloatArray(int(lFloats.size()), lFloats.data(), 1, 9);
    } else {
        std::vector<int32_t> lSigned(lWords.size());
        if (!lWords.empty())
            std::memcpy(lSigned.data(), lWords.data(), lWords.size() * sizeof(int32_t));
        pFile->FieldWriteIntArray(int(lSigned.size()), lSigned.data());
    }
    pFile->FieldWriteEnd();
    pFile->FieldWriteBegin("KeyAttrRefCount");
    pFile->FieldWriteUnsignedIntArray(int(lRuns.size()), lRuns.data());
    pFile->FieldWriteEnd();
}

bool KFCurve::ReadFromFile(KPqxFile *pFile, bool pOnlyDefault, bool pColor)
{
    if (!pFile || !pFile->FieldReadBegin("Default"))
        return false;
    return ReadFieldsFromDefault(pFile, pOnlyDefault, pColor);
}

bool KFCurve::ReadFieldsFromDefault(KPqxFile *pFile, bool pOnlyDefault, bool pColor)
{
    if (!pFile)
        return false;
    SetCurveFlag(eNotifyAtOnce, false);
    ClearKeys();
    mDefaultValue = float(pFile->FieldReadDouble());
    Notify(KFCurveEvent::eDefaultValue, -1);
    pFile->FieldReadEnd();
    if (pOnlyDefault)
        return true;

    const int lKeyVersion = pFile->FieldReadIntField("KeyVer", 0);
    if (lKeyVersion < 4007)
        ReadKeysPerKey(pFile, lKeyVersion);
    else
        ReadKeyArrays(pFile, lKeyVersion);
    if (pColor && pFile->FieldReadBegin("Color")) {
        float lColor[3] = {mColor[0], mColor[1], mColor[2]};
        for (int c = 0; c < 3 && pFile->FieldReadGetRemain() > 0; ++c)
            lColor[c] = float(pFile->FieldReadDouble());
        pFile->FieldReadEnd();
        SetColor(lColor);
    }
    // Invalid keys are never stored (see the per-key reader).
    if (lKeyVersion < 4000 && mKeyCount > 0)
        ConvertTangentsBelow4000();
    ClearPendingEvent();
    SetCurveFlag(eNotifyAtOnce, true);
    MergeAttributes(0, mKeyCount);
    return true;
}

void KFCurve::AppendReadKey(KTime pTime, float pValue, KFCurveKeyAttribute *pAttribute)
{
    const int lIndex = mKeyCount;
    ++pAttribute->mReferenceCount;
    mKeyCount = lIndex + 1;
    Slot(lIndex) = KFCurveKeySlot{pTime, pAttribute, pValue};
}

int KFCurve::ReserveReadRoom(int pCount)
{
    // Room for the keys present; a locked curve keeps its buffer and reads what fits.
    int lRoom = pCount;
    if (!ReserveKeysIfUnlocked(lRoom) || !HasRoomFor(lRoom)) {
        lRoom = mKeyCapacity < lRoom ? mKeyCapacity : lRoom;
        while (lRoom > 0 && !HasRoomFor(lRoom))
            --lRoom;
    }
    return lRoom;
}

void KFCurve::ReadKeyArrays(KPqxFile *pFile, int pKeyVersion)
{
    if (!pFile)
        return;
    if (mKeyCount > 0)
        ClearKeys();
    if (!pFile->FieldReadBegin("KeyTime"))
        return;
    int lTimeCount = 0;
    const int64_t *lTimeItems = pFile->FieldReadLongArray(lTimeCount);
    if (lTimeCount == 0)
        SetDamagedField(*pFile);
    const std::vector<int64_t> lTimes(lTimeItems, lTimeItems + lTimeCount);
    pFile->FieldReadEnd();
    if (lTimes.empty())
        return;

    std::vector<float> lValues;
    if (pFile->FieldReadBegin("KeyValueFloat")) {
        int lCount = 0;
        if (const float *lItems = pFile->FieldReadFloatArray(lCount))
            lValues.assign(lItems, lItems + lCount);
        pFile->FieldReadEnd();
    } else if (pFile->FieldReadBegin("KeyValueDouble")) {
        int lCount = 0;
        if (const double *lItems = pFile->FieldReadDoubleArray(lCount))
            for (int i = 0; i < lCount; ++i)
                lValues.push_back(float(lItems[i]));
        pFile->FieldReadEnd();
    }
    // Only keys that have both a time and a value are read.
    const size_t lCount = lTimes.size() < lValues.size() ? lTimes.size() : lValues.size();
    if (lTimes.size() != lValues.size())
        SetDamagedField(*pFile);

    // The attribute runs, used only when the three arrays agree with each other and the keys.
    std::vector<uint32_t> lFlags, lWords, lRuns;
    if (pFile->FieldReadBegin("KeyAttrFlags")) {
        int n = 0;
        if (const uint32_t *lItems = pFile->FieldReadUnsignedIntArray(n))
            lFlags.assign(lItems, lItems + n);
        pFile->FieldReadEnd();
    }
    if (pFile->FieldReadBegin("KeyAttrDataFloat")) {
        int n = 0;
        if (pFile->IsBinary()) {
            if (const float *lItems = pFile->FieldReadFloatArray(n)) {
                lWords.resize(size_t(n));
                if (n > 0)
                    std::memcpy(lWords.data(), lItems, size_t(n) * sizeof(uint32_t));
            }
        } else if (pKeyVersion == 4007) {
            // The words' float texts read as doubles: a float reading would make the tiny and
            // denormal floats among the words zeros.
            const double *lItems = pFile->FieldReadDoubleArray(n);
            for (int i = 0; i < n; ++i)
                lWords.push_back(std::bit_cast<uint32_t>(float(lItems[i])));
        } else if (const int32_t *lItems = pFile->FieldReadIntArray(n)) {
            lWords.resize(size_t(n));
            if (n > 0)
                std::memcpy(lWords.data(), lItems, size_t(n) * sizeof(uint32_t));
        }
        pFile->FieldReadEnd();
    }
    if (pFile->FieldReadBegin("KeyAttrRefCount")) {
        int n = 0;
        if (const uint32_t *lItems = pFile->FieldReadUnsignedIntArray(n))
            lRuns.assign(lItems, lItems + n);
        pFile->FieldReadEnd();
    }
    bool lRunsAgree = !lFlags.empty() && lWords.size() == 4 * lFlags.size() && lRuns.size() == lFlags.size();
    uint64_t lRunSum = 0;
    for (size_t j = 0; lRunsAgree && j < lRuns.size(); ++j) {
        lRunsAgree = lRuns[j] >= 1;
        lRunSum += lRuns[j];
    }
    lRunsAgree = lRunsAgree && lRunSum == lCount;
    if (!lRunsAgree)
        SetDamagedField(*pFile);

    const int lRoom = ReserveReadRoom(int(lCount));
    KA *lDefault = KFCurveGetDefaultAttribute();
    if (!lDefault)
        return;
    std::vector<KA *> lRecords;
    if (lRunsAgree) {
        lRecords.resize(lFlags.size(), nullptr);
        for (size_t j = 0; j < lFlags.size(); ++j) {
            if (KA *lRecord = KFCurveAllocAttribute()) {
                lRecord->mFlags = lFlags[j];
                for (int w = 0; w < 4; ++w)
                    lRecord->SetDataWord(w, lWords[4 * j + size_t(w)]);
                lRecord->mReferenceCount = 0;
                lRecords[j] = lRecord;
            }
        }
    }
    size_t lRun = 0;
    uint32_t lLeftInRun = lRunsAgree ? lRuns[0] : 0;
    bool lDropped = false;
    for (size_t k = 0; k < lCount && mKeyCount < lRoom; ++k) {
        KA *lAttribute = lDefault;
        if (lRunsAgree) {
            while (lLeftInRun == 0) {
                ++lRun;
                lLeftInRun = lRuns[lRun];
            }
            --lLeftInRun;
            if (lRecords[lRun])
                lAttribute = lRecords[lRun];
        }
        // Keys must follow each other in time, as the per-key layout asks.
        if (mKeyCount > 0 && lTimes[k] <= Slot(mKeyCount - 1).mTime.Get()) {
            lDropped = true;
            continue;
        }
        AppendReadKey(KTime(lTimes[k]), lValues[k], lAttribute);
    }
    if (lDropped)
        SetDamagedField(*pFile);
    // Records every key of whose run was dropped go back to the pool.
    for (KA *lRecord : lRecords)
        if (lRecord && lRecord->mReferenceCount == 0)
            KFCurveFreeAttribute(lRecord);
    InvalidateCache();
    if (mKeyCount > 0) {
        Notify(KFCurveEvent::eAdded, 0);
        Notify(KFCurveEvent::eAdded, mKeyCount - 1);
    }
    ReadExtrapolation(pFile);
}

void KFCurve::ReadExtrapolation(KPqxFile *pFile)
{
    if (!pFile)
        return;
    int lType = 0, lCount = 0;
    if (ReadExtrapolationBlock(*pFile, "Pre-Extrapolation", lType, lCount)) {
        SetPreExtrapolation(lType);
        SetPreExtrapolationCount(lCount);
    }
    if (ReadExtrapolationBlock(*pFile, "Post-Extrapolation", lType, lCount)) {
        SetPostExtrapolation(lType);
        SetPostExtrapolationCount(lCount);
    }
}

KFCurve *KFCurveReadInto(KPqxFile *pFile, KFCurve *pCurve, bool pOnlyDefault, bool pColor)
{
    if (!pFile || !pFile->FieldReadBegin("Default"))
        return nullptr;
    KFCurve *lCurve = pCurve;
    if (lCurve)
        lCurve->ClearKeys();
    else if (!(lCurve = KFCurve::Create()))
        return nullptr;
    lCurve->ReadFieldsFromDefault(pFile, pOnlyDefault, pColor);
    return lCurve;
}

KFCurve *KFCurveReadNew(KPqxFile *pFile, bool pOnlyDefault, bool pColor)
{
    return KFCurveReadInto(pFile, nullptr, pOnlyDefault, pColor);
}

} // namespace pqxsdk_2012_0
