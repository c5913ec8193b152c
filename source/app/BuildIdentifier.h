#pragma once
// The identifier of this build, as the build made it: twelve digits of the build's date and
// time (year, month, day, hour, minute), a hyphen and a six-digit build number.

#include <QtCore/QString>

namespace kalvex::detail {

QString BuildIdentifier();

} // namespace kalvex::detail
