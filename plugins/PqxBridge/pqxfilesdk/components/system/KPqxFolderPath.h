#pragma once
/// \file KPqxFolderPath.h
/// Making the folders a file is to be written into.

namespace pqxsdk_2012_0 {

/// Creates every missing folder of the path's folder part (the text before its last "/" or
/// "\"), one level after the other from the root down; true when they all exist then (also for
/// a path without a folder part), false when one cannot be created, for example because a
/// regular file stands in its place.
bool KPqxCreateFolderPath(const char *pFilePath);
/// The folders of a file about to be created: `KPqxCreateFolderPath`.
bool KPqxMakeFolderOfFile(const char *pFilePath);

} // namespace pqxsdk_2012_0
