#pragma once
/// \file vxFileSystem.h
/// `vxUtil::FileSystem`: the process-wide registry that turns a name into a file transport,
/// asking the registered factories in registration order and then the local default.
///
/// `instance` makes the object once, safely from any thread; registering and creating are not
/// guarded and belong to one thread at a time.

#include "iff/VLIB/vxFile.h"
#include "iff/VLIB/vxFileTransportFactory.h"
#include "iff/VLIB/vxString.h"
#include "iff/VLIB/vxWString.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// Slots: 0 destructor, 1-3 `openFile` (wide, `String` and C string in UTF-8), 4-6
/// `createTransport` (the same three), 7 `registerFactory`.
class FileSystem
{
public:
    /// A registry of its own; the library uses `instance`.
    FileSystem();
    FileSystem(const FileSystem &) = delete;
    FileSystem &operator=(const FileSystem &) = delete;
    virtual ~FileSystem();

    static FileSystem &instance();

    /// A new file on the name's transport, owned by the caller; null when none was made.
    virtual File *openFile(const WString &pName);
    virtual File *openFile(const String &pName);
    virtual File *openFile(const char *pName);
    /// The first transport a registered factory makes, else the default factory's; owned by
    /// the caller.
    virtual FileTransport *createTransport(const WString &pName);
    virtual FileTransport *createTransport(const String &pName);
    virtual FileTransport *createTransport(const char *pName);
    /// Takes the factory, to be asked before the default one from now on.
    virtual void registerFactory(FileTransportFactory *pFactory);

private:
    std::vector<std::unique_ptr<FileTransportFactory>> mFactories;
    LocalFileTransportFactory mDefault;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
