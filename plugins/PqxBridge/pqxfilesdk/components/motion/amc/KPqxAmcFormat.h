#pragma once
/// \file KPqxAmcFormat.h
/// The AMC motion reader and writer. An AMC file holds no skeleton: the reader animates the one
/// an ASF read left in the import motion record of the I/O settings, in a new take named after
/// the file, and the writer samples the scene for the one an ASF write left in the export
/// record. So an import runs the AMC options, the ASF read, then the AMC read, and an export
/// the writer options, the ASF write, then the AMC write.

#include "core/string/KString.h"
#include "readers/KPqxReader.h"
#include "writers/KPqxWriter.h"

#include <memory>

namespace pqxsdk_2012_0 {

class KPqxAmcFile;

class KPqxReaderAmc : public KPqxReader
{
public:
    KPqxReaderAmc(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderAmc() override;

    using KPqxReader::FileOpen;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Resets the import motion record, which destroys a skeleton it owns, sets the AMC import
    /// options and reads the frame rate, count and start from the file.
    bool GetReadOptions(bool pParse = true) override;
    /// Reader error 9 without an ASF skeleton in the import motion record. Curves keyed before
    /// a failure stay in the scene.
    bool Read(KPqxDocument *pDocument) override;

private:
    std::unique_ptr<KPqxAmcFile> mFile;
    KString mFileName;
};

class KPqxWriterAmc : public KPqxWriter
{
public:
    KPqxWriterAmc(KPqxSdkManager &pManager, int pId);
    ~KPqxWriterAmc() override;

    bool FileCreate(const char *pFileName) override;
    /// Writer error 3 when the file did not close cleanly.
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Resets the export motion record, then sets the AMC export options.
    void GetWriteOptions() override;
    /// Bakes the pivots of the selected root's tree into its animation, then prints one frame
    /// per frame period from the export start. Writer error 6 without an ASF skeleton in the
    /// export motion record, 3 when the text did not reach the file.
    bool Write(KPqxDocument *pDocument) override;
    bool PreprocessScene(KPqxScene &) override { return false; }
    bool PostprocessScene(KPqxScene &) override { return false; }

private:
    std::unique_ptr<KPqxAmcFile> mFile;
};

} // namespace pqxsdk_2012_0
