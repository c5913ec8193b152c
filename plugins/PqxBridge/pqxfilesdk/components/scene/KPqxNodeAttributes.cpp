#include "scene/KPqxNodeAttributes.h"

namespace pqxsdk_2012_0 {

const char *KPqxSkeleton::GetTypeName() const
{
    static const char *const cNames[] = {"Root", "Limb", "LimbNode"};
    return mType >= eRoot && mType <= eLimbNode ? cNames[mType] : "Root";
}

} // namespace pqxsdk_2012_0
