/*
 * Resamples nine translation, rotation and scaling curves at a fixed period, rebuilding each
 * sample's transform through the source matrices and splitting it again through the destination
 * matrices. ConvertCurves finds the interval, has ConvertSample compose and decompose at each
 * time, and collects the keys in temporaries before copying them over the inputs. The destination
 * set must hold inverses by then, and CheckConversion must have passed, since the period is
 * divided by without a test. Composing may switch on mReplaceTranslation, which the final copy
 * reads, and the rotation of one sample is handed on to the next.
 */
#include "animation/KFCurveMatrixConversion.h"

#include "animation/KFCurve.h"
#include "animation/KFCurveEulerContinuity.h"
#include "core/math/KPqxRotationOrder.h"
#include "fileio/KPqxError.h"
#include "system/KPqxAffineMatrixCompose.h"

#include <cmath>

namespace pqxsdk_2012_0 {

namespace {

using KA = KFCurveKeyAttribute;

KPqxAffineMatrix Diagonal(double x, double y, double z)
{
    KPqxAffineMatrix lMatrix;
    lMatrix.At(0, 0) = x;
    lMatrix.At(1, 1) = y;
    lMatrix.At(2, 2) = z;
    return lMatrix;
}

/// The pure XYZ rotation of the angles a matrix's normalized rows give.
KPqxAffineMatrix NormalizedRotation(const KPqxMatrix &pMatrix)
{
    KPqxAffineMatrix lRotation;
    lRotation.SetEulerXYZ(pMatrix.GetEulerAnglesNormalized());
    return lRotation;
}

// Points are row vectors here, so the translation sits in row 3.
KPqxVector4 TranslationOf(const KPqxMatrix &pMatrix)
{
    return KPqxVector4(pMatrix.Get(3, 0), pMatrix.Get(3, 1), pMatrix.Get(3, 2), 0.0);
}

/// A scaling component the rotation cannot be read through.
bool IsDegenerateScale(double pScale)
{
    // The finite test matters because the decomposition can divide by a zero scale and return
    // infinity or NaN.
    return !std::isfinite(pScale) || std::fabs(pScale) < 1e-12;
}

/// The kind a sample takes from the key its time falls on or after: cubic auto without one,
/// and an unusual tangent mode read as auto.
uint32_t SampleKind(KFCurve &pCurve, KTime pTime, uint32_t &outTangentMode)
{
    uint32_t lInterpolation = KA::eInterpolationCubic;
    outTangentMode = KA::eTangentAuto;
    // The cast drops any fraction, so a position of 2.6 picks key 2; an index outside the keys
    // keeps the cubic auto defaults.
    const int lKey = int(pCurve.FindKey(pTime));
    if (lKey >= 0 && lKey < pCurve.GetKeyCount()) {
        lInterpolation = pCurve.GetKeyInterpolation(lKey);
        const uint32_t lMode = pCurve.GetKeyTangentMode(lKey) & KA::eTangentModeMask;
        // Only these five combinations pass through; TCB with break, for instance, is read as
        // auto.
        const bool lKnown = lMode == KA::eTangentAuto || lMode == KA::eTangentTcb || lMode == KA::eTangentUser ||
                            lMode == (KA::eTangentAuto | KA::eTangentBreak) ||
                            lMode == (KA::eTangentUser | KA::eTangentBreak);
        outTangentMode = lKnown ? lMode : uint32_t(KA::eTangentAuto);
    }
    return lInterpolation;
}

} // namespace

MatrixSet::MatrixSet()
{
    MarkAllIdentity();
}

bool MatrixSet::Set(int pSlot, const KPqxAffineMatrix &pMatrix)
{
    if (pSlot < 0 || pSlot >= kMatrixCount)
        return false;
    mMatrices[pSlot] = pMatrix;
    // A matrix within the tolerance is stored but skipped by the chains: a lone translation of
    // 1e-7 has no effect.
    mIdentity[pSlot] = pMatrix.Compare(KPqxAffineMatrix(), 1e-6) == 0;
    // Putting the identity back into a slot does not set mAllIdentity again, so the decomposition
    // then takes its general path, with that slot skipped.
    if (!mIdentity[pSlot])
        mAllIdentity = false;
    return !mIdentity[pSlot];
}

const KPqxAffineMatrix &MatrixSet::Get(int pSlot) const
{
    // A static identity gives the returned reference something that outlives the call.
    static const KPqxAffineMatrix sIdentity;
    return pSlot >= 0 && pSlot < kMatrixCount ? mMatrices[pSlot] : sIdentity;
}

bool MatrixSet::IsIdentity(int pSlot) const
{
    return pSlot < 0 || pSlot >= kMatrixCount || mIdentity[pSlot];
}

void MatrixSet::MarkAllIdentity()
{
    for (bool &lIdentity : mIdentity)
        lIdentity = true;
    mAllIdentity = true;
}

// The flags need no update, as the inverse of an identity is an identity. Calling it a second time
// turns the inverses back, which is how a conversion restores the destination set.
void MatrixSet::InvertInPlace()
{
    if (mAllIdentity)
        return;
    for (int i = 0; i < kMatrixCount; ++i)
        if (!mIdentity[i])
            KPqxAffineMatrix::InverseOrthogonal(mMatrices[i], mMatrices[i]);
}

bool MatrixSet::Equals(const MatrixSet &pOther) const
{
    for (int i = 0; i < kMatrixCount; ++i)
        if (mMatrices[i].Compare(pOther.mMatrices[i], 1e-6) != 0)
            return false;
    return true;
}

bool MatrixSet::HasSingularMatrix() const
{
    for (int i = 0; i < kMatrixCount; ++i) {
        if (mIdentity[i])
            continue;
        for (int r = 0; r < 3; ++r) {
            const double lLength = std::sqrt(mMatrices[i].Get(r, 0) * mMatrices[i].Get(r, 0) +
                                             mMatrices[i].Get(r, 1) * mMatrices[i].Get(r, 1) +
                                             mMatrices[i].Get(r, 2) * mMatrices[i].Get(r, 2));
            // Written as a negated comparison so that a NaN length also counts as singular.
            if (!(lLength >= 1e-12))
                return true;
        }
    }
    return false;
}

KFCurveMatrixConversion::KFCurveMatrixConversion()
{
    ResetConversion();
}

void KFCurveMatrixConversion::ResetConversion()
{
    mAlignToPeriod = true;
    mApplyUnroll = true;
    mApplyConstantKeyReducer = true;
    mLastKeyAtStop = true;
    mReplaceTranslation = true;
    mSource.MarkAllIdentity();
    mDestination.MarkAllIdentity();
}

// Builds the product from the innermost matrix (Local) to the outermost (Global), each factor
// appended on the right. Slots flagged identity are left out, while the sample's own scaling,
// rotation and translation always take part.
KPqxAffineMatrix KFCurveMatrixConversion::ComposeSourceTransform(const KPqxVector4 &pTranslation,
                                                                 const KPqxVector4 &pRotation,
                                                                 const KPqxVector4 &pScaling)
{
    KPqxAffineMatrix lT, lR;
    for (int c = 0; c < 3; ++c)
        lT.At(3, c) = pTranslation[c];
    const KPqxAffineMatrix lS = Diagonal(pScaling[0], pScaling[1], pScaling[2]);
    const double lAngles[3] = {pRotation[0], pRotation[1], pRotation[2]};
    KPqxRotationOrder(mSourceOrder).EulerToMatrix(lAngles, lR);

    const MatrixSet &M = mSource;
    KPqxAffineMatrix W;
    const auto Step = [&](int pSlot, bool pInverse = false) {
        if (!M.IsIdentity(pSlot))
            W = KPqxAffineMatrixThen(W, pInverse ? KPqxAffineMatrixInverted(M.Get(pSlot)) : M.Get(pSlot));
    };
    Step(Local);
    // The inverse pivot before the scaling and the pivot after it keep the pivot point fixed: with
    // a pivot at x = 10 and a scale of 2, x = 12 becomes 2, then 4, then 14, while 10 stays 10.
    // The rotation pivot works the same way.
    Step(ScalingPivot, true);
    Step(PostScaling);
    W = KPqxAffineMatrixThen(W, lS);
    Step(PreScaling);
    Step(ScalingPivot);
    Step(RotationPivot, true);
    Step(PostRotation);
    W = KPqxAffineMatrixThen(W, lR);
    Step(PreRotation);
    Step(RotationPivot);
    if (!M.IsIdentity(Offset)) {
        // The offset as the rotation block turns it; only its translation counts.
        KPqxAffineMatrix e = !M.IsIdentity(PreRotation)         ? M.Get(PreRotation)
                             : !M.IsIdentity(OffsetPreRotation) ? M.Get(OffsetPreRotation)
                                                                 : KPqxAffineMatrix();
        e = KPqxAffineMatrixThen(lR, e);
        if (!M.IsIdentity(PostRotation))
            e = KPqxAffineMatrixThen(M.Get(PostRotation), e);
        else if (!M.IsIdentity(OffsetPostRotation))
            e = KPqxAffineMatrixThen(M.Get(OffsetPostRotation), e);
        e = KPqxAffineMatrixThen(M.Get(Offset), e);
        // The rotation is already in W, so the 3×3 part is reset to keep it from being applied
        // twice. An offset of (1, 0, 0) under a 90 degree turn about z thus adds just the movement
        // (0, 1, 0).
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c)
                e.At(r, c) = r == c ? 1.0 : 0.0;
        W = KPqxAffineMatrixThen(W, e);
    }
    // With a pivot or an offset, rotation and scaling also move the origin, so the old translation
    // curves would no longer fit. The first converted sample sets this, in time for the copy that
    // ends ConvertCurves.
    if (!M.IsIdentity(Offset) || !M.IsIdentity(RotationPivot) || !M.IsIdentity(ScalingPivot))
        mReplaceTranslation = true;
    Step(PostTranslation);
    W = KPqxAffineMatrixThen(W, lT);
    Step(PreTranslation);
    Step(Global);
    return W;
}

void KFCurveMatrixConversion::DecomposeDestinationTransform(const KPqxAffineMatrix &pTransform,
                                                            KPqxVector4 &outTranslation, KPqxVector4 &outRotation,
                                                            KPqxVector4 &outScaling) const
{
    const MatrixSet &D = mDestination;
    // Zero maps to zero, so a flattened axis gives a zero row here instead of infinities.
    const auto Reciprocal = [](double v) { return v != 0.0 ? 1.0 / v : 0.0; };
    // Without destination matrices the parts are read straight off: dividing each row by its
    // length leaves the rotation, so a first row of length 2 is multiplied by 0.5.
    if (D.IsAllIdentity()) {
        outScaling = pTransform.ComputeScaling();
        const KPqxAffineMatrix r = KPqxAffineMatrixThen(
            Diagonal(Reciprocal(outScaling[0]), Reciprocal(outScaling[1]), Reciprocal(outScaling[2])), pTransform);
        outRotation = r.GetEulerAnglesNormalized();
        outTranslation = TranslationOf(pTransform);
        return;
    }
    const auto OrIdentity = [&](int pSlot) { return D.IsIdentity(pSlot) ? KPqxAffineMatrix() : D.Get(pSlot); };
    const auto After = [&](KPqxAffineMatrix &pMatrix, int pSlot) {
        if (!D.IsIdentity(pSlot))
            pMatrix = KPqxAffineMatrixThen(pMatrix, D.Get(pSlot));
    };

    // The outer matrices come off outermost first: the global one, then the pre-translation.
    KPqxAffineMatrix s = OrIdentity(PostScaling);
    // On the inner side Local must stand next to the transform, so that its inverse cancels first
    // and the one of PostScaling after it.
    After(s, Local);
    s = KPqxAffineMatrixThen(s, pTransform);
    After(s, Global);
    After(s, PreTranslation);

    // The scaling the inner matrices add, read through the inverses the set holds.
    double f[3] = {1.0, 1.0, 1.0};
    // A pre-scaling of 2 is held as its inverse with scale 0.5, whose reciprocal brings f back to
    // 2; a total scale of 6 then leaves 6 / 2 = 3 for the scaling curve.
    for (int k : {PreScaling, PostRotation, PreRotation, PostTranslation})
        if (!D.IsIdentity(k)) {
            const KPqxVector4 lScale = D.Get(k).ComputeScaling();
            for (int c = 0; c < 3; ++c)
                f[c] *= Reciprocal(lScale[c]);
        }
    const KPqxVector4 g = s.ComputeScaling();
    // A zero in f makes this infinite or NaN, which ConvertSample catches and answers by holding
    // the previous rotation.
    const KPqxAffineMatrix G = Diagonal(g[0] / f[0], g[1] / f[1], g[2] / f[2]);
    outScaling = G.ComputeScaling();

    // Cancels, from the inside out, the sample's scaling, the pre-scaling and the post-rotation,
    // leaving the rotation, pre-rotation, post-translation and translation in s.
    KPqxAffineMatrix p = OrIdentity(PostRotation);
    After(p, PreScaling);
    p = KPqxAffineMatrixThen(p, Diagonal(Reciprocal(G.Get(0, 0)), Reciprocal(G.Get(1, 1)), Reciprocal(G.Get(2, 2))));
    s = KPqxAffineMatrixThen(p, s);

    // The set holds the inverses already: the rotation of [D2 → D3] undoes the pre-rotation and
    // the post-translation's turn together, the same chain that takes the translation apart.
    p = OrIdentity(PostTranslation);
    After(p, PreRotation);
    KPqxAffineMatrix q = NormalizedRotation(p);
    const KPqxAffineMatrix m = NormalizedRotation(s);
    KPqxMatrix::Multiply3x3(q, q, m);
    outRotation = q.GetEulerAngles();

    // Adding the inverse of the rotation just found to p cancels everything in s ahead of the
    // translation, so row 3 is the translation itself.
    p = KPqxAffineMatrixThen(p, KPqxAffineMatrixInverted(q));
    s = KPqxAffineMatrixThen(p, s);
    outTranslation = TranslationOf(s);
}

// The outputs are written only when some curve has keys; on false they must not be read.
bool KFCurveMatrixConversion::GetConversionInterval(KFCurve *const pCurves[9], KTime pFilterStart,
                                                    KTime pFilterStop, KTime &outStart, KTime &outStop) const
{
    bool lAny = false;
    for (int i = 0; i < 9; ++i) {
        const int lCount = pCurves[i]->GetKeyCount();
        if (lCount == 0)
            continue;
        const KTime lFirst = pCurves[i]->GetKeyTime(0), lLast = pCurves[i]->GetKeyTime(lCount - 1);
        if (!lAny || lFirst < outStart)
            outStart = lFirst;
        if (!lAny || lLast > outStop)
            outStop = lLast;
        lAny = true;
    }
    if (!lAny)
        return false;
    if (pFilterStop < outStop)
        outStop = pFilterStop;
    if (pFilterStart > outStart)
        outStart = pFilterStart;
    // The division truncates toward zero: with a period of 10 ticks a start of 37 becomes 30, and
    // -37 becomes -30. The period is tested because CheckConversion calls this before it has
    // refused a period of zero.
    if (mAlignToPeriod && mPeriod.Get() > 0)
        outStart = KTime((outStart.Get() / mPeriod.Get()) * mPeriod.Get());
    return true;
}

bool KFCurveMatrixConversion::CheckConversion(KFCurve *const pCurves[9], KTime pFilterStart, KTime pFilterStop,
                                              KPqxError &pError) const
{
    if (mSource.HasSingularMatrix() || mDestination.HasSingularMatrix()) {
        pError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, Singular matrix.");
        return false;
    }
    KTime lStart, lStop;
    // Without keys nothing is sampled, so the period and the sample count do not matter.
    if (!GetConversionInterval(pCurves, pFilterStart, pFilterStop, lStart, lStop))
        return true;
    if (mPeriod.Get() <= 0) {
        pError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, Invalid resampling period.");
        return false;
    }
    // Computed in doubles, since subtracting far-apart tick values could overflow 64-bit integers.
    // Ten seconds at 1/30 second give 300.
    const double lSamples = (double(lStop.Get()) - double(lStart.Get())) / double(mPeriod.Get());
    if (lSamples > double(mMaxSampleCount)) {
        pError.SetLastErrorWithText(eLeftUnchanged, "MatrixConverter, Too many samples.");
        return false;
    }
    return true;
}

void KFCurveMatrixConversion::ConvertSample(const double pValues[9], const KPqxVector4 &pPreviousRotation,
                                            double outValues[9])
{
    const KPqxAffineMatrix W =
        ComposeSourceTransform(KPqxVector4(pValues[0], pValues[1], pValues[2], 0.0),
                               KPqxVector4(pValues[3], pValues[4], pValues[5], 0.0),
                               KPqxVector4(pValues[6], pValues[7], pValues[8], 0.0));
    KPqxVector4 T, R, S;
    DecomposeDestinationTransform(W, T, R, S);
    if (IsDegenerateScale(S[0]) || IsDegenerateScale(S[1]) || IsDegenerateScale(S[2])) {
        // No rotation can be read through a flattened axis: the previous one holds.
        R = pPreviousRotation;
    } else if (mDestinationOrder != 0) {
        KPqxMatrix lRotation;
        lRotation.SetEulerXYZ(R);
        double lAngles[3];
        KPqxRotationOrder(mDestinationOrder).MatrixToEuler(lRotation, lAngles);
        R = KPqxVector4(lAngles[0], lAngles[1], lAngles[2], 0.0);
    }
    for (int c = 0; c < 3; ++c) {
        outValues[c] = T[c];
        outValues[3 + c] = R[c];
        outValues[6 + c] = S[c];
    }
}

void KFCurveMatrixConversion::ConvertCurves(KFCurve *const pCurves[9], KFCurve *const pTemporaries[9],
                                            KTime pFilterStart, KTime pFilterStop, KPqxVector4 pValues[3],
                                            bool pSetDefaults, const RotationSampler &pRotationSampler)
{
    double lInitial[9], lConverted[9];
    for (int i = 0; i < 9; ++i)
        lInitial[i] = pValues[i / 3][i % 3];
    // Converts the initial values even when no curve has keys, in which case they are what the
    // caller gets back. Index 5, for example, is vector 1, component 2: rotation z.
    ConvertSample(lInitial, KPqxVector4(0, 0, 0, 0), lConverted);
    if (pSetDefaults)
        for (int i = 0; i < 9; ++i)
            pTemporaries[i]->SetDefaultValue(float(lConverted[i]));
    for (int i = 0; i < 9; ++i)
        pValues[i / 3][i % 3] = lConverted[i];

    KTime lStart, lStop;
    if (GetConversionInterval(pCurves, pFilterStart, pFilterStop, lStart, lStop)) {
        const double lPeriodSeconds = mPeriod.ToSeconds();
        KTime lTolerance;
        // Keeps a regular sample from landing just before the stop: with a period of 100 ticks and
        // a stop of 1001, the loop ends before 1000 and only the key at the stop follows 900.
        lTolerance.SetSeconds(lPeriodSeconds * 0.025);
        // One second at 1/30 second gives 30 + 2 - 0.0008, cut to 31: thirty regular samples and
        // the last one. At least one key is reserved, as the last sample is taken in every case.
        const int lRoom =
            int((lStop.ToSeconds() - lStart.ToSeconds()) / lPeriodSeconds + 2.0 - 0.025 * lPeriodSeconds);
        for (int i = 0; i < 9; ++i) {
            pTemporaries[i]->ReserveKeys(lRoom > 0 ? lRoom : 1);
            pTemporaries[i]->BeginKeyModify();
        }

        double lPrevious[9] = {};
        // The last continuous angles in the destination order. They are both the reference for the
        // next sample's closest equivalent and the rotation held while a scaling axis is
        // flattened.
        double lRotation[3] = {0.0, 0.0, 0.0};
        int lSearch[9] = {};
        int lKey = 0;
        const auto Sample = [&](KTime t) {
            double lValues[9];
            uint32_t lInterpolation[9], lMode[9];
            for (int i = 0; i < 9; ++i) {
                lValues[i] = pCurves[i]->Evaluate(t, &lSearch[i]);
                lInterpolation[i] = SampleKind(*pCurves[i], t, lMode[i]);
            }
            // Only the three angles are replaced; interpolation and tangent modes still come from
            // the rotation curves.
            if (pRotationSampler)
                pRotationSampler(t, &lValues[3]);
            double lOut[9];
            ConvertSample(lValues, KPqxVector4(lRotation[0], lRotation[1], lRotation[2], 0.0), lOut);
            for (int i = 0; i < 9; ++i) {
                KFCurveKeyRecord lRecord;
                lRecord.Set(t, float(lOut[i]), lInterpolation[i], lMode[i], 0.0f, 0.0f, 0, KA::cUnsetWeight,
                            KA::cUnsetWeight, 0.0f, 0.0f);
                pTemporaries[i]->AddKey(t, lRecord);
            }
            double lContinuous[3];
            KFCurveClosestEquivalentEulerByOrder(mDestinationOrder, lContinuous, &lOut[3], lRotation);
            for (int c = 0; c < 3; ++c)
                lOut[3 + c] = lRotation[c] = lContinuous[c];
            // The straight slope between two samples becomes the right tangent of the earlier key
            // and the left tangent of this one: 10 to 13 over a period of 0.1 seconds gives 30 per
            // second. The first sample has no predecessor. Samples come in rising time with one
            // key each, so lKey is also the key index.
            if (lKey > 0)
                for (int i = 0; i < 9; ++i)
                    if (lInterpolation[i] == KA::eInterpolationCubic &&
                        (lMode[i] & (KA::eTangentUser | KA::eTangentBreak)) != 0) {
                        const float lSlope = float((lOut[i] - lPrevious[i]) / lPeriodSeconds);
                        pTemporaries[i]->SetKeyRightDerivative(lKey - 1, lSlope);
                        pTemporaries[i]->SetKeyLeftDerivative(lKey, lSlope);
                    }
            for (int i = 0; i < 9; ++i)
                lPrevious[i] = lOut[i];
            ++lKey;
        };
        KTime t = lStart;
        while (t < lStop - lTolerance) {
            Sample(t);
            t = t + mPeriod;
        }
        // With a period of 100 ticks, a start of 0 and a stop of 950, the regular keys end at 900
        // and this one falls on 950, or on 1000 when mLastKeyAtStop is off.
        Sample(mLastKeyAtStop ? lStop : t);
        for (int i = 0; i < 9; ++i)
            pTemporaries[i]->EndKeyModify();
        for (int i = 0; i < 9; ++i)
            pValues[i / 3][i % 3] = lPrevious[i];
    }

    // The inputs may be overwritten only now, since every sample above reads them. Starting at 3
    // leaves the translation curves as they were.
    for (int i = mReplaceTranslation ? 0 : 3; i < 9; ++i)
        pCurves[i]->CopyFrom(*pTemporaries[i], true);
}

} // namespace pqxsdk_2012_0
