#pragma once
// The shared state of the tool entry tests: the service doubles, and an empty entry list,
// no falloff presets and global sizes of 25 before and after each test.

#include "NURBSCurve.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "support/ServiceFixture.h"

#include <gtest/gtest.h>

namespace kalvex::test {

struct BrushEntryFixture : testing::Test, ServiceFixture
{
    BrushEntryFixture() { Reset(); }
    ~BrushEntryFixture() { Reset(); }

    static void Reset()
    {
        Brush::DeleteAll();
        detail::SharedFalloffCurves().clear();
        Brush::s_fGlobalSize = 25.0f;
        Brush::s_fGlobalScreenSize = 25.0f;
    }

    /// The string ids of the list, in order.
    static QStringList Ids()
    {
        QStringList aIds;
        for (const ::Brush *pEntry : ::Brush::List())
            aIds << pEntry->StringID();
        return aIds;
    }
};

} // namespace kalvex::test
