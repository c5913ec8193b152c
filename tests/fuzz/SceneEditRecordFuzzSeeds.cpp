// Writes the seed corpus of the scene-edit record target into the folder given as the argument:
// one stream file per record kind, each a record as the undo history holds it, naming the
// levels of the target's grid (hidden and removed faces in several orders, a whole level, a
// placement, selected faces) or geometries by identifier.
#include "FuzzSeedFiles.h"
#include "SceneEditRecords.h"
#include "Vector.h"

#include <QtCore/QDir>

#include <functional>
#include <vector>

namespace {

struct FaceEntry
{
    uint32_t m_iFace;
    uint8_t m_iFlag;
    uint8_t m_aReserved[3];
};

bool Write(const QString &sFile, int32_t iKind, const std::function<void(kalvex::Stream &)> &fBody)
{
    kalvex::XStream cStream;
    cStream.Open(sFile, true);
    if (!cStream.IsValid())
        return false;
    cStream << iKind;
    fBody(cStream);
    return cStream.Close() && !cStream.m_bError;
}

/// [level count][level ids], then per level [record count][records].
std::function<void(kalvex::Stream &)> FaceLists(int32_t iLevelID, const std::vector<uint32_t> &aFaces, uint8_t iFlag)
{
    return [=](kalvex::Stream &s) {
        s << int32_t(1) << iLevelID << int32_t(aFaces.size());
        for (uint32_t iFace : aFaces)
        {
            const FaceEntry cEntry{iFace, iFlag, {0, 0, 0}};
            s.Write(&cEntry, sizeof(cEntry));
        }
    };
}

} // namespace

int main(int argc, char **argv)
{
    const std::optional<QDir> cFolder = fuzz::SeedFolder(argc, argv);
    if (!cFolder)
        return 1;
    const auto File = [&](const char *pName) { return cFolder->filePath(QString::fromLatin1(pName)); };
    bool bWritten = true;
    // Hide and lock object: [count][id, state, 3 reserved].
    for (int32_t iKind : {0, 3})
        bWritten &= Write(File(iKind == 0 ? "hide_object.kvx" : "lock_object.kvx"), iKind, [](kalvex::Stream &s) {
            s << int32_t(2) << int32_t(1) << int32_t(0) << int32_t(5) << int32_t(1);
        });
    bWritten &= Write(File("hide_faces.kvx"), 1, FaceLists(fuzz::s_iLowLevelID, {0, 4, 8}, 0));
    bWritten &= Write(File("hide_faces_high.kvx"), 1, FaceLists(fuzz::s_iHighLevelID, {0, 1, 2, 3, 35}, 0));
    bWritten &= Write(File("delete_faces.kvx"), 2, FaceLists(fuzz::s_iLowLevelID, {4, 0, 8, 2}, 0));
    bWritten &= Write(File("delete_corner.kvx"), 2, FaceLists(fuzz::s_iLowLevelID, {0, 1, 3}, 0));
    bWritten &= Write(File("delete_all.kvx"), 2, FaceLists(fuzz::s_iLowLevelID, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 0));
    bWritten &= Write(File("bring_back.kvx"), 2, FaceLists(fuzz::s_iLowLevelID, {7, 8}, 1));
    bWritten &= Write(File("placement.kvx"), 4, [](kalvex::Stream &s) {
        s << int32_t(0) << kalvex::Vector(1, 2, 3) << kalvex::Vector(2, 2, 2) << kalvex::Vector(0, 90, 45);
    });
    bWritten &= Write(File("select_all.kvx"), 5, [](kalvex::Stream &s) {
        s << true << int32_t(2) << fuzz::s_iLowLevelID << int32_t(3) << int32_t(0) << int32_t(1) << int32_t(8);
        s << fuzz::s_iHighLevelID << int32_t(2) << int32_t(30) << int32_t(31);
    });
    // Removal: [removed count][ids][marked count][8-byte ids], then one file name per removed id.
    bWritten &= Write(File("removal.kvx"), fuzz::s_iRemovalKind, [](kalvex::Stream &s) {
        s << int32_t(1) << int32_t(3) << int32_t(1) << int64_t(1) << QStringLiteral("tmpmissing.tmp");
    });
    // Replacement: [state][old id][new id][name][material reference], then two removals.
    bWritten &= Write(File("replacement.kvx"), fuzz::s_iReplacementKind, [](kalvex::Stream &s) {
        s << int32_t(1) << int32_t(1) << int32_t(2) << QStringLiteral("Crate");
        s.WritePointer(nullptr);
        s << int32_t(1) << int32_t(1) << int32_t(0) << QStringLiteral("tmpold.tmp");
        s << int32_t(0) << int32_t(1) << int64_t(2);
    });
    return bWritten ? 0 : 1;
}
