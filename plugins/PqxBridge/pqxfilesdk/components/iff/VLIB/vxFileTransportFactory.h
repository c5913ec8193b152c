#pragma once
/// \file vxFileTransportFactory.h
/// Factories that turn a name into a file transport: the interface and the local one, which
/// accepts every name.

#include "iff/VLIB/vxFileTransport.h"
#include "iff/VLIB/vxWString.h"

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// Slots: destructor, `create`.
class FileTransportFactory
{
public:
    virtual ~FileTransportFactory();
    /// A new transport owned by the caller, or null when the factory does not take the name.
    virtual FileTransport *create(const WString &pName) = 0;
};

/// "file:" names lose their scheme and leading slashes (one slash stays unless a drive letter
/// follows: "file:///srv/x" is "/srv/x", "file:///C:/x" is "C:/x"); any other name is the
/// path as it is. Never null.
class LocalFileTransportFactory : public FileTransportFactory
{
public:
    FileTransport *create(const WString &pName) override;
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
