#include "vxCache/KPqxSampleConversion.h"

namespace pqxsdk_2012_0 {

namespace {

// The same loop twice: the compiler vectorises each for its instruction set, and the wider
// one is taken where the processor has it (a frame is far larger than the cost of the choice).
void WidenBaseline(const float *__restrict pFrom, double *__restrict pTo, size_t pCount)
{
    for (size_t i = 0; i < pCount; ++i)
        pTo[i] = double(pFrom[i]);
}

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void WidenAvx2(const float *__restrict pFrom, double *__restrict pTo, size_t pCount)
{
    for (size_t i = 0; i < pCount; ++i)
        pTo[i] = double(pFrom[i]);
}

bool HasAvx2()
{
    static const bool cHas = __builtin_cpu_supports("avx2");
    return cHas;
}
#endif

} // namespace

void KPqxWidenSamples(const float *pFrom, double *pTo, size_t pCount)
{
#if defined(__x86_64__) || defined(__i386__)
    if (HasAvx2()) {
        WidenAvx2(pFrom, pTo, pCount);
        return;
    }
#endif
    WidenBaseline(pFrom, pTo, pCount);
}

} // namespace pqxsdk_2012_0
