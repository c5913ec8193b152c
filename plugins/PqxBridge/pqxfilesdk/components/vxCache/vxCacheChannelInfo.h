#pragma once
/// \file vxCacheChannelInfo.h
/// What a cache description says about one channel.

#include "iff/VLIB/vxWString.h"

namespace pqxsdk_2012_0 {

struct vxCacheChannelInfo
{
    vxUtil::WString name;
    int dataType = 0;
    vxUtil::WString interpretation;
    /// 0 regular, 1 irregular.
    int samplingType = 0;
    int samplingRate = 0;
    int startTime = 0;
    int endTime = 0;
};

} // namespace pqxsdk_2012_0
