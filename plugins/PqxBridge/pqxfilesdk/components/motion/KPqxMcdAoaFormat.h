#pragma once
/// \file KPqxMcdAoaFormat.h
/// The reader and writer of the AOA and MCD motion-capture formats, one class each with a
/// variant flag: false AOA, true MCD. Neither can work on files yet: opening answers "File not
/// opened" and creating "File not created", each with a text naming the format.

#include "readers/KPqxUnsupportedReader.h"
#include "writers/KPqxUnsupportedWriter.h"

namespace pqxsdk_2012_0 {

class KPqxReaderMcdAoa : public KPqxUnsupportedReader
{
public:
    KPqxReaderMcdAoa(KPqxSdkManager &pManager, int pId, bool pMcd)
        : KPqxUnsupportedReader(pManager, pId, pMcd ? "MCD" : "AOA"), mMcd(pMcd)
    {
    }

    bool IsMcd() const { return mMcd; }
    const char *GetDescription() const
    {
        return mMcd ? "Superfluo MCD File Importer" : "Adaptive Optics AOA File Importer";
    }
    /// "MCD" or "AOA".
    const char *GetFormatText() const { return GetFormatName(); }

private:
    bool mMcd;
};

class KPqxWriterMcdAoa : public KPqxUnsupportedWriter
{
public:
    KPqxWriterMcdAoa(KPqxSdkManager &pManager, int pId, bool pMcd)
        : KPqxUnsupportedWriter(pManager, pId, pMcd ? "MCD" : "AOA"), mMcd(pMcd)
    {
    }

    bool IsMcd() const { return mMcd; }
    const char *GetDescription() const
    {
        return mMcd ? "Superfluo MCD File Exporter" : "Adaptive Optics AOA File Exporter";
    }

private:
    bool mMcd;
};

} // namespace pqxsdk_2012_0
