// The 3DS rule of short file names.
#include "3ds/writer/KPqxShortFileNames3ds.h"

#include <string>

namespace pqxsdk_2012_0 {

// Cuts only names over 12 characters, keeping up to eight before the first dot:
// "LivingRoomFloor.tga" becomes "LivingRo.tga", and the false result tells the caller it changed.
bool KPqxShorten3dsFileName(KString &ioName)
{
    const std::string lName = ioName.BufferConst();
    if (lName.size() <= 12)
        return true;
    const size_t lDot = lName.find('.');
    const size_t lHead = lDot == std::string::npos || lDot >= 8 ? 8 : lDot;
    std::string lShort = lName.substr(0, lHead);
    if (lDot != std::string::npos)
        lShort += lName.substr(lDot);
    ioName = lShort.c_str();
    return false;
}

} // namespace pqxsdk_2012_0
