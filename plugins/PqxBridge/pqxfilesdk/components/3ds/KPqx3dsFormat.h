#pragma once
/// \file KPqx3dsFormat.h
/// The 3DS reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReader3ds : public KPqxUnsupportedReader
{
public:
    KPqxReader3ds(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "3DS") {}
};

class KPqxWriter3ds : public KPqxUnsupportedWriter
{
public:
    KPqxWriter3ds(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "3DS") {}
};

} // namespace pqxsdk_2012_0
