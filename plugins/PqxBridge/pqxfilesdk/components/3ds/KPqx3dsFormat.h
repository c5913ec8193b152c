#pragma once
/// \file KPqx3dsFormat.h
/// The 3DS reader and writer. The writer cannot work on files yet: creating answers "File not
/// created" with a text naming the format.

#include "3ds/reader/KPqxReader3ds.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxWriter3ds : public KPqxUnsupportedWriter
{
public:
    KPqxWriter3ds(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "3DS") {}
};

} // namespace pqxsdk_2012_0
