#pragma once
/// \file KPqxObjFormat.h
/// The OBJ reader and writer. The writer cannot work on files yet: creating answers "File not
/// created" with a text naming the format.

#include "obj/KPqxReaderObj.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxWriterObj : public KPqxUnsupportedWriter
{
public:
    KPqxWriterObj(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "OBJ") {}
};

} // namespace pqxsdk_2012_0
