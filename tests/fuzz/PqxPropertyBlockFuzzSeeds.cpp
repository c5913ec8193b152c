// Writes the seed corpus of the property block target into the folder given as the argument:
// one object record of each native version, with property blocks of every value layout, user
// limits and enumerations, a blob in two chunks, hierarchical names, attribute records and
// object flags, in both encodings, each after the byte that chooses the reader. The native read
// target takes them into its corpus too.
#include "core/memory/KPqxMemory.h"
#include "fileio/KPqxFile.h"

#include "support/pqx/PqxRecordWriter.h"

#include "PqxSeedFiles.h"

#include <initializer_list>
#include <string>
#include <vector>

using namespace pqxsdk_2012_0;

namespace {

using test::FileBody;
using test::WriteRecordField;

/// The reader byte, then the container of one "Obj" record whose block the body writes.
std::vector<unsigned char> Seed(unsigned char pReader, int pVersion, bool pBinary, const FileBody &pBody)
{
    KPqxFile lFile;
    KPqxFileHeaderInfo lInfo;
    lInfo.mFileVersion = pVersion;
    // The target picks its reader from this byte and opens the rest as the container, so it has to
    // stay in front of the container's bytes.
    std::vector<unsigned char> lSeed{pReader};
    // When the container can't be created, the seed is the reader byte alone, an input the target
    // returns from at once because it is shorter than two bytes.
    if (!lFile.ProjectCreateMemory(nullptr, 0, nullptr, pBinary, false, &lInfo))
        return lSeed;
    WriteRecordField(lFile, "Obj", {}, {}, pBody);
    void *lMemory = nullptr;
    size_t lSize = 0;
    if (lFile.ProjectClose(&lMemory, &lSize) && lMemory) {
        const auto *lBytes = static_cast<const unsigned char *>(lMemory);
        lSeed.insert(lSeed.end(), lBytes, lBytes + lSize);
    }
    // The bytes are already copied into the seed. The release stands outside the condition so that
    // a buffer handed over by a close that reports failure is freed as well.
    KPqxMemFree(lMemory);
    return lSeed;
}

// Body of the Properties70 block. A record holds name, type, an empty string and flags, so its
// values start at index 4; the blob alone adds a nested block.
void Version7Records(KPqxFile &f)
{
    const auto P = [&](const char *pName, const char *pType, const char *pFlags, const FileBody &pValues = {},
                       const FileBody &pBlock = {}) { WriteRecordField(f, "P", {pName, pType, "", pFlags}, pValues, pBlock); };
    // The value comes first, then its lower and upper limits: -3 within -9 to 9. The comma
    // operator runs the writes left to right, which keeps that order.
    P("Byte", "Byte", "U", [](KPqxFile &v) { v.FieldWriteByte(-3), v.FieldWriteByte(-9), v.FieldWriteByte(9); });
    // The upper limit has all 64 bits set, a number that a signed 64-bit integer can't hold.
    P("ULongLong", "ULongLong", "U", [](KPqxFile &v) {
        v.FieldWriteUnsignedLong(1), v.FieldWriteUnsignedLong(0), v.FieldWriteUnsignedLong(~uint64_t(0));
    });
    P("Half", "HalfFloat", "A", [](KPqxFile &v) { v.FieldWriteFloat(0.5f); });
    P("Number", "double", "AU+H", [](KPqxFile &v) { v.FieldWriteDouble(1), v.FieldWriteDouble(0), v.FieldWriteDouble(10); });
    P("Vector", "Vector3D", "", [](KPqxFile &v) { v.FieldWriteDouble(1), v.FieldWriteDouble(2), v.FieldWriteDouble(3); });
    P("Matrix", "matrix4x4", "", [](KPqxFile &v) {
        for (int i = 0; i < 16; ++i)
            v.FieldWriteDouble(i);
    });
    P("Enum", "enum", "U", [](KPqxFile &v) { v.FieldWriteInt(1), v.FieldWriteString("a~~b~"); });
    P("Text", "KString", "", [](KPqxFile &v) { v.FieldWriteString("a::b"); });
    P("Time", "KTime", "", [](KPqxFile &v) { v.FieldWriteLong(46186158000); });
    P("Distance", "Distance", "", [](KPqxFile &v) { v.FieldWriteFloat(1.5f), v.FieldWriteString("cm"); });
    P("Date", "DateTime", "", [](KPqxFile &v) { v.FieldWriteString("31/12/2020 23:59:59.999"); });
    // The leading number is the total of the chunks in the block: 4 bytes and 6 bytes make 10.
    // Change a chunk's length and this number has to follow.
    P("Blob", "Blob", "", [](KPqxFile &v) { v.FieldWriteInt(10); }, [](KPqxFile &b) {
        WriteRecordField(b, "BinaryData", {}, [](KPqxFile &v) { v.FieldWriteRaw("abcd", 4); });
        WriteRecordField(b, "BinaryData", {}, [](KPqxFile &v) { v.FieldWriteRaw("efghij", 6); });
    });
    // The compound is written before C|x so that the parent is already there when the child's name
    // is met.
    P("C", "Compound", "");
    P("C|x", "double", "", [](KPqxFile &v) { v.FieldWriteDouble(4.5); });
    // No record in this block declares Missing, so this child arrives without its parent.
    P("Missing|x", "double", "", [](KPqxFile &v) { v.FieldWriteDouble(1); });
    // Holds a single double, where the Vector record above holds three.
    P("Lcl Translation", "Lcl Translation", "A", [](KPqxFile &v) { v.FieldWriteDouble(1); });
}

// Body of the Properties60 block. These records lack the empty string that version 7 puts before
// the flags, so their values start at index 3.
void Version6Records(KPqxFile &f)
{
    const auto P = [&](const char *pName, const char *pType, const char *pFlags, const FileBody &pValues = {}) {
        WriteRecordField(f, "Property", {pName, pType, pFlags}, pValues);
    };
    P("FieldOfView", "Number", "", [](KPqxFile &v) { v.FieldWriteDouble(40); });
    P("OnAttribute", "double", "N", [](KPqxFile &v) { v.FieldWriteDouble(2); });
    // The value 4 lies outside its own limits of -2 to 2.
    P("Long", "LongLong", "U", [](KPqxFile &v) { v.FieldWriteLong(4), v.FieldWriteLong(-2), v.FieldWriteLong(2); });
    P("Enum", "enum", "U", [](KPqxFile &v) { v.FieldWriteInt(0), v.FieldWriteString("~a~~b~"); });
    // A negative size with no chunk block behind it, unlike the version 7 blob.
    P("Blob", "Blob", "", [](KPqxFile &v) { v.FieldWriteInt(-1); });
}

// Writes straight into the Obj block with no wrapper: the target calls ReadProperties and then
// ReadUserProperties on that same block, so Properties and the UserProperty fields must be
// siblings.
void Version5Fields(KPqxFile &f)
{
    WriteRecordField(f, "Properties", {}, {}, [](KPqxFile &b) {
        WriteRecordField(b, "Version", {}, [](KPqxFile &v) { v.FieldWriteInt(100); });
        WriteRecordField(b, "Visibility", {}, [](KPqxFile &v) { v.FieldWriteDouble(1); });
        WriteRecordField(b, "FieldOfView", {}, [](KPqxFile &v) { v.FieldWriteDouble(40); });
    });
    // Has a lower limit but no upper one.
    WriteRecordField(f, "UserProperty", {}, {}, [](KPqxFile &b) {
        WriteRecordField(b, "Name", {"Height"});
        WriteRecordField(b, "Type", {"Number"});
        WriteRecordField(b, "Value", {}, [](KPqxFile &v) { v.FieldWriteDouble(2.5); });
        WriteRecordField(b, "Min", {}, [](KPqxFile &v) { v.FieldWriteDouble(0); });
    });
    // Carries no Name field and no limits, just a type and three components.
    WriteRecordField(f, "UserProperty", {}, {}, [](KPqxFile &b) {
        WriteRecordField(b, "Type", {"Color"});
        WriteRecordField(b, "Value", {}, [](KPqxFile &v) { v.FieldWriteDouble(0.5), v.FieldWriteDouble(0.5), v.FieldWriteDouble(0.5); });
    });
}

} // namespace

int main(int argc, char **argv)
{
    std::vector<std::vector<unsigned char>> lSeeds;
    for (const bool lBinary : {true, false}) {
        // The low two bits of 2 are neither 0 nor 1, which selects the version 7 reader.
        lSeeds.push_back(Seed(2, 7100, lBinary, [](KPqxFile &f) {
            WriteRecordField(f, "Properties70", {}, {}, Version7Records);
            WriteRecordField(f, "ObjectFlags", {}, [](KPqxFile &v) { v.FieldWriteInt(0x54321); });
        }));
        // 1 | 4 is 5: the low two bits give 1 for version 6, and bit 2 turns on the reading of
        // attribute properties.
        lSeeds.push_back(Seed(1 | 4, 6100, lBinary, [](KPqxFile &f) {
            WriteRecordField(f, "Properties60", {}, {}, Version6Records);
            WriteRecordField(f, "ObjectFlags", {}, [](KPqxFile &v) { v.FieldWriteInt(0); });
        }));
        lSeeds.push_back(Seed(0, 5800, lBinary, Version5Fields));
    }
    // Named apart from the other seeds of a corpus they share.
    return fuzz::WritePqxSeedFiles(argc, argv, lSeeds, ".properties");
}
