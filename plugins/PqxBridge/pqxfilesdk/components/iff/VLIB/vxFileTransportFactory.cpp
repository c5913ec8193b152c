#include "iff/VLIB/vxFileTransportFactory.h"

#include "iff/VLIB/vxLocalFileTransport.h"

namespace pqxsdk_2012_0 {
namespace vxUtil {

FileTransportFactory::~FileTransportFactory() = default;

FileTransport *LocalFileTransportFactory::create(const WString &pName)
{
    const uint32_t lColon = pName.find(u':');
    if (lColon == npos || !(pName.substring(0, lColon) == u"file"))
        return new LocalFileTransport(pName);
    WString lRest = pName.substring(lColon + 1);
    uint32_t lSlashes = 0;
    while (lSlashes < lRest.length() && lRest.charAt(lSlashes) == u'/')
        ++lSlashes;
    const bool lDrive = lRest.length() >= lSlashes + 2 && lRest.charAt(lSlashes + 1) == u':';
    // A path of this platform begins at its root: one of the slashes stays.
    if (lSlashes > 0 && !lDrive)
        --lSlashes;
    lRest.erase(0, lSlashes);
    return new LocalFileTransport(lRest);
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
