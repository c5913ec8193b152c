#include "3ds/KPqx3dsFrameTime.h"

namespace pqxsdk_2012_0 {

KTime KPqx3dsFrameTime(int32_t pFrame)
{
    static const int64_t cTicksPerFrame = [] {
        KTime lFrame;
        lFrame.SetTime(0, 0, 0, 1, 0, kPqx3dsFrameTimeMode);
        return lFrame.Get();
    }();
    return KTime(int64_t(pFrame) * cTicksPerFrame);
}

} // namespace pqxsdk_2012_0
