#pragma once
/// \file KPqxWriterPqx5.h
/// The writer of version-5 container files, which cannot be written yet.

#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxExporter;
class KPqxFile;

class KPqxWriterPqx5 : public KPqxUnsupportedWriter
{
public:
    KPqxWriterPqx5(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pId);

    /// Writes into a container that is open already; false with "File not created" for now.
    bool WriteToFile(KPqxDocument *pDocument, KPqxFile *pFile);
};

} // namespace pqxsdk_2012_0
