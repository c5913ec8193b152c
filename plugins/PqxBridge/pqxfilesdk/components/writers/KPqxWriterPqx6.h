#pragma once
/// \file KPqxWriterPqx6.h
/// The writer of the version-6 generation: binary until `SetFileMode` says otherwise; every
/// version of the generation is written as container version 6100.

#include "writers/KPqxNativeWriter.h"

namespace pqxsdk_2012_0 {

class KPqxWriterPqx6 : public KPqxNativeWriter
{
public:
    KPqxWriterPqx6(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pId)
        : KPqxNativeWriter(pManager, pExporter, eBinary, pId)
    {
    }

    /// 0 ASCII, 1 binary, 2 enciphered; for the next file created.
    void SetFileMode(int pFileMode) { mFileMode = pFileMode; }
    int GetContainerVersion() const override { return 6100; }
};

} // namespace pqxsdk_2012_0
