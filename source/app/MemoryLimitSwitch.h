#pragma once
// The start-up switch `limitmemory`: the application's memory limit, handed to the memory
// account that every `Block` asks (foundation/MemoryAccount.h).

#include <cstdint>
#include <optional>

class QString;

namespace kalvex::detail {

/// The limit in bytes that the text names: a decimal number alone is bytes, followed by k, m
/// or g (either case) it counts kibibytes, mebibytes or gibibytes. Nothing for any other
/// text, or for a number that does not fit in 64 bits.
std::optional<uint64_t> ParseMemoryLimit(const QString &sText);
/// Sets the limit to `ParseMemoryLimit` of the text; false leaves the limit alone.
bool SetMemoryLimitFromText(const char *pText);

} // namespace kalvex::detail
