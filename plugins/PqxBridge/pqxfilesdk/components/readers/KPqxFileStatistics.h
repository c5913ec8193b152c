#pragma once
/// \file KPqxFileStatistics.h
/// The statistics record the readers fill while a file opens: every item added
/// is kept.

#include "readers/KPqxStatistics.h"

namespace pqxsdk_2012_0 {

class KPqxFileStatistics : public KPqxStatistics
{
public:
    /// Appends the item: true.
    bool AddItem(const KString &pName, int pCount) override
    {
        AppendItem(pName, pCount);
        return true;
    }
};

} // namespace pqxsdk_2012_0
