#pragma once
// The identifier of this build, "YYYYMMDDhhmm-NNNNNN": the date and time (UTC) of the
// build that last found the library's sources changed, "-", and the six-digit build number
// the build passes (KALVEX_BUILD_NUMBER, 0 when none). Scripts ask for it with `kalvex -cutid`.

#include <QtCore/QString>

namespace kalvex::detail {

QString BuildIdentifier();

} // namespace kalvex::detail
