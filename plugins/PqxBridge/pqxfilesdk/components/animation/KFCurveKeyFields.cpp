// The per-key layout of curve fields: "KeyCount" and one "Key" field holding every key's time,
// value, interpolation letter and tangent part one after the other.
#include "animation/KFCurve.h"

#include "fileio/KPqxFile.h"

#include <cmath>
#include <cstring>
#include <vector>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

/// A constant key's "constant next" bit.
constexpr uint32_t kPerKeyConstantNext = 0x100;

/// A key as the per-key reader parses it, before it joins the curve.
struct PerKeyParsed
{
    KTime mTime;
    float mValue = 0.0f;
    KA mAttribute{};
    /// The interpolation letter read (the legacy Bezier letter matters to the next key).
    char mLetter = 0;
    // An invalid key keeps its place in the parsed list, so the keys after it still find their
    // predecessor by index; ReadKeysPerKey drops it only when the list joins the curve.
    bool mInvalid = false;
};

// Writes one letter that tells the reader how many weights follow: 'n' none, 'r' or 'l' one, 'a'
// two with the right weight first. A weight is stored as a whole number of 1/9999 steps, so a
// stored 3333 is written as 3333 / 9999 = 0.3333.
void PerKeyWriteWeightPart(KPqxFile &pFile, const KA &pAttribute)
{
    const bool lRight = (pAttribute.mFlags & KA::eRightWeighted) != 0;
    const bool lNextLeft = (pAttribute.mFlags & KA::eNextLeftWeighted) != 0;
    pFile.FieldWriteCharacter(lRight ? (lNextLeft ? 'a' : 'r') : (lNextLeft ? 'l' : 'n'));
    if (lRight)
        pFile.FieldWriteDouble(double(pAttribute.GetFixed(2)) / 9999.0);
    if (lNextLeft)
        pFile.FieldWriteDouble(double(pAttribute.GetFixed(3)) / 9999.0);
}

// Both bits are tested together first, because a key with clamp and chord equals neither single
// bit and would otherwise fall through to 'n'. PerKeyReadClamp turns the four letters back into
// the same bits.
char PerKeyClampLetter4006(uint32_t pFlags)
{
    const uint32_t lBits = pFlags & (KA::eTangentClamp | KA::eTangentChord);
    if (lBits == (KA::eTangentClamp | KA::eTangentChord))
        return 'b';
    return lBits == KA::eTangentClamp ? 'c' : lBits == KA::eTangentChord ? 'i' : 'n';
}

// Counterpart of PerKeyWriteWeightPart. The old weighted bits are always replaced, and a letter
// other than 'a', 'l' or 'r' counts as unweighted: no double is read, and the weights already in
// the record stay.
void PerKeyReadWeightPart(KPqxFile &pFile, KA &pAttribute)
{
    const char lLetter = pFile.FieldReadCharacter();
    uint32_t lBits = 0;
    if (lLetter == 'a')
        lBits = KA::eWeightedMask;
    else if (lLetter == 'l')
        lBits = KA::eNextLeftWeighted;
    else if (lLetter == 'r')
        lBits = KA::eRightWeighted;
    pAttribute.mFlags = (pAttribute.mFlags & ~KA::eWeightedMask) | lBits;
    // Fixed value 2 is the right weight and 3 the next-left one; the loop order has to match the
    // order of writing.
    for (int w = 2; w <= 3; ++w) {
        if (!(lBits & (w == 2 ? KA::eRightWeighted : KA::eNextLeftWeighted)))
            continue;
        double lWeight = pFile.FieldReadDouble();
        // The negated test also catches NaN, which would pass a plain "less than" and reach the
        // integer conversion. The lower bound comes out as step 1, since 0.00010001 * 9999 is just
        // above 1.
        if (!(lWeight >= 0.00010001))
            lWeight = 0.00010001;
        // The upper bound gives step 9898, as 0.99 * 9999 = 9898.01 is cut to a whole number.
        if (lWeight > 0.99)
            lWeight = 0.99;
        // The written text is the stored step / 9999; a hair above it keeps the step exact.
        pAttribute.SetFixed(w, int16_t(lWeight * 9999.0 + 1e-6));
    }
}

/// The previous key's next-left side becomes unweighted. A TCB key's word 2 is its bias, not
/// weights: it stays.
void PerKeyDropNextLeftWeight(std::vector<PerKeyParsed> &pKeys, size_t pIndex)
{
    // The first key has no predecessor whose record could hold its left side.
    if (pIndex == 0)
        return;
    KA &lPrevious = pKeys[pIndex - 1].mAttribute;
    lPrevious.mFlags &= ~KA::eNextLeftWeighted;
    if (lPrevious.GetTangentMode() != KA::eTangentTcb)
        lPrevious.SetFixed(3, KA::cDefaultWeight);
}

// Tests for a bit and not for an exact mode, so asking for eTangentUser also accepts user with
// break, and asking for eTangentAuto also accepts auto with break.
bool PerKeyIsCubicWith(const KA &pAttribute, uint32_t pBit)
{
    return pAttribute.GetInterpolation() == KA::eInterpolationCubic && (pAttribute.mFlags & pBit) != 0;
}

/// The left auto value of the key being read, which the previous key's record holds: the
/// key editing setter's effect on a key after a cubic auto key.
void PerKeySetLeftAuto(std::vector<PerKeyParsed> &pKeys, size_t pIndex, float pValue)
{
    // Data 1 of a record belongs to the left side of the following key. Predecessors that are not
    // cubic auto keep their own data 1.
    if (pIndex > 0 && PerKeyIsCubicWith(pKeys[pIndex - 1].mAttribute, KA::eTangentAuto))
        pKeys[pIndex - 1].mAttribute.mData[1] = pValue;
}

/// The left and right auto values of an auto key read, as the curve answers them.
float PerKeyLeftAuto(const std::vector<PerKeyParsed> &pKeys, size_t pIndex)
{
    // Needs pIndex > 0. The answer depends on the key before: 0 after a constant key, 100 after a
    // linear one, otherwise the value stored in that key's data 1.
    const KA &lBefore = pKeys[pIndex - 1].mAttribute;
    if (lBefore.GetInterpolation() == KA::eInterpolationConstant)
        return 0.0f;
    if (lBefore.GetInterpolation() == KA::eInterpolationLinear)
        return 100.0f;
    if (lBefore.GetTangentMode() != KA::eTangentTcb)
        return lBefore.mData[1];
    // After a TCB key, data 1 is a continuity and says nothing about this key's left side, so the
    // answer comes from the key itself. Without break it is the exact opposite of data 0, which
    // makes the sum tested in PerKeyReadCubic zero and adds no break.
    const KA &lOwn = pKeys[pIndex].mAttribute;
    return (lOwn.mFlags & KA::eTangentBreak) ? 100.0f : -lOwn.mData[0];
}

/// Tension, continuity and bias into data 0 to 2.
void PerKeyReadTcb(KPqxFile &pFile, KA &pKey)
{
    // The order matches the three raw values written for a TCB key. The bias is copied bit for bit
    // into word 0, replacing the default weights put there before, so weight code must leave a TCB
    // key's word 0 alone.
    pKey.mData[0] = float(pFile.FieldReadDouble());
    pKey.mData[1] = float(pFile.FieldReadDouble());
    const float lBias = float(pFile.FieldReadDouble());
    std::memcpy(&pKey.mWords[0], &lBias, sizeof lBias);
}

/// The clamp letter of versions 4005 on; false for a letter outside the version's list.
bool PerKeyReadClamp(KPqxFile &pFile, int pKeyVersion, KA &pAttribute)
{
    // The letters 'b' and 'i' count from 4006 on; in a 4005 key they give false, and the caller
    // marks the key invalid. The letter is consumed either way.
    const char lLetter = pFile.FieldReadCharacter();
    uint32_t lBits = 0;
    if (lLetter == 'c')
        lBits = KA::eTangentClamp;
    else if (pKeyVersion >= 4006 && lLetter == 'b')
        lBits = KA::eTangentClamp | KA::eTangentChord;
    else if (pKeyVersion >= 4006 && lLetter == 'i')
        lBits = KA::eTangentChord;
    else if (lLetter != 'n')
        return false;
    pAttribute.mFlags |= lBits;
    return true;
}

/// Parses the tangent part of a key with the current letter 'U'; false for an unknown letter.
bool PerKeyReadCubic(KPqxFile &pFile, int v, std::vector<PerKeyParsed> &pKeys, size_t k, bool &pOutClamp)
{
    KA &lKey = pKeys[k].mAttribute;
    // Older layouts also change the key before this one, so the record of key k - 1 is open for
    // writing here.
    KA *lPrevious = k > 0 ? &pKeys[k - 1].mAttribute : nullptr;
    // A binary key may have no tangent letter at all. The next value is then not a character, and
    // the key is taken as 'a' without consuming anything.
    const char lLetter = pFile.IsBinary() && pFile.FieldReadGetType() != 'C' ? 'a' : pFile.FieldReadCharacter();
    uint32_t lMode = 0;
    switch (lLetter) {
    case 'a':
    case 'A':
        lMode = KA::eTangentAuto;
        // From 4002 on, an auto key without weights of its own also clears the weight its
        // predecessor holds for this key's left side.
        if (v > 4001)
            PerKeyDropNextLeftWeight(pKeys, k);
        lKey.mData[1] = 0.0f;
        // Before 4004 an auto key after a linear one starts at -100, the opposite of the 100 that
        // PerKeyLeftAuto gives for the same place.
        lKey.mData[0] = v < 4004 && lPrevious && lPrevious->GetInterpolation() == KA::eInterpolationLinear ? -100.0f : 0.0f;
        if (v < 4004 && lPrevious && PerKeyIsCubicWith(*lPrevious, KA::eTangentUser))
            lPrevious->mData[1] = 0.0f;
        // Only version 4000 has a number after the auto letter. It must be consumed here, or in
        // text the next key's time would be read from it.
        if (v == 4000)
            lKey.mData[1] = float(pFile.FieldReadDouble());
        // The clamp letter comes after the tangent part. It is only announced here, and
        // ReadKeysPerKey reads it through PerKeyReadClamp.
        pOutClamp = v > 4004;
        break;
    case 's':
    case 'S':
    case 'b':
    case 'B':
        lMode = (lLetter == 's' || lLetter == 'S') ? KA::eTangentUser : KA::eTangentUser | KA::eTangentBreak;
        lKey.mData[0] = float(pFile.FieldReadDouble());
        lKey.mData[1] = float(pFile.FieldReadDouble());
        // Before version 4000 a plain auto key takes the right derivative of the user key after it
        // as its next-left value, so both sides of the later key agree.
        if (v < 4000 && lPrevious && lPrevious->GetInterpolation() == KA::eInterpolationCubic &&
            lPrevious->GetTangentMode() == KA::eTangentAuto)
            lPrevious->mData[1] = lKey.mData[0];
        // The weight part exists from 4002 on. In older fields the next value already belongs to
        // the following key.
        if (v > 4001)
            PerKeyReadWeightPart(pFile, lKey);
        break;
    case 'd':
    case 'D':
        lMode = KA::eTangentAuto;
        // The single number is the next key's left derivative, so it goes into data 1, while the
        // key's own right value is zero.
        lKey.mData[1] = float(pFile.FieldReadDouble());
        lKey.mData[0] = 0.0f;
        if (v > 4001) {
            PerKeyDropNextLeftWeight(pKeys, k);
            PerKeyReadWeightPart(pFile, lKey);
        }
        pOutClamp = v > 4004;
        break;
    case 'p':
    case 'P':
    case 'q':
    case 'Q':
        lMode = (lLetter == 'p' || lLetter == 'P') ? KA::eTangentAuto : KA::eTangentAuto | KA::eTangentBreak;
        lKey.mData[0] = float(pFile.FieldReadDouble());
        lKey.mData[1] = float(pFile.FieldReadDouble());
        lKey.mFlags |= lMode;
        // A 'p' key stays unbroken only if its left value and data 0 cancel out. With a left value
        // of 0.2, data 0 of -0.2 sums to 0 and keeps plain auto; data 0 of 0.3 sums to 0.5, above
        // 0.001, and adds break. The first key has no left side to compare.
        if (lMode == KA::eTangentAuto && k > 0 && std::fabs(PerKeyLeftAuto(pKeys, k) + lKey.mData[0]) > 0.001f)
            lMode |= KA::eTangentBreak;
        PerKeyReadWeightPart(pFile, lKey);
        pOutClamp = v > 4004;
        break;
    case 't':
    case 'T':
        lMode = KA::eTangentTcb;
        PerKeyReadTcb(pFile, lKey);
        break;
    default:
        // Nothing more is read for this key. In a binary field the reader then skips its remaining
        // values up to the next time.
        return false;
    }
    // Replaces the mode bits alone, so the interpolation and the weighted bits read above stay.
    lKey.mFlags = (lKey.mFlags & ~KA::eTangentModeMask) | lMode;
    return true;
}

/// Parses a key with a legacy cubic letter, converting the previous key's Bezier values.
void PerKeyReadLegacyCubic(KPqxFile &pFile, char pLetter, std::vector<PerKeyParsed> &pKeys, size_t k)
{
    PerKeyParsed &lParsed = pKeys[k];
    KA &lKey = lParsed.mAttribute;
    PerKeyParsed *lPrevious = k > 0 ? &pKeys[k - 1] : nullptr;
    // Data 1 of a TCB key is its continuity, so a left derivative must not be written over it.
    const bool lPreviousTakes = lPrevious && lPrevious->mAttribute.GetTangentMode() != KA::eTangentTcb;
    char lTangent = 0;
    if (pLetter == 'T') {
        lKey.mFlags |= KA::eTangentTcb;
        PerKeyReadTcb(pFile, lKey);
    } else {
        // 'A' has no numbers, 'B' has a left and a right value, and any other letter has one value
        // that serves both sides. A TCB key, handled above, has no tangent letter.
        lTangent = pFile.FieldReadCharacter();
        if (lTangent == 'A' || lTangent == 'a') {
            lKey.mFlags |= KA::eTangentAuto;
        } else if (lTangent == 'B' || lTangent == 'b') {
            lKey.mFlags |= KA::eTangentUser | KA::eTangentBreak;
            const float lLeft = float(pFile.FieldReadDouble());
            // The left value is stored with the previous key, since a record holds its key's right
            // side and the next key's left side. A first key reads the number but has nowhere to
            // keep it.
            if (lPreviousTakes)
                lPrevious->mAttribute.mData[1] = lLeft;
            lKey.mData[0] = float(pFile.FieldReadDouble());
        } else {
            lKey.mFlags |= KA::eTangentUser;
            lKey.mData[0] = float(pFile.FieldReadDouble());
            if (lPreviousTakes)
                lPrevious->mAttribute.mData[1] = lKey.mData[0];
        }
    }
    // A 'B' key stores curve values of control points, and turning them into derivatives needs the
    // length of the segment. That is known only once the following key's time is read, so the
    // conversion is one key late. A zero or negative length is left unconverted, which also avoids
    // dividing by zero.
    if (lPrevious && lPrevious->mLetter == 'B') {
        const double lSeconds = KTime(lParsed.mTime.Get() - lPrevious->mTime.Get()).ToSeconds();
        if (lSeconds > 0.0) {
            KA &lBefore = lPrevious->mAttribute;
            // A control point lies a third of the segment away from its key. With key value 2,
            // control value 3 and 1.5 seconds, the derivative is (3 - 2) * 3 / 1.5 = 2.
            lBefore.mData[0] = float((lBefore.mData[0] - lPrevious->mValue) * 3.0 / lSeconds);
            // The left side is measured back from this key, hence the minus sign: key value 6 and
            // control value 5 over 1.5 seconds give (5 - 6) * -3 / 1.5 = 2. If this key is not a
            // 'B' key, its left side is flat.
            lBefore.mData[1] = pLetter == 'B' ? float((lBefore.mData[1] - lParsed.mValue) * -3.0 / lSeconds) : 0.0f;
        }
    }
}

} // namespace

void KFCurve::WriteKeysPerKey(KPqxFile *pFile, int v)
{
    pFile->FieldWriteIntField("KeyCount", mKeyCount);
    pFile->FieldWriteBegin("Key");
    const KA *lDefault = KFCurveGetDefaultAttribute();
    for (int i = 0; i < mKeyCount; ++i) {
        const KFCurveKeySlot &lSlot = Slot(i);
        // A slot without a record is written with the settings of the default record.
        const KA &lKey = lSlot.mAttribute ? *lSlot.mAttribute : *lDefault;
        pFile->FieldWriteTime(lSlot.mTime);
        pFile->FieldWriteDouble(lSlot.mValue);
        switch (lKey.GetInterpolation()) {
        case KA::eInterpolationConstant:
            pFile->FieldWriteCharacter('C');
            pFile->FieldWriteCharacter((lKey.mFlags & kPerKeyConstantNext) ? 'n' : 's');
            continue;
        case KA::eInterpolationLinear:
            pFile->FieldWriteCharacter('L');
            continue;
        case KA::eInterpolationCubic:
            pFile->FieldWriteCharacter('U');
            break;
        default:
            continue;
        }
        const uint32_t lMode = lKey.GetTangentMode();
        // Raw data 0 to 2 are tension, continuity and bias, in the order PerKeyReadTcb takes them.
        if (lMode == KA::eTangentTcb) {
            pFile->FieldWriteCharacter('t');
            for (int d = 0; d < 3; ++d)
                pFile->FieldWriteDouble(lKey.GetRawData(d));
        } else if (lMode == KA::eTangentUser || lMode == (KA::eTangentUser | KA::eTangentBreak)) {
            pFile->FieldWriteCharacter(lMode == KA::eTangentUser ? 's' : 'b');
            pFile->FieldWriteDouble(lKey.mData[0]);
            pFile->FieldWriteDouble(lKey.mData[1]);
            // The reader expects the weight part from version 4002 on only.
            if (v > 4001)
                PerKeyWriteWeightPart(*pFile, lKey);
        } else if (lMode == KA::eTangentAuto || lMode == (KA::eTangentAuto | KA::eTangentBreak)) {
            if (v == 4004) {
                const bool lLeftSet = i > 0 ? Slot(i - 1).mAttribute->mData[1] != 0.0f : false;
                const KA *lNext = i + 1 < mKeyCount ? Slot(i + 1).mAttribute : nullptr;
                // Version 4004 has no form for auto keys with values. Such a key is written as its
                // computed derivatives under a user letter, so it comes back as a user key and no
                // longer as an auto one.
                if (lKey.mData[0] != 0.0f || lLeftSet) {
                    pFile->FieldWriteCharacter((lKey.mFlags & KA::eTangentBreak) ? 'b' : 's');
                    pFile->FieldWriteDouble(GetKeyRightDerivative(i));
                    // The last key has no next key, but the reader still expects the second
                    // number, so 0 takes its place.
                    pFile->FieldWriteDouble(lNext ? GetKeyLeftDerivative(i + 1) : 0.0f);
                    PerKeyWriteWeightPart(*pFile, lKey);
                } else if (lNext && PerKeyIsCubicWith(*lNext, KA::eTangentUser)) {
                    // Only the next key's left derivative needs storing here, because the reader
                    // sets the auto key's own right value to zero.
                    pFile->FieldWriteCharacter('d');
                    pFile->FieldWriteDouble(GetKeyLeftDerivative(i + 1));
                    PerKeyWriteWeightPart(*pFile, lKey);
                } else {
                    pFile->FieldWriteCharacter('a');
                }
            } else if (v >= 4005) {
                // Version 4006 keys take the 4005 form with the wider clamp letter, which its
                // reader expects.
                if (lKey.mData[0] == 0.0f && lKey.mData[1] == 0.0f) {
                    // The short form is possible only when both values are zero: the reader fills
                    // in zeros and finds no weight part after 'a'.
                    pFile->FieldWriteCharacter('a');
                } else {
                    // The letter carries the break bit. On reading, 'p' may still gain it if the
                    // two sides do not cancel out.
                    pFile->FieldWriteCharacter(lMode == KA::eTangentAuto ? 'p' : 'q');
                    pFile->FieldWriteDouble(lKey.mData[0]);
                    pFile->FieldWriteDouble(lKey.mData[1]);
                    PerKeyWriteWeightPart(*pFile, lKey);
                }
                // Version 4005 knows the clamp bit alone: a key with both bits is written as 'c',
                // and one with only the chord bit as 'n'. This letter follows the short form as
                // well as the long one.
                if (v == 4005)
                    pFile->FieldWriteCharacter((lKey.mFlags & KA::eTangentClamp) ? 'c' : 'n');
                else
                    pFile->FieldWriteCharacter(PerKeyClampLetter4006(lKey.mFlags));
            } else {
                // Before 4004 the auto letter stands alone, except that version 4000 adds data 1,
                // which PerKeyReadCubic expects for that version only.
                pFile->FieldWriteCharacter('a');
                if (v == 4000)
                    pFile->FieldWriteDouble(lKey.mData[1]);
            }
        }
    }
    pFile->FieldWriteEnd();
}

// Works in two phases: all keys are parsed into a list first, and the valid ones then join the
// curve. A key can still change its predecessor's record while it is parsed, so records may be
// compared and shared only when the whole field is read.
void KFCurve::ReadKeysPerKey(KPqxFile *pFile, int v)
{
    const int lCount = pFile->FieldReadIntField("KeyCount", 0);
    // A missing, zero or negative count returns before ClearKeys, so the keys the curve has stay.
    if (lCount <= 0)
        return;
    // From here on the old keys are gone, even if the "Key" field turns out to be missing.
    ClearKeys();
    if (!pFile->FieldReadBegin("Key"))
        return;
    const bool lBinary = pFile->IsBinary();
    // The type of the first value is taken as the type of every key's time. In a binary field this
    // marks where a key begins.
    const char lTimeType = pFile->FieldReadGetType();
    // Bounded by the values present, never by the count field alone.
    std::vector<PerKeyParsed> lKeys;
    // The smaller number wins: a count of 1000000 with 50 values left reserves room for 50 keys.
    lKeys.reserve(size_t(lCount < pFile->FieldReadGetRemain() ? lCount : pFile->FieldReadGetRemain()));
    bool lHaveValid = false;
    KTime lLastValid;
    while (int(lKeys.size()) < lCount && pFile->FieldReadGetRemain() > 0) {
        const size_t k = lKeys.size();
        lKeys.emplace_back();
        PerKeyParsed &lParsed = lKeys.back();
        KA &lKey = lParsed.mAttribute;
        // Both 16-bit halves start with the default weight, so a side for which no weight is read
        // still has one.
        lKey.mWords[0] = uint32_t(uint16_t(KA::cDefaultWeight)) | (uint32_t(uint16_t(KA::cDefaultWeight)) << 16);

        if (lBinary) {
            // Skips what the previous key left unread, for example after an unknown tangent
            // letter, so one damaged key does not shift those after it. Text has no value types,
            // so there the reading position is kept by consuming exactly what was written.
            while (pFile->FieldReadGetRemain() > 0 && pFile->FieldReadGetType() != lTimeType)
                pFile->FieldReadDouble();
        }
        // The values ran out before another time was found. The entry still counts as a key read,
        // but an invalid one.
        if (lBinary && pFile->FieldReadGetType() != lTimeType) {
            lParsed.mTime = KTime(KTime::kInfinite);
            lParsed.mInvalid = true;
            continue;
        }
        lParsed.mTime = pFile->FieldReadTime();
        // The lowest tick value is not accepted as a key time, though the rest of the key is still
        // parsed to keep the position.
        if (lParsed.mTime.Get() == INT64_MIN)
            lParsed.mInvalid = true;
        const char lValueType = pFile->FieldReadGetType();
        if (!lBinary || lValueType == 'D' || lValueType == 'F') {
            lParsed.mValue = float(pFile->FieldReadDouble());
        } else {
            lParsed.mInvalid = true;
            // The unexpected value stays unread; the skip at the start of the next round deals
            // with it.
            continue;
        }
        if (lBinary && pFile->FieldReadGetType() != 'C') {
            lParsed.mInvalid = true;
            continue;
        }
        const char lLetter = pFile->FieldReadCharacter();
        lParsed.mLetter = lLetter;
        bool lClampDue = false;
        if (lLetter == 'A' || lLetter == 'C' || lLetter == 'Z') {
            lKey.mFlags = KA::eInterpolationConstant;
            // The second letter exists from 4004 on. In binary its type is checked before anything
            // is consumed, so a key without the letter does not lose a later value. Any letter but
            // 'n' leaves the bit clear.
            if (v >= 4004 && !(lBinary && pFile->FieldReadGetType() != 'C') && pFile->FieldReadCharacter() == 'n')
                lKey.mFlags |= kPerKeyConstantNext;
            // Up to 4003, a cubic auto key followed by a constant or linear key gets 100 as its
            // next-left value.
            if (v <= 4003)
                PerKeySetLeftAuto(lKeys, k, 100.0f);
        } else if (lLetter == 'L') {
            lKey.mFlags = KA::eInterpolationLinear;
            if (v < 4004)
                PerKeySetLeftAuto(lKeys, k, 100.0f);
        } else if (lLetter == 'U') {
            lKey.mFlags = KA::eInterpolationCubic;
            if (!PerKeyReadCubic(*pFile, v, lKeys, k, lClampDue))
                lParsed.mInvalid = true;
        } else if (lLetter == 'B' || lLetter == 'H' || lLetter == 'I' || lLetter == 'O' || lLetter == 'R' ||
                   lLetter == 'T') {
            lKey.mFlags = KA::eInterpolationCubic;
            PerKeyReadLegacyCubic(*pFile, lLetter, lKeys, k);
        } else {
            lParsed.mInvalid = true;
        }
        // Times must rise strictly, measured against the last valid key and not the last one
        // parsed. With times 10, 5, 7 and 12, the keys at 5 and 7 are dropped and 12 is kept.
        if (lHaveValid && lParsed.mTime.Get() <= lLastValid.Get())
            lParsed.mInvalid = true;
        // Tested even when the key is already invalid, because its clamp letter must still be
        // consumed before the next key.
        if (lClampDue && v >= 4005 && !PerKeyReadClamp(*pFile, v, lKey))
            lParsed.mInvalid = true;
        if (!lParsed.mInvalid) {
            lHaveValid = true;
            lLastValid = lParsed.mTime;
        }
    }
    pFile->FieldReadEnd();
    // Damage is reported as an error on the file, but the keys that were read still join the
    // curve.
    if (int(lKeys.size()) < lCount || pFile->FieldReadGetRemain() > 0)
        pFile->GetError().SetLastErrorID(KPqxFile::eDamagedField);

    // The valid keys join the curve, sharing the previous key's record or the default one when
    // equal to it; invalid keys are dropped.
    int lValid = 0;
    for (const PerKeyParsed &lParsed : lKeys)
        lValid += lParsed.mInvalid ? 0 : 1;
    if (lValid < int(lKeys.size()))
        pFile->GetError().SetLastErrorID(KPqxFile::eDamagedField);
    // Keys beyond the room obtained are skipped in the loop below.
    const int lRoom = ReserveReadRoom(lValid);
    KA *lDefault = KFCurveGetDefaultAttribute();
    for (const PerKeyParsed &lParsed : lKeys) {
        if (lParsed.mInvalid || mKeyCount >= lRoom || !lDefault)
            continue;
        // The choice goes from cheapest to dearest: the previous key's record, the default record,
        // a new one. A run of equal keys thus needs a single record. If no new record can be had,
        // the key keeps its time and value but takes the default tangents.
        KA *lAttribute = nullptr;
        KA *lPrevious = mKeyCount > 0 ? Slot(mKeyCount - 1).mAttribute : lDefault;
        if (lPrevious->IsEqual(lParsed.mAttribute))
            lAttribute = lPrevious;
        else if (lDefault->IsEqual(lParsed.mAttribute))
            lAttribute = lDefault;
        else if ((lAttribute = KFCurveAllocAttribute()))
            lAttribute->CopyDescription(lParsed.mAttribute);
        else
            lAttribute = lDefault;
        AppendReadKey(lParsed.mTime, lParsed.mValue, lAttribute);
    }
    InvalidateCache();
    // One event for the first index and one for the last stand for the whole range, not one event
    // per key.
    if (mKeyCount > 0) {
        Notify(KFCurveEvent::eAdded, 0);
        Notify(KFCurveEvent::eAdded, mKeyCount - 1);
    }
    // The extrapolation is read after the keys, once the "Key" field is closed.
    ReadExtrapolation(pFile);
}

// Rewrites tangents in four passes whose order matters: each one tests modes that the passes
// before it may have changed. A record's data 0 is its key's right side and data 1 the next key's
// left side, so most decisions look at a pair of neighbours.
void KFCurve::ConvertTangentsBelow4000()
{
    const int n = mKeyCount;
    if (n == 0)
        return;
    // A pMode of 0 accepts any tangent mode, as needed for linear and constant keys. A slot
    // without a record matches nothing.
    const auto lIs = [this](int pIndex, uint32_t pInterpolation, uint32_t pMode) {
        const KA *lKey = Slot(pIndex).mAttribute;
        return lKey && lKey->GetInterpolation() == pInterpolation &&
               (pMode == 0 || lKey->GetTangentMode() == pMode);
    };
    const auto lCubicUserOrBreak = [&](int pIndex) {
        return lIs(pIndex, KA::eInterpolationCubic, KA::eTangentUser) ||
               lIs(pIndex, KA::eInterpolationCubic, KA::eTangentUser | KA::eTangentBreak);
    };
    // Key i with a cubic mode and data 0 and 1; TCB to user puts the default weights back.
    const auto lBecome = [this](int pIndex, uint32_t pMode, float pData0, float pData1) {
        // Records can be shared between keys, so the key first gets one of its own; editing in
        // place would change the others too. If that fails, the key stays as it is.
        KA *lKey = MakeKeyAttributeUnique(pIndex);
        if (!lKey)
            return;
        // Has to be read before the mode bits are replaced below.
        const bool lWasTcb = lKey->GetTangentMode() == KA::eTangentTcb;
        lKey->SetInterpolation(KA::eInterpolationCubic);
        lKey->mFlags = (lKey->mFlags & ~KA::eTangentModeMask) | pMode;
        lKey->mData[0] = pData0;
        lKey->mData[1] = pData1;
        if (lWasTcb && pMode != KA::eTangentTcb) {
            lKey->SetFixed(2, KA::cDefaultWeight);
            lKey->SetFixed(3, KA::cDefaultWeight);
        }
    };

    // 1. The last key: cubic auto.
    if (KA *lLast = MakeKeyAttributeUnique(n - 1)) {
        lLast->SetInterpolation(KA::eInterpolationCubic);
        lLast->mFlags = (lLast->mFlags & ~KA::eTangentModeMask) | KA::eTangentAuto;
    }
    // 2. From the last key down: the old meanings after TCB, user and constant keys.
    for (int k = n - 1; k >= 1; --k) {
        // Going down, key p has not been visited yet and still has its old meaning when key k is
        // judged by it.
        const int p = k - 1;
        const bool lAfterTcb = lIs(p, KA::eInterpolationCubic, KA::eTangentTcb);
        // After a TCB key the two sides of a user key no longer have to agree, so it gets the
        // break bit and keeps its values. A linear key in the same place takes its right
        // derivative for both.
        if (lIs(k, KA::eInterpolationCubic, KA::eTangentUser) && lAfterTcb) {
            const KA &lKey = *Slot(k).mAttribute;
            lBecome(k, KA::eTangentUser | KA::eTangentBreak, lKey.mData[0], lKey.mData[1]);
        } else if (lIs(k, KA::eInterpolationLinear, 0) && lAfterTcb) {
            const float lDerivative = GetKeyRightDerivative(k);
            lBecome(k, KA::eTangentUser | KA::eTangentBreak, lDerivative, lDerivative);
        } else if (lIs(k, KA::eInterpolationCubic, KA::eTangentAuto)) {
            // The derivative arriving at the next key. With five keys, key 4 takes 0, key 3 the
            // slope from 3 to 4, and key 2 the right derivative of key 3, which this pass has
            // already converted.
            const float d = k == n - 1 ? 0.0f : k == n - 2 ? float(KeySlope(k, n - 1)) : GetKeyRightDerivative(k + 1);
            // Copied by value, so the predecessor's numbers stay put while key k's record is
            // replaced and edited.
            const KA lBefore = *Slot(p).mAttribute;
            if (lCubicUserOrBreak(p)) {
                lBecome(k, KA::eTangentUser, lBefore.mData[1], d);
            } else if (lAfterTcb) {
                // The key briefly becomes a TCB key with its predecessor's tension, continuity and
                // bias, so that GetKeyLeftDerivative can work out the tangent those settings give.
                // The bias goes in separately because lBecome sets only data 0 and 1.
                lBecome(k, KA::eTangentTcb, lBefore.mData[0], lBefore.mData[1]);
                if (KA *lKey = MakeKeyAttributeUnique(k))
                    lKey->mWords[0] = lBefore.mWords[0];
                // The derivative is computed before lBecome runs, while the key is still TCB. A
                // last key skips this step and stays TCB.
                if (k + 1 < n)
                    lBecome(k, KA::eTangentUser, GetKeyLeftDerivative(k), d);
            } else if (lIs(p, KA::eInterpolationConstant, 0)) {
                lBecome(k, KA::eTangentUser, 0.0f, d);
            }
        }
    }
    // 3. From key 1 up: an auto key before a key that is not auto takes user derivatives.
    for (int j = 1; j < n; ++j) {
        // Going up matters here: in auto, auto, linear only the middle key becomes user. Key 0 was
        // tested while its neighbour was still auto and is not looked at again.
        if (lIs(j - 1, KA::eInterpolationCubic, KA::eTangentAuto) && !lIs(j, KA::eInterpolationCubic, KA::eTangentAuto)) {
            // Both derivatives are taken before key j - 1 changes, since they may depend on its
            // present mode.
            const float lRight = GetKeyRightDerivative(j - 1);
            const float lNext = GetKeyRightDerivative(j);
            lBecome(j - 1, KA::eTangentUser, lRight, lNext);
        }
    }
    // 4. From the last key down: a TCB key after a user key becomes user break.
    for (int m = n - 1; m >= 1; --m) {
        // Going down keeps the predecessor in its old mode for the test: in user, TCB, TCB only
        // the first TCB key changes. Going up would turn it into user break first and then convert
        // the second one as well.
        if (!lIs(m, KA::eInterpolationCubic, KA::eTangentTcb) || !lCubicUserOrBreak(m - 1))
            continue;
        const KA &lKey = *Slot(m).mAttribute;
        // Tension, continuity and bias are copied out here, because lBecome overwrites the data
        // and puts default weights in place of the bias.
        const double t = lKey.mData[0], c = lKey.mData[1];
        const double b = lKey.GetRawData(2);
        const float lRight = GetKeyRightDerivative(m);
        float lLeft = m + 1 < n ? GetKeyLeftDerivative(m + 1) : 0.0f;
        // If the next key is TCB, its own settings shape its left side and the curve's answer
        // stands. Otherwise the left side is worked out from this key's tension, continuity and
        // bias.
        if (m + 1 < n && !lIs(m + 1, KA::eInterpolationCubic, KA::eTangentTcb)) {
            // With a further key, the slopes on both sides of key m + 1 are blended: with all
            // three settings 0 and slopes 2 and 4, the result is (2 + 4) * 0.5 = 3. Without one,
            // the only slope is used and not halved, so slope 2 gives 2.
            if (m + 2 < n)
                lLeft = float(((1 + b) * (1 - c) * KeySlope(m, m + 1) + (1 + c) * (1 - b) * KeySlope(m + 1, m + 2)) *
                              (1 - t) * 0.5);
            else
                lLeft = float((1 - t) * (1 + b) * (1 - c) * KeySlope(m, m + 1));
        }
        lBecome(m, KA::eTangentUser | KA::eTangentBreak, lRight, lLeft);
    }
}

} // namespace pqxsdk_2012_0
