#pragma once
/// \file KPqxReaderMotionBase.h
/// The reader of the optical motion-capture formats: it reads the header, names and frames of
/// the format's file and builds one marker node per marker under a reference node, keyed in a
/// take named after the file, with an occlusion curve per marker. A format supplies its file
/// object and the defaults of its options. A failed read leaves the scene as it was.

#include "core/math/KPqxVector.h"
#include "core/string/KString.h"
#include "readers/KPqxReader.h"
#include "system/KTime.h"

#include <memory>
#include <vector>

namespace pqxsdk_2012_0 {

class KPqxMotionFile;
class KPqxNode;
class KPqxScene;

class KPqxReaderMotionBase : public KPqxReader
{
public:
    /// The format's description ("Motion Analysis TRC File Importer") and its tag ("TRC"),
    /// which begins the reference node's name.
    KPqxReaderMotionBase(KPqxSdkManager &pManager, int pId, const char *pDescription, const char *pFormatTag);
    ~KPqxReaderMotionBase() override;

    using KPqxReader::FileOpen;
    bool FileOpen(const char *pFileName) override;
    bool FileClose() override;
    bool IsFileOpen() override { return mMotionFile != nullptr; }
    /// The header's start, frame count and rate into the import options, then the format's
    /// defaults.
    bool GetReadOptions(bool pParse = true) override;
    bool Read(KPqxDocument *pDocument) override;

    /// The format's file object for the path, opened for reading; null when it cannot be.
    virtual KPqxMotionFile *CreateMotionFile(const char *pFileName) = 0;
    virtual bool SetReadOptionDefaults() = 0;

    const char *GetDescription() const { return mDescription.BufferConst(); }
    const char *GetFormatTag() const { return mFormatTag.BufferConst(); }

private:
    using Frame = std::vector<KPqxVector4>;
    bool MakeNamesUnique(std::vector<KString> &ioNames);
    void KeyCurves(KPqxScene &pScene, const std::vector<KPqxNode *> &pMarkers, const char *pTakeName,
                   std::vector<Frame> &ioFrames, double pUnitScale, KTime pStart, KTime pPeriod);

    std::unique_ptr<KPqxMotionFile> mMotionFile;
    KString mFileName;
    KString mDescription;
    KString mFormatTag;
};

} // namespace pqxsdk_2012_0
