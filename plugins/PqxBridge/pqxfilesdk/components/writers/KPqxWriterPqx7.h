#pragma once
/// \file KPqxWriterPqx7.h
/// The writer of the version-7 generation, in the file mode it is built with (0 ASCII, 1
/// binary, 2 enciphered). Version "PQX201100" is written as container version 7100, any other
/// as the newest one.

#include "fileio/KPqxFileVersion.h"
#include "writers/KPqxNativeWriter.h"

namespace pqxsdk_2012_0 {

class KPqxWriterPqx7 : public KPqxNativeWriter
{
public:
    KPqxWriterPqx7(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pFileMode, int pId)
        : KPqxNativeWriter(pManager, pExporter, pFileMode, pId)
    {
    }

    int GetContainerVersion() const override
    {
        return mFileVersion == "PQX201100" ? 7100 : cPqxFileFormatVersion;
    }
};

} // namespace pqxsdk_2012_0
