#pragma once
/// \file KPqxHtrFormat.h
/// The HTR motion-capture reader and writer. The writer cannot work on files yet: creating
/// answers "File not created" with a text naming the format.

#include "motion/KPqxReaderHtr.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxWriterHtr : public KPqxUnsupportedWriter
{
public:
    KPqxWriterHtr(KPqxSdkManager &pManager, int pId) : KPqxUnsupportedWriter(pManager, pId, "HTR") {}
};

} // namespace pqxsdk_2012_0
