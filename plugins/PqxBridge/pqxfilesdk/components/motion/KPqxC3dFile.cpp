/// \file KPqxC3dFile.cpp
#include "motion/KPqxC3dFile.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace pqxsdk_2012_0 {

namespace {

// Reads and writes marker positions in C3D files on top of the block and record access of
// KPqxC3dFileBase. Reading goes ReadHeader, ReadNames, then ReadFrame for each frame: ReadNames
// works out the unit factor and axis map that ReadFrame applies, and moves on to the data block.
// Writing goes WriteHeader, WriteNames, WriteFrame for each frame, then WriteEnd. The number of
// the data block is known only once WriteNames has written the parameters, so it is patched into
// the file afterwards. In both directions the sign of mHeader.mScale selects integer or
// floating-point points.
constexpr float cIntegerScale = 0.14490029f;
// Block numbers stored in the file count from 1. The header fills block 1, so the parameters start
// in block 2.
constexpr int cParameterBlock = 2;
// A dimension is stored in one byte, so one label record holds at most 255 rows.
constexpr int cRunLength = 255;
constexpr int cDescriptionWidth = 32;
constexpr int cMaxLabelWidth = 255;

/// Records freed when the holder goes.
struct C3dRecordHolder
{
    KPqxC3dParameter *mRecord;
    ~C3dRecordHolder() { KPqxC3dFreeRecord(mRecord); }
};

bool C3dNameIs(const KPqxC3dParameter &pRecord, const char *pName)
{
    return std::strcmp(pRecord.mName, pName) == 0;
}

/// The characters of a character value, or empty for any other type.
std::string C3dText(const KPqxC3dValue &pValue)
{
    // Null for a value that is not of character type, which callers then see as empty text.
    const char *lData = pValue.GetCharData();
    if (!lData)
        return std::string();
    // The lower limit of 0 keeps a negative count from turning into a huge size_t.
    return std::string(lData, size_t(std::max<int64_t>(pValue.GetElementCount(), 0)));
}

KPqxC3dParameter *C3dNewParameter(const char *pName, signed char pId)
{
    KPqxC3dParameter *lRecord = KPqxC3dNewRecord();
    if (lRecord) {
        std::snprintf(lRecord->mName, sizeof lRecord->mName, "%s", pName);
        lRecord->mId = pId;
    }
    return lRecord;
}

/// A parameter of group 1 holding a new value of the type and held dimensions.
KPqxC3dParameter *C3dNewValueParameter(const char *pName, uint32_t pType, const int *pDims, int pDimCount)
{
    KPqxC3dParameter *lRecord = C3dNewParameter(pName, 1);
    if (lRecord) {
        lRecord->mValue = KPqxC3dValue::Create(pType, pDims, pDimCount);
        // Ownership is marked even when Create returned null, so callers test mValue before they
        // use it.
        lRecord->mOwnsValue = true;
    }
    return lRecord;
}

} // namespace

int64_t KPqxC3dFile::FirstFrameNumber(KTime pStart, double pRate)
{
    // Seconds times rate gives a fractional frame: 1.25 s at 30 frames a second is 37.5, which
    // becomes 38. Results that are not finite or exceed 1e15 either way give -1, since converting
    // them to an integer would not be reliable.
    const double lFrames = pStart.ToSeconds() * pRate;
    if (!std::isfinite(lFrames) || std::fabs(lFrames) > 1e15)
        return -1;
    const double lFloor = std::floor(lFrames);
    // Comparing against the floor rounds halves upwards for negative values too: -2.5 has floor -3
    // and remainder 0.5, so it gives -2.
    return int64_t(lFloor) + (lFrames - lFloor >= 0.5 ? 1 : 0);
}

bool KPqxC3dFile::ReadHeader(int &outMarkerCount, KTime &outStart, int &outFrameCount, double &outFrameRate,
                             double &outUnitScale)
{
    // The processor type comes first because the base ReadHeader refuses to run without it; the
    // byte order of the words after the first depends on it.
    ReadProcessorType();
    if (!KPqxC3dFileBase::ReadHeader() || mHeader.mPointCount < 1)
        return false;
    outMarkerCount = mHeader.mPointCount;
    // The base ReadHeader replaces a rate outside its valid range with 30, so this never divides
    // by zero. First frame 60 at rate 30 starts at 2 s.
    outStart.SetSeconds(double(mHeader.mFirstFrame) / double(mHeader.mFrameRate));
    outFrameCount = mHeader.mLastFrame - mHeader.mFirstFrame + 1;
    outFrameRate = mHeader.mFrameRate;
    outUnitScale = 1.0;
    RestartSection();
    // The header stores a block number counted from 1, while SeekBlock counts from 0.
    return SeekBlock(int64_t(mHeader.mParameterBlock) - 1);
}

void KPqxC3dFile::ApplyUnits(const KPqxC3dValue &pValue)
{
    // Scales mUnitFactor from the 0.1 set by ReadNames, which turns millimetres into centimetres.
    // "cm" gives 0.1 * 10 = 1, "in" gives 2.54 and "m" gives 100. Only the first letter counts,
    // except after "m", where a second "m" means millimetres. Other text leaves the factor alone.
    const std::string lUnits = C3dText(pValue);
    if (lUnits.empty())
        return;
    switch (std::tolower(static_cast<unsigned char>(lUnits[0]))) {
    case 'c':
        mUnitFactor *= 10.0;
        break;
    case 'f':
        mUnitFactor *= 304.8;
        break;
    case 'i':
        mUnitFactor *= 25.4;
        break;
    case 'm':
        mUnitFactor *= lUnits.size() > 1 && std::tolower(static_cast<unsigned char>(lUnits[1])) == 'm' ? 1.0 : 1000.0;
        break;
    default:
        break;
    }
}

void KPqxC3dFile::ApplyScreenAxis(const KPqxC3dValue &pValue, int pEntry)
{
    // Parses an optional sign and a letter X to Z, then swaps map entries so that pEntry holds the
    // named axis. Anything else leaves the map as it was.
    const std::string lAxis = C3dText(pValue);
    size_t i = 0;
    int lSign = 1;
    if (i < lAxis.size() && (lAxis[i] == '+' || lAxis[i] == '-'))
        lSign = lAxis[i++] == '-' ? -1 : 1;
    if (i >= lAxis.size())
        return;
    const int lLetter = std::toupper(static_cast<unsigned char>(lAxis[i]));
    if (lLetter < 'X' || lLetter > 'Z')
        return;
    const int lAxisNumber = lLetter - 'X' + 1;
    // Swapping instead of overwriting keeps the absolute values a permutation of 1 to 3, so
    // ReadFrame fills each of the three coordinates. From {1, 3, 2}, "+Y" for entry 1 finds axis 2
    // at index 2 and gives {1, 2, 3}; "-Y" gives {1, -2, -3}.
    for (int j = 0; j < 3; ++j)
        if (std::abs(mAxisMap[j]) == lAxisNumber) {
            mAxisMap[j] = lSign * std::abs(mAxisMap[pEntry]);
            mAxisMap[pEntry] = lSign * lAxisNumber;
            return;
        }
}

void KPqxC3dFile::AddLabels(const KPqxC3dValue &pValue, std::vector<KString> &ioNames, size_t &ioNext)
{
    if (!pValue.GetCharData())
        return;
    // ReadValue holds the dimensions in reverse file order, so the row count comes first and the
    // label width second. A value with fewer than two dimensions is taken as a single label.
    const bool lRows = pValue.GetDimCount() >= 2;
    const int lRowCount = lRows ? pValue.GetDim(0) : 1;
    const int lWidth = lRows ? pValue.GetDim(1) : pValue.GetDim(0);
    // ioNext carries on across calls, so LABELS2 continues where LABELS stopped. Labels beyond the
    // size of ioNames are dropped.
    for (int r = 0; r < lRowCount && r < cRunLength && ioNext < ioNames.size(); ++r) {
        const KPqxC3dValue lRow = lRows ? pValue.GetRow(r) : KPqxC3dValue();
        const char *lText = lRows ? lRow.GetCharData() : pValue.GetCharData();
        if (!lText)
            return;
        std::string lName(lText, size_t(lWidth));
        // Labels are padded with spaces to a common width. For a blank label find_last_not_of
        // returns npos, and npos + 1 wraps to 0, which empties the string.
        lName.erase(lName.find_last_not_of(' ') + 1);
        ioNames[ioNext++] = KString(lName.c_str(), lName.size());
    }
}

bool KPqxC3dFile::ReadNames(std::vector<KString> &ioNames, bool pActorPrefix)
{
    // These defaults stand when the file lacks the matching parameters: point group 1,
    // millimetres, and the second and third axes exchanged.
    mPointGroup = 1;
    mUsesPrefixes = false;
    mUnitFactor = 0.1;
    mAxisMap[0] = 1;
    mAxisMap[1] = 3;
    mAxisMap[2] = 2;
    RestartSection();
    size_t lNext = 0;
    // Steps over the four bytes at the head of the parameter section, the ones WriteNames writes
    // before its first record.
    if (Skip(4)) {
        while (KPqxC3dParameter *lRead = ReadRecord()) {
            // Frees the record however the loop body is left, including by continue.
            const C3dRecordHolder lHolder{lRead};
            const KPqxC3dParameter &lRecord = *lRead;
            if (C3dNameIs(lRecord, "POINT")) {
                // A group record carries the negative of the id its parameters use, so -1 here
                // matches parameters with id 1.
                mPointGroup = std::abs(int(lRecord.mId));
                continue;
            }
            if (!lRecord.mValue)
                continue;
            if (C3dNameIs(lRecord, "USES_PREFIXES")) {
                mUsesPrefixes = mUsesPrefixes || pActorPrefix;
            } else if (C3dNameIs(lRecord, "UNITS")) {
                ApplyUnits(*lRecord.mValue);
            } else if (C3dNameIs(lRecord, "X_SCREEN")) {
                ApplyScreenAxis(*lRecord.mValue, 0);
            } else if (C3dNameIs(lRecord, "Y_SCREEN")) {
                ApplyScreenAxis(*lRecord.mValue, 1);
            } else if (std::strstr(lRecord.mName, "LABELS") && lRecord.mId == mPointGroup) {
                AddLabels(*lRecord.mValue, ioNames, lNext);
            }
        }
    }
    for (size_t i = 0; i < ioNames.size(); ++i) {
        std::string lName;
        // Markers without a label are named by their index from 0, padded to four digits: index 12
        // becomes "0012".
        if (i < lNext) {
            lName.assign(ioNames[i].BufferConst(), ioNames[i].GetLen());
        } else {
            char lIndex[16];
            std::snprintf(lIndex, sizeof lIndex, "%04d", int(i));
            lName = lIndex;
        }
        const size_t lColon = lName.find(':');
        // Without prefixes the text up to and including the first colon goes, so "Actor:LFHD"
        // becomes "LFHD". With them the colon becomes an underscore: "Actor_LFHD".
        if (!mUsesPrefixes && lColon != std::string::npos)
            lName.erase(0, lColon + 1);
        std::replace(lName.begin(), lName.end(), ':', '_');
        ioNames[i] = KString(lName.c_str(), lName.size());
    }
    RestartSection();
    // Leaves the read position at the first frame, where ReadFrame expects it.
    SeekBlock(int64_t(mHeader.mDataBlock) - 1);
    return true;
}

bool KPqxC3dFile::ReadFrame(std::vector<KPqxVector4> &ioFrame, int pMarkerCount, KTime &ioTime, int &ioNumber,
                            KTime pPeriod, bool)
{
    // The samples are reset before reading, so a false return can leave the later markers at zero.
    ioFrame.assign(size_t(std::max(pMarkerCount, 0)), KPqxVector4(0.0, 0.0, 0.0, 0.0));
    const bool lInteger = mHeader.mScale >= 0.0f;
    for (int i = 0; i < pMarkerCount; ++i) {
        double lXyz[3] = {};
        bool lValid = true;
        if (lInteger) {
            uint16_t lWords[3] = {};
            uint8_t lResidual = 0, lCameras = 0;
            for (uint16_t &lWord : lWords)
                if (!ReadWord(lWord))
                    return false;
            if (!ReadByte(lResidual) || !ReadByte(lCameras))
                return false;
            // The words are signed. With scale 0.1449 and millimetres, a word of 1000 becomes 1000
            // * 0.1449 * 0.1 = 14.49 cm.
            for (int c = 0; c < 3; ++c)
                lXyz[c] = double(int16_t(lWords[c])) * double(mHeader.mScale) * mUnitFactor;
            // The top bit of the camera byte marks an invalid point; WriteFrame writes 128 there
            // for one.
            lValid = (lCameras & 0x80) == 0;
        } else {
            float lValues[4] = {};
            for (float &lValue : lValues)
                if (!ReadFloat(lValue))
                    return false;
            // Floating-point coordinates are already in file units, so the header scale is not
            // applied to them.
            for (int c = 0; c < 3; ++c)
                lXyz[c] = double(lValues[c]) * mUnitFactor;
            // Converting NaN or an out-of-range double to int32_t is undefined, and clamp lets NaN
            // through, hence the separate test. The value -1 has bit 0x8000 set and so marks an
            // invalid point, while 0 does not.
            const double lW = std::isnan(lValues[3]) ? 0.0 : std::clamp(double(lValues[3]), -2147483648.0, 2147483647.0);
            lValid = (int32_t(lW) & 0x8000) == 0;
        }
        KPqxVector4 &lSample = ioFrame[size_t(i)];
        // The first file axis arrives negated unless its map entry is negative; the others the
        // other way round.
        for (int c = 0; c < 3; ++c) {
            const int lEntry = mAxisMap[c];
            const int lTarget = std::abs(lEntry) - 1;
            const bool lNegate = c == 0 ? lEntry > 0 : lEntry < 0;
            // With the default map {1, 3, 2}, file point (x, y, z) becomes scene point (-x, z, y),
            // the inverse of the mapping in WriteFrame.
            lSample[lTarget] = lNegate ? -lXyz[c] : lXyz[c];
        }
        // The fourth component carries validity: 0 for a visible marker, 1 for an occluded one.
        lSample[3] = lValid ? 0.0 : 1.0;
    }
    // Analog samples follow the points of each frame and must be skipped to reach the next frame.
    // They take 2 bytes each in integer files and 4 in floating-point ones.
    const int64_t lAnalogBytes = int64_t(mHeader.mAnalogPerFrame) * (lInteger ? 2 : 4);
    if (lAnalogBytes > 0 && !Skip(lAnalogBytes))
        return false;
    // Number and time advance only after the whole frame was read.
    ++ioNumber;
    ioTime = KTime(ioTime.Get() + pPeriod.Get());
    return true;
}

void KPqxC3dFile::RestorePosition(off_t pPosition)
{
    RestartSection();
    // Splits a byte position into block and remainder: 1300 is block 2 plus 276 bytes.
    if (SeekBlock(pPosition / cBlockSize))
        Skip(pPosition % cBlockSize);
}

bool KPqxC3dFile::ReadTimecode(int outParts[4])
{
    // Taken before the section is searched, so that reading of frames can resume at the same byte.
    const off_t lPosition = ReadPosition();
    RestartSection();
    bool lFound = false;
    if (Skip(4)) {
        while (KPqxC3dParameter *lRead = ReadRecord()) {
            const C3dRecordHolder lHolder{lRead};
            if (!C3dNameIs(*lRead, "TIMECODES") || !lRead->mValue)
                continue;
            const KPqxC3dValue &lValue = *lRead->mValue;
            const bool lWords = lValue.GetType() == KPqxC3dValue::eInt16 && lValue.GetData();
            // Parts the record does not supply become 0, and so do all four when the value is not
            // made of 16-bit words. The result is still true, since the parameter exists.
            for (int i = 0; i < 4; ++i)
                outParts[i] = lWords && i < lValue.GetElementCount() ? static_cast<const int16_t *>(lValue.GetData())[i] : 0;
            lFound = true;
            break;
        }
    }
    RestorePosition(lPosition);
    return lFound;
}

void KPqxC3dFile::WriteHeader(int pMarkerCount, KTime pStart, int pFrameCount, double pFrameRate, double pScale)
{
    KPqxC3dHeader &h = mHeader;
    h = KPqxC3dHeader();
    h.mParameterBlock = cParameterBlock;
    h.mPointCount = pMarkerCount;
    // Only the sign of pScale matters. Integer files get the fixed scale, and -1 marks
    // floating-point data.
    h.mScale = pScale >= 0.0 ? cIntegerScale : -1.0f;
    h.mAnalogSamples = 1;
    h.mFrameRate = float(pFrameRate);
    // The field is one unsigned word, so the number is limited to 0 to 65535; the -1 that
    // FirstFrameNumber returns on failure becomes 0.
    h.mFirstFrame = int(std::clamp<int64_t>(FirstFrameNumber(pStart, pFrameRate), 0, 65535));
    h.mLastFrame = h.mFirstFrame + pFrameCount - 1;
    // A provisional value that WriteNames replaces once the length of the parameters is known.
    h.mDataBlock = 10;
    KPqxC3dFileBase::WriteHeader();
}

void KPqxC3dFile::WriteNames(const std::vector<KString> &pNames)
{
    // The header has filled exactly one block, so 85 lands at offset 515, where ReadProcessorType
    // looks for it and gets 85 - 83 = 2.
    for (int b : {1, 0x50, 8, 85})
        WriteByte(uint8_t(b));
    KPqxC3dParameter *lGroup = C3dNewParameter("POINT", -1);
    if (lGroup)
        WriteRecord(*lGroup);
    KPqxC3dFreeRecord(lGroup);

    // Takes over the record and frees it on both paths. The position it can report is that of the
    // value itself: for DATA_START, with its ten letters, 2 + 10 + 2 + 2 = 16 bytes after the
    // record's start.
    auto lWriteValue = [this](KPqxC3dParameter *pRecord, off_t *outValuePosition = nullptr) {
        if (!pRecord || !pRecord->mValue || !pRecord->mValue->GetData()) {
            KPqxC3dFreeRecord(pRecord);
            return;
        }
        const off_t lStart = GetFile() ? ftello(GetFile()) : -1;
        WriteRecord(*pRecord);
        // Name length and id, the name, the offset word, the type and the single-value byte.
        if (outValuePosition)
            *outValuePosition = lStart + 2 + off_t(std::strlen(pRecord->mName)) + 2 + 2;
        KPqxC3dFreeRecord(pRecord);
    };
    auto lWord = [&](const char *pName, int pValue, off_t *outPosition = nullptr) {
        KPqxC3dParameter *lRecord = C3dNewValueParameter(pName, KPqxC3dValue::eInt16, nullptr, 0);
        // Keeps the low 16 bits, so a count of 40000 is stored with the right bits although the
        // type is signed.
        if (lRecord && lRecord->mValue)
            lRecord->mValue->SetInt16(int16_t(uint16_t(pValue)));
        lWriteValue(lRecord, outPosition);
    };
    auto lFloat = [&](const char *pName, float pValue) {
        KPqxC3dParameter *lRecord = C3dNewValueParameter(pName, KPqxC3dValue::eFloat, nullptr, 0);
        if (lRecord && lRecord->mValue)
            lRecord->mValue->SetFloat(pValue);
        lWriteValue(lRecord);
    };
    auto lText = [&](const char *pName, const char *pText) {
        const int lDims[] = {int(std::strlen(pText))};
        KPqxC3dParameter *lRecord = C3dNewValueParameter(pName, KPqxC3dValue::eChar, lDims, 1);
        if (lRecord && lRecord->mValue && lRecord->mValue->GetData())
            std::memcpy(lRecord->mValue->GetData(), pText, size_t(lDims[0]));
        lWriteValue(lRecord);
    };
    lWord("USED", mHeader.mPointCount);
    lWord("FRAMES", mHeader.mLastFrame - mHeader.mFirstFrame + 1);
    off_t lDataStartAt = -1;
    lWord("DATA_START", mHeader.mDataBlock, &lDataStartAt);
    lFloat("SCALE", mHeader.mScale);
    lFloat("RATE", mHeader.mFrameRate);
    // These axes and units describe what WriteFrame produces. Read back, they leave the map at {1,
    // 3, 2} and the factor at 0.1.
    lText("X_SCREEN", "+X");
    lText("Y_SCREEN", "+Z");
    lText("UNITS", "mm  ");

    size_t lLongest = 0;
    for (const KString &lName : pNames)
        lLongest = std::max(lLongest, lName.GetLen());
    // A dimension is one byte: longer names are cut to fit.
    const int lWidth = int(std::min<size_t>(lLongest + 1, cMaxLabelWidth));
    // Splits the names into records of at most 255 rows: 300 names give LABELS with 255 and
    // LABELS2 with 45. A full record of the widest labels has 255 * 255 = 65025 bytes of text,
    // which still fits the 16-bit record offset.
    auto lRuns = [&](const char *pBase, int pWidth, bool pFill) {
        for (size_t lFirst = 0, lRun = 1; lFirst < pNames.size(); ++lRun) {
            const int lCount = int(std::min<size_t>(cRunLength, pNames.size() - lFirst));
            char lName[32];
            if (lRun == 1)
                std::snprintf(lName, sizeof lName, "%s", pBase);
            else
                std::snprintf(lName, sizeof lName, "%s%i", pBase, int(lRun));
            const int lDims[] = {lCount, pWidth};
            KPqxC3dParameter *lRecord = C3dNewValueParameter(lName, KPqxC3dValue::eChar, lDims, 2);
            if (lRecord && lRecord->mValue && lRecord->mValue->GetData()) {
                char *lData = static_cast<char *>(lRecord->mValue->GetData());
                // Space filling pads short labels and makes the text of the description rows
                // blank.
                std::memset(lData, ' ', size_t(lCount) * size_t(pWidth));
                if (pFill)
                    for (int i = 0; i < lCount; ++i) {
                        const KString &lLabel = pNames[lFirst + size_t(i)];
                        std::memcpy(lData + size_t(i) * size_t(pWidth), lLabel.BufferConst(),
                                    std::min<size_t>(lLabel.GetLen(), size_t(pWidth)));
                    }
            }
            lWriteValue(lRecord);
            lFirst += size_t(lCount);
        }
    };
    lRuns("LABELS", lWidth, true);
    lRuns("DESCRIPTIONS", cDescriptionWidth, false);

    const off_t lEnd = GetFile() ? ftello(GetFile()) : 0;
    // Frames must start on a block boundary. An end at 1300 rounds up to 3 blocks, takes 236 zero
    // bytes and puts the data in block 4, counted from 1.
    const off_t lBlocks = (lEnd + cBlockSize - 1) / cBlockSize;
    WriteRun(0, lBlocks * cBlockSize - lEnd);
    mHeader.mDataBlock = int(lBlocks + 1);
    // The header word is only noted here and written by WriteEnd; the DATA_START parameter is
    // rewritten at once.
    mPatchWord16.mValue = uint16_t(mHeader.mDataBlock);
    mDataStartParameter.mPosition = lDataStartAt;
    mDataStartParameter.mValue = uint16_t(mHeader.mDataBlock);
    RewritePatch(mDataStartParameter);
}

void KPqxC3dFile::WriteFrame(const KPqxVector4 *pSamples, int pCount, KTime, int)
{
    const bool lInteger = mHeader.mScale >= 0.0f;
    // Centimetres per integer step, about 0.01449. A coordinate of 100 cm is stored as 6901, and
    // the positive limit of 32767 is about 474.8 cm.
    const double lStep = double(mHeader.mScale) * 0.1;
    for (int i = 0; i < pCount && pSamples; ++i) {
        const KPqxVector4 &s = pSamples[i];
        const double lPoint[3] = {-s[0], s[2], s[1]};
        bool lValid = s[3] <= 0.5;
        if (lInteger) {
            int16_t lWords[3] = {};
            bool lInRange = true;
            for (int c = 0; c < 3; ++c) {
                const double lValue = std::trunc(lPoint[c] / lStep);
                // The condition is negated so that NaN counts as out of range as well.
                if (!(lValue >= -32768.0 && lValue <= 32767.0))
                    lInRange = false;
                else
                    lWords[c] = int16_t(lValue);
            }
            if (!lInRange) {
                // One bad coordinate voids the whole point. It is still written, as zeros, because
                // each point must take the same space for the frames to stay aligned.
                lWords[0] = lWords[1] = lWords[2] = 0;
                if (mOutOfRangeCount)
                    ++*mOutOfRangeCount;
                lValid = false;
            }
            for (int16_t lWord : lWords)
                WriteWord(uint16_t(lWord));
            WriteByte(0);
            WriteByte(lValid ? 0 : 128);
        } else {
            // Dividing by 0.1 turns centimetres into the millimetres that UNITS declares.
            for (double lValue : lPoint)
                WriteFloat(float(lValue / 0.1));
            WriteFloat(lValid ? 0.0f : -1.0f);
        }
    }
}

void KPqxC3dFile::WriteEnd()
{
    // Needs WriteHeader to have recorded both patch positions and WriteNames to have settled the
    // data block.
    mPatchWord0.mValue = uint16_t(mHeader.mParameterBlock | 0x5000);
    RewritePatch(mPatchWord0);
    mPatchWord16.mValue = uint16_t(mHeader.mDataBlock);
    RewritePatch(mPatchWord16);
}

} // namespace pqxsdk_2012_0
