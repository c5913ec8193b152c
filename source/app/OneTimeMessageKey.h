#pragma once
// The preference key under which the choice of a one-time message box is kept. It must be
// the same in every run, so it is built from a fixed hash (32-bit FNV-1a) of the UTF-8 bytes
// of the title followed by the text, never from Qt's per-process seeded hash.

#include <QtCore/QString>

#include <cstdint>

namespace kalvex::detail {

uint32_t Fnv1aHash(const QByteArray &aBytes);
/// "OneTimeDialog_%1", %1 the unsigned decimal hash of title and text.
QString OneTimeMessageKey(const QString &sTitle, const QString &sText);

} // namespace kalvex::detail
