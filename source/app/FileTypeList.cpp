/*
 * Builds a one-entry file-type list and searches lists by exact comparison, so an entry "obj"
 * matches neither "OBJ" nor ".obj".
 */
#include "app/FileTypeList.h"

namespace kalvex::detail {

QList<FileExtension> SingleFileTypeList(const QString &sExtension, const QString &sDescription)
{
    if (sExtension.isEmpty())
        return {};
    return {FileExtension(sExtension, sDescription, s_eSingleFileTypeFormat)};
}

bool ListsExtension(const QList<FileExtension> &aTypes, const QString &sExtension)
{
    for (const FileExtension &cType : aTypes)
        if (cType.Extension() == sExtension)
            return true;
    return false;
}

} // namespace kalvex::detail
