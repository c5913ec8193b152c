/*
 * Compares the property's name with the three local transform names to choose a one-letter channel
 * name, passing other names through unchanged.
 */
#include "animation/KPqxPropertyCurveNodeName.h"

#include "core/properties/KPqxProperty.h"

namespace pqxsdk_2012_0 {

KString KPqxPropertyCurveNodeName(const KPqxProperty &pProperty)
{
    const KString lName = pProperty.GetName();
    if (lName == "Lcl Translation")
        return KString("T");
    if (lName == "Lcl Rotation")
        return KString("R");
    if (lName == "Lcl Scaling")
        return KString("S");
    return lName;
}

} // namespace pqxsdk_2012_0
