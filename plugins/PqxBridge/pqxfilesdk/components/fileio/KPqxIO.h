#pragma once
/// \file KPqxIO.h
/// Input and output objects: the I/O base, its settings, importers and exporters.

#include "core/objects/KPqxObject.h"
#include "core/objects/KPqxObjectOf.h"
#include "fileio/KPqxIOSettings.h"

namespace pqxsdk_2012_0 {

class KPqxStream;

class KPqxIO : public KPqxObjectOf<KPqxIO, KPqxObject>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The file the object reads or writes, as UTF-8 text; empty until set.
    virtual bool SetFileName(const char *pFileName)
    {
        mFileName = pFileName ? pFileName : "";
        return true;
    }
    virtual KString GetFileName() { return mFileName; }
    /// The settings handed to every reader or writer the object creates (not owned here).
    KPqxIOSettings *GetIOSettings() const { return mIOSettings; }
    void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }

protected:
    KString mFileName;
    KPqxIOSettings *mIOSettings = nullptr;
};

class KPqxImporter : public KPqxObjectOf<KPqxImporter, KPqxIO>
{
public:
    using KPqxObjectOf::KPqxObjectOf;

    /// The stream the importer reads through instead of a file name, or null (not owned here).
    KPqxStream *GetStream() const { return mStream; }
    void SetStream(KPqxStream *pStream) { mStream = pStream; }

private:
    KPqxStream *mStream = nullptr;
};

class KPqxExporter : public KPqxObjectOf<KPqxExporter, KPqxIO>
{
public:
    using KPqxObjectOf::KPqxObjectOf;
};

} // namespace pqxsdk_2012_0
