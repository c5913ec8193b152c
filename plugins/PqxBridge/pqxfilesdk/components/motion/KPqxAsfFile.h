#pragma once
/// \file KPqxAsfFile.h
/// An ASF skeleton file: parsed into a `KPqxAsfSkeleton` and printed from one. Blanks, tabs,
/// commas and parentheses all separate tokens, so "( -180 , 180 )" reads as its two bounds.
/// Reads are bounded: at most six channels a bone and a hierarchy at most 1000 bones deep, so
/// the recursive walks over a parsed skeleton stay shallow.

#include "motion/KPqxAsfSkeleton.h"
#include "motion/KPqxMotionTextFile.h"

namespace pqxsdk_2012_0 {

class KPqxIOSettings;

class KPqxAsfFile : public KPqxMotionTextFile
{
public:
    static constexpr int cMaxDepth = 1000;
    static constexpr int cReadNameSize = 51;
    enum ESection
    {
        eVersion,
        eName,
        eUnits,
        eDocumentation,
        eRoot,
        eBoneData,
        eHierarchy,
        eSkin,
        eUnknownSection
    };
    enum EBlock
    {
        eBegin,
        eEnd
    };

    explicit KPqxAsfFile(bool pMessagesOn = false);

    void SetIOSettings(KPqxIOSettings *pSettings) { mIOSettings = pSettings; }
    KPqxIOSettings *GetIOSettings() const { return mIOSettings; }

    /// Reads the open file from its start into the skeleton, which the caller owns and destroys
    /// after a failure. True when every section read and a root was found; the bone frames are
    /// then computed and, when asked, the bones without channels collapsed.
    bool Parse(KPqxAsfSkeleton *pSkeleton, bool pCollapseDummyBones, bool pTranslationInOffset,
               bool pRotationInPreRotation);
    /// Writes the skeleton as ASF text; false when any output failed.
    bool Print(KPqxAsfSkeleton *pSkeleton);

    /// The keyword of a channel code and the Euler code of an axis order keyword.
    static const char *ChannelKeyword(int pChannel);
    static const int cAxisOrderEulerCodes[6];

    using KPqxMotionTextFile::Print;

private:
    bool StartsSection() const;
    /// Takes lines until one starts with a section keyword (true) or the file ends (false).
    bool SkipToSection();
    /// Takes at least one line, then lines until one that starts with ':' or the end.
    void SkipToColonLine();
    bool ReadUnits();
    bool ReadRoot();
    bool ReadBoneData();
    bool ReadBone();
    bool ReadBoneKeyword(KPqxAsfBone *pBone, int pKeyword, bool &ioHasName, bool &ioHasDirection, bool &ioHasLength);
    bool ReadChannels(KPqxAsfBone *pBone);
    bool ReadHierarchy();
    bool ReadHierarchyLine();
    KPqxAsfBone *FindNamedBone(const char *pName) const;
    void SkipSkin();
    bool PrintBone(KPqxAsfBone *pBone, int &ioNumber);
    bool PrintHierarchy(KPqxAsfBone *pBone);

    KPqxAsfSkeleton *mSkeleton = nullptr;
    KPqxIOSettings *mIOSettings = nullptr;
    bool mPrintOk = true;
    KPqxMotionKeyword mSections[10];
    KPqxMotionKeyword mUnits[4];
    KPqxMotionKeyword mAngleUnits[3];
    KPqxMotionKeyword mRootKeys[5];
    KPqxMotionKeyword mBlocks[3];
    KPqxMotionKeyword mBoneData[10];
    KPqxMotionKeyword mChannels[7];
    KPqxMotionKeyword mAxisOrders[7];
};

} // namespace pqxsdk_2012_0
