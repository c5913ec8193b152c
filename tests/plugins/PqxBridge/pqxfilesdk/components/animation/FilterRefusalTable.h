#pragma once
// A table of calls a filter must refuse: each answers false and leaves the code and text given,
// and the check after each row (that the curves are unchanged) holds.
#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>

namespace pqxsdk_2012_0::test {

struct FilterRefusal
{
    const char *mWhat;
    std::function<bool()> mApply;
    int mCode;
    const char *mText;
};

template <typename Filter, typename Check>
void ExpectFilterRefusals(const Filter &pFilter, std::initializer_list<FilterRefusal> pRows, Check pCheck)
{
    for (const FilterRefusal &r : pRows) {
        SCOPED_TRACE(r.mWhat);
        EXPECT_FALSE(r.mApply());
        EXPECT_EQ(pFilter.GetLastErrorID(), r.mCode);
        EXPECT_STREQ(pFilter.GetLastErrorString(), r.mText);
        pCheck();
    }
}

} // namespace pqxsdk_2012_0::test
