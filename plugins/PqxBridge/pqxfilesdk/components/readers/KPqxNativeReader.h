#pragma once
/// \file KPqxNativeReader.h
/// What the three generations of native readers share: the container file they open, read
/// only, by name or through a stream's file, and the version they report of it. Reading the
/// file's content is not available yet: option reading answers true and `Read` fails with
/// "File version is not supported yet".

#include "readers/KPqxReader.h"

#include <cstdint>

namespace pqxsdk_2012_0 {

class KPqxFile;
class KPqxImporter;
class KPqxSystemFile;

class KPqxNativeReader : public KPqxReader
{
public:
    ~KPqxNativeReader() override;

    bool GetVersion(int &outMajor, int &outMinor, int &outRevision) override;
    /// Remembers bits 0 and 1, then opens by name.
    bool FileOpenWithFlags(const char *pFileName, unsigned int pFlags) override;
    /// Opens the container on the stream's file; the stream stays the caller's, and closing
    /// leaves its file open (when it was opened for reading) at the position it had.
    bool FileOpen(KPqxStream *pStream) override;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override;
    bool GetReadOptions(bool pParse = true) override;
    bool Read(KPqxDocument *pDocument) override;

    /// Whether opening reads the global settings (bit 0) and the definitions (bit 1).
    bool ReadsGlobalSettingsOnOpen() const { return mReadGlobalSettingsOnOpen; }
    bool ReadsDefinitionsOnOpen() const { return mReadDefinitionsOnOpen; }
    /// The open container, or null.
    KPqxFile *GetFile() const { return mFile; }

protected:
    /// The version-7 reader sets the container's version-7 flag before opening.
    KPqxNativeReader(KPqxSdkManager &pManager, KPqxImporter &pImporter, int pId, bool pVersion7);

private:
    /// A fresh container for opening, or null (error recorded) when one is open already.
    KPqxFile *BeginOpen();
    /// Keeps the container when it opened, else records its error and ends it.
    bool EndOpen(bool pOpened);

    /// Reopens the lent file the container closed, without truncating it, at its old position.
    void RestoreLentFile();

    KPqxFile *mFile = nullptr;
    /// The caller's file the container reads through, with its name, mode and position then.
    KPqxSystemFile *mLentFile = nullptr;
    KString mLentName;
    int mLentMode = -1;
    int64_t mLentPosition = 0;
    bool mVersion7;
    bool mReadGlobalSettingsOnOpen = false;
    bool mReadDefinitionsOnOpen = false;
};

} // namespace pqxsdk_2012_0
