#pragma once
/// \file KPqxReaderHtr.h
/// Reads an HTR file into a scene: one skeleton node ("LimbNode") per segment, under the
/// reference node "HTR:reference" unless that option is off, an end node below each leaf, the
/// base positions as pivots or local values as the options say, translation, rotation and
/// scaling keys in a take named after the file, and a rest pose of the base positions. A failed
/// read leaves what it made in the scene.

#include "core/string/KString.h"
#include "readers/KPqxReader.h"
#include "system/KTime.h"

#include <memory>

namespace pqxsdk_2012_0 {

class KPqxHtrFile;
class KPqxNode;
class KPqxScene;

class KPqxReaderHtr : public KPqxReader
{
public:
    KPqxReaderHtr(KPqxSdkManager &pManager, int pId);
    ~KPqxReaderHtr() override;

    using KPqxReader::FileOpen;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override { return mFile != nullptr; }
    /// Resets the import motion time settings, sets both base options true, reads the header
    /// into the options and sets "MotionCreateReferenceNode" true (also when the header is bad,
    /// which answers false).
    bool GetReadOptions(bool pParse = true) override;
    bool Read(KPqxDocument *pDocument) override;

private:
    bool BuildNodes(KPqxScene &pScene, KPqxNode &pParent, const char *pTakeName);
    void AddEndNodes(KPqxScene &pScene);
    bool ReadFrames(KTime pStart, KTime pPeriod, int pFrameCount);
    void FilterCurves();
    void CreateRestPose(KPqxScene &pScene, const char *pParentName);

    std::unique_ptr<KPqxHtrFile> mFile;
    KString mFileName;
    KPqxNode *mRootNode = nullptr;
};

} // namespace pqxsdk_2012_0
