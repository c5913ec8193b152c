/*
 * Carries the x, y and z rest values between a vector and the first three channels of a curve
 * node, one double per channel.
 */
#include "animation/KPqxAnimCurveFilters.h"

#include "animation/KPqxAnimCurves.h"

namespace pqxsdk_2012_0 {

KPqxVector4 KPqxGetTransformChannels(const KPqxAnimCurveNode &pNode)
{
    KPqxVector4 lValues(0, 0, 0, 0);
    for (int i = 0; i < 3; ++i)
        lValues[i] = pNode.GetChannel(i).Get<double>(ePqxDouble);
    return lValues;
}

void KPqxSetTransformChannels(KPqxAnimCurveNode &pNode, const KPqxVector4 &pValues)
{
    for (int i = 0; i < 3; ++i)
        pNode.SetChannelValue(i, pValues[i]);
}

} // namespace pqxsdk_2012_0
