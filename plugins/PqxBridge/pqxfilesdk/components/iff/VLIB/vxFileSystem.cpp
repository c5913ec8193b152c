#include "iff/VLIB/vxFileSystem.h"

namespace pqxsdk_2012_0 {
namespace vxUtil {

FileSystem::FileSystem()
{
    initTransports();
}

FileSystem::~FileSystem() = default;

FileSystem &FileSystem::instance()
{
    static FileSystem sInstance;
    return sInstance;
}

File *FileSystem::openFile(const WString &pName)
{
    FileTransport *lTransport = createTransport(pName);
    return lTransport ? new File(lTransport) : nullptr;
}

File *FileSystem::openFile(const String &pName)
{
    return openFile(WString(pName, EncodingUtf8));
}

File *FileSystem::openFile(const char *pName)
{
    return openFile(WString(pName, EncodingUtf8));
}

FileTransport *FileSystem::createTransport(const WString &pName)
{
    for (const auto &lFactory : mFactories)
        if (FileTransport *lTransport = lFactory->create(pName))
            return lTransport;
    return mDefault.create(pName);
}

FileTransport *FileSystem::createTransport(const String &pName)
{
    return createTransport(WString(pName, EncodingUtf8));
}

FileTransport *FileSystem::createTransport(const char *pName)
{
    return createTransport(WString(pName, EncodingUtf8));
}

void FileSystem::registerFactory(FileTransportFactory *pFactory)
{
    if (pFactory)
        mFactories.emplace_back(pFactory);
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
