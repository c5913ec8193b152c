/*
 * Reads and writes ASF skeleton text line by line. `Parse` matches the section keyword at the
 * cursor and handles that section, which ends with the reader on the next section's line or at the
 * end of the file. The bone data section hangs every bone directly below the root and the
 * hierarchy section then moves them to their parents, so the root has to come before both. The
 * readers share `mSkeleton`, which is set only while a parse or a print runs. In printing,
 * `mPrintOk` gathers the failures of the recursive writers.
 */
#include "motion/KPqxAsfFile.h"

#include "motion/KPqxAsfBoneFrames.h"

#include <cmath>
#include <cstring>

namespace pqxsdk_2012_0 {

namespace {

// N is deduced from both arrays, so a keyword list that does not have exactly as many entries as
// its table fails to compile.
template <int N>
void CopyAsfKeywords(KPqxMotionKeyword (&outTable)[N], const char *const (&pKeywords)[N])
{
    for (int i = 0; i < N; ++i)
        outTable[i] = {pKeywords[i], 0};
}

// `strncpy` adds no terminator when the source fills the space, hence the explicit last byte: a
// size of 256 keeps at most 255 characters.
void CopyAsfName(char *outName, int pSize, const char *pName)
{
    std::strncpy(outName, pName, static_cast<size_t>(pSize - 1));
    outName[pSize - 1] = '\0';
}

// Has to run after the whole block is read, as the angles and their order may come from different
// lines; the frame computation later reads both matrices.
void UpdateAsfAxisMatrix(KPqxAsfBone *pBone)
{
    pBone->mAxisMatrix.SetEulerOrdered(pBone->mAxis[0], pBone->mAxis[1], pBone->mAxis[2], pBone->mAxisOrder);
    pBone->mAxisMatrixT = pBone->mAxisMatrix.Transposed();
}

} // namespace

// Indexed by the position of the keyword in `mAxisOrders`, so the two lists must keep the same
// order: "zyx" is entry 0 and gives 10, "xyz" is entry 5 and gives 0.
const int KPqxAsfFile::cAxisOrderEulerCodes[6] = {10, 6, 2, 8, 4, 0};

const char *KPqxAsfFile::ChannelKeyword(int pChannel)
{
    // In the order of `EChannel`, where the rotations run z, y, x: code 3 is "rz" and code 5 is
    // "rx". A code outside 0 to 5 gives an empty string.
    static const char *const sKeywords[KPqxAsfBone::cMaxChannels] = {"tx", "ty", "tz", "rz", "ry", "rx"};
    return pChannel >= 0 && pChannel < KPqxAsfBone::cMaxChannels ? sKeywords[pChannel] : "";
}

// The position of a keyword in its table is the number the switches and enums below work with, so
// entries cannot be reordered on their own. The lone ":" sits at `eUnknownSection`, behind the
// full section words.
KPqxAsfFile::KPqxAsfFile(bool pMessagesOn)
    : KPqxMotionTextFile("ASF", " \t, ()\r\n", "#", true, pMessagesOn)
{
    CopyAsfKeywords(mSections, {":version", ":name", ":units", ":documentation", ":root", ":bonedata", ":hierarchy",
                                ":skin", ":", ""});
    CopyAsfKeywords(mUnits, {"mass", "length", "angle", ""});
    CopyAsfKeywords(mAngleUnits, {"deg", "rad", ""});
    CopyAsfKeywords(mRootKeys, {"axis", "order", "position", "orientation", ""});
    CopyAsfKeywords(mBlocks, {"begin", "end", ""});
    CopyAsfKeywords(mBoneData,
                    {"id", "name", "direction", "length", "axis", "dof", "limits", "bodymass", "cofmass", ""});
    CopyAsfKeywords(mChannels, {"tx", "ty", "tz", "rz", "ry", "rx", ""});
    CopyAsfKeywords(mAxisOrders, {"zyx", "xzy", "yxz", "yzx", "zxy", "xyz", ""});
}

bool KPqxAsfFile::StartsSection() const
{
    // Only peeks, so the keyword is still there for the match in `Parse`.
    return PeekKeyword(mSections) >= 0;
}

bool KPqxAsfFile::SkipToSection()
{
    do {
        if (!NextLine())
            return false;
    } while (!StartsSection());
    return true;
}

void KPqxAsfFile::SkipToColonLine()
{
    do {
        if (!NextLine())
            return;
    } while (*GetCursor() != ':');
}

bool KPqxAsfFile::Parse(KPqxAsfSkeleton *pSkeleton, bool pCollapseDummyBones, bool pTranslationInOffset,
                        bool pRotationInPreRotation)
{
    // Borrowed for the length of the call and cleared at the end; the section readers rely on it
    // being non-null.
    mSkeleton = pSkeleton;
    bool lOk = pSkeleton != nullptr;
    if (lOk) {
        Rewind();
        ResetKeywordCounts(mSections);
    }
    while (lOk && !IsAtEnd()) {
        switch (MatchKeyword(mSections)) {
        case eVersion: {
            double lVersion = 0.0;
            if (ReadDouble(lVersion, 1.0)) {
                // Compares hundredths, cut to an integer: 1.10 gives 110 and passes, 1.0 gives 100
                // and warns. Either way the parse goes on.
                if (static_cast<int>(lVersion * 100.0) != 110)
                    Warning("Bad File format version (%f), trying 1.10\n", lVersion);
            } else {
                Warning("Can't read file format version (%s), trying version 1.10\n", GetCursor());
            }
            // False at the end of the file, so a file that stops after this section fails. Only
            // the hierarchy, skin and unknown sections may come last.
            lOk = SkipToSection();
            break;
        }
        case eName: {
            char lName[cReadNameSize];
            if (ReadWord(lName, cReadNameSize)) {
                CopyAsfName(pSkeleton->mName, KPqxAsfSkeleton::cNameSize, lName);
            } else {
                CopyAsfName(pSkeleton->mName, KPqxAsfSkeleton::cNameSize, "Untitled");
                Warning("Can't read skeleton name, using \"%s\"\n", pSkeleton->mName);
            }
            // Moves on to the next section line and, on the way, also takes unit lines that follow
            // the name without a section line of their own.
            lOk = ReadUnits();
            break;
        }
        case eUnits:
            lOk = ReadUnits();
            break;
        case eDocumentation:
            lOk = SkipToSection();
            break;
        case eRoot:
            lOk = ReadRoot();
            break;
        case eBoneData:
            lOk = ReadBoneData();
            break;
        case eHierarchy:
            lOk = ReadHierarchy();
            break;
        case eSkin:
            SkipSkin();
            break;
        default:
            Warning("Ignoring unknown keyword (:%s)\n", GetCursor());
            SkipToColonLine();
            break;
        }
    }
    // The test of `lOk` comes first because a null skeleton arrives here too.
    lOk = lOk && pSkeleton->mRoot != nullptr;
    if (lOk) {
        // Frames first: collapsing adds up the parent offsets and copies the parent axes that this
        // call fills in.
        ComputeBoneFrames(pSkeleton->mRoot, pTranslationInOffset, pRotationInPreRotation);
        if (pCollapseDummyBones)
            CollapseDummyBones(pSkeleton->mRoot, pTranslationInOffset, pRotationInPreRotation);
    }
    mSkeleton = nullptr;
    return lOk;
}

// A value that can't be read or an unknown word leaves the unit as it was and only warns. The end
// of the file before another section is a failure.
bool KPqxAsfFile::ReadUnits()
{
    for (;;) {
        if (!NextLine())
            return false;
        if (StartsSection())
            return true;
        double lValue = 0.0;
        switch (MatchKeyword(mUnits)) {
        case 0:
            if (ReadDouble(lValue, 1.0))
                mSkeleton->mMassUnit = lValue;
            else
                Warning("Can't read mass unit, using %f\n", mSkeleton->mMassUnit);
            break;
        case 1:
            if (ReadDouble(lValue, 1.0))
                mSkeleton->mLengthUnit = lValue;
            else
                Warning("Can't read length unit, using %f\n", mSkeleton->mLengthUnit);
            break;
        case 2:
            switch (MatchKeyword(mAngleUnits)) {
            case 0:
                mSkeleton->mAngleUnit = 1.0;
                break;
            case 1:
                mSkeleton->mAngleUnit = KPqxAsfSkeleton::cRadian;
                break;
            default:
                Warning("Unknown angle unit, using default (deg)\n");
                break;
            }
            break;
        default:
            Warning("Unknown unit token\n");
            break;
        }
    }
}

bool KPqxAsfFile::ReadChannels(KPqxAsfBone *pBone)
{
    // Starting from zero makes a repeated channel line replace the earlier one.
    pBone->mChannelCount = 0;
    for (int lCode = MatchKeyword(mChannels); lCode >= 0; lCode = MatchKeyword(mChannels)) {
        // Tested before the store, so a seventh channel ends in an error and not in a write past
        // `mChannels`.
        if (pBone->mChannelCount == KPqxAsfBone::cMaxChannels) {
            Error("Too many channels\n");
            return false;
        }
        // Keeps the order of the file, which the limits follow and from which the rotation order
        // is derived: "rx ry rz" is stored as 5, 4, 3.
        pBone->mChannels[pBone->mChannelCount++] = lCode;
    }
    return true;
}

bool KPqxAsfFile::ReadRoot()
{
    // Belongs to this method until a section line ends the block and the skeleton takes it; on an
    // error or at the end of the file it is destroyed below.
    KPqxAsfBone *lRoot = KPqxAsfBone::Create();
    CopyAsfName(lRoot->mName, KPqxAsfBone::cNameSize, "root");
    ResetKeywordCounts(mRootKeys);
    for (;;) {
        if (!NextLine())
            break;
        if (StartsSection()) {
            UpdateAsfAxisMatrix(lRoot);
            // A second root section replaces the first; its bones go with it.
            KPqxAsfBone::Destroy(mSkeleton->mRoot);
            mSkeleton->mRoot = lRoot;
            return true;
        }
        double lValues[3];
        // A `break` inside the switch leaves only the switch, so this flag carries the failure out
        // to the loop.
        bool lFailed = false;
        switch (MatchKeyword(mRootKeys)) {
        case 0: {
            const int lOrder = MatchKeyword(mAxisOrders);
            if (lOrder < 0) {
                Error("Unknown rotation order\n");
                lFailed = true;
            } else {
                lRoot->mAxisOrder = cAxisOrderEulerCodes[lOrder];
            }
            break;
        }
        case 1:
            lFailed = !ReadChannels(lRoot);
            break;
        case 2:
            if (ReadVec3(lValues, 1.0))
                lRoot->mOffset = KPqxVector4(lValues[0], lValues[1], lValues[2], 1.0);
            else
                Warning("Can't read position, using 0.0 0.0 0.0\n");
            break;
        case 3:
            if (ReadVec3(lValues, 1.0))
                std::memcpy(lRoot->mAxis, lValues, sizeof lValues);
            else
                Warning("Can't read orientation, using 0.0 0.0 0.0\n");
            break;
        default:
            Warning("Unknown %s token (%s)\n", ":root", GetCursor());
            break;
        }
        if (lFailed)
            break;
    }
    KPqxAsfBone::Destroy(lRoot);
    return false;
}

bool KPqxAsfFile::ReadBoneData()
{
    // Each bone read here is added to the root, so there has to be one.
    if (!mSkeleton->mRoot) {
        Error("Bone data before the root\n");
        return false;
    }
    ResetKeywordCounts(mBlocks);
    if (!NextLine())
        return false;
    while (!StartsSection()) {
        const int lBlock = MatchKeyword(mBlocks);
        if (lBlock == eBegin) {
            if (!ReadBone())
                return false;
            // `ReadBone` stops on a begin or end line without consuming it, so that line is
            // matched again here with no `NextLine` in between. A bone whose end line is missing
            // is therefore still closed by the next begin.
            continue;
        }
        if (lBlock != eEnd)
            Warning("Begin/End keyword expected\n");
        if (!NextLine())
            return false;
    }
    return true;
}

// Reads lines until the next begin or end keyword. Name, direction and length are required; axis,
// channels and limits may be absent. The bone is destroyed here unless it has been handed to the
// root.
bool KPqxAsfFile::ReadBone()
{
    KPqxAsfBone *lBone = KPqxAsfBone::Create();
    ResetKeywordCounts(mBoneData);
    bool lHasName = false;
    bool lHasDirection = false;
    bool lHasLength = false;
    for (;;) {
        if (!NextLine())
            break;
        if (PeekKeyword(mBlocks) >= 0) {
            if (!lHasName)
                Error("Bone has no name\n");
            else if (!lHasDirection)
                Error("Bone has no direction\n");
            else if (!lHasLength)
                Error("Bone has no length\n");
            else {
                UpdateAsfAxisMatrix(lBone);
                // Every bone starts as a child of the root, and the hierarchy section tells by
                // that parent which bones are still unplaced.
                mSkeleton->mRoot->AddChild(lBone);
                return true;
            }
            break;
        }
        const char *lStart = GetCursor();
        const int lKeyword = MatchKeyword(mBoneData);
        char lChar = 0;
        // The cursor stands exactly behind the keyword only when nothing more was consumed. For
        // "directions 1 0 0" the first loop drops the "s" and the second the blank, so the vector
        // is read from the 1.
        if (lKeyword >= 0 && GetCursor() == lStart + std::strlen(mBoneData[lKeyword].mKeyword)) {
            // A longer word with a keyword as its start ("directions") reads as that keyword.
            while (PeekChar(lChar) && !IsSeparator(lChar))
                ReadChar(lChar);
            while (PeekChar(lChar) && IsSeparator(lChar))
                ReadChar(lChar);
        }
        if (!ReadBoneKeyword(lBone, lKeyword, lHasName, lHasDirection, lHasLength))
            break;
    }
    KPqxAsfBone::Destroy(lBone);
    return false;
}

// A false result makes `ReadBone` drop the bone and the whole parse fail; a bad id, bodymass or
// cofmass and an unknown word only warn.
bool KPqxAsfFile::ReadBoneKeyword(KPqxAsfBone *pBone, int pKeyword, bool &ioHasName, bool &ioHasDirection,
                                  bool &ioHasLength)
{
    double lValues[3];
    double lValue = 0.0;
    switch (pKeyword) {
    case 0: {
        int lId = 0;
        if (!ReadInt(lId))
            Warning("Can't read bone id value\n");
        return true;
    }
    case 1: {
        char lName[cReadNameSize];
        if (!ReadWord(lName, cReadNameSize))
            return !Error("Can't read bone name\n");
        // The name is taken by the root bone, which `FindNamedBone` compares first, so a second
        // one could never be found.
        if (std::strcmp(lName, "root") == 0)
            return !Error("Forbidden bone name\n");
        CopyAsfName(pBone->mName, KPqxAsfBone::cNameSize, lName);
        ioHasName = true;
        return true;
    }
    case 2: {
        if (!ReadVec3(lValues, 1.0))
            return !Error("Can't read bone direction\n");
        KPqxVector4 lDirection(lValues[0], lValues[1], lValues[2], 1.0);
        const double lLength = std::sqrt(lValues[0] * lValues[0] + lValues[1] * lValues[1] + lValues[2] * lValues[2]);
        // Scales to unit length, so (0, 3, 4) becomes (0, 0.6, 0.8). A zero vector is kept as it
        // is, which avoids a division by zero.
        if (lLength > 0.0)
            lDirection = KPqxVector4(lValues[0] / lLength, lValues[1] / lLength, lValues[2] / lLength, 1.0);
        pBone->mDirection = lDirection;
        ioHasDirection = true;
        return true;
    }
    case 3:
        if (!ReadDouble(lValue, 1.0))
            return !Error("Can't read bone length\n");
        // The unit in force now is applied, so a units section after the bone data has no effect
        // on lengths. With a unit of 0.45, a length of 10 becomes 2.54 / 0.45 * 10, about 56.4; a
        // unit of zero or less leaves the number unscaled.
        if (mSkeleton->mLengthUnit > 0.0)
            lValue = 2.54 / mSkeleton->mLengthUnit * lValue;
        pBone->mLength = lValue;
        ioHasLength = true;
        return true;
    case 4: {
        if (!ReadVec3(lValues, 1.0))
            return !Error("Can't read bone local coordinate system\n");
        std::memcpy(pBone->mAxis, lValues, sizeof lValues);
        // The order word has to follow the three angles on the same line, as in "axis 0 0 30 xyz".
        const int lOrder = MatchKeyword(mAxisOrders);
        if (lOrder < 0)
            return !Error("Unknown rotation order\n");
        pBone->mAxisOrder = cAxisOrderEulerCodes[lOrder];
        return true;
    }
    case 5:
        return ReadChannels(pBone);
    case 6:
        // Expects one pair per channel, in the order of the dof line, which therefore has to come
        // first: with no channels yet, nothing is read.
        for (int i = 0; i < pBone->mChannelCount; ++i) {
            double lRange[2];
            // A pair may stand on the next line, but only one line is tried; fewer pairs than
            // channels is an error.
            if (!ReadRange(lRange, 1.0) && (!NextLine() || !ReadRange(lRange, 1.0)))
                return !Error("Can't read dof limits\n");
            const int lCode = pBone->mChannels[i];
            const bool lHasMinimum = lRange[0] > -HUGE_VAL;
            const bool lHasMaximum = lRange[1] < HUGE_VAL;
            // Limits are stored by channel code, not by position: for "dof rx ry" the first pair
            // goes to code 5 with flags 10 and 11, the second to code 4 with flags 8 and 9. An
            // infinite bound clears its flag and stores 0.
            pBone->mLimitFlags[2 * lCode] = lHasMinimum;
            pBone->mLimits[lCode][0] = lHasMinimum ? lRange[0] : 0.0;
            pBone->mLimitFlags[2 * lCode + 1] = lHasMaximum;
            pBone->mLimits[lCode][1] = lHasMaximum ? lRange[1] : 0.0;
        }
        return true;
    case 7:
        // The number is read to check it and then dropped, as are the id and cofmass.
        if (!ReadDouble(lValue, mSkeleton->mMassUnit))
            Warning("Can't read bodymass value\n");
        return true;
    case 8:
        if (!ReadDouble(lValue, 1.0))
            Warning("Can't read cofmass value\n");
        return true;
    default:
        Warning("Unknown bonedata token\n");
        return true;
    }
}

// Needs a root. If several bones share a name, the first one met depth first is returned.
KPqxAsfBone *KPqxAsfFile::FindNamedBone(const char *pName) const
{
    KPqxAsfBone *lRoot = mSkeleton->mRoot;
    if (std::strcmp(pName, lRoot->mName) == 0)
        return lRoot;
    for (int i = 0; i < lRoot->mChildren.GetCount(); ++i)
        if (KPqxAsfBone *lFound = lRoot->mChildren[i]->FindBone(pName))
            return lFound;
    return nullptr;
}

bool KPqxAsfFile::ReadHierarchy()
{
    if (!mSkeleton->mRoot) {
        Error("Hierarchy before the root\n");
        return false;
    }
    ResetKeywordCounts(mBlocks);
    for (;;) {
        // Unlike in the bone data, the end of the file is a normal finish here.
        if (!NextLine() || StartsSection())
            return true;
        const int lBlock = MatchKeyword(mBlocks);
        if (lBlock == eBegin) {
            for (;;) {
                if (!NextLine())
                    return true;
                // The begin or end line is only peeked at; the `NextLine` of the outer loop then
                // steps past it.
                if (PeekKeyword(mBlocks) >= 0)
                    break;
                if (!ReadHierarchyLine())
                    return false;
            }
        } else if (lBlock != eEnd) {
            Warning("Begin/End keyword expected\n");
        }
    }
}

bool KPqxAsfFile::ReadHierarchyLine()
{
    char lName[cReadNameSize];
    if (!ReadWord(lName, cReadNameSize)) {
        Warning("Can't read parent bone name\n");
        return true;
    }
    // Children of the root need no move, since the bone data section put them there.
    if (std::strcmp(lName, "root") == 0)
        return true;
    KPqxAsfBone *lParent = FindNamedBone(lName);
    if (!lParent)
        return !Error("Unknown parent bone name (%s)\n", lName);
    // Counts the bones from the parent up to and including the root, so a direct child of the root
    // has depth 2. The loop below can't change it, as it never moves an ancestor of the parent.
    int lParentDepth = 0;
    for (const KPqxAsfBone *lBone = lParent; lBone; lBone = lBone->mParent)
        ++lParentDepth;
    KPqxAsfBone *lRoot = mSkeleton->mRoot;
    while (ReadWord(lName, cReadNameSize)) {
        KPqxAsfBone *lChild = FindNamedBone(lName);
        if (!lChild)
            return !Error("Unknown child bone name (%s)\n", lName);
        // A bone already moved keeps its first parent, and the root, which has no parent, is
        // passed over as well.
        if (lChild->mParent != lRoot)
            continue;
        // After "a b", a line "b a" would hang a below its own child b and cut both off from the
        // root, and the recursive walks would never end.
        if (lChild->IsAncestorOf(lParent))
            return !Error("Bone hierarchy cycle (%s)\n", lName);
        // The child brings its whole subtree: below a parent of depth 2, a child three bones deep
        // makes 5, which must not pass 1000.
        if (lParentDepth + lChild->GetDepth() > cMaxDepth)
            return !Error("Bone hierarchy too deep (%s)\n", lName);
        lRoot->RemoveChild(lChild);
        lParent->AddChild(lChild);
    }
    return true;
}

void KPqxAsfFile::SkipSkin()
{
    // Drops up to three words, each with the rest of its line, then makes sure that at least one
    // line was taken before looking for the next ':' line.
    const int lStart = GetLineNumber();
    char lWord[cWordBufferSize];
    for (int i = 0; i < 3 && ReadWord(lWord, cWordBufferSize); ++i)
        if (!NextLine())
            return;
    if (GetLineNumber() == lStart && !NextLine())
        return;
    while (*GetCursor() != ':')
        if (!NextLine())
            return;
}

bool KPqxAsfFile::Print(KPqxAsfSkeleton *pSkeleton)
{
    mSkeleton = pSkeleton;
    mPrintOk = pSkeleton != nullptr && IsOpen();
    // Once cleared, the flag stays cleared; printing goes on, but the result is false.
    const auto lCheck = [this](int pPrinted) {
        if (pPrinted < 0)
            mPrintOk = false;
    };
    if (mPrintOk) {
        lCheck(Print(0, "%s 1.10\n", ":version"));
        lCheck(Print(0, "%s %s\n", ":name", pSkeleton->mName));
        lCheck(Print(0, "%s\n", ":units"));
        lCheck(Print(1, "%s %g\n", "mass", 1.0));
        lCheck(Print(1, "%s %g\n", "length", pSkeleton->mLengthUnit));
        lCheck(Print(1, "%s %s\n", "angle", "deg"));
        lCheck(Print(0, "%s\n", ":documentation"));
        lCheck(Print(1, "%s\n", "ASF file generated by Velmora"));
        lCheck(Print(0, "%s\n", ":root"));
        lCheck(Print(1, "%s %s\n", "axis", "xyz"));
        lCheck(Print(1, "%s ", "order"));
        // Without a root the section lines are still written, with no bones between them.
        KPqxAsfBone *lRoot = pSkeleton->mRoot;
        for (int i = 0; lRoot && i < lRoot->mChannelCount; ++i)
            lCheck(Print(0, " %s", ChannelKeyword(lRoot->mChannels[i])));
        lCheck(Print(0, "\n"));
        lCheck(Print(1, "%s %g %g %g\n", "position", 0.0, 0.0, 0.0));
        lCheck(Print(1, "%s %g %g %g\n", "orientation", 0.0, 0.0, 0.0));
        lCheck(Print(0, "%s\n", ":bonedata"));
        // Passed by reference through the recursion, so ids run 1, 2, 3 over the whole tree.
        int lNumber = 0;
        for (int i = 0; lRoot && i < lRoot->mChildren.GetCount(); ++i)
            PrintBone(lRoot->mChildren[i], lNumber);
        lCheck(Print(0, "%s\n", ":hierarchy"));
        lCheck(Print(1, "%s\n", "begin"));
        if (lRoot)
            PrintHierarchy(lRoot);
        lCheck(Print(1, "%s\n", "end"));
        // `Flush` stands first so that it also runs after an earlier failure.
        mPrintOk = Flush() && mPrintOk;
    }
    mSkeleton = nullptr;
    return mPrintOk;
}

// Writes the bone, then its descendants as further blocks at the same level; the tree itself is
// given only by the hierarchy section.
bool KPqxAsfFile::PrintBone(KPqxAsfBone *pBone, int &ioNumber)
{
    const auto lCheck = [this](int pPrinted) {
        if (pPrinted < 0)
            mPrintOk = false;
    };
    lCheck(Print(1, "%s\n", "begin"));
    lCheck(Print(2, "%s %d\n", "id", ++ioNumber));
    lCheck(Print(2, "%s %s\n", "name", pBone->mName));
    lCheck(Print(2, "%s %g %g %g\n", "direction", pBone->mDirection[0], pBone->mDirection[1], pBone->mDirection[2]));
    lCheck(Print(2, "%s %g\n", "length", pBone->mLength));
    lCheck(Print(2, "%s %g %g %g %s\n", "axis", pBone->mAxis[0], pBone->mAxis[1], pBone->mAxis[2], "xyz"));
    if (pBone->mChannelCount > 0) {
        lCheck(Print(2, "%s", "dof"));
        for (int i = 0; i < pBone->mChannelCount; ++i)
            lCheck(Print(0, " %s", ChannelKeyword(pBone->mChannels[i])));
        lCheck(Print(0, "\n"));
        lCheck(Print(2, "%s", "limits"));
        for (int i = 0; i < pBone->mChannelCount; ++i) {
            const int lCode = pBone->mChannels[i];
            lCheck(Print(0, "( "));
            // A bound is written as a number only if its flag is set and the bone is not marked
            // unlimited, for example "( -180.000000 , inf )".
            if (pBone->mLimitFlags[2 * lCode] && !pBone->mUnlimited)
                lCheck(Print(0, "%f", pBone->mLimits[lCode][0]));
            else
                lCheck(Print(0, "-inf"));
            lCheck(Print(0, " , "));
            if (pBone->mLimitFlags[2 * lCode + 1] && !pBone->mUnlimited)
                lCheck(Print(0, "%f", pBone->mLimits[lCode][1]));
            else
                lCheck(Print(0, "inf"));
            lCheck(Print(0, " )"));
            // Every pair ends its line, which the reader accepts because it tries the next line
            // for a missing pair.
            lCheck(Print(0, "\n"));
        }
        lCheck(Print(0, "\n"));
    }
    lCheck(Print(1, "%s\n", "end"));
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
        PrintBone(pBone->mChildren[i], ioNumber);
    return mPrintOk;
}

bool KPqxAsfFile::PrintHierarchy(KPqxAsfBone *pBone)
{
    // One line per bone with children, the parent's name first; a leaf appears only on its
    // parent's line.
    if (pBone->mChildren.GetCount() > 0) {
        if (Print(2, "%s", pBone->mName) < 0)
            mPrintOk = false;
        for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
            if (Print(0, " %s", pBone->mChildren[i]->mName) < 0)
                mPrintOk = false;
        if (Print(0, "\n") < 0)
            mPrintOk = false;
    }
    for (int i = 0; i < pBone->mChildren.GetCount(); ++i)
        PrintHierarchy(pBone->mChildren[i]);
    return mPrintOk;
}

} // namespace pqxsdk_2012_0
