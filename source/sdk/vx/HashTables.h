#pragma once
/// \file HashTables.h
/// The substitution tables of the hash functions of Hash.h.

#include <cstdint>

namespace vx {

extern const uint32_t S1[256];
extern const uint32_t S2[256];
extern const uint32_t S3[256];
extern const uint32_t S4[256];

} // namespace vx
