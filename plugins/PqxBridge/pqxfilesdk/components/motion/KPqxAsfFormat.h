#pragma once
/// \file KPqxAsfFormat.h
/// The ASF skeleton reader and writer. A read builds one limb node per bone (under
/// "<skeleton>:reference" unless that option is off) and a write prints the selected root's
/// tree as a skeleton; either way the skeleton is then kept, owned, in the I/O settings'
/// motion record of its direction for the AMC motion formats.

#include "core/string/KString.h"
#include "readers/KPqxReader.h"
#include "writers/KPqxWriter.h"

#include <memory>

namespace pqxsdk_2012_0 {

class KPqxAsfFile;

class KPqxReaderAsf : public KPqxReader
{
public:
    KPqxReaderAsf(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderAsf() override;

    using KPqxReader::FileOpen;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Reference node, base translation in the offset and base rotation in the pre-rotation
    /// on; dummy nodes and limits off.
    bool GetReadOptions(bool pParse = true) override;
    /// A failed read leaves the nodes it made in the scene, outside its node tree.
    bool Read(KPqxDocument *pDocument) override;

private:
    std::unique_ptr<KPqxAsfFile> mFile;
    KString mFileName;
};

class KPqxWriterAsf : public KPqxWriter
{
public:
    KPqxWriterAsf(KPqxSdkManager &pManager, int pId);
    ~KPqxWriterAsf() override;

    bool FileCreate(const char *pFileName) override;
    /// Writer error 3 when the file did not close cleanly.
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Resets the export motion record, then sets the ASF export options.
    void GetWriteOptions() override;
    /// The scene is left as it is; writer error 3 when the text did not reach the file.
    bool Write(KPqxDocument *pDocument) override;
    bool PreprocessScene(KPqxScene &) override { return false; }
    bool PostprocessScene(KPqxScene &) override { return false; }

private:
    std::unique_ptr<KPqxAsfFile> mFile;
};

} // namespace pqxsdk_2012_0
