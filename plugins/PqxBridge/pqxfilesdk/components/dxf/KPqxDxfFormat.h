#pragma once
/// \file KPqxDxfFormat.h
/// The DXF reader and writer. The writer cannot work on files yet: creating answers "File not
/// created" with a text naming the format.

#include "dxf/KPqxReaderDxf.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxWriterDxf : public KPqxUnsupportedWriter
{
public:
    KPqxWriterDxf(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "DXF") {}
};

} // namespace pqxsdk_2012_0
