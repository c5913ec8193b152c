#pragma once
/// \file KPqxWriterFileSafeSave.h
/// How the native writers create and close their own files: the container is written under a
/// temporary name beside the final one and moved into place only when it closes cleanly and
/// the writer recorded no error, so a failed or abandoned write leaves an existing file and its
/// side folders as they were.

#include "core/string/KString.h"

namespace pqxsdk_2012_0 {

class KPqxError;
class KPqxFile;

/// The name the file is finally known by (resolved against the working directory, ".pqx" added
/// unless it ends in "pqx" or "tmp"), and the name to write under meanwhile: the temporary name
/// beside it, or the name itself when that is temporary already (then `outFinal` is empty).
KString KPqxSafeSaveTarget(const char *pFileName, KString &outFinal);

/// Closes the container and ends the file object (the pointer becomes null), then moves the
/// temporary file into place under the final name when the close succeeded and the writer's
/// error holder is clear; otherwise the temporary file goes. False with writer error 1 when the
/// container was not open, error 6 with the container's text when closing failed, or error 6
/// with the reason when the move failed.
bool KPqxCloseSafeSaveFile(KPqxFile *&ioFile, KString &ioFinal, KPqxError &ioError);

} // namespace pqxsdk_2012_0
