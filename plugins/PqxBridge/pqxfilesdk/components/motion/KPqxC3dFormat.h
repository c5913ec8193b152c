#pragma once
/// \file KPqxC3dFormat.h
/// The C3D motion-capture reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderC3d : public KPqxUnsupportedReader
{
public:
    KPqxReaderC3d(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "C3D") {}
};

class KPqxWriterC3d : public KPqxUnsupportedWriter
{
public:
    KPqxWriterC3d(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "C3D") {}
};

} // namespace pqxsdk_2012_0
