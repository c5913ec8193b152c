// Exports of the scene's geometry (OBJ text with its thumbnail, level files), the thumbnail
// cut from the view's frame, and the length units of export and import.
#include "Preferences.h"
#include "scene/LevelFileText.h"
#include "scene/ObjImportSupport.h"
#include "scene/ObjImporter.h"
#include "scene/SceneFileTestSupport.h"
#include "scene/SceneTestSupport.h"
#include "subdivision/LevelFileBin.h"
#include "support/ExpectError.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QProcess>
#include <QtCore/QRegularExpression>
#include <QtCore/QStandardPaths>
#include <QtGui/QImage>

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>

using namespace kalvex;
using namespace kalvex::test;

namespace {


/// The lines of a text file that start with the prefix.
QStringList ExportedLines(const QString &sFile, const QString &sPrefix)
{
    // Splits at line feeds only and keeps the file's order. The blank inside a prefix such as "v "
    // matters: without it, "vt" lines would be counted as vertices.
    QStringList aLines;
    for (const QString &sLine : QString::fromUtf8(FileBytes(sFile)).split(QLatin1Char('\n')))
        if (sLine.startsWith(sPrefix))
            aLines << sLine;
    return aLines;
}

/// The first vertex line's x.
float ExportedFirstX(const QString &sFile)
{
    // Splitting "v 1.5 -2 0" at blanks puts x in field 1. A file without vertex lines gives -1,
    // which matches none of the positive values the unit test expects.
    const QStringList aVertices = ExportedLines(sFile, QStringLiteral("v "));
    return aVertices.isEmpty() ? -1.0f : aVertices[0].split(QLatin1Char(' '))[1].toFloat();
}

/// Vertex and face counts as the package's command-line reader reports them without
/// triangulation; -1 each when it is not installed.
std::pair<int, int> IndependentObjCounts(const QString &sFile)
{
    const QString sProgram = QStandardPaths::findExecutable(QStringLiteral("assimp"));
    if (sProgram.isEmpty())
        return {-1, -1};
    QProcess cReader;
    cReader.start(sProgram, {QStringLiteral("info"), sFile, QStringLiteral("--raw")});
    // A reader that fails to start and one still running after 60 seconds both end here, and the
    // caller then skips its comparison as if no reader were installed.
    if (!cReader.waitForFinished(60000))
        return {-1, -1};
    const QString sOutput = QString::fromUtf8(cReader.readAllStandardOutput());
    // Finds a label at the start of an output line and reads the number after its colon: "Faces:
    // 12" gives 12. A missing label gives -2 rather than -1, so output that cannot be read fails
    // the caller's comparison instead of skipping it.
    const auto Count = [&](const char *pLabel) {
        const QRegularExpressionMatch m =
            QRegularExpression(QStringLiteral("\n%1:\\s+(\\d+)").arg(QLatin1String(pLabel))).match(sOutput);
        return m.hasMatch() ? m.captured(1).toInt() : -2;
    };
    return {Count("Vertices"), Count("Faces")};
}

} // namespace

TEST(SceneExport, ObjHoldsEveryLevelWithRunningNumbersAndItsThumbnail)
{
    SceneFixture f;
    // Supplies the view's frame from which the export cuts its thumbnail.
    SceneFileHookScope cHooks;
    Preferences cPreferences;
    XGeometry *pHead = f.AddGeometry(Grid(2, 1), 2);
    pHead->SetName(QStringLiteral("Head"));
    XGeometry *pBody = f.AddGeometry(Grid(1, 1), 3);
    pBody->SetName(QStringLiteral("Body"));
    LogCapture cLog;
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("mesh.obj"));

    ASSERT_TRUE(f.m_pScene->Export(sFile, false));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Exporting faces to file %1\n").arg(sFile)));
    EXPECT_EQ(StatusTexts(f.m_cServices.m_cApplication).first(), QStringLiteral("exporting..."));
    EXPECT_EQ(StatusTexts(f.m_cServices.m_cApplication).last(), QStringLiteral("done."));

    // Five levels, each with its group; faces refer to their own level's vertices.
    unsigned iVertices = 0, iFaces = 0, iCorners = 0;
    QStringList aGroups;
    for (XGeometry *pGeometry : {pBody, pHead})
        for (XSubdivisionLevel *p = pGeometry->GetLowestLevel(); p; p = p->NextLevel(false))
        {
            iVertices += p->VertexCount();
            iFaces += p->FaceCount();
            // Four corners per face holds because the grids consist of quads. The total is needed
            // for the second reader, whose vertex count is per corner.
            iCorners += 4 * p->FaceCount();
        }
    const QStringList aFaceLines = ExportedLines(sFile, QStringLiteral("f "));
    EXPECT_EQ(unsigned(ExportedLines(sFile, QStringLiteral("v ")).size()), iVertices);
    EXPECT_EQ(unsigned(aFaceLines.size()), iFaces);
    // Head has two levels and Body three, so the names run Head_0, Head_1 and Body_0 to Body_2.
    // The pattern leaves out group lines of another form.
    EXPECT_EQ(ExportedLines(sFile, QStringLiteral("g ")).filter(QRegularExpression(QStringLiteral("^g (Head|Body)_\\d$"))).size(), 5);
    int iHighest = 0;
    // Takes the vertex number in front of the first slash, so "12/7" and "12" both count as 12. If
    // numbering restarted with each level, the highest number would be the vertex count of the
    // largest level and not the sum over all five.
    for (const QString &sLine : aFaceLines)
        for (const QString &sCorner : sLine.mid(2).split(QLatin1Char(' ')))
            iHighest = std::max(iHighest, sCorner.section(QLatin1Char('/'), 0, 0).toInt());
    EXPECT_EQ(unsigned(iHighest), iVertices) << "numbers run on across levels and geometries";

    // Two readers agree: the importer of this program and the package's reader.
    const ImportedLevels aRead(ObjImporter(sFile).Import(0));
    // Sums over whatever levels the importer returns, so the check does not depend on how it
    // divides the groups into levels.
    unsigned iReadVertices = 0, iReadFaces = 0;
    for (qsizetype i = 0; i < aRead.size(); ++i)
    {
        iReadVertices += aRead[i].VertexCount();
        iReadFaces += aRead[i].FaceCount();
    }
    EXPECT_EQ(iReadVertices, iVertices);
    EXPECT_EQ(iReadFaces, iFaces);
    const auto [iOtherVertices, iOtherFaces] = IndependentObjCounts(sFile);
    // Tests for -1 alone: the -2 of an unreadable report goes on to the comparisons and fails
    // there.
    if (iOtherFaces != -1)
    {
        EXPECT_EQ(unsigned(iOtherFaces), iFaces);
        EXPECT_EQ(unsigned(iOtherVertices), iCorners) << "that reader counts a vertex per face corner";
    }

    EXPECT_EQ(QImage(f.m_cTemp.filePath(QStringLiteral("mesh_thumb.jpg"))).size(), QSize(128, 128));
    // Only the last suffix is replaced: "a.b.obj" gives "a.b_thumb.jpg", not "a_thumb.jpg".
    ASSERT_TRUE(f.m_pScene->Export(f.m_cTemp.filePath(QStringLiteral("a.b.obj")), false));
    EXPECT_TRUE(QFile::exists(f.m_cTemp.filePath(QStringLiteral("a.b_thumb.jpg"))));
    // The next export uses a new file name, so a thumbnail left by the exports above cannot be
    // mistaken for one it made.
    cPreferences.objthumbnail = false;
    ASSERT_TRUE(f.m_pScene->Export(f.m_cTemp.filePath(QStringLiteral("plain.obj")), false));
    EXPECT_FALSE(QFile::exists(f.m_cTemp.filePath(QStringLiteral("plain_thumb.jpg"))));
}

TEST(SceneExport, ObjOfTheSelectionTakesOnlyLevelsWithSelectedFaces)
{
    SceneFixture f;
    f.AddGeometry(Grid(2, 2), 1)->SetName(QStringLiteral("Unselected"));
    XGeometry *pPicked = f.AddGeometry(Grid(2, 2), 2);
    pPicked->SetName(QStringLiteral("Picked"));
    // Selects one face on level 0 and none on level 1, so the second level of the same geometry
    // must stay out of the file as well as the unselected geometry.
    SceneFixture::Level(*pPicked, 0)->SetFaceSelected(0, true, false, false);
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("selection.obj"));
    ASSERT_TRUE(f.m_pScene->Export(sFile, true));
    // The filter keeps group names with an underscore, the form that level groups have; other
    // group lines do not disturb the comparison.
    EXPECT_EQ(ExportedLines(sFile, QStringLiteral("g ")).filter(QStringLiteral("_")), QStringList{QStringLiteral("g Picked_0")});
    // One face line means that the selected face alone is written, not the whole level it lies on.
    EXPECT_EQ(ExportedLines(sFile, QStringLiteral("f ")).size(), 1);
}

TEST(SceneExport, ObjPositionsAreScaledToTheExportUnit)
{
    SceneFixture f;
    Preferences cPreferences;
    PlainMesh cQuad = Grid(1, 1);
    // Gives the first vertex an x that tells the units apart: times 10 it is 25.4 for unit 0,
    // times 0.01 it is 0.0254 for unit 2, and unit 3 brings it to 1.
    cQuad.m_aPositions[0] = Vector(2.54f, 0, 0);
    f.AddGeometry(cQuad);
    const struct
    {
        int m_iUnit;
        float m_fExpected;
    } aCases[] = {{3, 1.0f}, {0, 25.4f}, {2, 0.0254f}, {1, 2.54f}};
    for (const auto &c : aCases)
    {
        cPreferences.unitlinear = c.m_iUnit;
        const QString sFile = f.m_cTemp.filePath(QStringLiteral("unit%1.obj").arg(c.m_iUnit));
        // The same geometry is exported in every round, so scaling must touch the written numbers
        // only. If it changed the mesh, the second case would start from 1.0 and write 10 instead
        // of 25.4.
        ASSERT_TRUE(f.m_pScene->Export(sFile, false));
        // The tolerance is relative, so the small value is checked as strictly as the large one:
        // 0.000254 around 25.4, but 0.000000254 around 0.0254.
        EXPECT_NEAR(ExportedFirstX(sFile), c.m_fExpected, 1e-5f * c.m_fExpected) << c.m_iUnit;
    }
}

TEST(SceneExport, ObjThatCannotBeWrittenAnswersFalseAndKeepsThePreviousFile)
{
    SceneFixture f;
    // The mesh must be large enough for its text to exceed the 2048 bytes allowed further down, or
    // the write would not fail.
    f.AddGeometry(Grid(30, 30), 2);
    // A folder that does not exist: false, and nothing else happens.
    EXPECT_FALSE(f.m_pScene->Export(f.m_cTemp.filePath(QStringLiteral("missing/mesh.obj")), false));
    // An empty status list shows that the export gave up before it announced "exporting...".
    EXPECT_TRUE(f.m_cServices.m_cApplication.m_aStatus.empty());

    // A full disk: false, a log line, no "done.", the previous file as it was.
    const QString sFile = f.m_cTemp.filePath(QStringLiteral("full.obj"));
    ASSERT_TRUE(WriteFileBytes(sFile, "previous"));
    LogCapture cLog;
    // Starts as true so that the check for false below can pass only through the answer of Export.
    bool bExported = true;
    {
        // Lives in a block of its own, so the limit is gone again before the log and the files are
        // checked.
        const FileSizeLimit cLimit(2048);
        bExported = f.m_pScene->Export(sFile, false);
    }
    EXPECT_FALSE(bExported);
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Exporting faces to file %1 failed").arg(sFile)));
    EXPECT_FALSE(StatusTexts(f.m_cServices.m_cApplication).contains(QStringLiteral("done.")));
    EXPECT_EQ(FileBytes(sFile), QByteArray("previous"));
    EXPECT_FALSE(QFile::exists(f.m_cTemp.filePath(QStringLiteral("full_thumb.jpg"))));
}

TEST(SceneExport, LevelsGoIntoOneFileOrOneFileEach)
{
    SceneFixture f;
    XGeometry *pBody = f.AddGeometry(Grid(1, 1), 2);
    pBody->SetName(QStringLiteral("Body"));
    const QList<SubdivisionLevel *> aLevels{SceneFixture::Level(*pBody, 0), SceneFixture::Level(*pBody, 1)};
    LogCapture cLog;

    // One file per level, each numbering from 1.
    const QString sPerLevel = f.m_cTemp.filePath(QStringLiteral("body.obj"));
    ASSERT_TRUE(f.m_pScene->ExportLevels(sPerLevel, true, false, aLevels));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Exporting levels to file %1\n").arg(sPerLevel)));
    // The whole list is compared, so two files still give one start text and one "done.", not a
    // pair for each file.
    EXPECT_EQ(StatusTexts(f.m_cServices.m_cApplication), (QStringList{QStringLiteral("exporting..."), QStringLiteral("done.")}));
    // With one file per level the given name serves as a pattern only: "body.obj" turns into
    // "body_Body_0.obj" and "body_Body_1.obj", and no file of the plain name appears.
    EXPECT_FALSE(QFile::exists(sPerLevel));
    const QString sLevel0 = f.m_cTemp.filePath(QStringLiteral("body_Body_0.obj"));
    const QString sLevel1 = f.m_cTemp.filePath(QStringLiteral("body_Body_1.obj"));
    EXPECT_EQ(ExportedLines(sLevel0, QStringLiteral("g ")), QStringList{QStringLiteral("g Body_0")});
    const QStringList aLevel0Faces = ExportedLines(sLevel0, QStringLiteral("f "));
    ASSERT_EQ(aLevel0Faces.size(), 1);
    QStringList aCorners = aLevel0Faces[0].mid(2).split(QLatin1Char(' '));
    // Sorted as text, which is enough for single digits, so the test does not depend on the corner
    // at which the face starts or on its direction.
    aCorners.sort();
    EXPECT_EQ(aCorners, (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // One subdivision splits the single quad into 4 faces with 9 vertices: its 4 corners, 4 edge
    // points and 1 centre.
    EXPECT_EQ(ExportedLines(sLevel1, QStringLiteral("v ")).size(), 9);
    EXPECT_EQ(ExportedLines(sLevel1, QStringLiteral("f ")).size(), 4);
    // The lowest number starts above any that 9 vertices can give and the highest below, so the
    // first corner read replaces both.
    int iLowest = 1000, iHighest = 0;
    for (const QString &sLine : ExportedLines(sLevel1, QStringLiteral("f ")))
        for (const QString &sCorner : sLine.mid(2).split(QLatin1Char(' ')))
        {
            iLowest = std::min(iLowest, sCorner.toInt());
            iHighest = std::max(iHighest, sCorner.toInt());
        }
    EXPECT_EQ(iLowest, 1) << "each file numbers from 1";
    EXPECT_EQ(iHighest, 9);

    // One file: the second level numbers on from the first.
    const QString sOne = f.m_cTemp.filePath(QStringLiteral("both.obj"));
    ASSERT_TRUE(f.m_pScene->ExportLevels(sOne, false, false, aLevels));
    EXPECT_EQ(ExportedLines(sOne, QStringLiteral("g ")), (QStringList{QStringLiteral("g Body_0"), QStringLiteral("g Body_1")}));
    // 4 vertices of level 0 and 9 of level 1.
    EXPECT_EQ(ExportedLines(sOne, QStringLiteral("v ")).size(), 13);
    int iLowestOfLevel1 = 1000;
    // mid(1) drops the only face line of level 0. The faces left belong to level 1, whose numbers
    // must start after the 4 vertices already written, at 5.
    for (const QString &sLine : ExportedLines(sOne, QStringLiteral("f ")).mid(1))
        for (const QString &sCorner : sLine.mid(2).split(QLatin1Char(' ')))
            iLowestOfLevel1 = std::min(iLowestOfLevel1, sCorner.toInt());
    EXPECT_EQ(iLowestOfLevel1, 5);

    // Binary level files one per level hold one level each.
    ASSERT_TRUE(f.m_pScene->ExportLevels(f.m_cTemp.filePath(QStringLiteral("body.bio")), true, false, aLevels));
    for (const char *pName : {"body_Body_0.bio", "body_Body_1.bio"})
    {
        // Opens the written file for reading. The same ExportLevels call chose the binary format
        // by the suffix "bio".
        LevelFileBin cFile(f.m_cTemp.filePath(QLatin1String(pName)), false, 0);
        EXPECT_EQ(cFile.LevelCount(), 1) << pName;
    }
}

TEST(SceneExport, LevelFilesThatFailLeaveNothingHalfWritten)
{
    SceneFixture f;
    XGeometry *pBody = f.AddGeometry(Grid(20, 20), 2);
    // The name holds a path step on purpose: put into a file name unchanged, it would point into
    // another folder.
    pBody->SetName(QStringLiteral("../Body"));
    const QList<SubdivisionLevel *> aLevels{SceneFixture::Level(*pBody, 0), SceneFixture::Level(*pBody, 1)};

    // A text file that cannot be opened is an error like a binary one.
    const QString sMissing = f.m_cTemp.filePath(QStringLiteral("missing/body.obj"));
    // Unlike Export, which answers false for a missing folder, ExportLevels raises an error that
    // names the file.
    ExpectError([&] { f.m_pScene->ExportLevels(sMissing, false, false, aLevels); },
                QStringLiteral("Unable to open file %1").arg(sMissing));
    ExpectError([&] { f.m_pScene->ExportLevels(f.m_cTemp.filePath(QStringLiteral("missing/body.bio")), false, false, aLevels); },
                QStringLiteral("Unable to open file %1").arg(f.m_cTemp.filePath(QStringLiteral("missing/body.bio"))));

    // A geometry name cannot lead a level file out of the folder.
    ASSERT_TRUE(f.m_pScene->ExportLevels(f.m_cTemp.filePath(QStringLiteral("named.obj")), true, false, {aLevels[0]}));
    // The slash of the name becomes an underscore while the dots stay, so "../Body" on level 0
    // gives "named_.._Body_0.obj" in the chosen folder.
    EXPECT_TRUE(QFile::exists(f.m_cTemp.filePath(QStringLiteral("named_.._Body_0.obj"))));

    // A full disk: false, no "done.", the previous files as they were.
    for (const char *pSuffix : {"obj", "bio"})
    {
        SCOPED_TRACE(pSuffix);
        const QString sFile = f.m_cTemp.filePath(QStringLiteral("full.%1").arg(QLatin1String(pSuffix)));
        ASSERT_TRUE(WriteFileBytes(sFile, "previous"));
        // The successful export above left its "done." in the list, as does nothing else that
        // should count here; without clearing it the check below would fail.
        f.m_cServices.m_cApplication.m_aStatus.clear();
        bool bExported = true;
        {
            // Both formats must need more than 4096 bytes for this mesh, which is why the grid has
            // 20 by 20 cells and two levels.
            const FileSizeLimit cLimit(4096);
            bExported = f.m_pScene->ExportLevels(sFile, false, false, aLevels);
        }
        EXPECT_FALSE(bExported);
        EXPECT_FALSE(StatusTexts(f.m_cServices.m_cApplication).contains(QStringLiteral("done.")));
        EXPECT_EQ(FileBytes(sFile), QByteArray("previous"));
    }
}

TEST(SceneExport, TextLevelFileLines)
{
    TemporaryFolder cTemp;
    const QString sFile = cTemp.filePath(QStringLiteral("lines.obj"));
    {
        LevelFileText cFile(sFile, true, 7);
        // Only the name and the first number reach the text, as "g Head_2"; the other four leave
        // no trace in the line expected below.
        cFile.WriteGroup(QStringLiteral("Head"), 2, 1, 10, 20, 30);
        cFile.WriteVertex(Vector(1.5f, -2, 0));
        cFile.WriteTC(TC{0.25f, 1});
        Store<int> aVertices, aTCs, aNone;
        for (int i : {1, 2, 3})
            aVertices.Add(i);
        for (int i : {4, 5, 6})
            aTCs.Add(i);
        for (int i : {-1, -1, -1})
            aNone.Add(i);
        cFile.WriteFace(aVertices, &aTCs);
        // Coordinate indices of -1 mean a face without coordinates: it is written with bare vertex
        // numbers, just as with the null pointer in the next call.
        cFile.WriteFace(aVertices, &aNone);
        cFile.WriteFace(aVertices, nullptr);
        QString sName;
        int32_t a = 0, b = 0, c = 0, d = 0, e = 0;
        // A text file opened for writing has no level to read back, so the answer is false and the
        // out-values are not checked.
        EXPECT_FALSE(cFile.ReadLevel(sName, a, b, c, d, e));
        // Close is what puts the new text in place of the file, as the block without it further
        // down shows.
        EXPECT_TRUE(cFile.Close());
    }
    // The numbers appear exactly as passed in: corner 1 with coordinate 4 gives "1/4". Any running
    // offset must therefore be added by the caller.
    EXPECT_EQ(QString::fromUtf8(FileBytes(sFile)),
              QStringLiteral("g Head_2\nv 1.5 -2 0\nvt 0.25 1\nf 1/4 2/5 3/6\nf 1 2 3\nf 1 2 3\n"));
    // Dropped without Close: the previous file stays.
    {
        LevelFileText cFile(sFile, true, 1);
        cFile.WriteVertex(Vector(9, 9, 9));
    }
    // The group line comes from the first block; the dropped file held a vertex and no group, so
    // finding it proves the old content is still there.
    EXPECT_TRUE(ExportedLines(sFile, QStringLiteral("g ")).contains(QStringLiteral("g Head_2")));

    // Coordinates read back as the very floats written.
    const float aValues[5] = {1234.5123f, 0.1f, -7.0000005e-5f, 1.0f / 3.0f, 0.999999f};
    {
        // The values include ones without a short exact decimal form, such as one third, so a
        // writer with too few digits would fail the exact comparison.
        LevelFileText cFile(sFile, true, 1);
        cFile.WriteVertex(Vector(aValues[0], aValues[1], aValues[2]));
        cFile.WriteTC(TC{aValues[3], aValues[4]});
        EXPECT_TRUE(cFile.Close());
    }
    const QStringList aFields =
        QString::fromUtf8(FileBytes(sFile)).split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
    // "v" with three numbers and "vt" with two make seven fields.
    ASSERT_EQ(aFields.size(), 7);
    EXPECT_EQ(aFields[0], QStringLiteral("v"));
    EXPECT_EQ(aFields[4], QStringLiteral("vt"));
    // Skips the two keywords: values 0 to 2 sit in fields 1 to 3, and values 3 and 4 in fields 5
    // and 6, behind "vt" in field 4.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(std::strtof(aFields[i < 3 ? i + 1 : i + 2].toLatin1().constData(), nullptr), aValues[i]) << i;
}

TEST(SceneExport, ThumbnailIsTheCentredSquareOfTheScaledFrame)
{
    SceneFixture f;
    SceneFileHookScope cHooks;
    const struct
    {
        int m_iWidth;
        int m_iHeight;
        // For 800 × 600, 21 scaled columns are 21 * 600 / 128 = 98 frame pixels, so the corner
        // shows x = 98 in the top row, y = 599. For 600 × 800, the same 98 pixels come off the
        // top: y = 799 - 98 = 701.
        QPoint m_cCornerSource; ///< frame pixel (x from the left, y from the bottom) at the top left corner
    } aCases[] = {
        // 800 × 600 scales to about 170 × 128: 21 columns are cut on the left.
        {800, 600, QPoint(21 * 600 / 128, 599)},
        // 600 × 800 scales to 128 × about 170: rows are cut at the top.
        {600, 800, QPoint(0, 800 - 1 - 21 * 600 / 128)},
    };
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_iWidth);
        cHooks.m_iWidth = c.m_iWidth;
        cHooks.m_iHeight = c.m_iHeight;
        QImage cImage;
        f.m_pScene->MakeThumbnail(cImage, 128);
        ASSERT_EQ(cImage.size(), QSize(128, 128));
        // The frame's red is its x, its green its y from the bottom (both modulo 256).
        const QRgb iCorner = cImage.pixel(0, 0);
        // The colours wrap at 256, so y = 599 is expected as green 87 and y = 701 as 189. One
        // thumbnail pixel covers about 4.7 frame pixels each way, so smoothing and rounding need
        // the tolerance of 8.
        EXPECT_NEAR(qRed(iCorner), c.m_cCornerSource.x() % 256, 8);
        EXPECT_NEAR(qGreen(iCorner), c.m_cCornerSource.y() % 256, 8);
        EXPECT_EQ(qBlue(iCorner), 0);
    }
    for (const QSize &cSize : {QSize(0, 0), QSize(0, 600)})
    {
        cHooks.m_iWidth = cSize.width();
        cHooks.m_iHeight = cSize.height();
        // Starts as a real 4 × 4 image, so a null result shows that MakeThumbnail cleared it and
        // did not merely leave it alone.
        QImage cImage(4, 4, QImage::Format_RGB32);
        f.m_pScene->MakeThumbnail(cImage, 128);
        EXPECT_TRUE(cImage.isNull());
    }
    // Without a view there is no frame to cut from, and the answer is a null image as for an empty
    // frame.
    cHooks.m_bView = false;
    QImage cNone;
    f.m_pScene->MakeThumbnail(cNone, 128);
    EXPECT_TRUE(cNone.isNull());
}

TEST(SceneUnits, ImportedGeometryIsScaledOnEveryLevel)
{
    SceneFixture f;
    Preferences cPreferences;
    const struct
    {
        int m_iUnit;
        // The factors are compared for exact equality, so unit 3 states its export factor by bit
        // pattern and leaves no rounding of a decimal literal in question.
        float m_fExport;
        float m_fImport;
    } aCases[] = {{0, 10.0f, 0.1f}, {1, 1.0f, 1.0f}, {2, 0.01f, 100.0f}, {3, std::bit_cast<float>(0x3EC99326u), 2.54f}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_iUnit);
        cPreferences.unitlinear = c.m_iUnit;
        EXPECT_EQ(XScene::ExportUnitFactor(), c.m_fExport);
        EXPECT_EQ(XScene::ImportUnitFactor(), c.m_fImport);
        // A new geometry in each round, since ApplyImportUnits changes the positions and a second
        // scaling would multiply the factors.
        XGeometry *pGeometry = f.AddGeometry(Grid(1, 1), 2);
        // Holds the positions of both levels in one list, level 0 first. The check after scaling
        // must walk them in the same order: with 4 vertices on level 0, vertex 0 of level 1 is
        // entry 4.
        std::vector<Vector> aBefore;
        for (unsigned i = 0; i < 2; ++i)
            for (unsigned v = 0; v < SceneFixture::Level(*pGeometry, i)->VertexCount(); ++v)
                aBefore.push_back(SceneFixture::Level(*pGeometry, i)->VertexPosition(v));
        f.m_pScene->ApplyImportUnits(pGeometry);
        size_t n = 0;
        for (unsigned i = 0; i < 2; ++i)
            for (unsigned v = 0; v < SceneFixture::Level(*pGeometry, i)->VertexCount(); ++v, ++n)
                EXPECT_FLOAT_EQ(SceneFixture::Level(*pGeometry, i)->VertexPosition(v).x, aBefore[n].x * c.m_fImport)
                    << "level " << i << " vertex " << v;
        // The grid ends at x = 1 before scaling, so the upper bound equals the factor itself, 100
        // for unit 2. A box kept from before the scaling would still say 1.
        EXPECT_FLOAT_EQ(SceneFixture::Level(*pGeometry, 1)->BoundingBox().high.x, c.m_fImport) << "the box follows";
    }
}
