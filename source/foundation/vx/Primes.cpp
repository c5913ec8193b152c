#include "vx/Primes.h"

namespace vx {

const uint32_t Primes[PrimeCount] = {7, 13, 29, 53, 97, 193, 389, 769, 1543, 3079, 6151, 12289, 24593, 49157,
    98317, 196613, 393241, 786433, 1572869, 3145739, 6291469, 12582917, 25165843, 50331653, 100663319,
    201326611, 402653189, 805306457, 1610612741};

uint32_t NextPrime(uint64_t n)
{
    for (uint32_t iPrime : Primes)
        if (iPrime >= n)
            return iPrime;
    return Primes[PrimeCount - 1];
}

} // namespace vx
