/*
 * Keeps one process-wide folder text, empty until set; readers get their own copy of it.
 */
#include "foundation/DataDirectory.h"

namespace kalvex::detail {
namespace {

QString &DataFolder()
{
    static QString s_sFolder;
    return s_sFolder;
}

} // namespace

QString DataDirectory()
{
    return DataFolder();
}

void SetDataDirectory(const QString &sFolder)
{
    DataFolder() = sFolder;
}

} // namespace kalvex::detail
