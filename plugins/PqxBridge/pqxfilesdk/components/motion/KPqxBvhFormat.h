#pragma once
/// \file KPqxBvhFormat.h
/// The BVH motion-capture reader and writer. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderBvh : public KPqxUnsupportedReader
{
public:
    KPqxReaderBvh(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedReader(pManager, pId, "BVH") {}
};

class KPqxWriterBvh : public KPqxUnsupportedWriter
{
public:
    KPqxWriterBvh(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "BVH") {}
};

} // namespace pqxsdk_2012_0
