#pragma once
// A container file read back through the container's field interface into a tree of fields
// with typed values and nested blocks, for tests of what the writers wrote. Fields of one name
// keep their file order; a block's fields with nested blocks follow each other in file order
// after its fields of values only (in name order), which is all the field interface can tell.
#include <cstdint>
#include <string>
#include <vector>

namespace pqxsdk_2012_0 {
class KPqxFile;
}

namespace pqxsdk_2012_0::test {

/// One value: the binary type code ('I', 'L', 'D', 'S', 'R', ... and the lower-case array
/// codes); a text file gives 'S' for every single value (its token) and 'a' for an array.
struct PqxFileValue
{
    char mType = 'S';
    /// Strings, text tokens and the bytes of raw values.
    std::string mText;
    int64_t mInteger = 0;
    double mReal = 0.0;
    /// Array elements, as doubles.
    std::vector<double> mArray;

    bool IsArray() const { return mType == 'a' || (mType >= 'a' && mType <= 'z'); }
    /// The value as an integer: numbers converted, text tokens parsed (0 when they are none).
    int64_t AsInteger() const;
    double AsReal() const;
    /// The string, or the number's text.
    std::string AsText() const;
};

class PqxFileNode
{
public:
    std::string mName;
    std::vector<PqxFileValue> mValues;
    std::vector<PqxFileNode> mChildren;
    bool mHasBlock = false;
    /// Where the nested block starts in the stream; orders the fields that have one.
    uint32_t mBlockPosition = 0;

    /// The field at the path below this one: names separated by "/", each with an optional
    /// "[n]" choosing the n-th field of that name (the first without). Null when absent.
    const PqxFileNode *Find(const std::string &pPath) const;
    /// The child fields of the name, in file order.
    std::vector<const PqxFileNode *> Children(const std::string &pName) const;
    int Count(const std::string &pName) const;
    /// The names of the child fields that have a nested block, in file order.
    std::vector<std::string> BlockNames() const;
};

class PqxFileTree
{
public:
    /// Reads the file at the path or the memory block (binary, text or enciphered); false with
    /// `GetError` saying why.
    bool ReadFile(const std::string &pPath);
    bool ReadMemory(const void *pData, size_t pSize);
    /// Reads extended section n (the section after the main one is 0) of the binary file.
    bool ReadExtendedSection(const std::string &pPath, int pIndex);

    const PqxFileNode &Root() const { return mRoot; }
    const PqxFileNode *Find(const std::string &pPath) const { return mRoot.Find(pPath); }
    /// The file's version (7100, 7200, ...) and encoding.
    int GetVersion() const { return mVersion; }
    bool IsBinary() const { return mBinary; }
    bool IsEncrypted() const { return mEncrypted; }
    /// Whether a password is stored, and whether the text is that password.
    bool IsPasswordProtected() const { return mPasswordStored; }
    bool CheckPassword(const std::string &pPassword) const;
    const std::string &GetError() const { return mError; }

    /// One line per field: its depth in blanks, name, ": " and its values; the 64-bit object
    /// identities (the first value of an object, a document, "PluginParameters", "RootNode",
    /// "Doc", and the second and third of a connection "C") renumbered 1, 2, ... in order of
    /// first appearance, 0 kept. Two writes of one scene print the same.
    std::string Print() const;

private:
    bool ReadOpened(KPqxFile &pFile);

    PqxFileNode mRoot;
    int mVersion = 0;
    bool mBinary = false;
    bool mEncrypted = false;
    bool mPasswordStored = false;
    std::string mPassword;
    std::string mPath;
    std::vector<unsigned char> mBytes;
    std::string mError;
};

} // namespace pqxsdk_2012_0::test
