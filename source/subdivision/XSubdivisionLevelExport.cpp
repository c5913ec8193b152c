// A level written out as polygon data: OBJ text (whole, or only the selected faces) and the
// route through a level file, which stages the level in temporary files so that the file gets
// the counts of what follows first. Positions go to world space through the geometry's
// placement and are multiplied by the caller's unit scale; references are 1-based and continue
// across all levels of one file through the caller's vertex and texture-coordinate bases.
#include "subdivision/XSubdivisionLevel.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Matrix.h"
#include "Preferences.h"
#include "Transformation.h"
#include "foundation/ExactFloatText.h"
#include "objectmodel/ApplicationServices.h"
#include "mesh/OwnerTransformation.h"
#include "mesh/StoreGrowth.h"
#include "objectmodel/XStream.h"
#include "subdivision/LevelFile.h"
#include "subdivision/SubdivisionSettings.h"

#include <QtCore/QDir>
#include <QtCore/QIODevice>
#include <QtCore/QLocale>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTextStream>

#include <array>
#include <bit>
#include <memory>

using namespace kalvex;
using detail::ApplicationServices;
using detail::SubdivisionSettings;

namespace {

// Marks table slots without a number yet. Such a slot can't be mistaken for a real number, because
// the numbers handed out stay below the vertex or coordinate count.
constexpr uint32_t s_iNotNumbered = 0xFFFFFFFFu;

/// The geometry's placement, the identity without one.
Matrix Placement(const XSubdivisionLevel &cLevel)
{
    if (const Transformation *pTransformation = detail::OwnerTransformation(&cLevel))
        return pTransformation->LocalToWorldMatrix();
    Matrix cIdentity;
    cIdentity.SetIdentity();
    return cIdentity;
}

/// The name in group lines: the geometry's node name, the level's own without a geometry.
QString GroupName(const XSubdivisionLevel &cLevel)
{
    if (const Geometry *pGeometry = cLevel.Geometry())
        return pGeometry->Name(nullptr);
    return cLevel.XMesh::Name(nullptr);
}

/// One progress run of the export, stepped by the caller's counter.
class ExportProgress
{
public:
    // The bar moves about fifty times per run, and the step is held to at least 1: a total of 1000
    // gives a step of 20, a total of 30 gives 1. The caller owns the counter, so a count carried
    // over from an earlier level goes on instead of starting at zero.
    ExportProgress(const QString &sText, int64_t iTotal) : m_iStep(std::max<int64_t>(iTotal / 50, 1))
    {
        ApplicationServices::Current().ProgressStart(sText, iTotal, m_iStep);
    }
    // Ending the run in the destructor covers the early returns after a failed allocation as well.
    ~ExportProgress() { ApplicationServices::Current().ProgressEnd(); }
    ExportProgress(const ExportProgress &) = delete;
    ExportProgress &operator=(const ExportProgress &) = delete;
    void Advance(int &iCounter)
    {
        // m_iNext starts at 0, so the first call reports at once, whatever the counter already
        // holds. With a step of 20 and a counter that arrives as 500, reports come at 501, 521,
        // 541 and so on.
        if (++iCounter >= m_iNext)
        {
            ApplicationServices::Current().ProgressSet(iCounter);
            m_iNext = iCounter + m_iStep;
        }
    }

private:
    int64_t m_iStep;
    int64_t m_iNext = 0;
};

/// The stream's locale for the duration of the export: C, so the decimal separator is a point.
class CLocale
{
public:
    // Integers sent to a QTextStream follow its locale too, so this also keeps group separators
    // out of the face references. The guard holds a reference, so the stream has to outlive it.
    explicit CLocale(QTextStream &cStream) : m_cStream(cStream), m_cOld(cStream.locale()) { cStream.setLocale(QLocale::c()); }
    ~CLocale() { m_cStream.setLocale(m_cOld); }
    CLocale(const CLocale &) = delete;
    CLocale &operator=(const CLocale &) = delete;

private:
    QTextStream &m_cStream;
    QLocale m_cOld;
};

} // namespace

// Gives the factor that turns a world length into the preferred unit. A length of 2.54 becomes
// about 1 for setting 3, 0.0254 for setting 2 and 25.4 for setting 0. Any other setting, and a
// kernel without preferences, leaves lengths as they are.
float XSubdivisionLevel::ExportUnitScale()
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const int iUnit = pPreferences ? pPreferences->unitlinear.Value() : 1;
    switch (iUnit)
    {
    // 1 / 2.54 to the nearest float (0x3EC99326); the literal 0.3937008f would round one step up.
    case 3: return std::bit_cast<float>(0x3EC99326u);
    case 2: return 0.01f;
    case 0: return 10.0f;
    default: return 1.0f;
    }
}

// The device must already be open for writing, as it is not opened here. No result is returned: a
// caller learns of a failed write from the device. Both bases and the progress counter pass
// straight through to ExportOBJ, so calling this once per level on the same device continues the
// numbering.
void XSubdivisionLevel::ExportOBJToDevice(QIODevice *pDevice, uint32_t &iVertexBase, uint32_t &iTCBase, int &iProgress,
                                          int iProgressTotal, bool bSelectedOnly, bool bWriteTCs, float fUnitScale)
{
    QTextStream cStream(pDevice);
    ExportOBJ(cStream, iVertexBase, iTCBase, iProgress, iProgressTotal, bSelectedOnly, bWriteTCs, fUnitScale);
    // The device keeps its error state for the caller: a full disk must not pass as done.
    cStream.flush();
}

// Both forms write the position lines, then the coordinate lines, then the group line and the
// faces, and advance the two bases only at the end, because the references are computed from the
// bases as they came in. A failed allocation leaves both bases untouched, so the next level still
// numbers correctly.
void XSubdivisionLevel::ExportOBJ(QTextStream &cStream, uint32_t &iVertexBase, uint32_t &iTCBase, int &iProgress,
                                  int iProgressTotal, bool bSelectedOnly, bool bWriteTCs, float fUnitScale)
{
    ExportProgress cProgress(tr("exporting..."), iProgressTotal);
    cStream << "g default\n";
    const CLocale cLocale(cStream);
    const Matrix M = Placement(*this);
    const bool bQuads = Type() == typeQuad;
    const unsigned n = SideCount();
    const uint32_t iVertexCount = VertexCount();
    const auto WriteVertex = [&](unsigned v) {
        // The unit scale comes after the placement so that the translation is scaled as well: a
        // vertex placed at x = 100 is written as 1 with a scale of 0.01.
        const Vector p = (VertexPosition(v) * M) * fUnitScale;
        cStream << "v " << ExactFloat{p.x} << " " << ExactFloat{p.y} << " " << ExactFloat{p.z} << "\n";
        cProgress.Advance(iProgress);
    };
    const auto WriteTC = [&](unsigned t) {
        const TC &c = VertexTC(t);
        cStream << "vt " << ExactFloat{c.u} << " " << ExactFloat{c.v} << "\n";
        cProgress.Advance(iProgress);
    };
    // The two face types mark a missing coordinate differently: for quads every index that is
    // negative as a signed number counts as missing, for triangles only s_iUnassignedTC does.
    const auto HasCornerTC = [&](unsigned f, unsigned k) {
        return bQuads ? int32_t(QuadTCI(f, k)) >= 0 : TriangleTCI(f, k) != s_iUnassignedTC;
    };
    const auto CornerVertex = [&](unsigned f, unsigned k) { return bQuads ? QuadIndex(f, k) : TriangleIndex(f, k); };
    const auto CornerTC = [&](unsigned f, unsigned k) { return bQuads ? QuadTCI(f, k) : TriangleTCI(f, k); };

    // Writes the face starting at f (a polygon: its fan) with the vertex and coordinate
    // numbers given; returns the last face of the polygon.
    const auto WriteFace = [&](unsigned f, bool bTC, const auto &fVertexReference, const auto &fTCReference) {
        cStream << "f";
        const auto Corner = [&](unsigned g, unsigned k, bool bWithTC) {
            cStream << " " << fVertexReference(CornerVertex(g, k));
            if (bWithTC)
                cStream << "/" << fTCReference(CornerTC(g, k));
        };
        // Corner 0 decides for all n corners of the first face. The corners that a fan adds later
        // are each tested on their own.
        const bool bFirstTC = bTC && HasCornerTC(f, 0);
        for (unsigned k = 0; k < n; ++k)
            Corner(f, k, bFirstTC);
        // Each further fan triangle shares two corners with what is already written, so only its
        // corner 2 is added. A pentagon held as (a,b,c), (a,c,d), (a,d,e) comes out as the single
        // line f a b c d e.
        if (!bQuads)
            while (IsFakeTriangle(f + 1))
            {
                ++f;
                Corner(f, 2, bTC && HasCornerTC(f, 2));
            }
        cStream << "\n";
        // Counts one step per polygon, not per triangle of its fan.
        cProgress.Advance(iProgress);
        return f;
    };

    // When every face is selected the whole form below is used instead, which keeps the vertex
    // order of the source file where it can. With no face selected this branch writes the group
    // line without faces and leaves the bases as they were.
    if (bSelectedOnly && SelectedFaceCount() != FaceCount())
    {
        // Taken faces: quads and polygons by their (first triangle's) selected bit.
        Store<unsigned int> aVertexNumber("subdiv export indices");
        Store<unsigned int> aTCNumber("subdiv export indices");
        const bool bTC = HasTC();
        // The coordinate table is sized only when the level has coordinates; otherwise it stays
        // empty and the fill below does nothing to it.
        if (!detail::GrowStore(aVertexNumber, iVertexCount, false) || (bTC && !detail::GrowStore(aTCNumber, TCCount(), false)))
        {
            Error::s_cBadAlloc.Report();
            return;
        }
        std::fill(aVertexNumber.begin(), aVertexNumber.end(), s_iNotNumbered);
        std::fill(aTCNumber.begin(), aTCNumber.end(), s_iNotNumbered);
        const auto ForTakenFaces = [&](const auto &fFace) {
            bool bTaken = false;
            for (unsigned f = 0; f < FaceCount(); ++f)
            {
                // The triangles that continue a fan keep the answer of the polygon's first
                // triangle. The callback still runs for each of them, so that the polygon's later
                // corners are collected too.
                if (bQuads || !IsFakeTriangle(f))
                    bTaken = IsFaceSelected(f);
                if (bTaken)
                    fFace(f);
            }
        };
        uint32_t iVertices = 0, iTCs = 0;
        // Vertices are numbered in the order in which the taken faces first use them, and each is
        // written once. If the first taken face is (7, 3, 9), these become 0, 1 and 2, and with a
        // vertex base of 10 the face refers to 11, 12 and 13.
        ForTakenFaces([&](unsigned f) {
            for (unsigned k = 0; k < n; ++k)
            {
                const unsigned v = CornerVertex(f, k);
                if (v < iVertexCount && aVertexNumber[v] == s_iNotNumbered)
                {
                    WriteVertex(v);
                    aVertexNumber[v] = iVertices++;
                }
            }
        });
        // A second pass of its own, so that no coordinate line falls between the position lines.
        // Corners without a coordinate get no number.
        if (bTC)
            ForTakenFaces([&](unsigned f) {
                for (unsigned k = 0; k < n; ++k)
                {
                    const unsigned t = CornerTC(f, k);
                    if (HasCornerTC(f, k) && t < TCCount() && aTCNumber[t] == s_iNotNumbered)
                    {
                        WriteTC(t);
                        aTCNumber[t] = iTCs++;
                    }
                }
            });
        cStream << "g " << GroupName(*this) << "_" << Index() << "\n";
        // This export also changes the level: where faces carry IDs, the ID of the quad, or of the
        // last triangle of a polygon, is set to 0 once it is written.
        const bool bFaceIDs = (FaceComponents() & compFaceID) != 0;
        bool bTaken = false;
        for (unsigned f = 0; f < FaceCount(); ++f)
        {
            if (bQuads || !IsFakeTriangle(f))
                bTaken = IsFaceSelected(f);
            if (!bTaken || (!bQuads && IsFakeTriangle(f)))
                continue;
            const unsigned iLast = WriteFace(
                f, bTC, [&](unsigned v) { return iVertexBase + aVertexNumber[v] + 1; },
                [&](unsigned t) { return iTCBase + aTCNumber[t] + 1; });
            if (bFaceIDs)
                SetFaceID(iLast, 0);
            // WriteFace has consumed the whole fan, so the loop goes on after its last triangle.
            f = iLast;
        }
        // The bases grow by the lines actually written, not by the level's full counts, since the
        // next level's references count lines in the file. After 4 vertices from base 0, the next
        // level starts at reference 5.
        iVertexBase += iVertices;
        iTCBase += iTCs;
        return;
    }

    // Whole form: vertices in the order of the file the mesh came from, when the external
    // indices number them 0 … n − 1; otherwise in stored order.
    Store<unsigned int> aByExternal("subdiv export vertices");
    if (!detail::GrowStore(aByExternal, iVertexCount, false))
    {
        Error::s_cBadAlloc.Report();
        return;
    }
    std::fill(aByExternal.begin(), aByExternal.end(), s_iNotNumbered);
    // No separate test for gaps is needed: n indices that are all below n and never repeat must
    // cover 0 to n − 1. The first index out of range or met twice ends the check, and the stored
    // order is used for the whole level.
    bool bPermutation = true;
    for (unsigned i = 0; i < iVertexCount && bPermutation; ++i)
    {
        const unsigned e = VertexExternalIndex(i);
        bPermutation = e < iVertexCount && aByExternal[e] == s_iNotNumbered;
        if (bPermutation)
            aByExternal[e] = i;
    }
    // The inverse of aByExternal, needed because the faces hold stored indices. With external
    // indices 2, 0, 1 the stored vertices are written in the order 1, 2, 0; stored vertex 0 is
    // then on the third line, and External(0) + 1 gives that 3.
    const auto External = [&](unsigned v) { return bPermutation && v < iVertexCount ? VertexExternalIndex(v) : v; };
    for (unsigned k = 0; k < iVertexCount; ++k)
        WriteVertex(bPermutation ? aByExternal[k] : k);
    // References to coordinates only when their lines are written.
    const bool bTC = bWriteTCs && HasTC();
    if (bTC)
        for (unsigned t = 0; t < TCCount(); ++t)
            WriteTC(t);
    cStream << "g " << GroupName(*this) << "_" << Index() << "\n";
    for (unsigned f = 0; f < FaceCount(); ++f)
    {
        if (!bQuads && IsFakeTriangle(f))
            continue;
        f = WriteFace(
            f, bTC, [&](unsigned v) { return iVertexBase + External(v) + 1; }, [&](unsigned t) { return iTCBase + t + 1; });
    }
    iVertexBase += iVertexCount;
    // Coordinates that were not written must not move the base, or the references of later levels
    // would point past their lines.
    iTCBase += bTC ? TCCount() : 0;
}

// The level is first staged in temporary files, then read back: one pass over the vertices gives
// the count for the group header, and the vertices, coordinates and faces follow it in that order.
// Faces come last, as they are renumbered through the map that the vertex passes fill.
void XSubdivisionLevel::ExportToLevelFile(LevelFile &cFile, uint32_t &iVertexBase, uint32_t &iTCBase, bool bWriteTCs,
                                          float fUnitScale)
{
    // Levels of other types are refused before the file or the bases are touched.
    if (Type() != typeQuad)
    {
        SubdivisionSettings::CriticalBox(tr("This operation works on quadric meshes only!"));
        return;
    }
    if (m_iVertexBound == 0)
        TempFileBase();
    const bool bTC = bWriteTCs && TCCount() != 0;
    // The UV-creation switch is the process's; the export leaves it as it found it.
    const bool bUVCreation = SubdivisionLevel::UVCreation();
    SubdivisionLevel::SetUVCreation(false);
    // A guard, because the returns below after a failed temporary file or allocation must restore
    // the switch too.
    struct RestoreUVCreation
    {
        bool m_bValue;
        ~RestoreUVCreation() { SubdivisionLevel::SetUVCreation(m_bValue); }
    } cRestore{bUVCreation};

    // Five staging files in the temporary folder; all go when this function returns.
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    QString sFolder = pPreferences ? pPreferences->temppath.Value() : QString();
    if (sFolder.isEmpty())
        sFolder = QDir::tempPath();
    std::array<std::unique_ptr<QTemporaryFile>, 5> aFiles;
    for (auto &pFile : aFiles)
    {
        pFile = std::make_unique<QTemporaryFile>(QDir(sFolder).filePath(QStringLiteral("tmpXXXXXX")));
        // Opening creates the file and settles its unique name; it is closed again because XStream
        // opens it by that name. The QTemporaryFile objects must stay alive until the reading is
        // done, since their destructors delete the files.
        if (!pFile->open())
            return;
        pFile->close();
    }
    const QString sVertices = aFiles[0]->fileName(), sFaces = aFiles[1]->fileName(), sTCs = aFiles[2]->fileName();

    const Matrix M = Placement(*this);
    // The staged references contain the bases as they are now, while iVertexBase and iTCBase move
    // on before the faces are read back. These copies are what the reading side subtracts.
    const uint32_t iStartVertexBase = iVertexBase, iStartTCBase = iTCBase;
    const uint32_t iVertexCount = VertexCount(), iTCCount = bTC ? TCCount() : 0;
    uint32_t iFacesWritten = 0;
    {
        const int64_t iFaceCount = FaceCount();
        // Each stage has its own block so that its progress run ends before the next one starts.
        ExportProgress cProgress(tr("exporting level..."), iFaceCount);
        int iCounter = 0;
        XStream cVertexFile, cFaceFile, cTCFile;
        cVertexFile.Open(sVertices, true);
        for (uint32_t i = 0; i < iVertexCount; ++i)
        {
            // Only the placement is applied here. The unit scale follows when the vertex is read
            // back, so that it is applied once.
            const Vector p = VertexPosition(i) * M;
            cVertexFile << int32_t(i) << p.x << p.y << p.z;
        }
        cVertexFile.Close();
        cFaceFile.Open(sFaces, true);
        for (unsigned f = 0; f < FaceCount(); ++f)
        {
            // Inactive faces are left out and not counted, but the vertices only they use are
            // still staged and exported.
            if (!IsFaceActive(f))
                continue;
            for (unsigned k = 0; k < 4; ++k)
            {
                // A face record is four references, or four pairs of vertex and coordinate
                // reference when bTC is set. The reading loop depends on the same bTC to stay in
                // step.
                cFaceFile << int32_t(iVertexBase + QuadIndex(f, k) + 1);
                if (bTC)
                    cFaceFile << int32_t(iTCBase + QuadTCI(f, k) + 1);
            }
            ++iFacesWritten;
            cProgress.Advance(iCounter);
        }
        cFaceFile.Close();
        if (bTC)
        {
            cTCFile.Open(sTCs, true);
            for (uint32_t t = 0; t < iTCCount; ++t)
                cTCFile << VertexTC(t).u << VertexTC(t).v;
            cTCFile.Close();
        }
        // Must come after the face loop, which adds the bases to each index.
        iVertexBase += iVertexCount;
        iTCBase += iTCCount;
    }

    Store<int> aMap("subdiv exportlevel map");
    if (!detail::GrowStore(aMap, iVertexCount, false))
    {
        Error::s_cBadAlloc.Report();
        return;
    }
    // Numbers the vertices in the order of the vertex file; calls fVertex for each first one.
    const auto ReadVertices = [&](const auto &fVertex) {
        // The refill matters because this runs twice. With the entries of the first pass still in
        // place, the second would take every vertex for a repeat and write none.
        std::fill(aMap.begin(), aMap.end(), -1);
        XStream cVertexFile;
        cVertexFile.Open(sVertices, false);
        int iNumbered = 0;
        for (uint32_t i = 0; i < iVertexCount; ++i)
        {
            int32_t iIndex = 0;
            Vector p;
            cVertexFile >> iIndex >> p.x >> p.y >> p.z;
            // Records with an index out of range or already seen are skipped without using up a
            // number, so the numbers match the order in which vertices reach the file.
            if (iIndex < 0 || uint32_t(iIndex) >= iVertexCount || aMap[uint32_t(iIndex)] != -1)
                continue;
            aMap[uint32_t(iIndex)] = iNumbered++;
            fVertex(p);
        }
        cVertexFile.Close();
        return iNumbered;
    };
    // Counts only; the header below needs the number of vertices before the first one is written.
    const int iNumbered = ReadVertices([](const Vector &) {});
    cFile.WriteGroup(GroupName(*this), int32_t(Index()), int32_t(Type()), int32_t(iFacesWritten), iNumbered, int32_t(iTCCount));
    {
        ExportProgress cProgress(tr("exporting vertices..."), iVertexCount);
        int iCounter = 0;
        ReadVertices([&](const Vector &p) {
            cFile.WriteVertex(p * fUnitScale);
            cProgress.Advance(iCounter);
        });
    }
    if (bTC)
    {
        ExportProgress cProgress(tr("exporting TCs..."), iTCCount);
        int iCounter = 0;
        XStream cTCFile;
        cTCFile.Open(sTCs, false);
        for (uint32_t t = 0; t < iTCCount; ++t)
        {
            TC c;
            cTCFile >> c.u >> c.v;
            cFile.WriteTC(c);
            cProgress.Advance(iCounter);
        }
        cTCFile.Close();
    }
    {
        ExportProgress cProgress(tr("exporting faces..."), iFacesWritten);
        int iCounter = 0;
        Store<int> aIndices("subdiv exportlevel indices"), aTCs("subdiv exportlevel tc");
        if (!aIndices.SetItemCount(4) || !aTCs.SetItemCount(4))
        {
            Error::s_cBadAlloc.Report();
            return;
        }
        XStream cFaceFile;
        cFaceFile.Open(sFaces, false);
        // An unassigned index went through the same base + 1 when it was staged, so the marker is
        // shifted the same way, in unsigned arithmetic that may wrap. With a start base of 100 the
        // value to look for is s_iUnassignedTC + 101, modulo 2^32.
        const int32_t iNoTC = int32_t(uint32_t(s_iUnassignedTC) + iStartTCBase + 1);
        for (uint32_t f = 0; f < iFacesWritten; ++f)
        {
            for (unsigned k = 0; k < 4; ++k)
            {
                int32_t r = 0;
                cFaceFile >> r;
                // Turns the file-wide reference back into an index of this level, in 64 bits so
                // that the subtraction cannot overflow. With a start base of 100, a reference of
                // 103 gives local index 2, and aMap then supplies the number that vertex got in
                // the file.
                const int64_t iLocal = int64_t(r) - int64_t(iStartVertexBase) - 1;
                const int iNumber = iLocal >= 0 && iLocal < int64_t(iVertexCount) ? aMap[uint32_t(iLocal)] : -1;
                aIndices[k] = int(iStartVertexBase) + iNumber + 1;
                if (bTC)
                {
                    int32_t t = 0;
                    cFaceFile >> t;
                    // Passed on as staged, with base and 1 already added: coordinates are written
                    // in stored order and need no renumbering.
                    aTCs[k] = t;
                }
            }
            // Corner 0 decides for the whole face: if it has no coordinate, all four are given as
            // −1.
            if (bTC && aTCs[0] == iNoTC)
                std::fill(aTCs.begin(), aTCs.end(), -1);
            cFile.WriteFace(aIndices, bTC ? &aTCs : nullptr);
            cProgress.Advance(iCounter);
        }
        cFaceFile.Close();
    }
}
