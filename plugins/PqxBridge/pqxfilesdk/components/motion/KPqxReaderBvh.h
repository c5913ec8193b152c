#pragma once
/// \file KPqxReaderBvh.h
/// Reads a BVH file into a scene: one skeleton node ("LimbNode") per joint and end site, under
/// the reference node "BVH:reference" unless that option is off, keyed in a take named after the
/// file, with the rotation curves filtered as the curve library's import settings say. A failed
/// read leaves the nodes it made in the scene.

#include "core/string/KString.h"
#include "readers/KPqxReader.h"
#include "system/KTime.h"

#include <memory>

namespace pqxsdk_2012_0 {

class KPqxBvhFile;
struct KPqxBvhJoint;
class KPqxNode;
class KPqxScene;

class KPqxReaderBvh : public KPqxReader
{
public:
    KPqxReaderBvh(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderBvh() override;

    using KPqxReader::FileOpen;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Resets the import motion time settings, scans the motion header into the options and
    /// sets "MotionCreateReferenceNode" true (also when the scan fails, which answers false).
    bool GetReadOptions(bool pParse = true) override;
    bool Read(KPqxDocument *pDocument) override;

private:
    bool BuildNodes(KPqxScene &pScene, KPqxNode &pParent, const char *pTakeName);
    bool ReadAndKeyFrames(KTime pStart, KTime pPeriod, int pFrameCount);
    void FilterCurves();

    std::unique_ptr<KPqxBvhFile> mFile;
    KString mFileName;
};

} // namespace pqxsdk_2012_0
