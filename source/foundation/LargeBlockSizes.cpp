#include "foundation/LargeBlockSizes.h"

#include <mutex>
#include <new>
#include <unordered_map>

namespace kalvex::detail {
namespace {

constinit std::mutex s_cMutex;

// Made on first use and never destroyed: arrays that static objects free at exit still
// find their entries.
std::unordered_map<const void *, size_t> &Sizes()
{
    static auto *s_pSizes = new std::unordered_map<const void *, size_t>();
    return *s_pSizes;
}

} // namespace

bool LargeBlockSizes::Record(void *pMemory, size_t iBytes)
{
    std::lock_guard cLock(s_cMutex);
    try
    {
        Sizes()[pMemory] = iBytes;
        return true;
    }
    catch (const std::bad_alloc &)
    {
        return false;
    }
}

size_t LargeBlockSizes::Forget(void *pMemory)
{
    std::lock_guard cLock(s_cMutex);
    auto &aSizes = Sizes();
    const auto it = aSizes.find(pMemory);
    if (it == aSizes.end())
        return 0;
    const size_t iBytes = it->second;
    aSizes.erase(it);
    return iBytes;
}

} // namespace kalvex::detail
