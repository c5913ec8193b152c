#pragma once
/// \file Primes.h
/// The increasing primes used as hash-table sizes, each about twice the one before.

#include <cstdint>

namespace vx {

inline constexpr int PrimeCount = 29;
extern const uint32_t Primes[PrimeCount];

/// The first prime of the sequence not less than n; the largest, 1610612741, beyond it.
uint32_t NextPrime(uint64_t n);

} // namespace vx
