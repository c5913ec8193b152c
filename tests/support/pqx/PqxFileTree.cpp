/*
 * Loads a container file through its field readers into a tree of nodes that owns its data, then
 * answers path lookups, value conversions and a comparable text print from that tree. The reading
 * methods open their source in different ways and meet in ReadOpened, which collects the file's
 * properties, walks the blocks recursively and closes the file. They also remember the path or a
 * copy of the bytes, from which CheckPassword opens the source a second time, so a read has to
 * come first.
 */
#include "PqxFileTree.h"

#include "fileio/KPqxFieldValues.h"
#include "fileio/KPqxFile.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <sstream>

namespace pqxsdk_2012_0::test {

namespace {

/// The array's items as doubles; the container may hand out items at any byte address, so
/// each is copied out before it is read.
template <typename T>
void PqxTreeAssignItems(std::vector<double> &outArray, const T *pItems, int pCount)
{
    // A null pItems leaves the array empty whatever the count says, because the loop tests the
    // pointer as well. Integers of 64 bits are exact as doubles up to 2^53 and rounded beyond
    // that.
    outArray.clear();
    for (int i = 0; pItems && i < pCount; ++i) {
        T lItem;
        std::memcpy(&lItem, reinterpret_cast<const char *>(pItems) + size_t(i) * sizeof(T), sizeof(T));
        outArray.push_back(double(lItem));
    }
}

// Reads the next value of the open field. The type has to be asked for first, since it decides
// which reader may take the value, and one reader is called per value so that the caller's loop
// moves on by one.
void PqxTreeReadValue(KPqxFile &pFile, PqxFileValue &outValue)
{
    outValue.mType = pFile.FieldReadGetType();
    int lCount = 0;
    switch (outValue.mType) {
    case 'C':
        outValue.mInteger = pFile.FieldReadCharacter();
        break;
    case 'Z':
        // Bytes are read signed: a value listed as 251 arrives here as -5.
        outValue.mInteger = pFile.FieldReadByte();
        break;
    case 'Y':
        outValue.mInteger = pFile.FieldReadShort();
        break;
    case 'I':
        outValue.mInteger = pFile.FieldReadInt();
        break;
    case 'L':
        outValue.mInteger = pFile.FieldReadLong();
        break;
    case 'F':
        outValue.mReal = pFile.FieldReadFloat();
        break;
    case 'D':
        outValue.mReal = pFile.FieldReadDouble();
        break;
    case 'R': {
        const void *lBytes = pFile.FieldReadRaw(lCount);
        // The text is assigned with its length, so zero bytes inside raw data are kept. Null or
        // empty data leaves mText empty.
        if (lBytes && lCount > 0)
            outValue.mText.assign(static_cast<const char *>(lBytes), size_t(lCount));
        break;
    }
    case 'b': {
        const auto *lItems = pFile.FieldReadBoolArray(lCount);
        PqxTreeAssignItems(outValue.mArray, lItems, lCount);
        break;
    }
    case 'c': {
        const auto *lItems = pFile.FieldReadByteArray(lCount);
        PqxTreeAssignItems(outValue.mArray, lItems, lCount);
        break;
    }
    case 'h': {
        const auto *lItems = pFile.FieldReadShortArray(lCount);
        PqxTreeAssignItems(outValue.mArray, lItems, lCount);
        break;
    }
    case 'i': {
        const auto *lItems = pFile.FieldReadIntArray(lCount);
        PqxTreeAssignItems(outValue.mArray, lItems, lCount);
        break;
    }
    case 'l': {
        const auto *lItems = pFile.FieldReadLongArray(lCount);
        PqxTreeAssignItems(outValue.mArray, lItems, lCount);
        break;
    }
    case 'f': {
        const auto *lItems = pFile.FieldReadFloatArray(lCount);
        PqxTreeAssignItems(outValue.mArray, lItems, lCount);
        break;
    }
    // 'a' is an array of a text file, which carries no element type, so its numbers are read as
    // doubles like those of 'd'.
    case 'a':
    case 'd': {
        const auto *lItems = pFile.FieldReadDoubleArray(lCount);
        PqxTreeAssignItems(outValue.mArray, lItems, lCount);
        break;
    }
    default:
        outValue.mText = pFile.FieldReadString();
        break;
    }
}

// Fills pParent with the fields of the block the file is currently in. The field interface groups
// fields by name, so fields with a block are collected apart from the others and put back in file
// order at the end.
void PqxTreeReadBlock(KPqxFile &pFile, PqxFileNode &pParent, int pDepth)
{
    std::vector<PqxFileNode> lValueFields;
    std::vector<PqxFileNode> lBlockFields;
    const int lFieldCount = pFile.FieldGetCount();
    for (int lField = 0; lField < lFieldCount; ++lField) {
        const std::string lName = pFile.FieldGetName(lField);
        KPqxFieldRecordWalk lWalk(pFile, lField);
        for (int lInstance = 0; lInstance < lWalk.Count(); ++lInstance) {
            // When an instance cannot be opened, the remaining ones of this name are skipped and
            // the walk goes on with the next name.
            if (!lWalk.Begin(lInstance))
                break;
            PqxFileNode lNode;
            lNode.mName = lName;
            const KPqxFieldInstance *lRecord = lWalk.Current();
            const int lValues = pFile.FieldReadGetCount();
            for (int i = 0; i < lValues; ++i) {
                PqxFileValue lValue;
                PqxTreeReadValue(pFile, lValue);
                lNode.mValues.push_back(std::move(lValue));
            }
            if (pFile.FieldHasBlock()) {
                // Set before the depth is tested, so a block at the depth limit still shows as a
                // block, but without children. FieldReadBlockEnd runs only after a successful
                // FieldReadBlockBegin.
                lNode.mHasBlock = true;
                lNode.mBlockPosition = lRecord ? lRecord->mValues.GetNestedBlock() : 0;
                if (pDepth < KPqxFile::kMaxReadBlockDepth && pFile.FieldReadBlockBegin()) {
                    PqxTreeReadBlock(pFile, lNode, pDepth + 1);
                    pFile.FieldReadBlockEnd();
                }
            }
            (lNode.mHasBlock ? lBlockFields : lValueFields).push_back(std::move(lNode));
            lWalk.End();
        }
    }
    // With A at positions 100 and 900 and B at 300, the walk yields A, A, B and the sort gives A,
    // B, A. Being stable, it leaves fields of equal position, such as those without a record at 0,
    // in the order of the walk.
    std::stable_sort(lBlockFields.begin(), lBlockFields.end(),
                     [](const PqxFileNode &a, const PqxFileNode &b) { return a.mBlockPosition < b.mBlockPosition; });
    pParent.mChildren = std::move(lValueFields);
    for (PqxFileNode &lNode : lBlockFields)
        pParent.mChildren.push_back(std::move(lNode));
}

/// Whether the value at this place of the field is an object identity.
bool PqxTreeIsIdentity(const std::string &pParent, const std::string &pName, size_t pIndex)
{
    // For a connection such as C: "OO", 5, 9 the identities are 5 and 9, at indexes 1 and 2. The
    // first value is never one.
    if (pName == "C" && pParent == "Connections")
        return pIndex == 1 || pIndex == 2;
    if (pIndex != 0)
        return false;
    return pParent == "Objects" || (pParent == "Documents" && pName == "Document") || pName == "PluginParameters" ||
           pName == "RootNode" || pName == "Doc";
}

std::string PqxTreeNumber(double pValue)
{
    // 17 significant digits tell any two different doubles apart, at the price of longer text: 0.1
    // prints as 0.10000000000000001. The longest result has 24 characters.
    char lText[64];
    std::snprintf(lText, sizeof lText, "%.17g", pValue);
    return lText;
}

void PqxTreePrint(const PqxFileNode &pNode, const std::string &pParent, int pDepth,
                  std::map<int64_t, int64_t> &pIdentities, std::ostringstream &pOut)
{
    pOut << std::string(size_t(pDepth) * 2, ' ') << pNode.mName << ":";
    for (size_t i = 0; i < pNode.mValues.size(); ++i) {
        const PqxFileValue &lValue = pNode.mValues[i];
        pOut << (i ? ", " : " ");
        if (PqxTreeIsIdentity(pParent, pNode.mName, i)) {
            // AsInteger also parses the token of a text file, so identities from text and binary
            // files are renumbered alike.
            const int64_t lId = lValue.AsInteger();
            if (lId == 0) {
                pOut << "#0";
                continue;
            }
            // emplace keeps an existing entry, so a repeated identity gets its first number again.
            // The size is taken before the insertion: identities 900, 40, 900 print as #1, #2, #1.
            const auto lFound = pIdentities.emplace(lId, int64_t(pIdentities.size()) + 1);
            pOut << "#" << lFound.first->second;
            continue;
        }
        if (lValue.IsArray()) {
            pOut << "*" << lValue.mArray.size() << " {";
            for (size_t k = 0; k < lValue.mArray.size(); ++k)
                pOut << (k ? "," : "") << PqxTreeNumber(lValue.mArray[k]);
            pOut << "}";
        } else if (lValue.mType == 'R') {
            // Raw data prints as its byte count, so two prints can be equal although the bytes
            // differ.
            pOut << "raw(" << lValue.mText.size() << ")";
        } else if (lValue.mType == 'S') {
            pOut << '"' << lValue.mText << '"';
        } else {
            pOut << lValue.AsText();
        }
    }
    pOut << (pNode.mHasBlock ? " {" : "") << "\n";
    for (const PqxFileNode &lChild : pNode.mChildren)
        PqxTreePrint(lChild, pNode.mName, pDepth + 1, pIdentities, pOut);
    if (pNode.mHasBlock)
        pOut << std::string(size_t(pDepth) * 2, ' ') << "}\n";
}

} // namespace

int64_t PqxFileValue::AsInteger() const
{
    // The fraction is cut off, so 2.9 gives 2 and -2.9 gives -2.
    if (mType == 'F' || mType == 'D')
        return int64_t(mReal);
    if (mType == 'S')
        return std::strtoll(mText.c_str(), nullptr, 10);
    return mInteger;
}

double PqxFileValue::AsReal() const
{
    if (mType == 'F' || mType == 'D')
        return mReal;
    if (mType == 'S')
        return std::strtod(mText.c_str(), nullptr);
    return double(mInteger);
}

std::string PqxFileValue::AsText() const
{
    if (mType == 'S' || mType == 'R')
        return mText;
    if (mType == 'F' || mType == 'D')
        return PqxTreeNumber(mReal);
    return std::to_string(mInteger);
}

const PqxFileNode *PqxFileNode::Find(const std::string &pPath) const
{
    const PqxFileNode *lNode = this;
    size_t lStart = 0;
    // For "Objects/Model[1]" the first turn looks up "Objects" and moves lStart to 8. The second
    // cuts "Model[1]" into the name "Model" and index 1, then sets lStart to 17, past the path's
    // 16 characters, which ends the loop. A part without a match sets lNode to null and ends it as
    // well.
    while (lNode && lStart <= pPath.size()) {
        size_t lEnd = pPath.find('/', lStart);
        if (lEnd == std::string::npos)
            lEnd = pPath.size();
        std::string lPart = pPath.substr(lStart, lEnd - lStart);
        size_t lIndex = 0;
        const size_t lBracket = lPart.find('[');
        if (lBracket != std::string::npos) {
            lIndex = size_t(std::strtoul(lPart.c_str() + lBracket + 1, nullptr, 10));
            lPart.resize(lBracket);
        }
        const std::vector<const PqxFileNode *> lMatches = lNode->Children(lPart);
        lNode = lIndex < lMatches.size() ? lMatches[lIndex] : nullptr;
        lStart = lEnd + 1;
    }
    return lNode;
}

// The pointers refer to elements of mChildren and hold until that vector changes, for instance
// when the tree is read again.
std::vector<const PqxFileNode *> PqxFileNode::Children(const std::string &pName) const
{
    std::vector<const PqxFileNode *> lMatches;
    for (const PqxFileNode &lChild : mChildren)
        if (lChild.mName == pName)
            lMatches.push_back(&lChild);
    return lMatches;
}

int PqxFileNode::Count(const std::string &pName) const
{
    return int(Children(pName).size());
}

std::vector<std::string> PqxFileNode::BlockNames() const
{
    std::vector<std::string> lNames;
    for (const PqxFileNode &lChild : mChildren)
        if (lChild.mHasBlock)
            lNames.push_back(lChild.mName);
    return lNames;
}

bool PqxFileTree::ReadFile(const std::string &pPath)
{
    mPath = pPath;
    mBytes.clear();
    KPqxFile lFile;
    lFile.SetVersion7(true);
    if (!lFile.ProjectOpenFile(pPath.c_str(), nullptr, false, true)) {
        mError = lFile.GetLastErrorString();
        return false;
    }
    return ReadOpened(lFile);
}

bool PqxFileTree::ReadExtendedSection(const std::string &pPath, int pIndex)
{
    mPath = pPath;
    mBytes.clear();
    KPqxFile lFile;
    lFile.SetVersion7(true);
    if (!lFile.ProjectOpenFile(pPath.c_str(), nullptr, false, false) || !lFile.ProjectOpenExtendedSection(pIndex)) {
        // An error ID of -1 means that the container recorded no error. A missing section can fail
        // that way, so it gets a message of its own instead of a text that explains nothing.
        mError = lFile.GetLastErrorID() == -1 ? std::string("no such section") : lFile.GetLastErrorString();
        lFile.ProjectClose();
        return false;
    }
    return ReadOpened(lFile);
}

bool PqxFileTree::ReadMemory(const void *pData, size_t pSize)
{
    // An empty path marks the source as memory for CheckPassword. The bytes are copied so that it
    // can open them after the caller's buffer is gone.
    mPath.clear();
    const auto *lBytes = static_cast<const unsigned char *>(pData);
    mBytes.assign(lBytes, lBytes + pSize);
    KPqxFile lFile;
    lFile.SetVersion7(true);
    if (!lFile.ProjectOpenMemory(mBytes.data(), mBytes.size(), nullptr, false, true)) {
        mError = lFile.GetLastErrorString();
        return false;
    }
    return ReadOpened(lFile);
}

bool PqxFileTree::ReadOpened(KPqxFile &pFile)
{
    mRoot = PqxFileNode();
    mVersion = pFile.GetFileVersion();
    mBinary = pFile.IsBinary();
    mEncrypted = pFile.IsEncrypted();
    // The password field has to be read before IsPasswordStored can answer. The position is then
    // reset so that the tree walk starts at the first field.
    pFile.ReadPasswordField();
    mPasswordStored = pFile.IsPasswordStored();
    pFile.FieldReadResetPosition();
    PqxTreeReadBlock(pFile, mRoot, 0);
    // The error is fetched before closing and covers the whole walk. An empty text stands for
    // success.
    mError = pFile.GetLastErrorID() == -1 ? std::string() : std::string(pFile.GetLastErrorString());
    pFile.ProjectClose();
    return mError.empty();
}

bool PqxFileTree::CheckPassword(const std::string &pPassword) const
{
    KPqxFile lFile;
    lFile.SetVersion7(true);
    // A const method cannot hand out writable bytes of mBytes, so the container works on a copy
    // and the stored bytes stay as they were read.
    std::vector<unsigned char> lBytes = mBytes;
    const bool lOpened = mPath.empty() ? lFile.ProjectOpenMemory(lBytes.data(), lBytes.size(), nullptr, false, true)
                                       : lFile.ProjectOpenFile(mPath.c_str(), nullptr, false, true);
    if (!lOpened)
        return false;
    lFile.ReadPasswordField();
    const bool lMatches = lFile.CheckPassword(pPassword.c_str());
    lFile.ProjectClose();
    return lMatches;
}

std::string PqxFileTree::Print() const
{
    // One map serves the whole print, so an object and the connections naming it show the same
    // number. Each call starts again at 1.
    std::map<int64_t, int64_t> lIdentities;
    std::ostringstream lOut;
    for (const PqxFileNode &lChild : mRoot.mChildren)
        PqxTreePrint(lChild, std::string(), 0, lIdentities, lOut);
    return lOut.str();
}

} // namespace pqxsdk_2012_0::test
