#include "iff/VLIB/vxFile.h"

#include "iff/VLIB/vxFileSystem.h"
#include "iff/VLIB/vxLocalFileTransport.h"

namespace pqxsdk_2012_0 {
namespace vxUtil {

File::File(const WString &pName) : mTransport(FileSystem::instance().createTransport(pName)) {}

File::File(FileTransport *pTransport) : mTransport(pTransport) {}

File::~File() = default;

Error File::read(void *pBuffer, uint32_t pLength, uint32_t *pCount)
{
    return mTransport ? mTransport->read(pBuffer, pLength, pCount) : Error::fromCode(4);
}

Error File::write(const void *pData, uint32_t pLength, uint32_t *pCount)
{
    return mTransport ? mTransport->write(pData, pLength, pCount) : Error::fromCode(4);
}

void File::listDirectory(Error &pStatus, std::vector<WString> &pNames, bool pFullPaths)
{
    if (!mTransport || !mTransport->isDirectory()) {
        pStatus = Error::fromCode(10);
        return;
    }
    pNames.clear();
    pStatus = mTransport->list(pNames, pFullPaths);
}

void File::copyTo(Error &pStatus, File &pOther)
{
    if (!mTransport || !pOther.mTransport) {
        pStatus = Error::fromCode(4);
        return;
    }
    pStatus = mTransport->isOpen() ? Error::fromCode(9) : mTransport->copyTo(*pOther.mTransport);
}

void File::remove(Error &pStatus, uint32_t pFlags)
{
    if (!mTransport) {
        pStatus = Error::fromCode(4);
        return;
    }
    if (mTransport->isOpen()) {
        pStatus = Error::fromCode(9);
        return;
    }
    // A symbolic link is never walked into, whatever it points to.
    auto *lLocal = dynamic_cast<LocalFileTransport *>(mTransport.get());
    const bool lLink = lLocal && lLocal->isSymbolicLink();
    if ((pFlags & 0x40) || lLink || !mTransport->isDirectory())
        pStatus = mTransport->remove();
    else
        pStatus = mTransport->removeTree();
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
