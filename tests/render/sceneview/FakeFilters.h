#pragma once
// Viewport filters for the view's tests: a filter with a chosen requirement mask that counts
// its runs and its deletions, and the same under registered class names, each registered the
// first time its `StaticClass` is called (never at load), so the process's registry holds no
// filter class until a test asks for one.

#include "ClassDesc.h"
#include "ViewPortFilter.h"

#include <functional>

namespace kalvex::test {

class FakeFilter : public ViewPortFilter
{
public:
    ~FakeFilter() override { ++s_iDeleted; }
    int Requirement() const override { return m_iMask; }
    void Process(ViewPortState &cState) override
    {
        ++m_iRuns;
        m_cSeen = cState;
        if (m_fProcess)
            m_fProcess(cState);
    }

    int m_iMask = 0;
    int m_iRuns = 0;
    ViewPortState m_cSeen;
    std::function<void(ViewPortState &)> m_fProcess;
    static inline int s_iDeleted = 0;
};

/// A fake filter registered under the name of the template argument.
template <const char *pName>
class NamedFakeFilter : public FakeFilter
{
public:
    static const ClassDesc *StaticClass()
    {
        static ClassDesc s_cClass(ViewPortFilter::StaticClass(), ViewPortFilter::StaticClass(), QLatin1String(pName),
                                  QLatin1String(pName), &CreateInstancesOf<NamedFakeFilter>, 0, 0);
        return &s_cClass;
    }
    const ClassDesc *RuntimeClass() const override { return StaticClass(); }
};

inline constexpr char s_aAmbishade[] = "Ambishade";
inline constexpr char s_aExposurefx[] = "Exposurefx";
inline constexpr char s_aSSS[] = "SSSViewPortFilter";
using AmbishadeFilter = NamedFakeFilter<s_aAmbishade>;
using ExposurefxFilter = NamedFakeFilter<s_aExposurefx>;
using SSSFilter = NamedFakeFilter<s_aSSS>;

} // namespace kalvex::test
