#pragma once
/// \file vxFileInfo.h
/// `vxUtil::FileInfo`: what a file transport reports about its path.

#include "iff/VLIB/vxString.h"

#include <cstdint>

namespace pqxsdk_2012_0 {
namespace vxUtil {

/// Fields in this order; a new record and `clear` set every flag false, the numbers 0 and both
/// texts empty. Times are whole seconds since 1970-01-01 00:00 UTC; owner and group read
/// "domain\\account".
struct FileInfo
{
    bool exists = false;
    bool readable = false;
    bool writable = false;
    bool isDirectory = false;
    bool isFile = false;
    bool reservedFlag5 = false;
    bool reservedFlag6 = false;
    uint64_t size = 0;
    int64_t created = 0;
    int64_t modified = 0;
    String owner;
    String group;

    void clear();
    void setExists(bool pValue) { exists = pValue; }
    void setReadable(bool pValue) { readable = pValue; }
    void setWritable(bool pValue) { writable = pValue; }
    void setIsDirectory(bool pValue) { isDirectory = pValue; }
    void setIsFile(bool pValue) { isFile = pValue; }
    void setReservedFlag5(bool pValue) { reservedFlag5 = pValue; }
    void setReservedFlag6(bool pValue) { reservedFlag6 = pValue; }
    void setSize(uint64_t pValue) { size = pValue; }
    void setCreated(int64_t pValue) { created = pValue; }
    void setModified(int64_t pValue) { modified = pValue; }
    void setOwner(const String &pValue) { owner = pValue; }
    void setGroup(const String &pValue) { group = pValue; }
};

} // namespace vxUtil
} // namespace pqxsdk_2012_0
