#pragma once
/// \file KPqxNativeWriter.h
/// The least native writer the version-6 writer derives from: the container file it creates
/// in the binary, text or enciphered form of its file mode, and the writing of its header and
/// main section. Scene content cannot be written yet: a scene whose root node has children is
/// refused with "Unidentified error" and a text saying so, after the empty file is written.

#include "writers/KPqxWriter.h"

namespace pqxsdk_2012_0 {

class KPqxExporter;
class KPqxFile;

class KPqxNativeWriter : public KPqxWriter
{
public:
    /// The file modes.
    enum EFileMode
    {
        eASCII = 0,
        eBinary = 1,
        eEncrypted = 2
    };

    ~KPqxNativeWriter() override;

    /// Creates the container at the path in the file mode's encoding; nothing is written yet.
    bool FileCreate(const char *pFileName) override;
    /// Ends the main section and closes the container.
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    void GetWriteOptions() override {}
    /// Writes the header extension and the main section's start into the created file.
    bool Write(KPqxDocument *pDocument) override;
    bool PreprocessScene(KPqxScene &) override { return true; }
    bool PostprocessScene(KPqxScene &) override { return true; }

    int GetFileMode() const { return mFileMode; }
    /// The container version the file is written with.
    virtual int GetContainerVersion() const = 0;

protected:
    KPqxNativeWriter(KPqxSdkManager &pManager, KPqxExporter &pExporter, int pFileMode, int pId);

    int mFileMode;

private:
    KPqxFile *mFile = nullptr;
};

} // namespace pqxsdk_2012_0
