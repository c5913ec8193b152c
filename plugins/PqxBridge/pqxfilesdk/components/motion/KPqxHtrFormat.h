#pragma once
/// \file KPqxHtrFormat.h
/// The HTR motion-capture reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderHtr : public KPqxUnsupportedReader
{
public:
    KPqxReaderHtr(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "HTR") {}
};

class KPqxWriterHtr : public KPqxUnsupportedWriter
{
public:
    KPqxWriterHtr(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "HTR") {}
};

} // namespace pqxsdk_2012_0
