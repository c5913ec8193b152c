#pragma once
/// \file KPqx3dsSharedFiles.h
/// The toolkit hands a second open of a path for reading the context already open for it, so
/// two readers of one file share a context. These keep count of the readers holding each
/// context: a context is closed when its last holder lets it go, and the toolkit's table of
/// files is released once no file is open. Callers hold the toolkit lock.

namespace pqxsdk_2012_0 {

struct Tk3dsFile;

/// Opens the path for reading through the toolkit, or takes one more hold on the context open
/// for it; null when the toolkit cannot open it.
Tk3dsFile *KPqx3dsOpenShared(const char *pPath);
/// Lets one hold of the context go; null does nothing.
void KPqx3dsCloseShared(Tk3dsFile *pFile);
/// Closes a context no reader shares (a file opened for writing); the toolkit's table of files
/// is released once no file is open. Null does nothing.
void KPqx3dsCloseUnshared(Tk3dsFile *pFile);

} // namespace pqxsdk_2012_0
