/*
 * Answers false to every look-up and leaves the output untouched.
 */
#include "foundation/ReadRegistryValue.h"

namespace kalvex::detail {

bool ReadRegistryValue(RegistryRoot, const QString &, const QString &, QString &)
{
    return false;
}

} // namespace kalvex::detail
