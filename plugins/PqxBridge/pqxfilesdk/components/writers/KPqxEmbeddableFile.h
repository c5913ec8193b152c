#pragma once
/// \file KPqxEmbeddableFile.h
/// Embedding a disk file named by a document into the open field of a file.

#include "fileio/KPqxFile.h"

#include <sys/stat.h>

namespace pqxsdk_2012_0 {

/// Only regular files are read into a file: a folder, a device or a pipe named by a document
/// would fail the read or block it.
inline bool KPqxIsEmbeddableFile(const char *pPath)
{
    struct stat lStat;
    return pPath && *pPath && ::stat(pPath, &lStat) == 0 && S_ISREG(lStat.st_mode);
}

/// The path's content, or the alternative's when the path is no regular file, as the value of
/// the open field; false, with nothing written, when neither is a regular file.
inline bool KPqxEmbedRegularFile(KPqxFile &pFile, const char *pPath, const char *pAlternativePath)
{
    const bool lPath = KPqxIsEmbeddableFile(pPath);
    const bool lAlternative = KPqxIsEmbeddableFile(pAlternativePath);
    if (!lPath && !lAlternative)
        return false;
    return pFile.WriteEmbeddedFile(lPath ? pPath : pAlternativePath, lPath && lAlternative ? pAlternativePath : nullptr);
}

} // namespace pqxsdk_2012_0
