#pragma once
/// \file KPqxDxfFormat.h
/// The DXF reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderDxf : public KPqxUnsupportedReader
{
public:
    KPqxReaderDxf(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "DXF") {}
};

class KPqxWriterDxf : public KPqxUnsupportedWriter
{
public:
    KPqxWriterDxf(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "DXF") {}
};

} // namespace pqxsdk_2012_0
