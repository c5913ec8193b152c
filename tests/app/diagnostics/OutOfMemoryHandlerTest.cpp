// The diagnosis of a failed allocation: in process with a probe allocator that gives only
// blocks up to a size, and in a child process whose address space is too small.
#include "Block.h"
#include "Kernel.h"
#include "app/MemoryStatus.h"
#include "app/OutOfMemoryHandler.h"
#include "support/LogCapture.h"

#include <QtCore/QProcess>
#include <QtCore/QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define KALVEX_SANITIZED_ALLOCATOR 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define KALVEX_SANITIZED_ALLOCATOR 1
#endif
#endif

namespace kalvex::test {
namespace {

// Blocks up to the largest size are given (from a counter, never really allocated); larger
// ones fail. With bNested, the first failing request runs the handler again, as an
// allocation failing inside the diagnosis would.
size_t s_iLargestBlock = 0;
bool s_bNested = false;
bool s_bNestedThrew = false;
int s_iHeld = 0;
char s_cBlock;

void *FakeAllocate(size_t iBytes)
{
    if (iBytes > s_iLargestBlock)
    {
        if (std::exchange(s_bNested, false))
        {
            try
            {
                detail::OutOfMemoryHandler(iBytes);
            }
            catch (const std::bad_alloc &)
            {
                s_bNestedThrew = true;
            }
        }
        return nullptr;
    }
    ++s_iHeld;
    return &s_cBlock;
}

void FakeRelease(void *)
{
    --s_iHeld;
}

detail::MemoryStatus TinyStatus()
{
    detail::MemoryStatus cStatus;
    cStatus.m_iTotalPhysical = 1024;
    cStatus.m_iAvailablePhysical = 512;
    cStatus.m_iLoad = 50;
    return cStatus;
}

struct FakeProbes
{
    explicit FakeProbes(size_t iLargest)
    {
        s_iLargestBlock = iLargest;
        s_iHeld = 0;
        m_cPrevious = detail::SetProbeAllocator({&FakeAllocate, &FakeRelease});
        m_pPreviousStatus = detail::SetMemoryStatusSource(&TinyStatus);
    }
    ~FakeProbes()
    {
        detail::SetProbeAllocator(m_cPrevious);
        detail::SetMemoryStatusSource(m_pPreviousStatus);
        Block::SetAllocatorID(nullptr);
    }
    detail::ProbeAllocator m_cPrevious;
    detail::MemoryStatusSource m_pPreviousStatus;
};

const char *const s_pStatusLines = "=============== MEMORY STATUS (free/total) ===============\n"
                                   "0.5 KB / 1 KB physical memory\n"
                                   "0 bytes / 0 bytes virtual memory\n"
                                   "0 bytes / 0 bytes page file\n"
                                   "Memory load: 50%\n"
                                   "=================================================\n";

} // namespace

TEST(OutOfMemoryHandler, MemoryInPiecesGivesTheLargestBlock)
{
    // 4 GiB failed; 20 pieces of 4 GiB / 20 can be had, nothing above 1 GiB.
    FakeProbes cProbes(size_t(1) << 30);
    Block::SetAllocatorID("test array");
    LogCapture cLog;
    EXPECT_THROW(detail::OutOfMemoryHandler(size_t(4) << 30), std::bad_alloc);
    EXPECT_EQ(cLog.Text().toStdString(), std::string("Memory allocation for 4 GB failed.\n"
                                                     "\tAllocator: test array\n") +
                                             s_pStatusLines + "Fragmentation problem, largest available block: 1 GB\n");
    EXPECT_EQ(s_iHeld, 0) << "every probe is released";
}

TEST(OutOfMemoryHandler, MissingPiecesGiveNoFragmentationLineAndNestedFailuresWriteNothing)
{
    // Only 19 of the 20 pieces: the memory really is short.
    FakeProbes cProbes(1000);
    s_bNested = true;
    s_bNestedThrew = false;
    LogCapture cLog;
    EXPECT_THROW(detail::OutOfMemoryHandler(20 * 1000 + 20 * 1000), std::bad_alloc);
    EXPECT_TRUE(s_bNestedThrew);
    EXPECT_EQ(cLog.Text().toStdString(), std::string("Memory allocation for 39 KB failed.\n") + s_pStatusLines);
    EXPECT_EQ(s_iHeld, 0);
    // The handler is free again afterwards.
    cLog.Clear();
    EXPECT_THROW(detail::OutOfMemoryHandler(100), std::bad_alloc);
    EXPECT_TRUE(cLog.Text().startsWith(QStringLiteral("Memory allocation for 100 bytes failed.\n")));
}

TEST(OutOfMemoryHandler, ChildWithASmallAddressSpaceDiagnosesAndFailsAsUsual)
{
#ifdef KALVEX_SANITIZED_ALLOCATOR
    GTEST_SKIP() << "the sanitizers own the allocator";
#else
    QTemporaryDir cFolder;
    const QString sLog = cFolder.filePath(QStringLiteral("child.log"));
    QProcess cChild;
    cChild.start(QStringLiteral(KALVEX_OUT_OF_MEMORY_CHILD), {sLog});
    ASSERT_TRUE(cChild.waitForFinished(60000)) << "the child hangs";
    const QString sOutput = QString::fromUtf8(cChild.readAllStandardOutput());
    EXPECT_EQ(cChild.exitCode(), 0) << sOutput.toStdString() << cChild.readAllStandardError().toStdString();
    EXPECT_EQ(sOutput.toStdString(), "new: std::bad_alloc\narray: shared out-of-memory error\n");
    QFile cFile(sLog);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QString sText = QString::fromUtf8(cFile.readAll());
    // One diagnosis for the one failed new, with the array's name; the address space is short
    // as a whole, so the 20 pieces cannot all be had.
    EXPECT_EQ(sText.count(QStringLiteral("Memory allocation for ")), 1) << sText.toStdString();
    EXPECT_TRUE(sText.contains(QStringLiteral("Memory allocation for 64 GB failed.\n\tAllocator: child array\n"
                                              "=============== MEMORY STATUS (free/total) ===============\n")))
        << sText.toStdString();
    EXPECT_TRUE(sText.contains(QStringLiteral("Memory load: ")));
    EXPECT_FALSE(sText.contains(QStringLiteral("Fragmentation problem")));
#endif
}

} // namespace kalvex::test
