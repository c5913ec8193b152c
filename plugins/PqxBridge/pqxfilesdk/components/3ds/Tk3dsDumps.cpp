/*
 * Prints chunk headers, animation key headers and the node hierarchy as text to a stream that the
 * caller opened. The hierarchy printers read the shared list from Tk3dsHierarchyList, which has to
 * be built beforehand, as an empty list prints no entries. The flat listing follows that list in
 * order, while the tree and branch printers recurse from a parent's id to the entries that name
 * it. A null stream or a null item to print pushes ERR_INVALID_ARG and prints nothing.
 */
#include "3ds/Tk3dsDumps.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsHierarchy.h"
#include "3ds/Tk3dsRecords.h"
#include "3ds/Tk3dsTags.h"

namespace pqxsdk_2012_0 {

namespace {

// Must hold three characters for each of the kTk3dsDeepestIndent levels, because Tk3dsIndent
// returns a pointer into its tail.
constexpr char kTk3dsIndentText[] = "|  |  |  |  |  |  |  |  |  |  |  |  |  |  ";
constexpr int kTk3dsDeepestIndent = 14;

/// The entries on the path from a root to the entry being printed, innermost first.
struct Tk3dsBranchPath
{
    // The links live in the stack frames of the recursion, so a path is valid only while the calls
    // that built it are running.
    const Tk3dsHierarchyEntry *mEntry;
    const Tk3dsBranchPath *mOuter;
};

bool Tk3dsOnPath(const Tk3dsBranchPath *pPath, const Tk3dsHierarchyEntry *pEntry)
{
    for (; pPath; pPath = pPath->mOuter) {
        // Compares ids, since parents are given by id. If entries 3 and 5 name each other as
        // parent, a branch from 3 prints 5 and then stops, because 3 is already on the path.
        if (pPath->mEntry->mId == pEntry->mId)
            return true;
    }
    return false;
}

// Scans the whole list once for every printed entry, so siblings appear in list order and the list
// itself need not be sorted by parent.
void Tk3dsPrintChildren(FILE *pStream, const Tk3dsBranchPath &pPath, int pDepth)
{
    for (const Tk3dsHierarchyEntry *lChild = Tk3dsHierarchyList(); lChild; lChild = lChild->mNext) {
        if (lChild->mParent != pPath.mEntry->mId || Tk3dsOnPath(&pPath, lChild))
            continue;
        for (int i = 0; i < pDepth; ++i)
            std::fputc('-', pStream);
        std::fprintf(pStream, "%s\n", lChild->mName ? lChild->mName : "");
        const Tk3dsBranchPath lPath = {lChild, &pPath};
        Tk3dsPrintChildren(pStream, lPath, pDepth + 1);
    }
}

} // namespace

const char *Tk3dsIndent(int pLevel)
{
    const int lLevel = pLevel < 0 ? 0 : pLevel > kTk3dsDeepestIndent ? kTk3dsDeepestIndent : pLevel;
    // Level 2 starts at offset 36 and leaves the last six characters; level 0 points at the
    // terminator and gives an empty string. Levels below 0 or above 14 are clamped first, which
    // keeps the pointer inside the text.
    return kTk3dsIndentText + (kTk3dsDeepestIndent - lLevel) * 3;
}

void Tk3dsPrintChunkHeader(FILE *pStream, const Tk3dsChunk *pChunk, int pLevel)
{
    if (!pStream || !pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const char *lIndent = Tk3dsIndent(pLevel);
    std::fprintf(pStream, "\n%sChunk %s (%04xH) \n%sLength is %d (%08xH) \n", lIndent, Tk3dsChunkTagName(pChunk->mTag),
                 static_cast<unsigned>(pChunk->mTag), lIndent, static_cast<int>(pChunk->mSize), pChunk->mSize);
}

void Tk3dsPrintKeyHeader(FILE *pStream, const Tk3dsKeyHeader *pKey, int pLevel)
{
    if (!pStream || !pKey) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // Frame 10 with only the tension and bias flags set prints as Frame 10, Tens 0.50, Bias 1.00.
    // A value whose flag is clear is left out, whatever its field holds.
    std::fprintf(pStream, "%sFrame %u", Tk3dsIndent(pLevel), pKey->mFrame);
    if (pKey->mFlags & kTk3dsKeyTension)
        std::fprintf(pStream, ", Tens %.2f", static_cast<double>(pKey->mTension));
    if (pKey->mFlags & kTk3dsKeyContinuity)
        std::fprintf(pStream, ", Cont %.2f", static_cast<double>(pKey->mContinuity));
    if (pKey->mFlags & kTk3dsKeyBias)
        std::fprintf(pStream, ", Bias %.2f", static_cast<double>(pKey->mBias));
    if (pKey->mFlags & kTk3dsKeyEaseTo)
        std::fprintf(pStream, ", Ease to %.2f", static_cast<double>(pKey->mEaseTo));
    if (pKey->mFlags & kTk3dsKeyEaseFrom)
        std::fprintf(pStream, ", Ease from %.2f", static_cast<double>(pKey->mEaseFrom));
    std::fprintf(pStream, "\n");
}

void Tk3dsPrintHierarchy(FILE *pStream)
{
    if (!pStream) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    for (const Tk3dsHierarchyEntry *lEntry = Tk3dsHierarchyList(); lEntry; lEntry = lEntry->mNext) {
        const char *lName = lEntry->mName ? lEntry->mName : "";
        // Only this listing shows instance names; the tree and branch printers write the plain
        // name.
        if (lEntry->mInstanceName)
            std::fprintf(pStream, "ID:%d\tName:%s.%s\tParent:%d\n", lEntry->mId, lName, lEntry->mInstanceName,
                         lEntry->mParent);
        else
            std::fprintf(pStream, "ID:%d\tName:%s\tParent:%d\n", lEntry->mId, lName, lEntry->mParent);
    }
}

void Tk3dsPrintHierarchyTree(FILE *pStream)
{
    if (!pStream) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    for (const Tk3dsHierarchyEntry *lRoot = Tk3dsHierarchyList(); lRoot; lRoot = lRoot->mNext) {
        // Only a parent of -1 makes a root. An entry whose chain of parents does not lead to a
        // root is missing from the tree, though Tk3dsPrintHierarchy still lists it.
        if (lRoot->mParent != -1)
            continue;
        std::fprintf(pStream, "%s\n", lRoot->mName ? lRoot->mName : "");
        const Tk3dsBranchPath lPath = {lRoot, nullptr};
        Tk3dsPrintChildren(pStream, lPath, 1);
    }
}

// pDepth is the number of hyphens before the entry itself, and its children get one more. The
// entry need not be a root.
void Tk3dsPrintHierarchyBranch(FILE *pStream, const Tk3dsHierarchyEntry *pEntry, int pDepth)
{
    if (!pStream || !pEntry) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    for (int i = 0; i < pDepth; ++i)
        std::fputc('-', pStream);
    std::fprintf(pStream, "%s\n", pEntry->mName ? pEntry->mName : "");
    const Tk3dsBranchPath lPath = {pEntry, nullptr};
    Tk3dsPrintChildren(pStream, lPath, pDepth + 1);
}

} // namespace pqxsdk_2012_0
