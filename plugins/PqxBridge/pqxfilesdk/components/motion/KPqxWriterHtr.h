#pragma once
/// \file KPqxWriterHtr.h
/// Writes the skeleton below a scene's selected root as an HTR file: the hierarchy, each
/// segment's base position (its rotation offset in millimetres and its pre-rotation) and one
/// frame line per frame with the translation and rotation sampled from the take. Nodes without
/// children whose names hold "_End" are left out. Writing bakes the tree's pivots and, when the
/// scene holds the rest pose of the tree's reference node, its base positions into the nodes,
/// so the scene changes.

#include "system/KTime.h"
#include "writers/KPqxWriter.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxAnimLayer;
class KPqxHtrFile;
class KPqxNode;

class KPqxWriterHtr : public KPqxWriter
{
public:
    KPqxWriterHtr(KPqxSdkManager &pManager, int pId);
    ~KPqxWriterHtr() override;

    bool FileCreate(const char *pFileName) override;
    /// Writer error 3 when the file did not close cleanly.
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Resets the export motion record and sets "MotionFromGlobalPosition" false.
    void GetWriteOptions() override;
    /// Writer error 3 when the text did not reach the file.
    bool Write(KPqxDocument *pDocument) override;
    bool PreprocessScene(KPqxScene &) override { return false; }
    bool PostprocessScene(KPqxScene &) override { return false; }

private:
    /// One written segment: its node and its sampled translation and rotation per frame.
    struct Segment
    {
        KPqxNode *mNode;
        std::vector<float> mValues; ///< six a frame
    };
    void CollectSegments(KPqxNode &pNode, std::vector<Segment> &ioSegments);
    void Sample(Segment &pSegment, KTime pTime, KPqxAnimLayer *pLayer, bool pFromGlobal);
    template <typename... Arguments> void Line(const char *pFormat, Arguments... pArguments);

    std::unique_ptr<KPqxHtrFile> mFile;
    KPqxNode *mRoot = nullptr;
    bool mOutputFailed = false;
};

} // namespace pqxsdk_2012_0
