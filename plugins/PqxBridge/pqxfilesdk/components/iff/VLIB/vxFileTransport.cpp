// The defaults of the file transport interface: copies and moves that work between any two
// transports, and the tree operations built on them.
#include "iff/VLIB/vxFileTransport.h"

#include "iff/VLIB/vxFile.h"
#include "iff/VLIB/vxLocalFileTransport.h"
#include "iff/VLIB/vxPath.h"
#include "iff/VLIB/vxSystemErrorText.h"

#include <cerrno>
#include <climits>
#include <memory>
#include <unistd.h>

namespace pqxsdk_2012_0 {
namespace vxUtil {

namespace {

Error VxNotImplemented()
{
    return Error(-1, "This function is not implemented.");
}

/// The text with the separator appended unless it already ends with it.
WString VxWithSeparator(const WString &pText, char16_t pSeparator)
{
    WString lText(pText);
    if (lText.isEmpty() || lText.charAt(lText.lastIndex()) != pSeparator)
        lText.append(pSeparator);
    return lText;
}

bool VxIsDotEntry(const WString &pName)
{
    return pName == u"." || pName == u"..";
}

/// A symbolic link of the local file system: removed as a link, never walked into.
bool VxIsLocalLink(FileTransport &pTransport)
{
    auto *lLocal = dynamic_cast<LocalFileTransport *>(&pTransport);
    return lLocal && lLocal->isSymbolicLink();
}

} // namespace

ByteStream::~ByteStream() = default;

Error FileTransport::changeMode(int32_t)
{
    return VxNotImplemented();
}

Error FileTransport::reservedOperation()
{
    return VxNotImplemented();
}

Error FileTransport::makeDirectories()
{
    return VxNotImplemented();
}

Error FileTransport::getOwnerGroup(FileInfo &pInfo)
{
    pInfo.owner = "Unknown";
    pInfo.group = "Unknown";
    return Error(-1, "This function still not supported.");
}

Error FileTransport::copyTo(FileTransport &pDestination)
{
    if (isOpen() || pDestination.isOpen())
        return Error::fromCode(9);
    if (path() == pDestination.path())
        return Error::fromCode(7);
    if (isDirectory()) {
        Error lMade = pDestination.makeDirectory();
        if (lMade.code() != 0 && lMade.code() != 2)
            return lMade;
        return copyTreeTo(pDestination, false);
    }
    if (pDestination.open(OpenWrite | 32).code() != 0)
        return Error::fromCode(4);
    Error lResult = open(OpenRead | 2);
    if (lResult.code() != 0) {
        pDestination.close();
        return lResult;
    }
    unsigned char lBuffer[4096];
    uint32_t lCount = 0;
    Error lRead = read(lBuffer, sizeof lBuffer, &lCount);
    while (lRead.code() == 0 && lResult.code() == 0) {
        lResult = pDestination.write(lBuffer, lCount, nullptr);
        if (lResult.code() == 0)
            lRead = read(lBuffer, sizeof lBuffer, &lCount);
    }
    if (lResult.code() == 0) {
        if (lRead.code() == 3)
            lResult = pDestination.write(lBuffer, lCount, nullptr);
        else
            lResult = lRead;
    }
    const Error lSourceClosed = close();
    const Error lDestinationClosed = pDestination.close();
    if (lResult.code() == 0)
        lResult = lSourceClosed.code() != 0 ? lSourceClosed : lDestinationClosed;
    return lResult;
}

Error FileTransport::copyThenRemove(FileTransport &pDestination)
{
    if (isOpen())
        return Error::fromCode(9);
    if (path() == pDestination.path())
        return Error::fromCode(7);
    Error lCopied = copyTo(pDestination);
    if (lCopied.code() != 0)
        return lCopied;
    return remove();
}

Error FileTransport::moveTo(FileTransport &pDestination)
{
    return copyThenRemove(pDestination);
}

Error FileTransport::removeTree()
{
    if (VxIsLocalLink(*this))
        return remove();
    const WString lFolder = VxWithSeparator(path(), separator());
    std::vector<WString> lEntries;
    Error lListed = list(lEntries, false);
    if (lListed.code() != 0)
        return lListed;
    for (const WString &lName : lEntries) {
        if (VxIsDotEntry(lName))
            continue;
        File lEntry(lFolder + lName);
        Error lIgnored;
        lEntry.remove(lIgnored, 128);
    }
    return remove();
}

Error FileTransport::copyTreeTo(FileTransport &pDestination, bool pMove)
{
    if (!isDirectory() || !pDestination.isDirectory())
        return Error::fromCode(10);
    std::vector<WString> lEntries;
    Error lListed = list(lEntries, false);
    if (lListed.code() != 0)
        return lListed;
    const WString lFrom = VxWithSeparator(path(), separator());
    const WString lTo = VxWithSeparator(pDestination.path(), pDestination.separator());
    Error lResult;
    for (const WString &lName : lEntries) {
        if (VxIsDotEntry(lName))
            continue;
        WString lTarget = lTo + lName;
        if (separator() != pDestination.separator() && lTarget.charAt(lTarget.lastIndex()) == separator())
            lTarget.replace(lTarget.lastIndex(), 1, pDestination.separator());
        File lSource(lFrom + lName);
        File lCopy(lTarget);
        Error lCopied;
        lSource.copyTo(lCopied, lCopy);
        if (lCopied.code() == 0 && pMove)
            lSource.remove(lCopied, 0x40);
        if (lCopied.code() != 0 && lResult.code() == 0)
            lResult = lCopied;
    }
    return lResult;
}

Error toLongPath(const WString &pPath, WString &pLongPath)
{
    const Path lPath(pPath);
    pLongPath = lPath.text();
    if (lPath.isAbsolute())
        return Error();
    std::unique_ptr<char, decltype(&std::free)> lFolder(getcwd(nullptr, 0), &std::free);
    if (!lFolder)
        return Error(14, u"%S", LastWin32ErrorText().cStr());
    WString lFull(lFolder.get(), EncodingUtf8);
    lFull.append(u'/');
    lFull.append(lPath.text());
    pLongPath = Path(lFull).text();
    return Error();
}

bool isSingleCharString(char16_t pChar, const WString &pText)
{
    return pText.length() == 1 && pText.charAt(0) == pChar;
}

const char *localText(const WString &pText)
{
    return pText.toNarrow(EncodingLocale);
}

int64_t fileTimeToUnixSeconds(uint64_t pFileTime)
{
    return (static_cast<int64_t>(pFileTime) - 116444736000000000LL) / 10000000LL;
}

bool initTransports()
{
    return true;
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
