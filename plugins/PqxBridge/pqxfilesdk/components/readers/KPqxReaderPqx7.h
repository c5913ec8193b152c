#pragma once
/// \file KPqxReaderPqx7.h
/// The reader of native container files of major version 7.

#include "readers/KPqxNativeReader.h"

namespace pqxsdk_2012_0 {

class KPqxReaderPqx7 : public KPqxNativeReader
{
public:
    KPqxReaderPqx7(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId)
        : KPqxNativeReader(pManager, pImporter, pId, true)
    {
    }
};

} // namespace pqxsdk_2012_0
