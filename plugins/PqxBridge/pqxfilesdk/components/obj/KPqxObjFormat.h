#pragma once
/// \file KPqxObjFormat.h
/// The OBJ reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderObj : public KPqxUnsupportedReader
{
public:
    KPqxReaderObj(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "OBJ") {}
};

class KPqxWriterObj : public KPqxUnsupportedWriter
{
public:
    KPqxWriterObj(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "OBJ") {}
};

} // namespace pqxsdk_2012_0
