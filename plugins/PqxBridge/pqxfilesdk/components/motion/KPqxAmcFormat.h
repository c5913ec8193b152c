#pragma once
/// \file KPqxAmcFormat.h
/// The AMC motion-capture reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderAmc : public KPqxUnsupportedReader
{
public:
    KPqxReaderAmc(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "AMC") {}
};

class KPqxWriterAmc : public KPqxUnsupportedWriter
{
public:
    KPqxWriterAmc(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "AMC") {}
};

} // namespace pqxsdk_2012_0
