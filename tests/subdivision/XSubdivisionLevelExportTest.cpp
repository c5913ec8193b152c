// Levels written out: OBJ text (whole and selected-only), the route through a level file
// (checked call by call against a recording level file), and the binary level file read back
// through its reading operations.

#include "LevelFixture.h"
#include "objectmodel/XStream.h"
#include "subdivision/LevelFileBin.h"

#include "Error.h"
#include "Preferences.h"

#include <QtCore/QBuffer>
#include <QtCore/QFile>
#include <QtCore/QDir>
#include <QtCore/QLocale>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <set>
#include <tuple>

#ifdef KALVEX_HAVE_ASSIMP
#include <assimp/Importer.hpp>
#include <assimp/scene.h>
#endif

using kalvex::TC;
using kalvex::Topology;
using kalvex::Vector;
using namespace kalvex::test;

namespace {

/// One coordinate per vertex: (x / 4, y / 4) of its position.
void AddVertexUVs(XSubdivisionLevel &cLevel)
{
    const unsigned n = cLevel.SideCount();
    // Coordinates need their count before VertexTC can write to them, and the component is added
    // before any face is given a coordinate index.
    cLevel.SetTCCount(cLevel.VertexCount());
    cLevel.AddFaceComponent(Topology::compTCI);
    for (unsigned v = 0; v < cLevel.VertexCount(); ++v)
        cLevel.VertexTC(v) = TC(cLevel.VertexPosition(v).x / 4, cLevel.VertexPosition(v).y / 4);
    // Each corner uses its vertex index as its coordinate index too. The tests below rely on that:
    // coordinate references can be worked out from the corners in the same way as vertex
    // references.
    for (unsigned f = 0; f < cLevel.FaceCount(); ++f)
        for (unsigned k = 0; k < n; ++k)
        {
            if (n == 4)
                cLevel.SetQuadTCI(f, k, cLevel.QuadIndex(f, k));
            else
                cLevel.SetTriangleTCI(f, k, cLevel.TriangleIndex(f, k));
        }
}

struct ObjText
{
    QString m_sText;
    // The prefix should include the blank that ends the keyword: "v " leaves out the "vt " lines,
    // which "v" alone would also match.
    QStringList Lines(const QString &sPrefix) const
    {
        QStringList aLines;
        for (const QString &sLine : m_sText.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            if (sLine.startsWith(sPrefix))
                aLines << sLine;
        return aLines;
    }
};

// Writes the levels one after the other into a single buffer. The two bases are local copies that
// each call moves on, so the second level's references start after the first one's vertices and
// coordinates.
ObjText Export(std::initializer_list<XSubdivisionLevel *> aLevels, bool bSelectedOnly, bool bWriteTCs, float fScale = 1.0f,
               uint32_t iVertexBase = 0, uint32_t iTCBase = 0)
{
    QBuffer cBuffer;
    cBuffer.open(QIODevice::WriteOnly);
    int iProgress = 0;
    for (XSubdivisionLevel *pLevel : aLevels)
        pLevel->ExportOBJToDevice(&cBuffer, iVertexBase, iTCBase, iProgress, 100, bSelectedOnly, bWriteTCs, fScale);
    return {QString::fromUtf8(cBuffer.data())};
}

/// Records every call a level makes on its level file.
class RecordingLevelFile : public kalvex::LevelFile
{
public:
    RecordingLevelFile() : LevelFile(QStringLiteral("recording")) {}
    void WriteGroup(const QString &sName, int32_t iLevel, int32_t iType, int32_t iFaces, int32_t iVertices, int32_t iTCs) override
    {
        m_aCalls << QStringLiteral("group %1 %2 %3 %4 %5 %6").arg(sName).arg(iLevel).arg(iType).arg(iFaces).arg(iVertices).arg(iTCs);
    }
    void WriteVertex(const Vector &p) override { m_aCalls << QStringLiteral("v %1 %2 %3").arg(p.x).arg(p.y).arg(p.z); }
    void WriteTC(const TC &c) override { m_aCalls << QStringLiteral("vt %1 %2").arg(c.u).arg(c.v); }
    // With a coordinate list each corner is noted as "vertex/coordinate", without one as the
    // vertex alone, so the recorded text tells a missing list from a list of −1.
    void WriteFace(const kalvex::Store<int> &aVertices, const kalvex::Store<int> *pTCs) override
    {
        QString sCall = QStringLiteral("f");
        for (unsigned k = 0; k < aVertices.ItemCount(); ++k)
            sCall += QStringLiteral(" %1").arg(aVertices[k]) + (pTCs ? QStringLiteral("/%1").arg((*pTCs)[k]) : QString());
        m_aCalls << sCall;
    }
    bool ReadLevel(QString &, int32_t &, int32_t &, int32_t &, int32_t &, int32_t &) override { return false; }
    QStringList m_aCalls;
};

QStringList TemporaryFiles()
{
    // The entries come sorted by name, so two listings can be compared directly.
    return QDir(QDir::tempPath()).entryList({QStringLiteral("tmp*")}, QDir::Files);
}

} // namespace

TEST(XSubdivisionLevelExport, WholeFormOfTwoLevelsContinuesTheReferences)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(1, 1));
    AddVertexUVs(*pBase);
    // The source file listed the vertices the other way round.
    for (unsigned v = 0; v < 4; ++v)
        pBase->SetVertexExternalIndex(v, 3 - v);
    pBase->Subdivide(true, false, false);
    XSubdivisionLevel *pNext = pBase->NextLevel(false);
    pNext->SetName(QStringLiteral("Body")); // without a geometry, the level's own name

    const ObjText cText = Export({pBase, pNext}, false, true);
    EXPECT_EQ(cText.m_sText.count(QStringLiteral("g default\n")), 2);
    EXPECT_TRUE(cText.m_sText.startsWith(QStringLiteral("g default\nv 1 1 0\n"))); // external index 0 is vertex 3
    EXPECT_EQ(cText.Lines(QStringLiteral("v ")).size(), 4 + 9);
    EXPECT_EQ(cText.Lines(QStringLiteral("vt ")).size(), 4 + 9);
    EXPECT_EQ(cText.Lines(QStringLiteral("g Body_")), (QStringList{QStringLiteral("g Body_0"), QStringLiteral("g Body_1")}));
    // The quad's corners are vertices 0, 1, 3, 2. Their external indices 3, 2, 0, 1 give the
    // references 4, 3, 1, 2, while the coordinates stay 1, 2, 4, 3.
    const QStringList aFaces = cText.Lines(QStringLiteral("f "));
    ASSERT_EQ(aFaces.size(), 1 + 4);
    // Vertex v of the base is written as external index 3 − v; coordinates in stored order.
    EXPECT_EQ(aFaces[0], QStringLiteral("f 4/1 3/2 1/4 2/3"));
    // Level 1 refers past the base's 4 vertices and 4 coordinates.
    for (int i = 1; i < aFaces.size(); ++i)
        for (const QString &sCorner : aFaces[i].mid(2).split(QLatin1Char(' ')))
        {
            EXPECT_GT(sCorner.section(QLatin1Char('/'), 0, 0).toInt(), 4) << aFaces[i].toStdString();
            EXPECT_GT(sCorner.section(QLatin1Char('/'), 1, 1).toInt(), 4) << aFaces[i].toStdString();
        }

    // Selected-only with every face selected is the whole form; without coordinates asked,
    // neither "vt" lines nor references.
    for (unsigned f = 0; f < pNext->FaceCount(); ++f)
        pNext->SetFaceSelected(f, true, false, false);
    EXPECT_EQ(Export({pNext}, true, true).m_sText, Export({pNext}, false, true).m_sText);
    const ObjText cPlain = Export({pNext}, false, false);
    EXPECT_TRUE(cPlain.Lines(QStringLiteral("vt ")).isEmpty());
    EXPECT_FALSE(cPlain.m_sText.contains(QLatin1Char('/')));
}

TEST(XSubdivisionLevelExport, SelectedOnlyWritesWhatTheSelectedFacesUse)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(3, 1));
    AddVertexUVs(*pLevel);
    // Quad 1 has the corners 1, 2, 6, 5. Written alone they become 1, 2, 3, 4, numbered in the
    // order in which the face uses them; numbering by ascending index would give 1, 2, 4, 3.
    pLevel->SetFaceSelected(1, true, false, false);
    pLevel->SetFaceID(1, 7);
    pLevel->SetFaceID(2, 7);
    const ObjText cText = Export({pLevel}, true, true);
    EXPECT_EQ(cText.Lines(QStringLiteral("v ")).size(), 4);
    EXPECT_EQ(cText.Lines(QStringLiteral("vt ")).size(), 4);
    EXPECT_EQ(cText.Lines(QStringLiteral("f ")), QStringList{QStringLiteral("f 1/1 2/2 3/3 4/4")});
    // The export sets the ID of the face it writes back to 0, while face 2, which is not selected,
    // keeps its 7.
    EXPECT_EQ(pLevel->FaceID(1), 0u);
    EXPECT_EQ(pLevel->FaceID(2), 7u);

    // A quad without coordinates on a level that has some: vertex references alone.
    pLevel->SetQuadTCI(1, 0, XSubdivisionLevel::s_iUnassignedTC);
    EXPECT_EQ(Export({pLevel}, true, true).Lines(QStringLiteral("f ")), QStringList{QStringLiteral("f 1 2 3 4")});
}

TEST(XSubdivisionLevelExport, APolygonStoredAsAFanIsOneFaceLine)
{
    LevelFixture cFixture;
    PlainMesh cPentagon;
    for (unsigned k = 0; k < 5; ++k)
        cPentagon.m_aPositions.push_back(Vector(float(k), float(k * k), 0));
    cPentagon.m_aFaces = {{0, 1, 2, 3, 4}};
    XSubdivisionLevel *pLevel = cFixture.Base(cPentagon);
    // Five corners are stored as a fan of 5 − 2 = 3 triangles, which the export has to join into
    // one line again.
    ASSERT_EQ(pLevel->FaceCount(), 3u);
    AddVertexUVs(*pLevel);
    EXPECT_EQ(Export({pLevel}, false, true).Lines(QStringLiteral("f ")), QStringList{QStringLiteral("f 1/1 2/2 3/3 4/4 5/5")});
    pLevel->SetFaceSelected(0, true, false, false);
    pLevel->SetFaceSelected(1, false, false, false); // the polygon follows its first triangle
    EXPECT_EQ(Export({pLevel}, true, true).Lines(QStringLiteral("f ")), QStringList{QStringLiteral("f 1/1 2/2 3/3 4/4 5/5")});
}

TEST(XSubdivisionLevelExport, NumbersAreScaledByTheLinearUnitAndUseThePointUnderAnyLocale)
{
    LevelFixture cFixture;
    PlainMesh cQuad = Grid(1, 1);
    cQuad.m_aPositions[1] = Vector(100, 0.5f, 0);
    XSubdivisionLevel *pLevel = cFixture.Base(cQuad);
    // Checked before a Preferences object exists, as from the next line on the scale is taken from
    // its unit.
    EXPECT_EQ(XSubdivisionLevel::ExportUnitScale(), 1.0f) << "without preferences";
    kalvex::Preferences cPreferences;
    const struct
    {
        int m_iUnit;
        uint32_t m_iScaleBits;
    } aUnits[] = {{3, 0x3EC99326u}, {2, std::bit_cast<uint32_t>(0.01f)}, {0, std::bit_cast<uint32_t>(10.0f)},
                  {1, std::bit_cast<uint32_t>(1.0f)}};
    for (const auto &c : aUnits)
    {
        cPreferences.unitlinear = c.m_iUnit;
        // Compared as bits, so a factor that is off by the last digit of a float fails too.
        EXPECT_EQ(std::bit_cast<uint32_t>(XSubdivisionLevel::ExportUnitScale()), c.m_iScaleBits) << c.m_iUnit;
    }

    // Metres: x = 100 is written 1, with a point under a German stream locale, which stays.
    cPreferences.unitlinear = 2;
    // Clears the stages reported so far, so the list checked below holds only those of this
    // export.
    cFixture.m_cServices.m_cApplication.m_aProgressStages.clear();
    QByteArray aBytes;
    QTextStream cStream(&aBytes);
    cStream.setLocale(QLocale(QLocale::German, QLocale::Germany));
    uint32_t iVertexBase = 0, iTCBase = 0;
    int iProgress = 0;
    pLevel->ExportOBJ(cStream, iVertexBase, iTCBase, iProgress, 500, false, false, XSubdivisionLevel::ExportUnitScale());
    // The text stream buffers its output; without the flush aBytes could still lack the lines that
    // are looked for.
    cStream.flush();
    EXPECT_TRUE(aBytes.contains("\nv 1 0.005 0\n")) << aBytes.constData();
    EXPECT_EQ(cStream.locale(), QLocale(QLocale::German, QLocale::Germany));
    // Only the vertex base is checked: with no coordinates asked for, there are none to count.
    EXPECT_EQ(iVertexBase, 4u);
    // Progress over the caller's total in steps of a fiftieth: 4 vertices and 1 face counted.
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aProgressStages, QStringList{QStringLiteral("exporting... 500 10")});
    EXPECT_EQ(iProgress, 5);
}

TEST(XSubdivisionLevelExport, ThroughALevelFileCountsComeFirstAndStagingFilesGo)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pLevel = cFixture.Base(Grid(2, 1));
    AddVertexUVs(*pLevel);
    pLevel->SetQuadTCI(1, 0, XSubdivisionLevel::s_iUnassignedTC); // quad 1 has no coordinates
    // Called before the first listing, so anything it leaves in the temporary directory is already
    // in aBefore and is not taken for a staging file of the export.
    pLevel->TempFileBase();
    const QStringList aBefore = TemporaryFiles();
    cFixture.m_cServices.m_cApplication.m_aProgressStages.clear();
    // Both values of the setting must give the same calls, and the export must leave the setting
    // as it found it.
    for (bool bUVCreation : {true, false})
    {
        kalvex::SubdivisionLevel::SetUVCreation(bUVCreation);
        RecordingLevelFile cFile;
        // Bases other than 0 show that they are added. Quad 0 has the corners 0, 1, 4, 3, so
        // vertex 0 becomes 10 + 0 + 1 = 11 and its coordinate 20 + 0 + 1 = 21. Afterwards the
        // bases stand at 10 + 6 and 20 + 6.
        uint32_t iVertexBase = 10, iTCBase = 20;
        pLevel->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 2.0f);
        EXPECT_EQ(kalvex::SubdivisionLevel::UVCreation(), bUVCreation);
        EXPECT_EQ(iVertexBase, 16u);
        EXPECT_EQ(iTCBase, 26u);
        // The scale of 2 applies to positions and not to coordinates. Quad 1 lacks a coordinate at
        // one corner only, yet it gets −1 at all four, because the level has coordinates and each
        // of its faces therefore needs a list.
        const QStringList aExpected = {
            QStringLiteral("group Body 0 1 2 6 6"),
            QStringLiteral("v 0 0 0"), QStringLiteral("v 2 0 0"), QStringLiteral("v 4 0 0"),
            QStringLiteral("v 0 2 0"), QStringLiteral("v 2 2 0"), QStringLiteral("v 4 2 0"),
            QStringLiteral("vt 0 0"), QStringLiteral("vt 0.25 0"), QStringLiteral("vt 0.5 0"),
            QStringLiteral("vt 0 0.25"), QStringLiteral("vt 0.25 0.25"), QStringLiteral("vt 0.5 0.25"),
            QStringLiteral("f 11/21 12/22 15/25 14/24"),
            QStringLiteral("f 12/-1 13/-1 16/-1 15/-1"),
        };
        EXPECT_EQ(cFile.m_aCalls, aExpected) << bUVCreation;
        EXPECT_EQ(TemporaryFiles(), aBefore) << bUVCreation;
    }
    // Each stage over its own count (steps of a fiftieth, at least 1).
    const QStringList aStages = {QStringLiteral("exporting level... 2 1"), QStringLiteral("exporting vertices... 6 1"),
                                 QStringLiteral("exporting TCs... 6 1"), QStringLiteral("exporting faces... 2 1")};
    // The list is expected twice because the loop above exported the level twice.
    EXPECT_EQ(cFixture.m_cServices.m_cApplication.m_aProgressStages, aStages + aStages);
    kalvex::SubdivisionLevel::SetUVCreation(true);

    // Inactive faces are left out; a triangle level is refused with a box.
    pLevel->SetFaceActive(0, false);
    RecordingLevelFile cFile;
    uint32_t iVertexBase = 0, iTCBase = 0;
    pLevel->ExportToLevelFile(cFile, iVertexBase, iTCBase, false, 1.0f);
    ASSERT_FALSE(cFile.m_aCalls.isEmpty());
    EXPECT_EQ(cFile.m_aCalls[0], QStringLiteral("group Body 0 1 1 6 0"));
    EXPECT_EQ(cFile.m_aCalls.last(), QStringLiteral("f 2 3 6 5"));

    PlainMesh cTriangle;
    cTriangle.m_aPositions = {Vector(0, 0, 0), Vector(1, 0, 0), Vector(0, 1, 0)};
    cTriangle.m_aFaces = {{0, 1, 2}};
    LevelFixture cOther;
    XSubdivisionLevel *pTriangles = cOther.Base(cTriangle);
    kalvex::detail::InterfaceServices::Current().SetMouseButtonHeld(true);
    RecordingLevelFile cNothing;
    pTriangles->ExportToLevelFile(cNothing, iVertexBase, iTCBase, true, 1.0f);
    // The refusal has to come before the group is written, or the file would hold a level with no
    // content.
    EXPECT_TRUE(cNothing.m_aCalls.isEmpty());
    ASSERT_EQ(cOther.m_cServices.m_cApplication.m_aMessageBoxes.size(), 1u);
    EXPECT_EQ(cOther.m_cServices.m_cApplication.m_aMessageBoxes[0].m_sText,
              QStringLiteral("This operation works on quadric meshes only!"));
    EXPECT_FALSE(kalvex::detail::InterfaceServices::Current().IsMouseButtonHeld());
}

TEST(LevelFileBin, TwoLevelsReadBackInTheFilesOrder)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pCube = cFixture.Base(Cube());
    LevelFixture cOther;
    XSubdivisionLevel *pQuad = cOther.Base(Grid(1, 1));
    AddVertexUVs(*pQuad);
    const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("levels.bio"));
    {
        // When writing, the last argument is the number of levels, given up front; the two exports
        // below have to match it.
        kalvex::LevelFileBin cFile(sFile, true, 2);
        // Both levels share these bases, so the quad's references continue after the cube's.
        uint32_t iVertexBase = 0, iTCBase = 0;
        pCube->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 1.0f);
        pQuad->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 3.0f);
        EXPECT_TRUE(cFile.Close());
    }

    // When reading, the count comes from the file, and the 0 passed here plays no part.
    kalvex::LevelFileBin cFile(sFile, false, 0);
    ASSERT_EQ(cFile.LevelCount(), 2);
    QString sName;
    // Set to −1, which none of the expected values is, so a value that the read leaves untouched
    // shows up.
    int32_t iLevel = -1, iType = -1, iFaces = -1, iVertices = -1, iTCs = -1;
    kalvex::Store<int> aVertices, aTCs;
    // The cube: 6 faces, 8 vertices, no coordinates, so its faces carry no coordinate list.
    ASSERT_TRUE(cFile.ReadLevel(sName, iLevel, iType, iFaces, iVertices, iTCs));
    EXPECT_EQ(sName, QStringLiteral("Body"));
    EXPECT_EQ(std::vector<int>({iLevel, iType, iFaces, iVertices, iTCs}), std::vector<int>({0, 1, 6, 8, 0}));
    Vector p;
    // The file is read strictly forward: the vertices of a level, then its coordinates, then its
    // faces. Skipping a record would make the next read start in the wrong place.
    for (int v = 0; v < iVertices; ++v)
    {
        cFile.ReadVertex(p);
        EXPECT_EQ(p, pCube->VertexPosition(unsigned(v)));
    }
    for (int f = 0; f < iFaces; ++f)
    {
        // A level with 0 coordinates stores no coordinate lists, so null is passed; asking for a
        // list would read into the next record.
        cFile.ReadFace(aVertices, nullptr);
        ASSERT_EQ(aVertices.ItemCount(), 4u);
        EXPECT_EQ(aVertices[0], int(pCube->QuadIndex(unsigned(f), 0)) + 1);
    }
    // The quad: its references continue after the cube's 8 vertices; positions scaled.
    ASSERT_TRUE(cFile.ReadLevel(sName, iLevel, iType, iFaces, iVertices, iTCs));
    EXPECT_EQ(std::vector<int>({iLevel, iType, iFaces, iVertices, iTCs}), std::vector<int>({0, 1, 1, 4, 4}));
    for (int v = 0; v < iVertices; ++v)
    {
        cFile.ReadVertex(p);
        EXPECT_EQ(p, pQuad->VertexPosition(unsigned(v)) * 3.0f);
    }
    TC c;
    for (int t = 0; t < iTCs; ++t)
    {
        cFile.ReadTC(c);
        EXPECT_EQ(c, pQuad->VertexTC(unsigned(t)));
    }
    cFile.ReadFace(aVertices, &aTCs);
    // The quad's corners 0, 1, 3, 2 move past the cube's 8 vertices and are counted from 1: 9, 10,
    // 12, 11. The cube wrote no coordinates, so the coordinate references below still start at 1.
    EXPECT_EQ(std::vector<int>(aVertices.begin(), aVertices.end()), std::vector<int>({9, 10, 12, 11}));
    EXPECT_EQ(std::vector<int>(aTCs.begin(), aTCs.end()), std::vector<int>({1, 2, 4, 3}));
}

TEST(LevelFileBin, EmptyMissingAndDamagedFiles)
{
    LevelFixture cFixture;
    const QString sEmpty = cFixture.m_cTemp.filePath(QStringLiteral("empty.bio"));
    {
        // No level is written and Close is not called; the end of the block finishes the file,
        // which must then open as a valid empty one.
        kalvex::LevelFileBin cFile(sEmpty, true, 0);
    }
    // The 7 is passed to show that a reader does not believe it: the file says 0.
    EXPECT_EQ(kalvex::LevelFileBin(sEmpty, false, 7).LevelCount(), 0);

    // The folder in this path does not exist either, so the open is sure to fail.
    const QString sMissing = cFixture.m_cTemp.filePath(QStringLiteral("missing/none.bio"));
    try
    {
        kalvex::LevelFileBin cFile(sMissing, false, 0);
        ADD_FAILURE() << "no error";
    }
    catch (kalvex::Error *pError)
    {
        EXPECT_EQ(pError->Code(), kalvex::Error::ecGeneral);
        EXPECT_EQ(pError->Message(), QStringLiteral("Unable to open file %1").arg(sMissing));
        EXPECT_STREQ(pError->Function(), "LevelFileBin::LevelFileBin");
        EXPECT_STREQ(pError->File(), "Subdiv");
        // The reported number is checked as a fixed value, together with the function and file
        // names above; changing any of them in the constructor breaks this test.
        EXPECT_EQ(pError->Line(), 116);
        pError->Discard();
    }

    // Counts that the bytes left cannot hold are corruption, before anything is allocated.
    struct Case
    {
        const char *m_pName;
        std::vector<int32_t> m_aHeader; ///< level index, face type, faces, vertices, coordinates
        std::vector<int32_t> m_aFace;   ///< what follows as the first face record
    };
    // The first two cases spoil the header: a million vertices of three floats would take
    // 12,000,000 bytes, and the file ends right there. The other two have a plausible header, and
    // the bad value is the length that opens the first face record.
    const Case aCases[] = {{"a million vertices", {0, 1, 1, 1000000, 0}, {}},
                           {"a negative face count", {0, 1, -1, 0, 0}, {}},
                           {"a reference list past the end", {0, 1, 1, 0, 0}, {100000}},
                           {"a negative list length", {0, 1, 1, 0, 0}, {-4}}};
    for (const Case &c : aCases)
    {
        // Written through the container directly: the writer would never produce these.
        const QString sDamaged = cFixture.m_cTemp.filePath(QStringLiteral("damaged.bio"));
        {
            kalvex::XStream cRaw;
            cRaw.Open(sDamaged, true);
            // The layout by hand: the number of levels, the name, and then the five header values
            // in the order in which ReadLevel returns them.
            cRaw << int32_t(1) << QStringLiteral("Body");
            for (int32_t i : c.m_aHeader)
                cRaw << i;
            for (int32_t i : c.m_aFace)
                cRaw << i;
            ASSERT_TRUE(cRaw.Close()) << c.m_pName;
        }
        kalvex::LevelFileBin cFile(sDamaged, false, 0);
        QString sName;
        int32_t a, b, f, v, t;
        bool bReported = false;
        try
        {
            // Either call may raise the error, depending on the case. What counts is that one of
            // them does, and with the message for corrupt files.
            cFile.ReadLevel(sName, a, b, f, v, t);
            kalvex::Store<int> aList;
            cFile.ReadFace(aList, nullptr);
        }
        catch (kalvex::Error *pError)
        {
            bReported = pError->Message().startsWith(QStringLiteral("Corrupt stream file"));
            pError->Discard();
        }
        EXPECT_TRUE(bReported) << c.m_pName;
    }
}

#if defined(KALVEX_PYTHON) && defined(KALVEX_LEVEL_LISTING)
namespace {

/// The independent reader's listing of a file (tests/tools/level_listing.py).
QStringList IndependentListing(const QString &sFile)
{
    QProcess cReader;
    cReader.start(QStringLiteral(KALVEX_PYTHON), {QStringLiteral(KALVEX_LEVEL_LISTING), sFile});
    // A reader that does not finish within 30 seconds or ends with an error adds a failure with
    // its own output. The empty list returned then makes the caller's comparison fail as well.
    if (!cReader.waitForFinished(30000) || cReader.exitCode() != 0)
    {
        ADD_FAILURE() << cReader.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(cReader.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace
#endif

TEST(LevelFileBin, AnIndependentReaderSeesTheLayout)
{
#if !defined(KALVEX_PYTHON) || !defined(KALVEX_LEVEL_LISTING)
    GTEST_SKIP() << "no Python 3 interpreter was found when the tests were configured, or the build "
                    "cannot start one (thread sanitizer)";
#else
    LevelFixture cFixture;
    XSubdivisionLevel *pQuad = cFixture.Base(Grid(1, 1));
    AddVertexUVs(*pQuad);
    // A single corner without a coordinate is enough to turn the whole face's list into −1, though
    // the 4 coordinates themselves are still written.
    pQuad->SetQuadTCI(0, 0, XSubdivisionLevel::s_iUnassignedTC);
    LevelFixture cOther;
    XSubdivisionLevel *pStrip = cOther.Base(Grid(2, 1));
    const QString sBio = cFixture.m_cTemp.filePath(QStringLiteral("two.bio"));
    {
        kalvex::LevelFileBin cFile(sBio, true, 2);
        uint32_t iVertexBase = 0, iTCBase = 0;
        pQuad->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 1.0f);
        pStrip->ExportToLevelFile(cFile, iVertexBase, iTCBase, true, 1.0f);
    }
    // The quad's one face has no coordinate at corner 0: −1 four times. The strip has no
    // coordinates: no lists; its references continue after the quad's 4 vertices.
    EXPECT_EQ(IndependentListing(sBio),
              (QStringList{"levels 2", "level Body 0 1 1 4 4", "vertex 0 0 0", "vertex 1 0 0", "vertex 0 1 0", "vertex 1 1 0",
                           "tc 0 0", "tc 0.25 0", "tc 0 0.25", "tc 0.25 0.25", "face 1 2 4 3 / -1 -1 -1 -1",
                           "level Body 0 1 2 6 0", "vertex 0 0 0", "vertex 1 0 0", "vertex 2 0 0", "vertex 0 1 0",
                           "vertex 1 1 0", "vertex 2 1 0", "face 5 6 9 8", "face 6 7 10 9"}));
    const QString sEmpty = cFixture.m_cTemp.filePath(QStringLiteral("none.bio"));
    {
        // Writes a file of no levels; it is complete only when the object is gone, which is why
        // the listing runs after the block.
        kalvex::LevelFileBin cFile(sEmpty, true, 0);
    }
    EXPECT_EQ(IndependentListing(sEmpty), QStringList{"levels 0"});

    // OBJ: two levels into one file, counted and their reference ranges checked.
    pQuad->SetQuadTCI(0, 0, 0);
    // The first argument turns UV creation on, so level 1 has coordinates of its own. The totals
    // below are then 4 + 9 = 13 vertices, 13 coordinates and 1 + 4 = 5 faces with 20 corners.
    pQuad->Subdivide(true, false, false);
    XSubdivisionLevel *pNext = pQuad->NextLevel(false);
    pNext->SetName(QStringLiteral("Body"));
    const QString sObj = cFixture.m_cTemp.filePath(QStringLiteral("two.obj"));
    QFile cObj(sObj);
    ASSERT_TRUE(cObj.open(QIODevice::WriteOnly));
    uint32_t iVertexBase = 0, iTCBase = 0;
    int iProgress = 0;
    pQuad->ExportOBJToDevice(&cObj, iVertexBase, iTCBase, iProgress, 40, false, true, 1.0f);
    pNext->ExportOBJToDevice(&cObj, iVertexBase, iTCBase, iProgress, 40, false, true, 1.0f);
    // Another process reads the file next, so everything still buffered has to be on disk by then.
    cObj.close();
    EXPECT_EQ(IndependentListing(sObj), (QStringList{"v 13", "vt 13", "f 5 corners 20", "g default", "g Body_0", "g default",
                                                     "g Body_1", "vertex references 1 13", "coordinate references 1 13"}));
#endif
}

TEST(XSubdivisionLevelExport, ObjCoordinatesReadBackAsTheSameFloats)
{
    LevelFixture cFixture;
    XSubdivisionLevel *pBase = cFixture.Base(Grid(1, 1));
    // Values that six significant digits would move; all in plain decimal form, which every
    // reader parses alike.
    const Vector aPositions[4] = {Vector(1234.512346f, -0.33333334f, 7.0000005f), Vector(98765.43f, 0.1f, 2.5f),
                                  Vector(-16777.215f, 3.1415927f, 0.0123f), Vector(1000000.0625f, -2.7182817f, 1.0f / 3.0f)};
    for (unsigned v = 0; v < 4; ++v)
        pBase->SetVertexPosition(v, aPositions[v]);
    AddVertexUVs(*pBase);
    const QString sFile = cFixture.m_cTemp.filePath(QStringLiteral("exact.obj"));
    {
        // The file is closed at the end of this block, which writes out its buffer before the same
        // path is opened for reading.
        QFile cFile(sFile);
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        uint32_t iVertexBase = 0, iTCBase = 0;
        int iProgress = 0;
        pBase->ExportOBJToDevice(&cFile, iVertexBase, iTCBase, iProgress, 10, false, true, 1.0f);
    }
    using Bits = std::tuple<uint32_t, uint32_t, uint32_t>;
    // Floats are compared by their bits, so nothing is hidden by rounding or by a printout that
    // looks equal. Coordinates use the same type with 0 as the third part.
    const auto BitsOf = [](float x, float y, float z) { return Bits(std::bit_cast<uint32_t>(x), std::bit_cast<uint32_t>(y), std::bit_cast<uint32_t>(z)); };
    // As sets, the values compare without regard to order or repeats, which readers are free to
    // change.
    std::set<Bits> aExpected, aExpectedTCs;
    for (unsigned v = 0; v < 4; ++v)
    {
        aExpected.insert(BitsOf(aPositions[v].x, aPositions[v].y, aPositions[v].z));
        aExpectedTCs.insert(BitsOf(pBase->VertexTC(v).u, pBase->VertexTC(v).v, 0.0f));
    }

    // The text itself, read by the C library's correctly rounded parser.
    QFile cFile(sFile);
    ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
    const QByteArray aText = cFile.readAll();
    // Nine digits are not needed here: 1234.5123 already reads back as the float nearest to
    // 1234.512346, so the shorter text loses nothing.
    EXPECT_TRUE(aText.contains("\nv 1234.5123 -0.33333334 7.0000005\n")) << aText.constData();
    std::set<Bits> aRead, aReadTCs;
    for (const QByteArray &aLine : aText.split('\n'))
    {
        const QList<QByteArray> aWords = aLine.split(' ');
        // The number of words is checked before they are used, and value(0) gives an empty word
        // where a plain index could run past the end.
        if (aWords.value(0) == "v" && aWords.size() == 4)
            aRead.insert(BitsOf(std::strtof(aWords[1].constData(), nullptr), std::strtof(aWords[2].constData(), nullptr),
                                std::strtof(aWords[3].constData(), nullptr)));
        if (aWords.value(0) == "vt" && aWords.size() == 3)
            aReadTCs.insert(BitsOf(std::strtof(aWords[1].constData(), nullptr), std::strtof(aWords[2].constData(), nullptr), 0.0f));
    }
    EXPECT_EQ(aRead, aExpected);
    EXPECT_EQ(aReadTCs, aExpectedTCs);

#ifdef KALVEX_HAVE_ASSIMP
    // An independent OBJ reader gives back the same positions.
    Assimp::Importer cImporter;
    // With 0 as flags no extra processing steps are asked for, so the positions stay as they were
    // parsed.
    const aiScene *pScene = cImporter.ReadFile(sFile.toStdString(), 0);
    ASSERT_NE(pScene, nullptr) << cImporter.GetErrorString();
    std::set<Bits> aAssimp;
    for (unsigned m = 0; m < pScene->mNumMeshes; ++m)
        for (unsigned v = 0; v < pScene->mMeshes[m]->mNumVertices; ++v)
        {
            const aiVector3D &p = pScene->mMeshes[m]->mVertices[v];
            aAssimp.insert(BitsOf(float(p.x), float(p.y), float(p.z)));
        }
    // A reader may repeat a vertex for each face that uses it; the set takes such copies together,
    // leaving the four positions.
    EXPECT_EQ(aAssimp, aExpected);
#else
    GTEST_SKIP() << "assimp not found: the exported file is read back by the C library only";
#endif
}
