#include "app/OutOfMemoryHandler.h"

#include "Block.h"
#include "Kernel.h"
#include "app/MemoryStatus.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace kalvex::detail {
namespace {

constexpr int s_iProbeCount = 20;

constinit std::atomic<bool> s_bOutOfMemoryHandlerInstalled{false};
constinit std::atomic<bool> s_bOutOfMemoryHandlerRunning{false};
constinit ProbeAllocator s_cProbeAllocator{&std::malloc, &std::free};

// The largest block below iSize that can be had: a binary search, each trial released at
// once, so that at most iSize bytes are held at any time.
size_t LargestAvailableBlock(size_t iSize)
{
    size_t iLow = 0;
    size_t iHigh = iSize;
    while (iLow != iHigh && iHigh - iLow != 1)
    {
        const size_t iMiddle = iLow + (iHigh - iLow) / 2;
        if (void *pTrial = s_cProbeAllocator.m_pAllocate(iMiddle))
        {
            s_cProbeAllocator.m_pRelease(pTrial);
            iLow = iMiddle;
        }
        else
            iHigh = iMiddle;
    }
    return iLow;
}

void Diagnose(size_t iSize)
{
    Kernel()->Log(QStringLiteral("Memory allocation for %1 failed.\n").arg(FormatMemorySize((long long)iSize)));
    if (const char *pAllocator = Block::AllocatorID())
        Kernel()->Log(QStringLiteral("\tAllocator: %1\n").arg(QString::fromUtf8(pAllocator)));
    Kernel()->LogMemoryStatus(false);
    void *aProbes[s_iProbeCount] = {};
    int iObtained = 0;
    for (void *&pProbe : aProbes)
        if ((pProbe = s_cProbeAllocator.m_pAllocate(iSize / s_iProbeCount)))
            ++iObtained;
    for (void *pProbe : aProbes)
        if (pProbe)
            s_cProbeAllocator.m_pRelease(pProbe);
    // The memory exists, but not in one piece.
    if (iObtained == s_iProbeCount)
        Kernel()->Log(QStringLiteral("Fragmentation problem, largest available block: %1\n")
                          .arg(FormatMemorySize((long long)LargestAvailableBlock(iSize))));
}

} // namespace

void OutOfMemoryHandler(size_t iSize)
{
    if (s_bOutOfMemoryHandlerRunning.exchange(true))
        throw std::bad_alloc();
    try
    {
        Diagnose(iSize);
    }
    catch (...)
    {
        // The diagnosis itself ran out of memory (or its log failed): it ends where it is,
        // and the allocation fails as it would have without it.
    }
    s_bOutOfMemoryHandlerRunning.store(false);
    throw std::bad_alloc();
}

void InstallOutOfMemoryHandler()
{
    s_bOutOfMemoryHandlerInstalled.store(true, std::memory_order_relaxed);
}

bool IsOutOfMemoryHandlerInstalled()
{
    return s_bOutOfMemoryHandlerInstalled.load(std::memory_order_relaxed);
}

ProbeAllocator SetProbeAllocator(ProbeAllocator cAllocator)
{
    const ProbeAllocator cOld = s_cProbeAllocator;
    s_cProbeAllocator = cAllocator;
    return cOld;
}

} // namespace kalvex::detail

// The global allocation functions, as the standard library's (malloc, then the new-handler
// while one is set, else std::bad_alloc), with the diagnosis in front once it is installed.
// Memory from here is freed by the standard library's `operator delete`, which calls free.
void *operator new(std::size_t iSize)
{
    const std::size_t iBytes = iSize ? iSize : 1;
    for (;;)
    {
        if (void *pMemory = std::malloc(iBytes))
            return pMemory;
        if (kalvex::detail::IsOutOfMemoryHandlerInstalled())
            kalvex::detail::OutOfMemoryHandler(iSize);
        const std::new_handler pHandler = std::get_new_handler();
        if (!pHandler)
            throw std::bad_alloc();
        pHandler();
    }
}

void *operator new[](std::size_t iSize)
{
    return ::operator new(iSize);
}
