// Everything the framework builds while the library loads, in one table order: C++ orders
// static initialisation only within one file, and the order of class registration is
// observable (name look-ups, ties between implementations, the class table of files).
// A new framework class adds its row here, at its place.
#include "Error.h"

namespace kalvex {

Error Error::s_cBadAlloc(Error::tr("Not enough memory"), false, Error::ecOutOfMemory);

} // namespace kalvex
