#pragma once
// Chunk trees described for chunk_fixtures.py, loaded into databases.
#include "Tk3dsFixture.h"

#include "3ds/Tk3dsChunk.h"
#include "3ds/Tk3dsDatabase.h"
#include "3ds/Tk3dsFile.h"
#include "3ds/Tk3dsTags.h"

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace pqxsdk_2012_0::test {

/// Little-endian bytes as hex, the way chunk_fixtures.py takes chunk data.
inline std::string Tk3dsHexBytes(const std::vector<unsigned char> &pBytes)
{
    static const char kDigits[] = "0123456789abcdef";
    std::string lHex;
    for (unsigned char lByte : pBytes) {
        lHex += kDigits[lByte >> 4];
        lHex += kDigits[lByte & 15];
    }
    return lHex;
}

inline std::string Tk3dsHexInt(int64_t pValue, int pWidth)
{
    std::vector<unsigned char> lBytes;
    for (int i = 0; i < pWidth; ++i)
        lBytes.push_back(static_cast<unsigned char>((uint64_t(pValue) >> (8 * i)) & 0xFF));
    return Tk3dsHexBytes(lBytes);
}

/// Floats as 4-byte IEEE singles, little-endian.
inline std::string Tk3dsHexFloats(std::initializer_list<float> pValues)
{
    std::string lHex;
    for (float lValue : pValues) {
        uint32_t lBits = 0;
        std::memcpy(&lBits, &lValue, 4);
        lHex += Tk3dsHexInt(lBits, 4);
    }
    return lHex;
}

/// A name and its NUL.
inline std::string Tk3dsHexName(const std::string &pName)
{
    std::vector<unsigned char> lBytes(pName.begin(), pName.end());
    lBytes.push_back(0);
    return Tk3dsHexBytes(lBytes);
}

/// One chunk of a description: tag, data as hex, children.
inline std::string Tk3dsJsonChunk(int32_t pTag, const std::string &pData = "",
                                  std::initializer_list<std::string> pChildren = {})
{
    std::string lJson = "{\"tag\": " + std::to_string(pTag) + ", \"data\": \"" + pData + "\", \"children\": [";
    bool lFirst = true;
    for (const std::string &lChild : pChildren) {
        lJson += (lFirst ? "" : ", ") + lChild;
        lFirst = false;
    }
    return lJson + "]}";
}

/// The same with children gathered at run time.
inline std::string Tk3dsJsonChunkOf(int32_t pTag, const std::vector<std::string> &pChildren)
{
    std::string lJson = "{\"tag\": " + std::to_string(pTag) + ", \"data\": \"\", \"children\": [";
    for (size_t i = 0; i < pChildren.size(); ++i)
        lJson += (i ? ", " : "") + pChildren[i];
    return lJson + "]}";
}

/// A keyframer node: NODE_ID (when the id is not -2), NODE_HDR with the parent id, and more.
inline std::string Tk3dsJsonNode(int32_t pTag, const std::string &pName, int pId, int pParent,
                                 std::initializer_list<std::string> pMore = {})
{
    std::vector<std::string> lChildren;
    if (pId != -2)
        lChildren.push_back(Tk3dsJsonChunk(NODE_ID, Tk3dsHexInt(pId, 2)));
    lChildren.push_back(
        Tk3dsJsonChunk(NODE_HDR, Tk3dsHexName(pName) + Tk3dsHexInt(0, 2) + Tk3dsHexInt(0, 2) + Tk3dsHexInt(pParent, 2)));
    lChildren.insert(lChildren.end(), pMore.begin(), pMore.end());
    std::string lJson = "{\"tag\": " + std::to_string(pTag) + ", \"data\": \"\", \"children\": [";
    for (size_t i = 0; i < lChildren.size(); ++i)
        lJson += (i ? ", " : "") + lChildren[i];
    return lJson + "]}";
}

/// A database loaded from a file that chunk_fixtures.py writes from a description.
class Tk3dsDatabaseScratch : public Tk3dsScratch
{
protected:
    ~Tk3dsDatabaseScratch() override { Tk3dsReleaseDatabase(&mDatabase); }

    /// Writes the description to "<name>", opens it for reading and loads it.
    Tk3dsDatabase *Loaded(const std::string &pName, const std::string &pDescription)
    {
        RunChunkFixtures({"write", File(pName), pDescription});
        return LoadedFile(pName);
    }

    Tk3dsDatabase *LoadedFile(const std::string &pName)
    {
        Tk3dsReleaseDatabase(&mDatabase);
        Tk3dsInitDatabase(&mDatabase);
        mFile = Tk3dsOpenFile(File(pName).c_str(), "rb");
        if (mFile)
            Tk3dsLoadDatabase(mFile, mDatabase);
        return mDatabase;
    }

    /// Saves the database to "<name>" and gives the bytes written.
    std::vector<unsigned char> Saved(const std::string &pName)
    {
        Tk3dsFile *lOut = Tk3dsOpenFile(File(pName).c_str(), "wb");
        if (!lOut)
            return {};
        Tk3dsSaveDatabase(lOut, mDatabase);
        Tk3dsCloseFile(lOut);
        return ReadFileBytes(File(pName));
    }

    /// The error codes of the list in order.
    static std::vector<int32_t> Errors()
    {
        std::vector<int32_t> lCodes;
        for (const Tk3dsError *lEntry = Tk3dsGetErrorList(); lEntry->mCode != 0; ++lEntry)
            lCodes.push_back(lEntry->mCode);
        return lCodes;
    }

    /// The tags of a chunk's children in order, deleted ones left out.
    static std::vector<int32_t> ChildTags(const Tk3dsChunk *pParent)
    {
        std::vector<int32_t> lTags;
        for (const Tk3dsChunk *lChild = pParent ? pParent->mChildren : nullptr; lChild; lChild = lChild->mNext) {
            if (lChild->mTag != 0)
                lTags.push_back(lChild->mTag);
        }
        return lTags;
    }

    Tk3dsDatabase *mDatabase = nullptr;
    Tk3dsFile *mFile = nullptr;
};

/// The tree as chunk_fixtures.py's parse prints it, without the data column.
inline void Tk3dsTreeLines(const Tk3dsChunk *pChunk, int pDepth, std::vector<std::string> &outLines)
{
    for (; pChunk; pChunk = pChunk->mNext) {
        char lTag[8];
        std::snprintf(lTag, sizeof lTag, "%04X", static_cast<unsigned>(pChunk->mTag));
        outLines.push_back(std::to_string(pDepth) + " " + lTag + " " + std::to_string(pChunk->mPosition) + " " +
                           std::to_string(pChunk->mSize));
        Tk3dsTreeLines(pChunk->mChildren, pDepth + 1, outLines);
    }
}

/// chunk_fixtures.py's parse of a file, without the data column.
inline std::vector<std::string> Tk3dsParsedWithoutData(const std::string &pPath)
{
    std::vector<std::string> lLines = RunChunkFixtures({"parse", pPath});
    for (std::string &lLine : lLines)
        lLine = lLine.substr(0, lLine.rfind(' '));
    return lLines;
}

} // namespace pqxsdk_2012_0::test
