#pragma once
// Curves written to and read from the fields of native files in memory: random curves from a
// seeded generator, the files and field readers for the checks, and key-by-key comparison.
#include "KFCurveEvaluateFixture.h"

#include "animation/KFCurveFileFields.h"
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

using KA = KFCurveKeyAttribute;

/// What a random curve may hold: the array layout keeps everything, the per-key layout neither
/// velocities nor the monotone bit, and an auto key drops its previous key's next-left weight.
enum class CurveFieldsLayout
{
    eArrays,
    ePerKey,
    /// Version 4005's clamp letter has no chord bit.
    ePerKey4005,
    /// Version 4004 writes an auto key with auto values as a user key whose left side is the
    /// previous key's data 1, and one without them without weights or extra bits: auto keys
    /// are plain, and data 1 before an auto key is zero.
    ePerKey4004
};

/// A random key description: every interpolation, tangent mode and extra bit, weights and
/// velocities.
inline KA RandomCurveAttribute(std::mt19937 &pRandom, CurveFieldsLayout pLayout)
{
    std::uniform_real_distribution<float> lData(-4.0f, 4.0f);
    std::uniform_int_distribution<int> lFixed(1, 9800);
    KA lAttribute = CurveAttribute(KA::eInterpolationCubic | KA::eTangentAuto);
    const int lKind = int(pRandom() % 8);
    if (lKind == 0) {
        lAttribute.mFlags = KA::eInterpolationConstant | ((pRandom() & 1) ? 0x100u : 0u);
        return lAttribute;
    }
    if (lKind == 1) {
        lAttribute.mFlags = KA::eInterpolationLinear;
        return lAttribute;
    }
    if (lKind == 2) {
        lAttribute.SetTcb(lData(pRandom) / 4.0f, lData(pRandom) / 4.0f, lData(pRandom) / 4.0f);
        return lAttribute;
    }
    static const uint32_t s_aModes[] = {KA::eTangentAuto, KA::eTangentAuto | KA::eTangentBreak, KA::eTangentUser,
                                        KA::eTangentUser | KA::eTangentBreak};
    const uint32_t lMode = s_aModes[pRandom() % 4];
    lAttribute.mFlags = KA::eInterpolationCubic | lMode;
    if (lMode & KA::eTangentAuto) {
        lAttribute.mFlags |= (pRandom() & 1) ? KA::eTangentClamp : 0u;
        lAttribute.mFlags |= (pRandom() & 1) && pLayout != CurveFieldsLayout::ePerKey4005 ? KA::eTangentChord : 0u;
        if (pLayout == CurveFieldsLayout::eArrays)
            lAttribute.mFlags |= (pRandom() & 1) ? KA::eTangentMonotone : 0u;
    }
    // Auto values are zero half of the time, the default kind of auto key.
    if (!(lMode & KA::eTangentAuto) || (pLayout != CurveFieldsLayout::ePerKey4004 && (pRandom() & 1))) {
        lAttribute.mData[0] = lData(pRandom);
        lAttribute.mData[1] = (lMode & KA::eTangentBreak) ? lData(pRandom) : 0.0f - lAttribute.mData[0];
    }
    // Version 4004 keeps nothing of an auto key without auto values but its kind.
    if (pLayout == CurveFieldsLayout::ePerKey4004 && (lMode & KA::eTangentAuto)) {
        lAttribute.mFlags = KA::eInterpolationCubic | KA::eTangentAuto;
        return lAttribute;
    }
    if (pRandom() & 1) {
        lAttribute.mFlags |= KA::eRightWeighted;
        lAttribute.SetFixed(2, int16_t(lFixed(pRandom)));
    }
    if (pRandom() & 1) {
        lAttribute.mFlags |= KA::eNextLeftWeighted;
        lAttribute.SetFixed(3, int16_t(lFixed(pRandom)));
    }
    if (pLayout == CurveFieldsLayout::eArrays && (pRandom() & 1)) {
        lAttribute.mFlags |= KA::eRightVelocity | KA::eNextLeftVelocity;
        lAttribute.SetFixed(4, int16_t(lFixed(pRandom) - 4900));
        lAttribute.SetFixed(5, int16_t(lFixed(pRandom) - 4900));
    }
    return lAttribute;
}

/// Fills the curve with 1 to 12 random keys (some runs share a record) and random
/// extrapolation settings.
inline void FillRandomCurve(KFCurve &pCurve, std::mt19937 &pRandom, CurveFieldsLayout pLayout)
{
    pCurve.ClearKeys();
    const int lCount = 1 + int(pRandom() % 12);
    std::vector<KA> lAttributes;
    double lSeconds = double(pRandom() % 100) / 10.0 - 3.0;
    for (int i = 0; i < lCount; ++i) {
        lSeconds += 0.05 + double(pRandom() % 200) / 100.0;
        const float lValue = float(int(pRandom() % 20001) - 10000) / 1000.0f;
        pCurve.AddKey(Seconds(lSeconds), LinearKey(Seconds(lSeconds), lValue));
        lAttributes.push_back(i > 0 && (pRandom() % 4 == 0) ? lAttributes.back()
                                                             : RandomCurveAttribute(pRandom, pLayout));
    }
    // An unbroken auto key's left auto value (the previous key's data 1) mirrors its right one.
    for (int i = 1; i < lCount; ++i) {
        const KA &lKey = lAttributes[size_t(i)];
        KA &lBefore = lAttributes[size_t(i - 1)];
        if (lKey.GetInterpolation() == KA::eInterpolationCubic && lKey.GetTangentMode() == KA::eTangentAuto &&
            lBefore.GetInterpolation() == KA::eInterpolationCubic && lBefore.GetTangentMode() != KA::eTangentTcb)
            lBefore.mData[1] = 0.0f - lKey.mData[0];
    }
    if (pLayout != CurveFieldsLayout::eArrays) {
        // The per-key reader drops the previous key's next-left weight before an auto key.
        for (int i = 1; i < lCount; ++i) {
            if (lAttributes[size_t(i)].GetInterpolation() == KA::eInterpolationCubic &&
                (lAttributes[size_t(i)].mFlags & KA::eTangentAuto)) {
                lAttributes[size_t(i - 1)].mFlags &= ~KA::eNextLeftWeighted;
                if (pLayout == CurveFieldsLayout::ePerKey4004)
                    lAttributes[size_t(i - 1)].mData[1] = 0.0f;
            }
        }
    }
    // The per-key 'a' form of an auto key without auto values has neither weights nor break.
    for (KA &lKey : lAttributes)
        if (pLayout != CurveFieldsLayout::eArrays && lKey.GetInterpolation() == KA::eInterpolationCubic &&
            (lKey.mFlags & KA::eTangentAuto) && lKey.mData[0] == 0.0f && lKey.mData[1] == 0.0f)
            lKey.mFlags &= ~(KA::eWeightedMask | KA::eTangentBreak);
    for (int i = 0; i < lCount; ++i)
        pCurve.SetKeyAttribute(i, lAttributes[size_t(i)]);
    // Type 0 writes no block (it reads back as constant): types 1 to 4 only.
    pCurve.SetPreExtrapolation(1 + int(pRandom() % 4));
    pCurve.SetPreExtrapolationCount(int(pRandom() % 4));
    pCurve.SetPostExtrapolation(1 + int(pRandom() % 4));
    pCurve.SetPostExtrapolationCount(int(pRandom() % 4));
    pCurve.SetDefaultValue(float(int(pRandom() % 2001) - 1000) / 100.0f);
}

/// A native file created in memory for the fields written into it, closed and opened again
/// from its bytes for reading on the first `Read`.
class CurveFieldsFile
{
public:
    explicit CurveFieldsFile(bool pBinary = true)
    {
        mFile.SetVersion7(true);
        EXPECT_TRUE(mFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, false));
        mBinary = pBinary;
        // Binary sections start with their identity fields; the curve's fields follow them.
        mSectionStart = size_t(mFile.GetStreamPosition());
    }
    CurveFieldsFile(const CurveFieldsFile &) = delete;
    CurveFieldsFile &operator=(const CurveFieldsFile &) = delete;

    KPqxFile *Write()
    {
        EXPECT_TRUE(mBytes.empty()) << "written after reading began";
        return &mFile;
    }
    KPqxFile *Read()
    {
        if (mBytes.empty()) {
            EXPECT_EQ(mFile.GetLastErrorID(), -1) << mFile.GetLastErrorString();
            void *lBlock = nullptr;
            size_t lSize = 0;
            EXPECT_TRUE(mFile.ProjectClose(&lBlock, &lSize));
            const auto *lBytes = static_cast<const unsigned char *>(lBlock);
            mBytes.assign(lBytes, lBytes + lSize);
            KPqxMemFree(lBlock);
            EXPECT_TRUE(mFile.ProjectOpenMemory(mBytes.data(), mBytes.size(), nullptr, false, true))
                << mFile.GetLastErrorString();
        }
        return &mFile;
    }
    /// The names of the top block's fields in file order; text comments as ";" and their text.
    std::vector<std::string> Names()
    {
        Read();
        return mBinary ? BinaryNames() : TextNames();
    }
    /// The file as text.
    std::string Text()
    {
        Read();
        return std::string(mBytes.begin(), mBytes.end());
    }

private:
    std::vector<std::string> BinaryNames() const
    {
        std::vector<std::string> lNames;
        const auto lWord = [&](size_t pAt) {
            uint32_t lValue = 0;
            std::memcpy(&lValue, mBytes.data() + pAt, 4);
            return lValue;
        };
        for (size_t lAt = mSectionStart; lAt + 13 <= mBytes.size() && lWord(lAt) != 0;) {
            const size_t lLength = mBytes[lAt + 12];
            const std::string lName(mBytes.begin() + long(lAt + 13), mBytes.begin() + long(lAt + 13 + lLength));
            // The identity fields every binary section starts with are not the curve's.
            if (lName != "FileId" && lName != "CreationTime" && lName != "Creator")
                lNames.push_back(lName);
            if (lWord(lAt) <= lAt)
                break;
            lAt = lWord(lAt);
        }
        return lNames;
    }
    /// The lines at depth 0 after the header extension's block.
    std::vector<std::string> TextNames() const
    {
        std::vector<std::string> lNames;
        const std::string lText = std::string(mBytes.begin(), mBytes.end());
        size_t lAt = lText.find("\n}\n", lText.find("PQXHeaderExtension:"));
        int lDepth = 0;
        for (lAt = lAt == std::string::npos ? 0 : lAt + 3; lAt < lText.size();) {
            size_t lEnd = lText.find('\n', lAt);
            lEnd = lEnd == std::string::npos ? lText.size() : lEnd;
            const std::string lLine = lText.substr(lAt, lEnd - lAt);
            if (lDepth == 0 && !lLine.empty() && lLine[0] == ';')
                lNames.push_back(lLine);
            else if (lDepth == 0 && lLine.find(':') != std::string::npos && lLine[0] != ' ')
                lNames.push_back(lLine.substr(0, lLine.find(':')));
            lDepth += int(std::count(lLine.begin(), lLine.end(), '{')) - int(std::count(lLine.begin(), lLine.end(), '}'));
            lAt = lEnd + 1;
        }
        return lNames;
    }

    KPqxFile mFile;
    bool mBinary = true;
    std::vector<unsigned char> mBytes;
    size_t mSectionStart = 0;
};

/// The items of a field's first array value, read through the file's own reads.
inline std::vector<uint32_t> FieldUInts(CurveFieldsFile &pFile, const char *pName)
{
    std::vector<uint32_t> lItems;
    KPqxFile *lFile = pFile.Read();
    if (lFile->FieldReadBegin(pName)) {
        int n = 0;
        const uint32_t *p = lFile->FieldReadUnsignedIntArray(n);
        lItems.assign(p, p + n);
        lFile->FieldReadEnd();
    }
    return lItems;
}

/// Keys equal bit for bit: times, values, flags and the four data words.
inline void ExpectSameKeysBitwise(const KFCurve &pExpected, const KFCurve &pActual, int pCase)
{
    ASSERT_EQ(pActual.GetKeyCount(), pExpected.GetKeyCount()) << "case " << pCase;
    for (int i = 0; i < pExpected.GetKeyCount(); ++i) {
        EXPECT_EQ(pActual.GetKeyTime(i).Get(), pExpected.GetKeyTime(i).Get()) << "case " << pCase << " key " << i;
        EXPECT_EQ(std::bit_cast<uint32_t>(pActual.GetKeyValue(i)), std::bit_cast<uint32_t>(pExpected.GetKeyValue(i)))
            << "case " << pCase << " key " << i;
        const KA *lExpected = pExpected.GetKeyAttribute(i);
        const KA *lActual = pActual.GetKeyAttribute(i);
        ASSERT_NE(lActual, nullptr);
        EXPECT_EQ(lActual->mFlags, lExpected->mFlags) << "case " << pCase << " key " << i;
        for (int w = 0; w < 4; ++w)
            EXPECT_EQ(lActual->GetDataWord(w), lExpected->GetDataWord(w)) << "case " << pCase << " key " << i;
    }
}

/// The same extrapolation and default value, and evaluation within the tolerance at times across
/// and around the keys.
inline void ExpectSameCurve(KFCurve &pExpected, KFCurve &pActual, double pTolerance, int pCase)
{
    EXPECT_EQ(pActual.GetPreExtrapolation(), pExpected.GetPreExtrapolation()) << "case " << pCase;
    EXPECT_EQ(pActual.GetPreExtrapolationCount(), pExpected.GetPreExtrapolationCount()) << "case " << pCase;
    EXPECT_EQ(pActual.GetPostExtrapolation(), pExpected.GetPostExtrapolation()) << "case " << pCase;
    EXPECT_EQ(pActual.GetPostExtrapolationCount(), pExpected.GetPostExtrapolationCount()) << "case " << pCase;
    EXPECT_EQ(pActual.GetDefaultValue(), pExpected.GetDefaultValue()) << "case " << pCase;
    ASSERT_EQ(pActual.GetKeyCount(), pExpected.GetKeyCount()) << "case " << pCase;
    const double lFirst = pExpected.GetKeyTime(0).ToSeconds();
    const double lLast = pExpected.GetKeyTime(pExpected.GetKeyCount() - 1).ToSeconds();
    for (int s = -20; s <= 120; ++s) {
        const KTime lTime = Seconds(lFirst + (lLast - lFirst + 1.0) * s / 100.0);
        const float lExpected = pExpected.Evaluate(lTime);
        EXPECT_NEAR(pActual.Evaluate(lTime), lExpected, pTolerance * (1.0 + std::fabs(lExpected)))
            << "case " << pCase << " at " << lTime.ToSeconds();
    }
}

} // namespace pqxsdk_2012_0::test
