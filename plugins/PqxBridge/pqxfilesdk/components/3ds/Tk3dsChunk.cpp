/*
 * Builds, searches, copies and frees the chunk trees. Children form a singly linked list through
 * mNext, and most edits walk a pointer to the link itself, so an empty list and the end of a list
 * need no special case. The file slot steers what happens to data: bound data can be moved or
 * dropped and read again, while data without a file must be copied or kept. Failures go to the
 * shared error state, which the multi-step operations test between steps.
 */
#include "3ds/Tk3dsChunk.h"

#include "3ds/Tk3dsChunkData.h"
#include "3ds/Tk3dsError.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsTags.h"
#include "core/memory/KPqxMemory.h"

namespace pqxsdk_2012_0 {

// The zeroed block already means no links, no data and size 0. The slots need an explicit value,
// since 0 would name a file slot. Whatever *outChunk held before is overwritten, not released.
void Tk3dsInitChunk(Tk3dsChunk **outChunk)
{
    if (!outChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outChunk = static_cast<Tk3dsChunk *>(KPqxMemCalloc(1, sizeof(Tk3dsChunk)));
    if (!*outChunk) {
        Tk3dsPushError(ERR_NO_MEM);
        return;
    }
    (*outChunk)->mFileSlot = kTk3dsNoFileSlot;
    (*outChunk)->mOutputSlot = kTk3dsNoFileSlot;
}

Tk3dsChunk *Tk3dsInitChunkAs(Tk3dsChunk **outChunk, int32_t pTag)
{
    Tk3dsInitChunk(outChunk);
    // An error pending from an earlier call also gives null here, so a chain of calls stops at its
    // first failure.
    if (Tk3dsErrorPending() || !outChunk || !*outChunk)
        return nullptr;
    (*outChunk)->mTag = pTag;
    return *outChunk;
}

// Null is also the answer for a tag that has no record. When the record cannot be made, *outChunk
// still holds the chunk and the caller has to release it.
void *Tk3dsInitChunkWithData(Tk3dsChunk **outChunk, int32_t pTag)
{
    Tk3dsChunk *lChunk = Tk3dsInitChunkAs(outChunk, pTag);
    return lChunk ? Tk3dsAllocChunkData(lChunk) : nullptr;
}

void Tk3dsAddChildChunk(Tk3dsChunk *pParent, Tk3dsChunk *pChild)
{
    if (!pParent || !pChild) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The child's mNext is left alone, so a whole sibling list can be appended in one call.
    Tk3dsChunk **lLink = &pParent->mChildren;
    while (*lLink)
        lLink = &(*lLink)->mNext;
    *lLink = pChild;
}

void Tk3dsInsertChildChunk(Tk3dsChunk *pParent, Tk3dsChunk *pChild)
{
    if (!pParent || !pChild) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    const int lPrecedence = Tk3dsChunkTagPrecedence(pChild->mTag);
    Tk3dsChunk **lLink = &pParent->mChildren;
    // Equal precedence is stepped over, which keeps insertion order among equals: with children of
    // 9, 5 and 2, a new 5 lands between 5 and 2.
    while (*lLink && Tk3dsChunkTagPrecedence((*lLink)->mTag) >= lPrecedence)
        lLink = &(*lLink)->mNext;
    // The child may bring siblings of its own: they come along after it.
    Tk3dsChunk *lLast = pChild;
    while (lLast->mNext)
        lLast = lLast->mNext;
    lLast->mNext = *lLink;
    *lLink = pChild;
}

Tk3dsChunk *Tk3dsReplaceChildChunk(Tk3dsChunk *pParent, int32_t pTag, Tk3dsChunk **outChunk)
{
    if (!pParent || !outChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return nullptr;
    }
    Tk3dsChunk *lChild = nullptr;
    Tk3dsFindNextChunk(pParent->mChildren, pTag, &lChild);
    if (lChild) {
        // The reused child keeps its tag and its place among its siblings; just its contents go.
        Tk3dsReleaseChunk(&lChild->mChildren);
        Tk3dsFreeChunkData(lChild);
        // With size, position and slots reset, the old data can no longer be read back from the
        // file over the new contents.
        lChild->mSize = 0;
        lChild->mPosition = 0;
        lChild->mFileSlot = kTk3dsNoFileSlot;
        lChild->mOutputSlot = kTk3dsNoFileSlot;
        *outChunk = lChild;
        return lChild;
    }
    Tk3dsInitChunkAs(outChunk, pTag);
    if (Tk3dsErrorPending())
        return nullptr;
    Tk3dsInsertChildChunk(pParent, *outChunk);
    return *outChunk;
}

namespace {

Tk3dsChunk *Tk3dsFindInTree(Tk3dsChunk *pChunk, int32_t pTag)
{
    // The node is tested before its children, so a parent wins over a descendant with the same
    // tag, and one child's subtree is finished before the next child.
    if (pChunk->mTag == pTag)
        return pChunk;
    for (Tk3dsChunk *lChild = pChunk->mChildren; lChild; lChild = lChild->mNext) {
        if (Tk3dsChunk *lFound = Tk3dsFindInTree(lChild, pTag))
            return lFound;
    }
    return nullptr;
}

/// Copies one node and its subtree, not its siblings.
Tk3dsChunk *Tk3dsCopyOne(const Tk3dsChunk *pSource)
{
    Tk3dsChunk *lCopy = nullptr;
    Tk3dsInitChunk(&lCopy);
    if (!lCopy)
        return nullptr;
    // mNext is not copied and stays null, which is what leaves the siblings out.
    lCopy->mTag = pSource->mTag;
    lCopy->mSize = pSource->mSize;
    lCopy->mPosition = pSource->mPosition;
    lCopy->mFileSlot = pSource->mFileSlot;
    lCopy->mOutputSlot = pSource->mOutputSlot;
    if (pSource->mData) {
        if (pSource->mFileSlot == kTk3dsNoFileSlot) {
            Tk3dsCopyChunkData(pSource, lCopy);
        } else {
            // File-bound data moves: the source reads it again from its file when needed.
            lCopy->mData = pSource->mData;
            // Cleared although the source is const to the caller: with two owners the block would
            // be freed twice.
            const_cast<Tk3dsChunk *>(pSource)->mData = nullptr;
        }
    }
    Tk3dsChunk **lLink = &lCopy->mChildren;
    // A failure ends the copying, but the part built so far is still returned, so the caller has
    // to check the error state and release it.
    for (const Tk3dsChunk *lChild = pSource->mChildren; lChild && !Tk3dsErrorPending(); lChild = lChild->mNext) {
        *lLink = Tk3dsCopyOne(lChild);
        if (!*lLink)
            break;
        lLink = &(*lLink)->mNext;
    }
    return lCopy;
}

} // namespace

void Tk3dsFindChunk(Tk3dsChunk *pStart, int32_t pTag, Tk3dsChunk **outChunk)
{
    if (!outChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outChunk = pStart ? Tk3dsFindInTree(pStart, pTag) : nullptr;
}

Tk3dsChunk *Tk3dsFindNextChunk(Tk3dsChunk *pStart, int32_t pTag, Tk3dsChunk **outChunk)
{
    // To find a further match, start again from the mNext of the one found.
    Tk3dsChunk *lChunk = pStart;
    while (lChunk && lChunk->mTag != pTag)
        lChunk = lChunk->mNext;
    if (outChunk)
        *outChunk = lChunk;
    return lChunk;
}

void Tk3dsClearChunk(Tk3dsChunk *pChunk)
{
    if (!pChunk)
        return;
    Tk3dsReleaseChunk(&pChunk->mChildren);
    // Must come before the tag changes, because Tk3dsFreeChunkData uses mTag to know which
    // pointers the record owns.
    Tk3dsFreeChunkData(pChunk);
    pChunk->mFileSlot = kTk3dsNoFileSlot;
    pChunk->mOutputSlot = kTk3dsNoFileSlot;
    pChunk->mTag = NULL_CHUNK;
    pChunk->mSize = 0;
    pChunk->mPosition = 0;
}

// Pass the link that holds the chunk, such as &pParent->mChildren. Given a local copy of the
// pointer, the parent's link would go on pointing at freed nodes.
void Tk3dsReleaseChunk(Tk3dsChunk **ioChunk)
{
    if (!ioChunk)
        return;
    // One loop without recursion: a node's children are spliced in as its following siblings
    // before it is freed, so neither deep nor long trees can exhaust the stack.
    Tk3dsChunk *lChunk = *ioChunk;
    *ioChunk = nullptr;
    while (lChunk) {
        if (Tk3dsChunk *lChildren = lChunk->mChildren) {
            Tk3dsChunk *lLast = lChildren;
            while (lLast->mNext)
                lLast = lLast->mNext;
            // For a node A with children c1 and c2 and a sibling B, the list becomes A, c1, c2, B.
            lLast->mNext = lChunk->mNext;
            lChunk->mNext = lChildren;
            lChunk->mChildren = nullptr;
        }
        Tk3dsChunk *lNext = lChunk->mNext;
        Tk3dsFreeChunkData(lChunk);
        KPqxMemFree(lChunk);
        lChunk = lNext;
    }
}

void Tk3dsReleaseChunkSiblings(Tk3dsChunk **ioChunk)
{
    Tk3dsReleaseChunk(ioChunk);
}

void Tk3dsCopyChunk(const Tk3dsChunk *pSource, Tk3dsChunk **outCopy)
{
    if (!pSource || !outCopy) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    *outCopy = nullptr;
    *outCopy = Tk3dsCopyOne(pSource);
}

void Tk3dsDetachChunk(Tk3dsChunk *pChunk)
{
    if (!pChunk) {
        Tk3dsPushError(ERR_INVALID_ARG);
        return;
    }
    // The data has to be in memory before the slots are cleared, as reading needs the file slot.
    // After an error, chunks already visited stay detached and the rest stay bound.
    Tk3dsReadChunkData(pChunk);
    if (Tk3dsErrorPending())
        return;
    pChunk->mFileSlot = kTk3dsNoFileSlot;
    pChunk->mOutputSlot = kTk3dsNoFileSlot;
    for (Tk3dsChunk *lChild = pChunk->mChildren; lChild; lChild = lChild->mNext) {
        Tk3dsDetachChunk(lChild);
        if (Tk3dsErrorPending())
            return;
    }
}

void Tk3dsDropChunkData(Tk3dsChunk *pChunk)
{
    // Without an open file the record in memory is the sole copy, so it is kept. Edits made to a
    // dropped record are lost with it.
    if (pChunk && Tk3dsIsFileIndexOpen(pChunk->mFileSlot))
        Tk3dsFreeChunkData(pChunk);
}

} // namespace pqxsdk_2012_0
