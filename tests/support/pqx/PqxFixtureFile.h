#pragma once
// A small tree of fields written as a native file: in binary through the container's writing
// interface, or in text by an emitter of its own that can give any version line (files of old
// versions the container does not write). Fixtures are made at test time, never checked in.
#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

namespace pqxsdk_2012_0::test {

/// Raw bytes (embedded file content): one binary value, or a base64 text in text files.
struct PqxFixtureRaw
{
    std::string mBytes;
};

/// One field: a name, typed values and, when it has one, a nested block of fields.
class PqxFixtureField
{
public:
    /// An array of bools (a vector of bool has no contiguous storage to write from).
    struct BoolArray
    {
        std::vector<unsigned char> mValues;
        size_t size() const { return mValues.size(); }
        double operator[](size_t pIndex) const { return mValues[pIndex] ? 1.0 : 0.0; }
    };
    using Value = std::variant<int32_t, int64_t, double, bool, std::string, std::vector<int32_t>, std::vector<double>,
                               char, std::vector<float>, std::vector<int64_t>, BoolArray, std::vector<int8_t>,
                               PqxFixtureRaw>;

    explicit PqxFixtureField(std::string pName = std::string())
        : mName(std::move(pName))
    {
    }

    PqxFixtureField &Int(int32_t pValue) { return Add(pValue); }
    PqxFixtureField &Long(int64_t pValue) { return Add(pValue); }
    PqxFixtureField &Double(double pValue) { return Add(pValue); }
    PqxFixtureField &Bool(bool pValue) { return Add(pValue); }
    PqxFixtureField &String(std::string pValue) { return Add(std::move(pValue)); }
    /// A one-character value (a bare letter in text files).
    PqxFixtureField &Char(char pValue) { return Add(pValue); }
    PqxFixtureField &Ints(std::vector<int32_t> pValues) { return Add(std::move(pValues)); }
    PqxFixtureField &Doubles(std::vector<double> pValues) { return Add(std::move(pValues)); }
    /// The values as one array value, as version-7 files store arrays, or as one value each,
    /// as older files do (bools then as the integers 0 and 1).
    PqxFixtureField &Doubles(const std::vector<double> &pValues, bool pOneArray)
    {
        if (pOneArray)
            return Doubles(pValues);
        for (const double lValue : pValues)
            Double(lValue);
        return *this;
    }
    PqxFixtureField &Ints(const std::vector<int32_t> &pValues, bool pOneArray)
    {
        if (pOneArray)
            return Ints(pValues);
        for (const int32_t lValue : pValues)
            Int(lValue);
        return *this;
    }
    PqxFixtureField &Bools(const std::vector<bool> &pValues, bool pOneArray)
    {
        if (pOneArray)
            return Bools(pValues);
        for (const bool lValue : pValues)
            Int(lValue ? 1 : 0);
        return *this;
    }
    /// Arrays of other element types, as files of other writers store them.
    PqxFixtureField &Floats(std::vector<float> pValues) { return Add(std::move(pValues)); }
    PqxFixtureField &Longs(std::vector<int64_t> pValues) { return Add(std::move(pValues)); }
    PqxFixtureField &Bools(const std::vector<bool> &pValues)
    {
        BoolArray lArray;
        lArray.mValues.assign(pValues.begin(), pValues.end());
        return Add(std::move(lArray));
    }
    /// A byte array (binary files; numbers in text).
    PqxFixtureField &Bytes(std::vector<int8_t> pValues) { return Add(std::move(pValues)); }
    PqxFixtureField &Raw(std::string pBytes) { return Add(PqxFixtureRaw{std::move(pBytes)}); }
    /// A new field in this field's block (which it then has), for filling in.
    PqxFixtureField &Field(const std::string &pName);
    /// Gives the field a block, empty until fields are added.
    PqxFixtureField &Block()
    {
        mHasBlock = true;
        return *this;
    }

    const std::string &GetName() const { return mName; }
    const std::vector<Value> &GetValues() const { return mValues; }
    const std::vector<PqxFixtureField> &GetChildren() const { return mChildren; }
    bool HasBlock() const { return mHasBlock; }

private:
    /// Built in place: moving a whole temporary value makes some compilers warn falsely.
    template <typename T>
    PqxFixtureField &Add(T &&pValue)
    {
        mValues.emplace_back(std::in_place_type<std::decay_t<T>>, std::forward<T>(pValue));
        return *this;
    }

    std::string mName;
    std::vector<Value> mValues;
    std::vector<PqxFixtureField> mChildren;
    bool mHasBlock = false;
};

/// The header and the fields of a fixture file.
class PqxFixtureFile
{
public:
    /// Container versions 5800, 6100, 7100 and 7200 in binary; any in text.
    explicit PqxFixtureFile(int pVersion = 7200)
        : mVersion(pVersion)
    {
    }

    PqxFixtureFile &CameraResolution(std::string pCamera, std::string pMode, double pWidth, double pHeight);
    /// Stored scrambled in each binary section.
    PqxFixtureFile &Password(std::string pPassword);
    PqxFixtureFile &Encrypted(bool pEncrypted = true);
    /// Binary arrays deflated as the container compresses them.
    PqxFixtureFile &Compressed(bool pCompressed = true)
    {
        mCompressed = pCompressed;
        return *this;
    }
    /// The text form's first line instead of the one of the version ("; PQX 5.7.0 project file").
    PqxFixtureFile &VersionLine(std::string pLine);
    /// Leaves the header extension out of the text form.
    PqxFixtureFile &WithoutHeaderExtension();
    /// A further field of the header extension (text form only).
    PqxFixtureField &HeaderField(const std::string &pName) { return mHeaderFields.Field(pName); }
    /// A new top-level field.
    PqxFixtureField &Field(const std::string &pName) { return mRoot.Field(pName); }

    /// The file's bytes; empty when the container refused to write them (`GetError` says why).
    std::vector<unsigned char> Binary() const;
    std::vector<unsigned char> Text() const;
    /// Writes the form to the path; false when nothing could be written.
    bool WriteBinary(const std::string &pPath) const;
    bool WriteText(const std::string &pPath) const;

    int GetVersion() const { return mVersion; }
    /// Why the last binary form could not be made; empty when it was.
    const std::string &GetError() const { return mError; }

private:
    int mVersion;
    bool mCamera = false;
    std::string mCameraName;
    std::string mCameraMode;
    double mWidth = 0.0;
    double mHeight = 0.0;
    std::string mPassword;
    bool mEncrypted = false;
    bool mCompressed = false;
    std::string mVersionLine;
    bool mHeaderExtension = true;
    PqxFixtureField mRoot;
    PqxFixtureField mHeaderFields;
    mutable std::string mError;
};

} // namespace pqxsdk_2012_0::test
