#pragma once
/// \file KPqxAmcBones.h
/// What an AMC read and write do to the bones of an ASF skeleton: the animation curves a read
/// keys, one frame's channel values turned into keys, the filters over the keyed curves, and the
/// channel values of a scene's nodes printed as one frame's bone lines. T stands for translation
/// in the rotation offset, R for rotation in the pre-rotation.

#include "system/KTime.h"

namespace pqxsdk_2012_0 {

class KPqxAmcFile;
class KPqxAsfBone;
class KPqxAsfSkeleton;
class KPqxMatrix;
class KPqxScene;

/// Centimetres per inch: ASF lengths are in inches over the skeleton's length unit.
inline constexpr double cAmcCentimetresPerInch = 2.54;

/// New curves "<bone>_tx", "_ty", "_tz" in the scene for a bone with a translation channel and
/// "_rx", "_ry", "_rz" for one with a rotation channel, down the whole tree.
void CreateBoneCurves(KPqxAsfBone *pBone, KPqxScene *pScene);
/// Keys the bone's curves at the time from the values of its channels, in channel order;
/// lengths are multiplied by the length scale and angles by the angle scale.
void ApplyFrame(KPqxAsfBone *pBone, const double *pValues, KTime pTime, double pLengthScale, double pAngleScale,
                bool pT, bool pR);
/// Down the whole tree: curves with fewer than two keys are destroyed (the node keeps its
/// static values); the others go through the import filters the process-wide settings choose.
void FilterBoneCurves(KPqxAsfBone *pBone);
/// Down the whole tree the bones let go of their curves, which stay with their container.
void ForgetBoneCurves(KPqxAsfBone *pBone);
/// One line per bone with channels, down from the bone, of the values of the curve nodes the
/// bone took from its node at the time. A global matrix puts the values in its frame; the
/// bone's children receive its scaling instead.
void PrintBoneValues(KPqxAmcFile &pFile, const KPqxAsfSkeleton &pSkeleton, KPqxAsfBone *pBone, KTime pTime,
                     const KPqxMatrix *pGlobal);

} // namespace pqxsdk_2012_0
