#pragma once
/// \file KPqxReaderNative7HeaderInfo.h
/// The header information the version-7 reader opens a file with: besides the header values it
/// holds the scene information that its hook reads while the container reads the header
/// extension.

#include "fileio/KPqxFileHeaderInfo.h"

namespace pqxsdk_2012_0 {

class KPqxDocumentInfo;
class KPqxReaderNative7Data;

class KPqxReaderNative7HeaderInfo : public KPqxFileHeaderInfo
{
public:
    explicit KPqxReaderNative7HeaderInfo(KPqxReaderNative7Data *pData);
    ~KPqxReaderNative7HeaderInfo() override;

    /// The header values reset; the held scene information destroyed.
    void Reset() override;
    /// Reads the header's scene information with the reader and keeps it in place of what it
    /// held; true.
    bool IsValid(KPqxFile *pFile) override;

    /// The held scene information, which the caller then owns; null when none is held.
    KPqxDocumentInfo *TakeSceneInfo();

private:
    void DestroySceneInfo();

    KPqxDocumentInfo *mSceneInfo = nullptr;
    KPqxReaderNative7Data *mData;
};

} // namespace pqxsdk_2012_0
