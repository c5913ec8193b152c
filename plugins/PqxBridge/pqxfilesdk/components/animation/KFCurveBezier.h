#pragma once
/// \file KFCurveBezier.h
/// The cubic Bezier of a curve segment (four control values) by de Casteljau in floats: its
/// value at s, and its last linear piece, whose difference is a third of the derivative in s.

namespace pqxsdk_2012_0 {

struct KFCurveBezierPiece
{
    float mFrom, mTo;
};

[[gnu::always_inline]] inline KFCurveBezierPiece KFCurveBezierLastPiece(const float *pControls, float pFraction)
{
    const float lA = pControls[0] + (pControls[1] - pControls[0]) * pFraction;
    const float lB = pControls[1] + (pControls[2] - pControls[1]) * pFraction;
    const float lC = pControls[2] + (pControls[3] - pControls[2]) * pFraction;
    return {lA + (lB - lA) * pFraction, lB + (lC - lB) * pFraction};
}

[[gnu::always_inline]] inline float KFCurveBezierAt(const float *pControls, float pFraction)
{
    const KFCurveBezierPiece lPiece = KFCurveBezierLastPiece(pControls, pFraction);
    return lPiece.mFrom + (lPiece.mTo - lPiece.mFrom) * pFraction;
}

} // namespace pqxsdk_2012_0
