// Byte counts as the log writes them, the memory status report from known and from real
// figures, and the memory the registry still allows.
#include "Kernel.h"
#include "app/MemoryStatus.h"
#include "foundation/MemoryAccount.h"
#include "support/LogCapture.h"
#include "support/MemoryLimit.h"

#include <QtCore/QRegularExpression>

#include <gtest/gtest.h>

namespace kalvex::test {
namespace {

// Both units are signed like the byte counts in the table below; the status fields are unsigned,
// hence the casts to uint64_t.
constexpr long long s_iMiB = 1LL << 20;
constexpr long long s_iGiB = 1LL << 30;

// 16 GiB of which 4 available, 128 TiB of address space with 100 GiB mapped, 2 GiB swap
// with 512 MiB free.
detail::MemoryStatus KnownStatus()
{
    detail::MemoryStatus cStatus;
    cStatus.m_iTotalPhysical = 16 * uint64_t(s_iGiB);
    cStatus.m_iAvailablePhysical = 4 * uint64_t(s_iGiB);
    cStatus.m_iTotalVirtual = uint64_t(1) << 47;
    cStatus.m_iAvailableVirtual = (uint64_t(1) << 47) - 100 * uint64_t(s_iGiB);
    cStatus.m_iTotalPageFile = 2 * uint64_t(s_iGiB);
    cStatus.m_iAvailablePageFile = 512 * uint64_t(s_iMiB);
    // Matches the physical figures: 12 of 16 GiB are in use, which is 75%.
    cStatus.m_iLoad = 75;
    return cStatus;
}

// Replaces the source of the figures for one scope and then puts the previous one back, so the
// test on real figures is not affected.
struct KnownMemorySource
{
    KnownMemorySource() { m_pPrevious = detail::SetMemoryStatusSource(&KnownStatus); }
    ~KnownMemorySource() { detail::SetMemoryStatusSource(m_pPrevious); }
    detail::MemoryStatusSource m_pPrevious;
};

} // namespace

// A unit starts at half its size: 511 stays in bytes, 512 becomes 0.5 KB. Two significant digits
// turn larger numbers into exponent form: 524287 bytes are just under 512 KB and print as 5.1e+02
// KB, while one byte more is half a megabyte and prints as 0.5 MB.
TEST(FormatMemorySize, UnitsFromHalfAUnitWithTwoSignificantDigits)
{
    const struct
    {
        long long iBytes;
        const char *pText;
    } aCases[] = {
        {0, "0 bytes"},
        {511, "511 bytes"},
        {512, "0.5 KB"},
        {524287, "5.1e+02 KB"},
        {524288, "0.5 MB"},
        {3 * s_iMiB, "3 MB"},
        {150 * s_iMiB, "1.5e+02 MB"},
        {536870912, "0.5 GB"},
        {3 * s_iGiB / 2, "1.5 GB"},
    };
    for (const auto &cCase : aCases)
        EXPECT_EQ(detail::FormatMemorySize(cCase.iBytes).toStdString(), cCase.pText) << cCase.iBytes;
}

TEST(LogMemoryStatus, CompactLineAndFullBlockFromKnownFigures)
{
    KnownMemorySource cSource;
    LogCapture cLog;
    Kernel()->LogMemoryStatus(true);
    EXPECT_EQ(cLog.Text().toStdString(), "Memory: 4 GB/16 GB, 75%\n");
    cLog.Clear();
    Kernel()->LogMemoryStatus(false);
    // 2^47 bytes are 131072 GB, and 100 GB less is 130972. Both round to 1.3e+05, so the two
    // virtual figures look alike.
    EXPECT_EQ(cLog.Text().toStdString(), "=============== MEMORY STATUS (free/total) ===============\n"
                                         "4 GB / 16 GB physical memory\n"
                                         "1.3e+05 GB / 1.3e+05 GB virtual memory\n"
                                         "0.5 GB / 2 GB page file\n"
                                         "Memory load: 75%\n"
                                         "=================================================\n");
}

TEST(LogMemoryStatus, ThisMachineGivesPlausibleFigures)
{
    const detail::MemoryStatus cStatus = detail::ReadSystemMemoryStatus();
    EXPECT_GT(cStatus.m_iTotalPhysical, 0u);
    EXPECT_LE(cStatus.m_iAvailablePhysical, cStatus.m_iTotalPhysical);
    EXPECT_GT(cStatus.m_iAvailableVirtual, 0u);
    // Strictly less, because the running process has itself mapped part of its address space.
    EXPECT_LT(cStatus.m_iAvailableVirtual, cStatus.m_iTotalVirtual);
    // Equality is allowed for a machine without swap, where both figures are 0.
    EXPECT_LE(cStatus.m_iAvailablePageFile, cStatus.m_iTotalPageFile);
    EXPECT_GE(cStatus.m_iLoad, 0);
    EXPECT_LE(cStatus.m_iLoad, 100);
    LogCapture cLog;
    Kernel()->LogMemoryStatus(true);
    Kernel()->LogMemoryStatus(false);
    // Covers plain, decimal and exponent numbers such as 1.3e+05, and bytes for a figure of 0.
    const QString sSize = QStringLiteral("[0-9.e+]+ (bytes|KB|MB|GB)");
    // arg() replaces every %1 with the size pattern and leaves the other percent signs, which no
    // digit follows, as they are.
    const QRegularExpression cExpected(QStringLiteral("^Memory: %1/%1, [0-9]+%\\n"
                                                      "=+ MEMORY STATUS \\(free/total\\) =+\\n"
                                                      "%1 / %1 physical memory\\n"
                                                      "%1 / %1 virtual memory\\n"
                                                      "%1 / %1 page file\\n"
                                                      "Memory load: [0-9]+%\\n"
                                                      "=+\\n$")
                                           .arg(sSize));
    EXPECT_TRUE(cExpected.match(cLog.Text()).hasMatch()) << cLog.Text().toStdString();
}

TEST(AvailableMemory, IsTheSmallerOfFreeMemoryAndWhatTheLimitLeaves)
{
    const uint64_t iFree = detail::ReadSystemMemoryStatus().m_iAvailablePhysical;
    // The free memory must exceed the 16 MiB left by the limit below, or the limit would not be
    // the smaller value.
    ASSERT_GT(iFree, uint64_t(64 * s_iMiB));
    {
        // The inner block ends the limit before the second measurement. Under it the result is
        // exact, since it is a difference of two known totals.
        MemoryLimitAbove cLimit(uint64_t(16 * s_iMiB)); // limit − registered total = 16 MiB
        EXPECT_EQ(detail::AvailableMemory(), uint64_t(16 * s_iMiB));
    }
    // Without a limit: the free physical memory, which moves a little meanwhile.
    const double dAvailable = double(detail::AvailableMemory());
    // Free memory was read earlier and other processes go on using it, so a fifth is tolerated:
    // with 10 GiB free, 8 to 12 GiB pass.
    EXPECT_NEAR(dAvailable, double(iFree), double(iFree) * 0.2);
}

} // namespace kalvex::test
