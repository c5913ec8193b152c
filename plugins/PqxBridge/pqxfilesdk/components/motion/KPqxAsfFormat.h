#pragma once
/// \file KPqxAsfFormat.h
/// The ASF motion-capture reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderAsf : public KPqxUnsupportedReader
{
public:
    KPqxReaderAsf(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "ASF") {}
};

class KPqxWriterAsf : public KPqxUnsupportedWriter
{
public:
    KPqxWriterAsf(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "ASF") {}
};

} // namespace pqxsdk_2012_0
