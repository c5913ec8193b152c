#include "ProcessorFeatures.h"
#include "app/CpuidReader.h"

#include <gtest/gtest.h>

namespace kalvex::test {

TEST(ProcessorFeatures, AgreeWithTheCompilersView)
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_cpu_init();
    EXPECT_EQ(hasSSE3(), bool(__builtin_cpu_supports("sse3")));
    EXPECT_EQ(hasSSE41(), bool(__builtin_cpu_supports("sse4.1")));
    EXPECT_EQ(hasSSE42(), bool(__builtin_cpu_supports("sse4.2")));
    // The compiler also asks the system whether it saves the AVX registers; the instruction
    // bit alone is what is tested here, and it is set whenever the compiler says yes.
    if (__builtin_cpu_supports("avx"))
    {
        EXPECT_TRUE(hasAVX256());
    }
#else
    GTEST_SKIP() << "no CPUID on this processor";
#endif
}

TEST(ProcessorFeatures, AProcessorWithoutTheFeatureLeafHasNone)
{
    // Leaf 0 says 0 is the highest leaf: whatever leaf 1 would hold is not asked.
    const detail::CpuidReader pPrevious = detail::SetCpuidReader([](uint32_t iLeaf) {
        return iLeaf == 0 ? detail::CpuidLeaf{} : detail::CpuidLeaf{0, 0, ~0u, ~0u};
    });
    EXPECT_FALSE(hasSSE3());
    EXPECT_FALSE(hasSSE41());
    EXPECT_FALSE(hasSSE42());
    EXPECT_FALSE(hasAVX256());
    // Leaf 1 with only SSE4.2 (bit 20) and AVX (bit 28).
    detail::SetCpuidReader([](uint32_t iLeaf) {
        return iLeaf == 0 ? detail::CpuidLeaf{1, 0, 0, 0} : detail::CpuidLeaf{0, 0, (1u << 20) | (1u << 28), 0};
    });
    EXPECT_FALSE(hasSSE3());
    EXPECT_FALSE(hasSSE41());
    EXPECT_TRUE(hasSSE42());
    EXPECT_TRUE(hasAVX256());
    detail::SetCpuidReader(pPrevious);
}

} // namespace kalvex::test
