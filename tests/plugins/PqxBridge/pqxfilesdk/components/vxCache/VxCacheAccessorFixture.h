#pragma once
// Helpers of the cache accessor tests: texts, an accessor set up on a scratch folder for writing
// or reading, and a deleter that releases the creator's reference.
#include "VxScratchFolder.h"
#include "vxCache/vxCacheFileAccessor.h"

#include <memory>
#include <string>

namespace vxaccessortest {

using pqxsdk_2012_0::vxCacheFileAccessor;
using pqxsdk_2012_0::vxCacheFileIffIO;
using pqxsdk_2012_0::vxCacheFileIO;
namespace vxUtil = pqxsdk_2012_0::vxUtil;

inline vxUtil::WString Text(const std::string &pText)
{
    return vxUtil::WString(pText.c_str(), vxUtil::EncodingUtf8);
}

inline std::string Narrow(const vxUtil::WString &pText)
{
    return pText.toUtf8();
}

struct AccessorRelease
{
    void operator()(vxCacheFileAccessor *pAccessor) const { pAccessor->release(); }
};
using AccessorPtr = std::unique_ptr<vxCacheFileAccessor, AccessorRelease>;

inline std::string FolderText(const VxScratchFolder &pFolder)
{
    return pFolder.mPath.string() + "/";
}

/// An accessor ready to write a cache of the type into the folder, one-file caches with their
/// data file open and its header written (the owner closes it through pIO once done).
inline AccessorPtr WritingAccessor(const VxScratchFolder &pFolder, const std::string &pBase, int pType,
                                   vxCacheFileIffIO **pIO = nullptr)
{
    AccessorPtr lAccessor(new vxCacheFileAccessor);
    lAccessor->setDirectory(Text(FolderText(pFolder)));
    lAccessor->setBaseName(Text(pBase));
    lAccessor->setCacheType(pType);
    auto *lIO = new vxCacheFileIffIO(vxCacheFileIO::ModeWrite);
    lAccessor->setDataFileIO(lIO);
    if (pType == 1 && lIO->open(lAccessor->oneFileName()))
        lIO->writeHeader(Text("0.1"), 0, 0);
    if (pIO)
        *pIO = lIO;
    return lAccessor;
}

/// Opens the cache for reading (the single data file too, for a one-file cache); null on failure.
inline AccessorPtr ReadingAccessor(const VxScratchFolder &pFolder, const std::string &pBase)
{
    AccessorPtr lAccessor(new vxCacheFileAccessor);
    auto *lIO = new vxCacheFileIffIO(vxCacheFileIO::ModeRead);
    lAccessor->setDataFileIO(lIO);
    if (!lAccessor->openForRead(Text(pBase), Text(FolderText(pFolder))))
        return nullptr;
    if (lAccessor->cacheType() == 1 && !lIO->open(lAccessor->oneFileName()))
        return nullptr;
    return lAccessor;
}

} // namespace vxaccessortest
