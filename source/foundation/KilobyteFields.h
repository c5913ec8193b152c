#pragma once
// Reads the "<key>: <n> kB" lines of a /proc status file ("/proc/meminfo",
// "/proc/self/status") as byte counts.
// Thread-safety: no shared state.

#include <cstdint>

class QString;

namespace kalvex::detail {

/// Stores the value of each of the iKeys keys, in bytes, in aBytes at the key's index. Keys
/// that the file lacks, or whose value is not a number, leave their entry as it was. False when
/// the file cannot be read.
bool ReadKilobyteFields(const QString &sFile, const char *const *aKeys, uint64_t *aBytes, int iKeys);

} // namespace kalvex::detail
