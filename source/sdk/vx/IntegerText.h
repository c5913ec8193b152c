#pragma once
/// \file IntegerText.h
/// Decimal text of 64-bit integers in caller-chosen text slots, and the reverse.

#include <cstdint>

namespace vx {

/// Characters of one integer text slot, the terminating zero included.
inline constexpr int IntegerTextSlotSize = 28;
/// Slots of each thread, numbered 0 to IntegerTextSlotCount - 1.
inline constexpr int IntegerTextSlotCount = 16;

/// Writes the value as decimal text into the calling thread's slot and returns the slot, which
/// keeps the text until the next call for the same slot on the same thread. A slot number
/// outside 0 to 15 is a programming error: it asserts in checked builds and otherwise writes
/// nothing and answers an empty text.
char *FormatInt64(int64_t iValue, int iSlot);
char *FormatUInt64(uint64_t iValue, int iSlot);

/// Reads a decimal value after optional white space and sign; text that does not start with a
/// number gives 0, and a value beyond the type's range gives its largest or smallest value.
int64_t ParseInt64(const char *pText);
uint64_t ParseUInt64(const char *pText);

} // namespace vx
