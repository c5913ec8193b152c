#pragma once
/// \file KPqxTrcFormat.h
/// The TRC motion-capture reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderTrc : public KPqxUnsupportedReader
{
public:
    KPqxReaderTrc(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "TRC") {}
};

class KPqxWriterTrc : public KPqxUnsupportedWriter
{
public:
    KPqxWriterTrc(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "TRC") {}
};

} // namespace pqxsdk_2012_0
