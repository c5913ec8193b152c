#pragma once
/// \file KPqxWriterMotionBase.h
/// The writer of the optical motion-capture formats: it collects the selected marker nodes,
/// samples their global positions and occlusion frame by frame and hands header, names and
/// frames to the format's file. A format supplies its file object and the defaults of its
/// options. Writing folds the tree's pivots into its animation first, so the scene changes.

#include "writers/KPqxWriter.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxMotionFile;
class KPqxNode;

class KPqxWriterMotionBase : public KPqxWriter
{
public:
    KPqxWriterMotionBase(KPqxSdkManager &pManager, int pId, const char *pDescription);
    ~KPqxWriterMotionBase() override;

    bool FileCreate(const char *pFileName) override;
    /// False with "Out of disk space" when the file did not close cleanly.
    bool FileClose() override;
    bool IsFileOpen() override { return mMotionFile != nullptr; }
    void GetWriteOptions() override { SetWriteOptionDefaults(); }
    /// False with "Out of disk space" when a write did not reach the file.
    bool Write(KPqxDocument *pDocument) override;
    bool PreprocessScene(KPqxScene &) override { return true; }
    bool PostprocessScene(KPqxScene &) override { return true; }

    /// The format's file object for the path, opened for writing; null when it cannot be.
    virtual KPqxMotionFile *CreateMotionFile(const char *pFileName) = 0;
    virtual bool SetWriteOptionDefaults() = 0;

    const char *GetDescription() const { return mDescription.BufferConst(); }

private:
    std::unique_ptr<KPqxMotionFile> mMotionFile;
    KString mDescription;
};

} // namespace pqxsdk_2012_0
