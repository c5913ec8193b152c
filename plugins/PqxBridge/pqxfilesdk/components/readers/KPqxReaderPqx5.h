#pragma once
/// \file KPqxReaderPqx5.h
/// The reader of native container files of major version below 6.

#include "readers/KPqxNativeReader.h"

namespace pqxsdk_2012_0 {

class KPqxReaderPqx5 : public KPqxNativeReader
{
public:
    KPqxReaderPqx5(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId)
        : KPqxNativeReader(pManager, pImporter, pId, false)
    {
    }

    /// Work on a container that is open already; reading it is not available yet, so both
    /// answer false with "File version is not supported yet".
    bool GetReadOptionsFromFile(KPqxFile *pFile, bool pParse);
    bool ReadFromFile(KPqxDocument *pDocument, KPqxFile *pFile);
};

} // namespace pqxsdk_2012_0
