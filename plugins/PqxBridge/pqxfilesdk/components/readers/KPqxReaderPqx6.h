#pragma once
/// \file KPqxReaderPqx6.h
/// The reader of native container files of major version 6.

#include "readers/KPqxNativeReader.h"

namespace pqxsdk_2012_0 {

class KPqxReaderPqx6 : public KPqxNativeReader
{
public:
    KPqxReaderPqx6(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId)
        : KPqxNativeReader(pManager, pImporter, pId, false)
    {
    }
};

} // namespace pqxsdk_2012_0
