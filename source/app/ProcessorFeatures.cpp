#include "ProcessorFeatures.h"

#include "app/CpuidReader.h"

#if defined(__x86_64__) || defined(__i386__)
#include <cpuid.h>
#endif

namespace kalvex::detail {
namespace {

#if defined(__x86_64__) || defined(__i386__)
CpuidLeaf ProcessorCpuid(uint32_t iLeaf)
{
    CpuidLeaf cLeaf;
    __cpuid(iLeaf, cLeaf.m_iEax, cLeaf.m_iEbx, cLeaf.m_iEcx, cLeaf.m_iEdx);
    return cLeaf;
}
constinit CpuidReader s_pCpuidReader = &ProcessorCpuid;
#else
constinit CpuidReader s_pCpuidReader = nullptr;
#endif

} // namespace

bool ProcessorFeature(int iBit)
{
    if (!s_pCpuidReader)
        return true; // no CPUID: these instruction sets do not apply, nothing to refuse
    if (s_pCpuidReader(0).m_iEax == 0)
        return false;
    return (s_pCpuidReader(1).m_iEcx >> iBit) & 1u;
}

CpuidReader SetCpuidReader(CpuidReader pReader)
{
    const CpuidReader pOld = s_pCpuidReader;
#if defined(__x86_64__) || defined(__i386__)
    s_pCpuidReader = pReader ? pReader : &ProcessorCpuid;
#else
    s_pCpuidReader = pReader;
#endif
    return pOld;
}

} // namespace kalvex::detail

bool hasSSE3()
{
    return kalvex::detail::ProcessorFeature(kalvex::detail::s_iSSE3Bit);
}

bool hasSSE41()
{
    return kalvex::detail::ProcessorFeature(kalvex::detail::s_iSSE41Bit);
}

bool hasSSE42()
{
    return kalvex::detail::ProcessorFeature(kalvex::detail::s_iSSE42Bit);
}

bool hasAVX256()
{
    return kalvex::detail::ProcessorFeature(kalvex::detail::s_iAVXBit);
}
