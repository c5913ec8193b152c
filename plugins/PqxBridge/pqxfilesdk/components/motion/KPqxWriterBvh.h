#pragma once
/// \file KPqxWriterBvh.h
/// Writes the node tree below the scene's selected top node as a BVH hierarchy and samples every
/// frame of the export span. Writing folds the tree's pivots into its animation first (at 30
/// frames a second), so the scene changes. A print or a close that fails (full disk, I/O error)
/// fails the write with "Out of disk space".

#include "core/math/KPqxVector.h"
#include "system/KTime.h"
#include "writers/KPqxWriter.h"

#include <memory>

namespace pqxsdk_2012_0 {

class KPqxBvhFile;
class KPqxNode;

class KPqxWriterBvh : public KPqxWriter
{
public:
    KPqxWriterBvh(KPqxSdkManager &pManager, int pId);
    ~KPqxWriterBvh() override;

    bool FileCreate(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Resets the export motion time settings; "MotionTranslation" and
    /// "MotionFromGlobalPosition" become false.
    void GetWriteOptions() override;
    bool Write(KPqxDocument *pDocument) override;
    bool PreprocessScene(KPqxScene &) override { return false; }
    bool PostprocessScene(KPqxScene &) override { return false; }

    /// A node written as an end site: no children, an only child of its parent, and no
    /// animated limb node unless its name holds "_End".
    static bool IsEndSite(KPqxNode &pNode);

private:
    void WriteJoint(KPqxNode &pNode, int pDepth, const KPqxVector4 &pScale);
    void WriteEndSite(int pDepth, const KPqxVector4 &pOffset);
    void WriteFrameValues(KPqxNode &pNode, KTime pTime, const KPqxVector4 &pScale);
    /// The translation and scaling of the node's global (root, from global) or local transform.
    void GetTransform(KPqxNode &pNode, KTime pTime, KPqxVector4 &outT, KPqxVector4 &outS, KPqxVector4 *outR);
    template <typename... Arguments>
    void Line(int pDepth, const char *pFormat, Arguments... pArguments);

    std::unique_ptr<KPqxBvhFile> mFile;
    KPqxNode *mRoot = nullptr;
    bool mFromGlobal = true;
    bool mTranslation = true;
    bool mOutputFailed = false;
};

} // namespace pqxsdk_2012_0
