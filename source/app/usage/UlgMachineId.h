#pragma once
// The identifiers of the usage client, as SHA-256 digests in upper-case hexadecimal. They
// identify neither the machine nor its user: no product id, volume serial, user name or
// hardware address is read (a digest of a short hardware address is easily reversed), so
// every part of the machine identifier is "UNKNOWN" and there are no adapter identifiers.
// Thread-safety: UlgHashHex on any thread; the other two from one thread.

#include <QtCore/QString>
#include <QtCore/QStringList>

#include <cstddef>

namespace kalvex::detail {

/// The digest of iLength bytes at pBytes as 64 upper-case hexadecimal digits, two per byte in
/// digest order, replacing outHex.
void UlgHashHex(const void *pBytes, size_t iLength, QString &outHex);
/// The digest of the UTF-16 code units of "UNKNOWN|UNKNOWN|UNKNOWN", the same for the whole
/// process.
QString UlgMachineId();
/// Appends one identifier per network adapter: none.
void UlgAdapterIds(QStringList &aIds);

} // namespace kalvex::detail
