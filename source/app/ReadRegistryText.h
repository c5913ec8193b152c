#pragma once
// One value of the per-user or machine settings (the usage client's INI hives) read as text:
// a text value as it stands, a number as decimal text. A text that would not fit a 260-byte
// buffer of UTF-16 characters with its terminating NUL counts as unreadable.
// Thread-safety: any thread.

#include "foundation/ReadRegistryValue.h"

#include <QtCore/QString>

namespace kalvex {

/// The largest text read: 260 bytes of UTF-16, less the terminating NUL.
inline constexpr int s_iRegistryTextLength = 260 / 2 - 1;

/// True and the text in outText when the value exists and is readable; otherwise false and
/// outText is left alone.
bool ReadRegistryText(detail::RegistryRoot eRoot, const QString &sKeyPath, const QString &sValueName, QString &outText);

} // namespace kalvex
