#pragma once
/// \file KPqxAnimCurveFilterMatrixConverter.h
/// The matrix converter over animation curves, "FCurve Matrix Converter": re-expresses the
/// translation, rotation and scaling curve nodes of a transform after the matrices around them
/// change, as the curve library's converter does, through temporary curves "tmpDestT",
/// "tmpDestR" and "tmpDestS" in the curves' scene. The converted values at rest go into the
/// channel values.

#include "animation/KFCurveMatrixConversion.h"
#include "animation/KPqxAnimCurveFilter.h"

namespace pqxsdk_2012_0 {

class KPqxAnimCurveFilterMatrixConverter : public KPqxAnimCurveFilter, public KFCurveMatrixConversion
{
public:
    /// Identity sets, period 0, orders 0, the five options on, force off, the interval open.
    KPqxAnimCurveFilterMatrixConverter();

    const char *GetName() const override;
    /// Only transforms are converted: false for single curves, objects and stacks.
    bool NeedsApplyToCurve(KPqxAnimCurve &pCurve) override;
    bool NeedsApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool NeedsApplyToAnimStack(KPqxAnimStack *pStack) override;
    bool ApplyToCurve(KPqxAnimCurve &pCurve) override;
    bool ApplyToObject(KPqxObject *pObject, KPqxAnimStack *pStack) override;
    bool ApplyToAnimStack(KPqxAnimStack *pStack) override;
    /// Nine curves (translation, rotation and scaling, x, y, z each) from the rest values
    /// (0, 0, 0), (0, 0, 0) and (1, 1, 1), with the destination set as stored and no pass
    /// after; error 3 for another count.
    bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount) override;
    /// The same from the rest values given; they come back converted (the last sample's).
    bool ApplyToCurveArray(KPqxAnimCurve **pCurves, int pCount, KPqxVector4 &pTranslation, KPqxVector4 &pRotation,
                           KPqxVector4 &pScaling);
    /// The options back on, the interval open, every matrix of both sets counted as the
    /// identity again, no rotation curve node; the period, the orders and force stay.
    void Reset() override;

    /// Whether the three curve nodes are all given.
    virtual bool NeedsApplyToTransformCurveNodes(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                                                 KPqxAnimCurveNode *pScaling);
    /// Converts the first curve of every channel of the three nodes (a channel without one gets
    /// a new curve) through the inverted destination set and writes the converted rest values
    /// into the channels; a rotation node with a quaternion mode is sampled as a whole. Then the
    /// rotation is unrolled and resampled and constant keys reduced as the options say, and
    /// curves left without keys are disconnected and destroyed. False without a message for a
    /// null node; false with error 3 unless there are nine curves; false with error 1 when
    /// there is nothing to convert (the passes still run) or the conversion cannot run (nothing
    /// changes).
    virtual bool ApplyToTransformCurveNodes(KPqxAnimCurveNode *pTranslation, KPqxAnimCurveNode *pRotation,
                                            KPqxAnimCurveNode *pScaling);

private:
    /// The conversion of nine curves through temporary curves, destroyed afterwards; with
    /// pInvertDestination the destination set is inverted around it, once it is checked.
    bool Convert(KPqxAnimCurve *const pCurves[9], KPqxVector4 pValues[3], bool pInvertDestination);

    /// The rotation node of the current call when its quaternion mode is on; not owned.
    KPqxAnimCurveNode *mRotationCurveNode = nullptr;
};

} // namespace pqxsdk_2012_0
