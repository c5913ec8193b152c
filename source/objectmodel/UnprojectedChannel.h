#pragma once
// The paint channel handed to the texture unprojector for one call; the kernel sets it
// around `TextureUnprojector::DoUnproject` and the unprojector reads it back.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

/// Names the channel (empty: none) and returns the one named before.
QString SetUnprojectedChannel(const QString &sChannel);

} // namespace kalvex::detail
