#pragma once
/// \file KPqxUnsupportedReader.h
/// The reader of a format this SDK cannot read yet: opening answers false with "File not
/// opened" and a text naming the format; option reading and reading answer false.

#include "readers/KPqxReader.h"

namespace pqxsdk_2012_0 {

class KPqxUnsupportedReader : public KPqxReader
{
public:
    bool FileOpen(KPqxStream *pStream) override;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override { return false; }
    bool IsFileOpen() override { return false; }
    bool GetReadOptions(bool) override { return false; }
    bool Read(KPqxDocument *pDocument) override;

    /// The format's name in messages, e.g. "DXF".
    const char *GetFormatName() const { return mFormatName; }

protected:
    KPqxUnsupportedReader(KPqxSdkManager &pManager, int pId, const char *pFormatName)
        : KPqxReader(pManager, pId), mFormatName(pFormatName)
    {
    }

private:
    const char *mFormatName;
};

} // namespace pqxsdk_2012_0
