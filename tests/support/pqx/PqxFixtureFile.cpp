/*
 * Turns a fixture described as a tree of fields into the bytes of a container file, in binary or
 * text form. The setters store options and return the fixture for chaining; nothing is generated
 * until Binary or Text is called, and WriteBinary and WriteText store that result at a path.
 * Binary drives the container's own writer, whereas Text composes the characters itself and
 * borrows just the Base64 encoder. Password, encryption and compression therefore affect the
 * binary form alone, and the custom version line and the header extension options the text form
 * alone.
 */
#include "support/pqx/PqxFixtureFile.h"

#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxBase64.h"
#include "fileio/KPqxFile.h"

#include <cstdio>
#include <fstream>

namespace pqxsdk_2012_0::test {

namespace {

// Joins several lambdas into one callable by inheriting their call operators, so std::visit picks
// the one that fits the type held by the variant.
template <typename... T>
struct Overloads : T...
{
    using T::operator()...;
};
// The deduction guide lets Overloads{...} be written without naming the lambdas' types.
template <typename... T>
Overloads(T...) -> Overloads<T...>;

// Writes a field and, recursively, its block. The value types have exact matches below, so a char
// or bool is not promoted to the int32_t case. A new alternative of the variant needs its own
// lambda here.
void WriteField(KPqxFile &pFile, const PqxFixtureField &pField)
{
    pFile.FieldWriteBegin(pField.GetName().c_str());
    for (const PqxFixtureField::Value &lValue : pField.GetValues())
        std::visit(Overloads{[&](int32_t v) { pFile.FieldWriteInt(v); },
                             [&](int64_t v) { pFile.FieldWriteLong(v); },
                             [&](double v) { pFile.FieldWriteDouble(v); },
                             [&](bool v) { pFile.FieldWriteBool(v); },
                             [&](const std::string &v) { pFile.FieldWriteString(v.c_str()); },
                             [&](char v) { pFile.FieldWriteCharacter(v); },
                             [&](const std::vector<int32_t> &v) { pFile.FieldWriteIntArray(int(v.size()), v.data()); },
                             [&](const std::vector<double> &v) {
                                 pFile.FieldWriteDoubleArray(int(v.size()), v.data());
                             },
                             [&](const std::vector<float> &v) { pFile.FieldWriteFloatArray(int(v.size()), v.data()); },
                             [&](const std::vector<int64_t> &v) {
                                 pFile.FieldWriteLongArray(int(v.size()), v.data());
                             },
                             [&](const PqxFixtureField::BoolArray &v) {
                                 // BoolArray keeps its elements as bytes because the writer needs
                                 // a contiguous run of bool, which std::vector<bool> does not
                                 // offer. The cast relies on both types having the same size.
                                 static_assert(sizeof(bool) == sizeof(unsigned char), "bools are bytes");
                                 pFile.FieldWriteBoolArray(int(v.size()),
                                                           reinterpret_cast<const bool *>(v.mValues.data()));
                             },
                             [&](const std::vector<int8_t> &v) { pFile.FieldWriteByteArray(int(v.size()), v.data()); },
                             [&](const PqxFixtureRaw &v) {
                                 pFile.FieldWriteRaw(v.mBytes.data(), int64_t(v.mBytes.size()));
                             }},
                   lValue);
    // Asks for the block, not for children, so a block without fields is still written as an empty
    // one.
    if (pField.HasBlock()) {
        pFile.FieldWriteBlockBegin();
        for (const PqxFixtureField &lChild : pField.GetChildren())
            WriteField(pFile, lChild);
        pFile.FieldWriteBlockEnd();
    }
    pFile.FieldWriteEnd();
}

std::string Number(double pValue)
{
    char lText[40];
    // 17 significant digits are enough for a parser to get the same double back.
    std::snprintf(lText, sizeof lText, "%.17g", pValue);
    return lText;
}

std::string Quoted(const std::string &pText)
{
    std::string lQuoted = "\"";
    lQuoted += pText;
    lQuoted += '"';
    return lQuoted;
}

// The text counterpart of WriteField: values separated by commas, then the block in braces,
// indented by four blanks per level.
void EmitField(std::string &pOut, const PqxFixtureField &pField, int pDepth)
{
    const std::string lIndent(size_t(pDepth) * 4, ' ');
    pOut += lIndent;
    pOut += pField.GetName();
    pOut += ": ";
    bool lFirst = true;
    for (const PqxFixtureField::Value &lValue : pField.GetValues()) {
        if (!lFirst)
            pOut += ',';
        lFirst = false;
        std::visit(Overloads{[&](int32_t v) { pOut += std::to_string(v); },
                             [&](int64_t v) { pOut += std::to_string(v); },
                             [&](double v) { pOut += Number(v); },
                             [&](bool v) { pOut += v ? "T" : "F"; },
                             [&](const std::string &v) { pOut += Quoted(v); },
                             [&](char v) { pOut += v; },
                             [&](const PqxFixtureRaw &v) {
                                 // Raw bytes have no direct text form, so they appear as a quoted
                                 // Base64 string.
                                 KString lText;
                                 KPqxBase64::EncodeToString(v.mBytes.data(), int(v.mBytes.size()), lText);
                                 pOut += Quoted(lText.BufferConst());
                             },
                             [&](const auto &v) {
                                 // Reached by the number arrays and BoolArray: the lambdas above
                                 // take their types without a template, and overload resolution
                                 // prefers those. The values 1.5 and 2 give "*2 {", a line "a:
                                 // 1.5,2" and a closing brace. The elements pass through double,
                                 // so bools print as 1 and 0.
                                 pOut += '*';
                                 pOut += std::to_string(v.size());
                                 pOut += " {\n";
                                 pOut += lIndent;
                                 pOut += "a: ";
                                 for (size_t i = 0; i < v.size(); ++i) {
                                     if (i)
                                         pOut += ',';
                                     pOut += Number(double(v[i]));
                                 }
                                 pOut += '\n';
                                 pOut += lIndent;
                                 pOut += '}';
                             }},
                   lValue);
    }
    if (pField.HasBlock()) {
        pOut += " {\n";
        for (const PqxFixtureField &lChild : pField.GetChildren())
            EmitField(pOut, lChild, pDepth + 1);
        pOut += lIndent;
        pOut += '}';
    }
    pOut += '\n';
}

bool WriteBytes(const std::string &pPath, const std::vector<unsigned char> &pBytes)
{
    std::ofstream lOut(pPath, std::ios::binary | std::ios::trunc);
    lOut.write(reinterpret_cast<const char *>(pBytes.data()), std::streamsize(pBytes.size()));
    // Binary returns no bytes when it fails, so an empty result counts as a failure here. The file
    // has been created or truncated by then.
    return !pBytes.empty() && bool(lOut);
}

} // namespace

PqxFixtureField &PqxFixtureField::Field(const std::string &pName)
{
    // Adding a child is what gives a field its block, so the writers print braces for it even if
    // it has no values.
    mHasBlock = true;
    mChildren.emplace_back(pName);
    return mChildren.back();
}

PqxFixtureFile &PqxFixtureFile::CameraResolution(std::string pCamera, std::string pMode, double pWidth, double pHeight)
{
    mCamera = true;
    mCameraName = std::move(pCamera);
    mCameraMode = std::move(pMode);
    mWidth = pWidth;
    mHeight = pHeight;
    return *this;
}

PqxFixtureFile &PqxFixtureFile::Password(std::string pPassword)
{
    mPassword = std::move(pPassword);
    return *this;
}

PqxFixtureFile &PqxFixtureFile::Encrypted(bool pEncrypted)
{
    mEncrypted = pEncrypted;
    return *this;
}

PqxFixtureFile &PqxFixtureFile::VersionLine(std::string pLine)
{
    // Replaces the whole first line of the text form; while it is empty, Text builds that line
    // from the version.
    mVersionLine = std::move(pLine);
    return *this;
}

PqxFixtureFile &PqxFixtureFile::WithoutHeaderExtension()
{
    mHeaderExtension = false;
    return *this;
}

std::vector<unsigned char> PqxFixtureFile::Binary() const
{
    KPqxFile lFile(true);
    // Selects the record layout of version 7 for versions from 7000 on. It is set before the file
    // is created, as is the header that goes into the creation call.
    lFile.SetVersion7(mVersion >= 7000);
    lFile.SetCompression(mCompressed);
    KPqxFileHeaderInfo lHeader;
    lHeader.mFileVersion = mVersion;
    KPqxDefaultRenderResolution &r = lHeader.mDefaultRenderResolution;
    r.mIsOK = mCamera;
    r.mCameraName = mCameraName.c_str();
    r.mResolutionMode = mCameraMode.c_str();
    r.mResolutionW = mWidth;
    r.mResolutionH = mHeight;
    std::vector<unsigned char> lBytes;
    // Clears the error of an earlier call, so that mError describes this one.
    mError.clear();
    if (!lFile.ProjectCreateMemory(nullptr, 0, nullptr, true, mEncrypted, &lHeader)) {
        mError = lFile.GetLastErrorString();
        return lBytes;
    }
    // The password goes in ahead of the fixture's own fields.
    if (!mPassword.empty())
        lFile.WritePasswordField(mPassword.c_str());
    for (const PqxFixtureField &lField : mRoot.GetChildren())
        WriteField(lFile, lField);
    // A writing error is fetched before closing, and a fixture with one yields no bytes even if
    // the close succeeds. The first error is then reported; the fixed message is used when the
    // close alone fails.
    const std::string lError = lFile.GetLastErrorID() == -1 ? std::string() : lFile.GetLastErrorString();
    void *lMemory = nullptr;
    size_t lSize = 0;
    const bool lClosed = lFile.ProjectClose(&lMemory, &lSize);
    if (lClosed && lError.empty() && lMemory)
        lBytes.assign(static_cast<unsigned char *>(lMemory), static_cast<unsigned char *>(lMemory) + lSize);
    else
        mError = lError.empty() ? std::string("the container did not close the fixture") : lError;
    // ProjectClose hands the memory over to the caller. Its content has been copied into lBytes,
    // so it is released here on success and failure alike.
    KPqxMemFree(lMemory);
    return lBytes;
}

std::vector<unsigned char> PqxFixtureFile::Text() const
{
    std::string lText = mVersionLine;
    if (lText.empty()) {
        lText = "; PQX ";
        // Splits the version into its digits: 7500 gives 7500 / 1000 = 7, 7500 % 1000 / 100 = 5
        // and 7500 % 100 = 0, so "7.5.0".
        lText += std::to_string(mVersion / 1000);
        lText += '.';
        lText += std::to_string(mVersion % 1000 / 100);
        lText += '.';
        lText += std::to_string(mVersion % 100);
        lText += " project file";
    }
    lText += "\n; ----------------------------------------------------\n\n";
    PqxFixtureField lHeader("PQXHeaderExtension");
    lHeader.Field("PQXHeaderVersion").Int(1003);
    lHeader.Field("PQXVersion").Int(mVersion);
    if (mCamera) {
        PqxFixtureField &lCamera = lHeader.Field("CurrentCameraResolution");
        lCamera.Field("CameraName").String(mCameraName);
        lCamera.Field("CameraResolutionMode").String(mCameraMode);
        lCamera.Field("CameraResolutionW").Double(mWidth);
        lCamera.Field("CameraResolutionH").Double(mHeight);
    }
    lHeader.Field("Creator").String("fixture");
    // Field adds an empty child of that name, and the assignment replaces it with a full copy,
    // values and block included. These fields follow the standard ones.
    for (const PqxFixtureField &lField : mHeaderFields.GetChildren())
        lHeader.Field(lField.GetName()) = lField;
    if (mHeaderExtension)
        EmitField(lText, lHeader, 0);
    for (const PqxFixtureField &lField : mRoot.GetChildren())
        EmitField(lText, lField, 0);
    return {lText.begin(), lText.end()};
}

bool PqxFixtureFile::WriteBinary(const std::string &pPath) const
{
    return WriteBytes(pPath, Binary());
}

bool PqxFixtureFile::WriteText(const std::string &pPath) const
{
    return WriteBytes(pPath, Text());
}

} // namespace pqxsdk_2012_0::test
