#pragma once
// The processor identification behind the exported feature tests, replaceable so that a
// processor that reports no feature leaf can be tested.

#include <cstdint>

namespace kalvex::detail {

/// The four registers of one CPUID leaf.
struct CpuidLeaf
{
    uint32_t m_iEax = 0;
    uint32_t m_iEbx = 0;
    uint32_t m_iEcx = 0;
    uint32_t m_iEdx = 0;
};

using CpuidReader = CpuidLeaf (*)(uint32_t iLeaf);

/// Bit iBit of ECX of leaf 1; false when leaf 0 reports no leaf beyond 0. True on processors
/// without CPUID, where these instruction sets have nothing to refuse.
bool ProcessorFeature(int iBit);
/// Installs a reader (null: the processor's) and returns the previous one.
CpuidReader SetCpuidReader(CpuidReader pReader);

constexpr int s_iSSE3Bit = 0;
constexpr int s_iSSE41Bit = 19;
constexpr int s_iSSE42Bit = 20;
constexpr int s_iAVXBit = 28;

} // namespace kalvex::detail
