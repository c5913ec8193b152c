#include "iff/VLIB/vxFileInfo.h"

namespace pqxsdk_2012_0 {
namespace vxUtil {

void FileInfo::clear()
{
    *this = FileInfo();
}

} // namespace vxUtil
} // namespace pqxsdk_2012_0
