#pragma once
/// \file KPqxColladaFormat.h
/// The COLLADA reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderCollada : public KPqxUnsupportedReader
{
public:
    KPqxReaderCollada(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "COLLADA") {}
};

class KPqxWriterCollada : public KPqxUnsupportedWriter
{
public:
    KPqxWriterCollada(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "COLLADA") {}
};

} // namespace pqxsdk_2012_0
