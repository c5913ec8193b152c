#pragma once
/// \file KPqxUnsupportedWriter.h
/// The writer of a format this SDK cannot write yet: creating a file answers false with "File
/// not created" and a text naming the format, and writing answers false with "File not opened".

#include "writers/KPqxWriter.h"

namespace pqxsdk_2012_0 {

class KPqxUnsupportedWriter : public KPqxWriter
{
public:
    bool FileCreate(const char *pFileName) override;
    bool FileClose() override { return false; }
    bool IsFileOpen() override { return false; }
    void GetWriteOptions() override {}
    bool Write(KPqxDocument *pDocument) override;
    bool PreprocessScene(KPqxScene &) override { return true; }
    bool PostprocessScene(KPqxScene &) override { return true; }

    /// The format's name in messages, e.g. "DXF".
    const char *GetFormatName() const { return mFormatName; }

protected:
    KPqxUnsupportedWriter(KPqxSdkManager &pManager, int pId, const char *pFormatName)
        : KPqxWriter(pManager, pId), mFormatName(pFormatName)
    {
    }

private:
    const char *mFormatName;
};

} // namespace pqxsdk_2012_0
