#pragma once
/// \file DaeNumericLocale.h
/// While an object lives, the calling thread reads and writes numbers in the "C" locale; the
/// process locale and other threads are left alone.

#include <locale.h>

namespace pqxsdk_2012_0 {

class DaeNumericLocale
{
public:
    DaeNumericLocale()
    {
        const locale_t lCurrent = uselocale(locale_t(0));
        const locale_t lBase = duplocale(lCurrent);
        mLocale = lBase ? newlocale(LC_NUMERIC_MASK, "C", lBase) : locale_t(0);
        if (!mLocale) {
            if (lBase)
                freelocale(lBase);
            return;
        }
        mPrevious = uselocale(mLocale);
    }
    ~DaeNumericLocale()
    {
        if (!mLocale)
            return;
        uselocale(mPrevious);
        freelocale(mLocale);
    }
    DaeNumericLocale(const DaeNumericLocale &) = delete;
    DaeNumericLocale &operator=(const DaeNumericLocale &) = delete;

private:
    locale_t mLocale = locale_t(0);
    locale_t mPrevious = locale_t(0);
};

} // namespace pqxsdk_2012_0
