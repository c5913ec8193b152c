#pragma once
/// \file KPqxColladaFormat.h
/// The COLLADA reader and writer. The writer cannot work on files yet: creating answers "File
/// not created" with a text naming the format.

#include "collada/KPqxReaderCollada.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxWriterCollada : public KPqxUnsupportedWriter
{
public:
    KPqxWriterCollada(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "COLLADA") {}
};

} // namespace pqxsdk_2012_0
