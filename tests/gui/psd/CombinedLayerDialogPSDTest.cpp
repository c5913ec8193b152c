// A paint channel to layered documents and back through the panel: the documents as outside
// readers see them, re-imports of untouched, repainted, renamed and foreign documents, the
// failures, the dialogs and recorded lines, and the launch of the desktop's editor.
#include "PSDChannelFixture.h"

#include "Error.h"
#include "gui/dialogs/PSDWatcherDialog.h"
#include "interaction/PSDExchange.h"
#include "objectmodel/KernelFileDialogs.h"
#include "objectmodel/KernelState.h"
#include "support/PSDFixtures.h"

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtTest/QTest>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPushButton>

namespace kalvex::test {
namespace {

// Exports a paint channel through the panel to PSD files, imports them again, and checks the
// outcome through pixels, layer names, log lines and undo records. Most tests build the channel
// with MakeChannel and then call Export, which leaves one document for each of two tiles in a
// temporary folder. The tests then edit, damage or replace those documents and import them into
// "Diffuse". A checksum kept inside a layer's name ties it to its exported pixels, and the tests
// tell untouched layers from repainted ones by it. File dialogs, the current scene and the desktop
// launcher are process-wide hooks, so code that replaces one puts it back or clears it.
class PSDChannel : public PSDChannelFixture
{
protected:
    QString Log() const { return m_cLog.Text(); }
    /// The message of the error the call raised; empty when it raised none.
    static QString RaisedBy(const std::function<void()> &fCall)
    {
        // Errors are thrown as pointers, so the message is copied out before Discard, and the
        // pointer is not used after it. Only Error is caught here; an exception of another type
        // leaves the function and fails the test.
        try
        {
            fCall();
        }
        catch (Error *pError)
        {
            const QString sMessage = pError->Message();
            pError->Discard();
            return sMessage;
        }
        return QString();
    }
    /// Exports to "skin.psd" and returns the path.
    QString Export()
    {
        const QString sPath = File(QStringLiteral("skin.psd"));
        // A failed export is only recorded here, because GoogleTest's ASSERT macros return without
        // a value and cannot stand in a function that returns a QString. The caller goes on with
        // the path either way.
        EXPECT_TRUE(m_pPanel->DoExportPaintChannelToPSD(sPath));
        return sPath;
    }
    // Collects the log while a test runs. Tests that count lines clear it just before the step
    // they look at, or lines from an earlier export or import would be counted too.
    LogCapture m_cLog;
};

TEST_F(PSDChannel, ExportWritesOneDocumentPerTileThatOutsideReadersList)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sPath = Export();
    // The first tile takes the file name as given, and the other one adds its position counted
    // from one: the tile at u = 1, v = 0 becomes "_u2_v1".
    const QString sSecond = File(QStringLiteral("skin_u2_v1.psd"));
    EXPECT_EQ(QDir(m_cFolder.path()).entryList(QDir::Files), (QStringList{"skin.psd", "skin_u2_v1.psd"}));

    for (const int u : {0, 1})
    {
        SCOPED_TRACE(u);
        const Document cDocument = ReadDocument(u ? sSecond : sPath);
        ASSERT_TRUE(cDocument.m_bRead);
        // 64 × 64, 4 channels of 8 bits, three layers with a tile and the layout; Dirt is active.
        EXPECT_EQ(std::vector<int>(cDocument.m_aInfo, cDocument.m_aInfo + 6), (std::vector<int>{64, 64, 4, 8, 4, 1}));
        ASSERT_EQ(cDocument.m_aLayers.size(), 4u);
        // The expected checksum comes from the fixture's fill formula and not from the exported
        // file. The same number must then appear in the layer's name and match the pixels read
        // back, which proves that the name describes the pixels stored beside it.
        const uint32_t iDirt = GUI::ImageChecksum(*FilledImage(64, [&](unsigned x, unsigned y) { return FixtureWord(1, u, x, y); }), true);
        std::vector<QString> aNames;
        for (const DocumentLayer &c : cDocument.m_aLayers)
            aNames.push_back(c.m_sName);
        // The order of the document's layers matters to the import tests: 0 is the background, 1
        // is Dirt, 2 is Rust and 3 is the layout. The two names that consist only of a bracketed
        // text belong to layers that an import skips.
        EXPECT_EQ(aNames[0], QStringLiteral("<Kalvex Diffuse Background>"));
        EXPECT_EQ(aNames[1], QStringLiteral("Dirt <%1>").arg(GUI::ChecksumText(iDirt)));
        // Only the start of the name is compared. Rust's tiles are 32 wide and get scaled to 64
        // for the document, so its checksum cannot be taken from the fill formula as Dirt's is.
        EXPECT_TRUE(aNames[2].startsWith(QStringLiteral("Rust <"))) << aNames[2].toStdString();
        EXPECT_EQ(aNames[3], QStringLiteral("<Kalvex Base Mesh>"));
        // PSD keeps a layer's opacity in one byte, so 0.5 comes back as 127/255 or 128/255, about
        // 0.498 or 0.502. The tolerance of 0.01 covers that rounding.
        EXPECT_NEAR(cDocument.m_aLayers[1].m_fOpacity, 1.0f, 0.01f);
        EXPECT_NEAR(cDocument.m_aLayers[2].m_fOpacity, 0.5f, 0.01f);
        EXPECT_EQ(cDocument.m_aLayers[1].m_iBlendMode, 3);
        // The first paint layer exactly as painted; the smaller Rust scaled to the document.
        EXPECT_EQ(Words(*cDocument.m_aLayers[1].m_pPixels), TileWords(*m_pDirt, u));
        EXPECT_EQ(cDocument.m_aLayers[2].m_pPixels->Width(), 64u);
        EXPECT_EQ(GUI::ImageChecksum(*cDocument.m_aLayers[1].m_pPixels, true), iDirt);
    }

    // ImageMagick lists the merged image and the four layers with their sizes and names, and
    // reads the first paint layer's pixels as they were exported.
    const QString sListed = QString::fromUtf8(CommandOutput(QStringLiteral("identify"), {sPath}));
    EXPECT_EQ(sListed.count(QStringLiteral(" 64x64 ")), 5) << sListed.toStdString();
    // The format puts each label on a line of its own, so searching for a line break followed by
    // "Dirt <" finds the name only where a label begins.
    const QString sLabels = QString::fromUtf8(CommandOutput(QStringLiteral("identify"), {"-format", "%[label]\n", sPath}));
    EXPECT_TRUE(sLabels.contains(QStringLiteral("<Kalvex Diffuse Background>\n"))) << sLabels.toStdString();
    EXPECT_TRUE(sLabels.contains(QStringLiteral("\nDirt <"))) << sLabels.toStdString();
    EXPECT_TRUE(sLabels.contains(QStringLiteral("<Kalvex Base Mesh>"))) << sLabels.toStdString();
    // Index 0 is the merged image and 1 the background, so [2] is Dirt. The rgba format writes
    // bare pixels without a header, four bytes each, which makes 64 * 64 * 4 = 16384 bytes.
    const QByteArray aRGBA = CommandOutput(QStringLiteral("convert"), {sPath + QStringLiteral("[2]"), QStringLiteral("rgba:-")});
    ASSERT_EQ(aRGBA.size(), 64 * 64 * 4);
    std::vector<uint32_t> aRead(64 * 64);
    std::memcpy(aRead.data(), aRGBA.constData(), size_t(aRGBA.size()));
    std::vector<uint32_t> aExported = TileWords(*m_pDirt, 0);
    // ImageMagick lists rows top first; the image keeps the document's bottom row first.
    std::vector<uint32_t> aFlipped(aExported.size());
    // Row y of the flipped copy comes from row 63 - y: row 0 is read from word 63 * 64 = 4032 and
    // row 63 from word 0.
    for (unsigned y = 0; y < 64; ++y)
        std::copy_n(aExported.begin() + (63 - y) * 64, 64, aFlipped.begin() + y * 64);
    EXPECT_TRUE(aRead == aFlipped);

    const QString sLog = Log();
    // The texts are searched for as they stand, without formatting, so the doubled percent sign
    // has to be in the log twice. The log gives Rust's own tile size of 32 although its layer in
    // the document is 64 wide, and it counts three channel layers where the document has four. The
    // names are cut at "<" because the checksum that follows is not predicted here.
    for (const QString &sLine :
         {QStringLiteral("ExportPaintChannelToPSD: %1\n").arg(sPath), QStringLiteral("Active Layer Name: Dirt\n"),
          QStringLiteral("ChName: Diffuse, lyrCount: 3, tileCount: 2\n"),
          QStringLiteral("Tile 1, Area: 1, 0, 0,  2, 1%%, 1\n"), QStringLiteral("UV PSD Export %1 (64, 64)\n").arg(sSecond),
          QStringLiteral("LayerName: 2, Rust <"), QStringLiteral(">, nx: 32, ny: 32, nc: 4 nb: 8 fmt: 0, vis 1, trans 0.5, lck 1, blend 0, tileCount 2\n"),
          QStringLiteral(">, nx: 64, ny: 64, nc: 4 nb: 8 fmt: 0, vis 1, trans 1, lck 0, blend 3, tileCount 2\n")})
        EXPECT_TRUE(sLog.contains(sLine)) << sLine.toStdString() << "\n--- in ---\n" << sLog.toStdString();
}

TEST_F(PSDChannel, UntouchedDocumentsComeBackWithoutAnyChange)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sPath = Export();
    const std::vector<uint32_t> aDirt = TileWords(*m_pDirt, 0);
    const size_t iStores = Interface().m_aStores.size();
    m_cLog.Clear();
    m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse"));
    const QString sLog = Log();
    // Each line is expected twice, once per tile document. Layers 1 and 2 are compared and found
    // unchanged, while 0 and 3 are skipped without a comparison, so the eight lines account for
    // four layers in two documents.
    EXPECT_EQ(sLog.count(QStringLiteral("PSD Import: ignoring unchanged layer 1 (")), 2) << sLog.toStdString();
    EXPECT_EQ(sLog.count(QStringLiteral("PSD Import: ignoring unchanged layer 2 (")), 2);
    EXPECT_EQ(sLog.count(QStringLiteral("PSDImportChannel: skipping layer 0\n")), 2);
    EXPECT_EQ(sLog.count(QStringLiteral("PSDImportChannel: skipping layer 3\n")), 2);
    EXPECT_TRUE(sLog.contains(QStringLiteral("PSDImport channel -- file is ours\n")));
    EXPECT_FALSE(sLog.contains(QStringLiteral("importing changed")));
    EXPECT_EQ(Interface().m_aStores.size(), iStores) << "no undo step";
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
    EXPECT_EQ(TileWords(*m_pDirt, 0), aDirt);
}

// The names are changed before the export, so they pass through the file in both directions.
// Should a name come back altered, its layer could no longer be matched; the expected count of 4
// is two paint layers in two documents.
TEST_F(PSDChannel, NonLatinNamesComeBackUnchanged)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    m_pDirt->SetName(QStringLiteral("Haut ü"));
    m_pRust->SetName(QStringLiteral("素材"));
    const QString sPath = Export();
    const size_t iStores = Interface().m_aStores.size();
    m_cLog.Clear();
    m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse"));
    EXPECT_EQ(Log().count(QStringLiteral("ignoring unchanged layer")), 4) << Log().toStdString();
    EXPECT_EQ(Interface().m_aStores.size(), iStores);
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
}

TEST_F(PSDChannel, OnlyRepaintedLayersComeBackAsOneUndoStep)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sPath = Export();
    // These copies are taken after the export and before the documents are edited, so they hold
    // what each tile must still contain wherever the import is expected to leave it alone.
    const std::vector<uint32_t> aDirt0 = TileWords(*m_pDirt, 0);
    const std::vector<uint32_t> aDirt1 = TileWords(*m_pDirt, 1);
    const std::vector<uint32_t> aRust = TileWords(*m_pRust, 0);
    const std::vector<uint32_t> aBase = TileWords(*dynamic_cast<TextureSet *>(m_pDiffuse->BaseLayer()), 0);
    // Makes a fill function that gives the same word for each pixel, whatever its position.
    const auto fRepaint = [](uint32_t iWord) { return [iWord](unsigned, unsigned) { return iWord; }; };

    // In the first document: Dirt repainted under its name, the background repainted, Rust
    // renamed and repainted, and in the second Dirt renamed without a change of pixels.
    ASSERT_TRUE(WriteDocument(sPath, ReadDocument(sPath), [&](int i, DocumentLayer &c) {
        // The background stands for the channel's base layer. Its new pixels must be dropped,
        // which the comparison with aBase shows further down.
        if (i == 0)
            c.m_pPixels = FilledImage(64, fRepaint(0xFF0000FFu));
        // The name and the checksum in it stay while the pixels change. That mismatch marks the
        // layer as repainted, and the unchanged name sends the pixels into the existing Dirt
        // layer.
        if (i == 1)
            c.m_pPixels = FilledImage(64, fRepaint(0xFF00FF00u));
        if (i == 2)
        {
            // The old checksum is read out of the name before the name is replaced, and is written
            // again as eight hexadecimal digits with leading zeros, so 0x1A2B becomes 00001a2b.
            // With a new name and a checksum that no longer fits, the layer must arrive as a new
            // one. The colon is there to see how a name with such a character is taken over.
            c.m_sName = QStringLiteral("Patina: old <%1>").arg(GUI::LayerNameChecksum(c.m_sName), 8, 16, QLatin1Char('0'));
            c.m_pPixels = FilledImage(64, fRepaint(0xFF808080u));
        }
    }));
    const QString sSecond = File(QStringLiteral("skin_u2_v1.psd"));
    // Everything from "<" on is kept, so "Dirt <...>" turns into "Grime <...>" with a checksum
    // that still fits the pixels. The import must ignore it; otherwise the channel would end with
    // five layers and not four.
    ASSERT_TRUE(WriteDocument(sSecond, ReadDocument(sSecond), [&](int i, DocumentLayer &c) {
        if (i == 1)
            c.m_sName = QStringLiteral("Grime ") + c.m_sName.mid(c.m_sName.indexOf(QLatin1Char('<')));
    }));

    // Counts undo steps and not single records, since this import changes Dirt and also adds a
    // layer, and both must be undone together.
    const size_t iSteps = StoredSteps();
    m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse"));
    EXPECT_EQ(StoredSteps(), iSteps + 1) << "one undo step over all records";
    EXPECT_EQ(TileWords(*m_pDirt, 0), std::vector<uint32_t>(64 * 64, 0xFF00FF00u));
    EXPECT_EQ(TileWords(*m_pDirt, 1), aDirt1) << "renamed, not repainted: ignored";
    EXPECT_EQ(TileWords(*m_pRust, 0), aRust) << "the layer a renamed one came from stays";
    EXPECT_EQ(TileWords(*dynamic_cast<TextureSet *>(m_pDiffuse->BaseLayer()), 0), aBase);
    ASSERT_EQ(m_pDiffuse->LayerCount(), 4u);
    auto *pPatina = dynamic_cast<TextureSet *>(m_pDiffuse->Layer(1));
    ASSERT_TRUE(pPatina);
    EXPECT_EQ(pPatina->Name(), QStringLiteral("Patina_ old")) << "a name shifts no field of the description";
    // The layer's name is the last field of a description separated by commas. The size in front
    // is the document's 64, not the 32 of Rust, from which the layer was derived.
    EXPECT_EQ(pPatina->FileName(), QStringLiteral("<64,black,transparent,8,Patina_ old.tif>"));
    // Rust was exported with an opacity of 0.5, yet the new layer must start at 1 and with blend
    // mode 0.
    EXPECT_EQ(pPatina->Transparency(), 1.0f);
    EXPECT_EQ(pPatina->BlendMode(), 0);
    EXPECT_EQ(TileWords(*pPatina, 0), std::vector<uint32_t>(64 * 64, 0xFF808080u));

    // A single undo has to restore Dirt's pixels and remove the added layer, so the check would
    // fail if the import had split them into two steps.
    Undo();
    EXPECT_EQ(TileWords(*m_pDirt, 0), aDirt0);
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
}

// Rust's tile is 32 wide and its layer in the document 64. The new colour is uniform, so scaling
// gives the same word whichever filter is used, and the test depends only on the tile keeping its
// size and all 1024 words being replaced.
TEST_F(PSDChannel, ATileOfAnotherSizeGetsThePixelsScaled)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sPath = Export();
    ASSERT_TRUE(WriteDocument(sPath, ReadDocument(sPath), [&](int i, DocumentLayer &c) {
        if (i == 2)
            c.m_pPixels = FilledImage(64, [](unsigned, unsigned) { return 0xFF203040u; });
    }));
    m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse"));
    ASSERT_EQ(m_pRust->Tile(UVCell(0, 0), false)->Width(), 32u);
    EXPECT_EQ(TileWords(*m_pRust, 0), std::vector<uint32_t>(32 * 32, 0xFF203040u));
}

TEST_F(PSDChannel, EveryLayerOfAForeignDocumentBecomesANewLayer)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sRed = File(QStringLiteral("red.png"));
    const QString sBlue = File(QStringLiteral("blue.png"));
    const QString sPath = File(QStringLiteral("foreign.psd"));
    // QProcess::execute returns the program's exit code, or a negative number when it cannot start
    // or crashes, so a missing convert fails here. The pictures are gradients, so a layer that
    // arrives upside down or swapped with the other one does not match.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {"-size", "16x16", "gradient:red-yellow", sRed}), 0);
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {"-size", "16x16", "gradient:blue-cyan", sBlue}), 0);
    // The first picture is the merged image, the others the layers.
    ASSERT_EQ(QProcess::execute(QStringLiteral("convert"), {sRed, sRed, sBlue, "-type", "TrueColorAlpha", sPath}), 0);
    const Document cForeign = ReadDocument(sPath);
    ASSERT_TRUE(cForeign.m_bRead);
    ASSERT_EQ(cForeign.m_aLayers.size(), 2u);

    m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse"));
    EXPECT_TRUE(Log().contains(QStringLiteral("PSDImport channel -- file is NOT ours\n")));
    ASSERT_EQ(m_pDiffuse->LayerCount(), 3u + cForeign.m_aLayers.size());
    auto *pNew = dynamic_cast<TextureSet *>(m_pDiffuse->Layer(1));
    ASSERT_TRUE(pNew);
    // The new layer takes its size of 16 from the document, although Dirt's tiles in the same
    // channel are 64 wide.
    EXPECT_TRUE(pNew->FileName().startsWith(QStringLiteral("<16,black,transparent,8,")));
    EXPECT_FALSE(pNew->Name().endsWith(QLatin1Char(' ')));
    EXPECT_EQ(TileWords(*pNew, 0), Words(*cForeign.m_aLayers[0].m_pPixels)) << "of the file's size, its pixels";
}

TEST_F(PSDChannel, FailuresOfTheDocumentsChangeNothing)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sPath = Export();
    const QString sSecond = File(QStringLiteral("skin_u2_v1.psd"));
    const std::vector<uint32_t> aDirt = TileWords(*m_pDirt, 0);
    const QString sFixtures = File(QStringLiteral("fixtures"));
    QDir().mkpath(sFixtures);
    MakePSDFixtures(sFixtures);
    const QString sFlat = QDir(sFixtures).filePath(QStringLiteral("nolayers.psd"));
    // The document is kept in memory because the cases below delete or overwrite the file, and
    // later steps need it back exactly as it was exported.
    QFile cOriginal(sPath);
    ASSERT_TRUE(cOriginal.open(QIODevice::ReadOnly));
    const QByteArray aOriginal = cOriginal.readAll();
    cOriginal.close();
    const auto fWrite = [&](const QByteArray &aBytes) {
        QFile cFile(sPath);
        cFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
        cFile.write(aBytes);
    };

    struct Case
    {
        const char *m_pWhat;
        std::function<void()> m_fPrepare;
        const char *m_pError;
    };
    // The cases depend on their order, since each starts from the files the one before it left.
    // The first removes the document and the second creates it anew. The third must delete it
    // before copying, because QFile::copy does not overwrite. The last restores the exported bytes
    // and then removes the second tile's document; it expects no error, but still no change.
    const std::vector<Case> aCases{
        {"the first tile's document missing", [&] { QFile::remove(sPath); }, "Unable to open PSD file"},
        {"an unreadable header", [&] { fWrite("8BPS\0\1garbage"); }, "Unable to read PSD File metadata"},
        {"no layers", [&] { QFile::remove(sPath); QFile::copy(sFlat, sPath); }, "Unable to Import PSD File -- No layers found."},
        {"another tile's document missing", [&] { fWrite(aOriginal); QFile::remove(sSecond); }, ""},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(c.m_pWhat);
        c.m_fPrepare();
        const size_t iStores = Interface().m_aStores.size();
        EXPECT_EQ(RaisedBy([&] { m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse")); }),
                  QString::fromUtf8(c.m_pError));
        EXPECT_EQ(Interface().m_aStores.size(), iStores);
        EXPECT_EQ(TileWords(*m_pDirt, 0), aDirt);
        EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
    }

    // A model without texture coordinates stops with the box before anything is read.
    for (unsigned i = 0; m_cGeometry.Level(i); ++i)
        m_cGeometry.Level(i)->SetTCCount(0);
    // The document is readable again, so the box that follows can only come from the missing
    // texture coordinates.
    fWrite(aOriginal);
    {
        AnsweringPresenter cBoxes(0);
        m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse"));
        ASSERT_EQ(cBoxes.m_aBoxes.size(), 1u);
        EXPECT_TRUE(cBoxes.m_aBoxes[0].startsWith(QStringLiteral("No UV coordinates | This model must have UV texture")));
        EXPECT_TRUE(cBoxes.m_aBoxes[0].contains(QStringLiteral("\"Prepare a model for painting\"")));
    }
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
    // Gives the model its coordinates back, so the next two imports do not stop at the same box
    // and get as far as the channel.
    MapTCs();

    // An unknown channel and a material without channels say so on the status line.
    Services().m_cApplication.m_aStatus.clear();
    m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Specular"));
    ASSERT_EQ(Services().m_cApplication.m_aStatus.size(), 1u);
    EXPECT_EQ(Services().m_cApplication.m_aStatus[0].m_iType, 2);
    PaintTestMaterial cEmpty;
    m_pGeometry->SetMaterial(&cEmpty);
    // The panel has to be rebuilt after the material changes, so that it works with the empty one
    // when the import asks for a channel.
    m_pPanel->RebuildModel(1);
    m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse"));
    ASSERT_EQ(Services().m_cApplication.m_aStatus.size(), 2u);
    EXPECT_EQ(Services().m_cApplication.m_aStatus[1].m_sText, QStringLiteral("This material has no paintable texture channels."));
    // cEmpty lives on the stack and is gone when this test returns, while the geometry belongs to
    // the fixture, so the geometry must point to the fixture's material again.
    m_pGeometry->SetMaterial(&m_cMaterial);
}

TEST_F(PSDChannel, DamagedAndHostileDocumentsEndInAnErrorOrALogLine)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sPath = Export();
    QFile cOwn(sPath);
    ASSERT_TRUE(cOwn.open(QIODevice::ReadOnly));
    QList<QByteArray> aSources{cOwn.readAll()};
    cOwn.close();
    const QString sFixtures = File(QStringLiteral("fixtures"));
    QDir().mkpath(sFixtures);
    MakePSDFixtures(sFixtures);
    for (const QString &sName : QDir(sFixtures).entryList({QStringLiteral("*.psd")}, QDir::Files))
    {
        QFile cFile(QDir(sFixtures).filePath(sName));
        ASSERT_TRUE(cFile.open(QIODevice::ReadOnly));
        aSources << cFile.readAll();
    }
    ASSERT_GT(aSources.size(), 1);
    for (const QByteArray &aSource : aSources)
        for (const double fKept : {0.1, 0.5, 0.9, 1.0})
        {
            // Each source is cut to a tenth, half and nine tenths of its length, so a file of 1000
            // bytes gives pieces of 100, 500 and 900 bytes. The last round keeps the full length
            // and is the one damaged below.
            QByteArray aBytes = aSource.left(qsizetype(double(aSource.size()) * fKept));
            // Overwrites single bytes at 26, 123, 220 and so on. The first 26 bytes are the header
            // of a PSD file and stay intact, so reading gets beyond the header and meets the
            // damage in the sections behind it.
            if (fKept == 1.0 && aBytes.size() > 64)
                for (qsizetype k = 26; k < aBytes.size(); k += 97)
                    aBytes[k] = char(0xFF);
            QFile cFile(sPath);
            ASSERT_TRUE(cFile.open(QIODevice::WriteOnly | QIODevice::Truncate));
            cFile.write(aBytes);
            cFile.close();
            // The message is ignored on purpose: an error and a quiet return both pass. What fails
            // the test is a crash or an exception of another type.
            RaisedBy([&] { m_pPanel->DoImportPaintChannelFromPSD(sPath, QStringLiteral("Diffuse")); });
        }
    // The panel is not reset between rounds, so layers from documents that could still be read may
    // pile up. None of the three original layers may be lost.
    EXPECT_GE(m_pDiffuse->LayerCount(), 3u);
}

TEST_F(PSDChannel, SlotsAskTheFilesAndRecordTheirLinesFirst)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    // The dialog hooks are plain lambdas without captures, so they can reach the questions and the
    // answer only through static variables. The list is cleared because it would keep its entries
    // if the test ran again in the same process.
    static QStringList s_aAsked;
    static QString s_sAnswer;
    s_aAsked.clear();
    const detail::FileDialogShows cSaved = detail::s_cFileDialogShows;
    detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                const QString &sFilter, QString *, QFileDialog::Options) {
        s_aAsked << sCaption + QLatin1Char('|') + sFolder + QLatin1Char('|') + sFilter;
        return s_sAnswer;
    };
    detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                const QString &sFilter, QString *, QFileDialog::Options) {
        s_aAsked << sCaption + QLatin1Char('|') + sFolder + QLatin1Char('|') + sFilter;
        return s_sAnswer;
    };
    // The two preferences get different folders, so the recorded questions show which of them each
    // dialog starts from.
    Kernel()->Preferences()->texturepath.SetValue(QStringLiteral("/textures/start"), Attribute::tfSilent);
    Kernel()->Preferences()->defaulttexturelayerdir.SetValue(QStringLiteral("/layers/start"), Attribute::tfSilent);
    ASSERT_TRUE(m_pPanel->PaintView()->currentIndex().isValid());

    // A cancelled dialog records and writes nothing.
    ClearRecording();
    s_sAnswer.clear();
    m_pPanel->OnExportChannelToPSD();
    m_pPanel->OnImportChannelFromPSD();
    EXPECT_TRUE(RecordedLines().isEmpty());
    EXPECT_TRUE(QDir(m_cFolder.path()).entryList(QDir::Files).isEmpty());

    s_sAnswer = File(QStringLiteral("skin.psd"));
    m_pPanel->OnExportChannelToPSD();
    EXPECT_EQ(Kernel()->Preferences()->texturepath.Value(), s_sAnswer);
    EXPECT_TRUE(QFile::exists(s_sAnswer));
    m_pPanel->OnImportChannelFromPSD();
    detail::s_cFileDialogShows = cSaved;
    // The first two questions come from the cancelled round and the last two from the accepted
    // one. The third still starts in /textures/start, which shows that the cancelled export left
    // the preference alone.
    EXPECT_EQ(s_aAsked, (QStringList{"Export Paint Channel to PSD|/textures/start|Photoshop [8 bit, RGBA]  (*.psd)",
                                     "Open|/layers/start|Photoshop [8 bit, RGBA] (*.psd)",
                                     "Export Paint Channel to PSD|/textures/start|Photoshop [8 bit, RGBA]  (*.psd)",
                                     "Open|/layers/start|Photoshop [8 bit, RGBA] (*.psd)"}));
    // Only the accepted round leaves lines. The import line also names the channel and ends with a
    // space, which belongs to the expected text.
    EXPECT_EQ(RecordedLines(), (QStringList{QStringLiteral("exportPaintChannelToPSD \"%1\"").arg(s_sAnswer),
                                            QStringLiteral("importPaintChannelFromPSD \"%1\" \"Diffuse\" ").arg(s_sAnswer)}));
    EXPECT_TRUE(Log().contains(QStringLiteral("CombinedLayerDialog::OnExportChannelToPSD")));
    EXPECT_TRUE(Log().contains(QStringLiteral("CombinedLayerDialog::OnImportChannelFromPSD")));
}

/// A scene that lists the one geometry of the panel fixture.
class OneGeometryScene : public Scene
{
public:
    // Becomes the current scene as soon as it is built, and the destructor leaves none behind.
    // Copying is disabled because the end of a copy would clear the current scene while the first
    // object still needs it.
    explicit OneGeometryScene(kalvex::Geometry *pGeometry) : m_pGeometry(pGeometry) { detail::SetCurrentScene(this); }
    ~OneGeometryScene() override { detail::SetCurrentScene(nullptr); }
    OneGeometryScene(const OneGeometryScene &) = delete;
    OneGeometryScene &operator=(const OneGeometryScene &) = delete;
    unsigned GeometryCount() const override { return 1; }
    kalvex::Geometry *Geometry(unsigned i) const override { return i == 0 ? m_pGeometry : nullptr; }
    void SetDirty(bool) override {}

private:
    kalvex::Geometry *m_pGeometry;
};

TEST_F(PSDChannel, TheLayoutShowsTheEdgesOfTheMaterialsMeshesInTheTile)
{
    MapTCs();
    SubdivisionLevel *pLevel = m_pGeometry->LowestLevel();
    ASSERT_TRUE(pLevel && pLevel->HasTC());
    // A known layout: every coordinate at one corner of the square from 0.25 to 0.75.
    const TC aCorners[4] = {TC(0.25f, 0.25f), TC(0.75f, 0.25f), TC(0.75f, 0.75f), TC(0.25f, 0.75f)};
    // Walks through the corners in turn, so coordinates 0 to 3 get the four corners and coordinate
    // 5 gets the second one again. The sides of the square therefore lie at known places.
    for (unsigned t = 0; t < pLevel->TCCount(); ++t)
        pLevel->VertexTC(t) = aCorners[t % 4];
    // The drawing call receives a material and a tile but no geometry, so a current scene that
    // lists the geometry must exist before the first call.
    OneGeometryScene cScene(m_pGeometry);
    const auto fDrawn = [&](Material *pMaterial, float u) {
        std::unique_ptr<Image> pImage = FilledImage(16, [](unsigned, unsigned) { return 0u; });
        pImage->DrawUVs(pMaterial, u, 0.0f, true);
        return Words(*pImage);
    };
    const std::vector<uint32_t> aDrawn = fDrawn(&m_cMaterial, 0.0f);
    unsigned iLit = 0;
    for (unsigned y = 0; y < 16; ++y)
        for (unsigned x = 0; x < 16; ++x)
        {
            const uint32_t w = aDrawn[y * 16 + x];
            ASSERT_TRUE(w == 0u || w == 0xFFFFFFFFu) << "opaque lines on a transparent image";
            iLit += w != 0u;
            // Every lit pixel lies in the square of the corners, from 4 to 12.
            EXPECT_TRUE(!w || (x >= 4 && x <= 12 && y >= 4 && y <= 12)) << x << ", " << y;
        }
    EXPECT_GE(iLit, 8u);
    // The corners follow from the image size: 0.25 * 16 = 4 and 0.75 * 16 = 12. They must be lit
    // exactly, whereas the total above is only a lower bound.
    for (const auto &[x, y] : {std::pair{4u, 4u}, std::pair{12u, 4u}, std::pair{12u, 12u}, std::pair{4u, 12u}})
        EXPECT_EQ(aDrawn[y * 16 + x], 0xFFFFFFFFu) << x << ", " << y;
    // Another tile, or a material no geometry uses, draws nothing.
    EXPECT_EQ(fDrawn(&m_cMaterial, 1.0f), std::vector<uint32_t>(256, 0u));
    PaintTestMaterial cOther;
    EXPECT_EQ(fDrawn(&cOther, 0.0f), std::vector<uint32_t>(256, 0u));
}

/// Records the launches and watchers instead of reaching the desktop.
class RecordingDesktop : public GUI::PSDExchangeSeams
{
public:
    RecordingDesktop() : m_pBefore(Install(this)) {}
    ~RecordingDesktop() override
    {
        // The former handler is put back first, so nothing can reach this object while its
        // watchers go. The pointers are QPointers, which turn null when a watcher was already
        // destroyed elsewhere, so none is deleted twice.
        Install(m_pBefore);
        for (const QPointer<GUI::PSDWatcherDialog> &pWatcher : m_aWatchers)
            delete pWatcher.data();
    }
    RecordingDesktop(const RecordingDesktop &) = delete;
    RecordingDesktop &operator=(const RecordingDesktop &) = delete;
    bool OpenWithDesktop(const QString &sFile) override
    {
        // The path is noted before the result is returned, so a launch that is made to fail still
        // counts in the list.
        m_aLaunched << sFile;
        return m_bLaunches;
    }
    /// A real watcher, not shown, that the test presses.
    GUI::PSDWatcherDialog *ShowWatcher(const QString &sFile, const QString &sData,
                                       std::function<void(const QString &, const QString &)> fReload) override
    {
        m_aWatched << sFile + QLatin1Char('|') + sData;
        auto *pWatcher = new GUI::PSDWatcherDialog(nullptr, sFile, sData);
        if (fReload)
            pWatcher->SetReloadCallback(std::move(fReload));
        m_aWatchers.emplace_back(pWatcher);
        return pWatcher;
    }

    // The result the next launches report; a test sets it to false to play a desktop that cannot
    // open the file.
    bool m_bLaunches = true;
    QStringList m_aLaunched;
    QStringList m_aWatched;
    std::vector<QPointer<GUI::PSDWatcherDialog>> m_aWatchers;

private:
    GUI::PSDExchangeSeams *m_pBefore;
};

class PSDChannelLaunch : public PSDChannel
{
protected:
    // The saved copy of the hooks is made in the initializer list, before the body replaces the
    // save dialog, so the destructor restores the real one. The variable is removed because
    // exports launch nothing while it is set.
    PSDChannelLaunch() : m_cSaved(detail::s_cFileDialogShows)
    {
        qunsetenv("KALVEX_NO_PSD_LAUNCH");
        detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &, const QString &, const QString &, QString *,
                                                    QFileDialog::Options) { return s_sAnswer; };
    }
    ~PSDChannelLaunch() override { detail::s_cFileDialogShows = m_cSaved; }
    // Counts the messages collected since the start of the test, so a second failed launch would
    // raise the number and not replace it.
    size_t LaunchMessages()
    {
        return size_t(std::count_if(Interface().m_aHUDMessages.begin(), Interface().m_aHUDMessages.end(), [](const auto &c) {
            return c.m_aTexts[0] == QStringLiteral("Unable to launch associated application for PSD.");
        }));
    }

    // Static because the save hook has no captures. It is read at the time of each call, so a test
    // can change the answer between two exports, and it must be set before the first.
    static inline QString s_sAnswer;
    detail::FileDialogShows m_cSaved;
};

TEST_F(PSDChannelLaunch, EachExportLaunchesItsAbsolutePathAndWatchesItsChannel)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    RecordingDesktop cDesktop;
    const QString sCurrent = QDir::currentPath();
    // The working directory belongs to the whole process. It is changed so that the bare name
    // "skin.psd" lands in the test folder, and it is restored right after the two exports.
    QDir::setCurrent(m_cFolder.path());
    s_sAnswer = QStringLiteral("skin.psd");
    m_pPanel->OnExportChannelToPSD();
    m_pPanel->OnExportChannelToPSD();
    QDir::setCurrent(sCurrent);
    EXPECT_EQ(cDesktop.m_aLaunched, (QStringList{File("skin.psd"), File("skin.psd")})) << "absolute, no URL of its own";
    ASSERT_EQ(cDesktop.m_aWatchers.size(), 2u) << "one watcher per export";
    EXPECT_EQ(cDesktop.m_aWatched, (QStringList{File("skin.psd") + "|Diffuse", File("skin.psd") + "|Diffuse"}));

    // The watcher re-imports into the exported channel even after another became current,
    // once per press.
    AddChannel(QStringLiteral("Specular"));
    m_pPanel->RebuildModel(1);
    m_cLog.Clear();
    cDesktop.m_aWatchers[0]->OnReload();
    EXPECT_TRUE(Log().contains(QStringLiteral("ChName: Diffuse, lyrCount: 3")));
    EXPECT_EQ(Log().count(QStringLiteral("DoImportChannelFromPSD")), 1) << Log().toStdString();
    EXPECT_EQ(Log().count(QStringLiteral("ignoring unchanged layer")), 4) << Log().toStdString();
    // A closed panel takes no re-import.
    ClosePanel(m_pPanel);
    m_pPanel = nullptr;
    m_cLog.Clear();
    // This watcher outlives the panel it was made for. Pressing it must do nothing, and must not
    // reach the destroyed panel through the callback.
    cDesktop.m_aWatchers[1]->OnReload();
    EXPECT_FALSE(Log().contains(QStringLiteral("DoImportChannelFromPSD")));

    // A failed launch says so and watches nothing; with the variable set nothing is launched.
    m_pPanel = NewPanel();
    m_pPanel->SwitchToSystem(1);
    cDesktop.m_bLaunches = false;
    s_sAnswer = File(QStringLiteral("skin.psd"));
    m_pPanel->OnExportChannelToPSD();
    EXPECT_EQ(cDesktop.m_aWatchers.size(), 2u);
    EXPECT_EQ(LaunchMessages(), 1u);
    qputenv("KALVEX_NO_PSD_LAUNCH", "1");
    m_pPanel->OnExportChannelToPSD();
    // Three launches are two successful ones and the one that failed. The export made with the
    // variable set adds no fourth.
    EXPECT_EQ(cDesktop.m_aLaunched.size(), 3);

    // A document that cannot be written is an error naming it: no editor, no watcher.
    qunsetenv("KALVEX_NO_PSD_LAUNCH");
    cDesktop.m_bLaunches = true;
    // The folder "missing" is never created, so the document cannot be opened for writing. The
    // counts stay at three launches and two watchers because the error ends the export before
    // either.
    s_sAnswer = File(QStringLiteral("missing/skin.psd"));
    const QString sRaised = RaisedBy([&] { m_pPanel->OnExportChannelToPSD(); });
    EXPECT_EQ(sRaised, QStringLiteral("Unable to write PSD file %1").arg(s_sAnswer));
    EXPECT_EQ(cDesktop.m_aLaunched.size(), 3);
    EXPECT_EQ(cDesktop.m_aWatchers.size(), 2u);
}

TEST_F(PSDChannelLaunch, ASingleLayerExportedAsADocumentOpensInTheEditorWithoutAWatcher)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    RecordingDesktop cDesktop;
    s_sAnswer = File(QStringLiteral("Dirt.PSD"));
    m_pPanel->OnExportItemPaint();
    EXPECT_EQ(cDesktop.m_aLaunched.size(), 1) << "the suffix is compared in lower case";
    EXPECT_TRUE(cDesktop.m_aWatchers.empty());
}

TEST_F(PSDChannelLaunch, TheDesktopsHandlerOpensTheFileAndTheWatcherReimports)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    // A throw-away handler for layered documents that only writes the path it was given.
    const QString sMarker = File(QStringLiteral("opened.txt"));
    const QString sHandler = File(QStringLiteral("handler.sh"));
    QDir().mkpath(File(QStringLiteral("data/applications")));
    QDir().mkpath(File(QStringLiteral("config")));
    const auto fWrite = [](const QString &sFile, const QString &sText) {
        QFile cFile(sFile);
        cFile.open(QIODevice::WriteOnly | QIODevice::Truncate);
        cFile.write(sText.toUtf8());
    };
    // The script writes its first argument to the marker file, which lets the test read back the
    // path that the desktop handed over.
    fWrite(sHandler, QStringLiteral("#!/bin/sh\necho \"$1\" > '%1'\n").arg(sMarker));
    QFile::setPermissions(sHandler, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    // Only %1 is replaced by arg. The %f stays in the entry, where the desktop puts the path of
    // the opened file.
    fWrite(File(QStringLiteral("data/applications/kalvex-test-editor.desktop")),
           QStringLiteral("[Desktop Entry]\nType=Application\nName=Test editor\nExec=%1 %f\nMimeType=image/vnd.adobe.photoshop;\n")
               .arg(sHandler));
    const QString sDefaults = File(QStringLiteral("config/mimeapps.list"));
    fWrite(sDefaults, QStringLiteral("[Default Applications]\nimage/vnd.adobe.photoshop=kalvex-test-editor.desktop\n"));
    const QByteArray aData = qgetenv("XDG_DATA_HOME");
    const QByteArray aConfig = qgetenv("XDG_CONFIG_HOME");
    const QByteArray aDesktop = qgetenv("XDG_CURRENT_DESKTOP");
    qputenv("XDG_DATA_HOME", File(QStringLiteral("data")).toUtf8());
    qputenv("XDG_CONFIG_HOME", File(QStringLiteral("config")).toUtf8());
    // Desktop-specific association lists take precedence over the plain mimeapps.list, so a
    // desktop name left in the environment could lead to another handler than the one set up here.
    qunsetenv("XDG_CURRENT_DESKTOP");
    // Looks through the top-level windows for visible watchers, since this test uses the real
    // desktop path and has no recorder to ask.
    const auto fWatchers = [] {
        std::vector<GUI::PSDWatcherDialog *> aWatchers;
        for (QWidget *pWidget : QApplication::topLevelWidgets())
            if (auto *pWatcher = dynamic_cast<GUI::PSDWatcherDialog *>(pWidget); pWatcher && pWatcher->isVisible())
                aWatchers.push_back(pWatcher);
        return aWatchers;
    };

    s_sAnswer = File(QStringLiteral("skin.psd"));
    m_pPanel->OnExportChannelToPSD();
    // The handler runs detached: its marker is complete once it holds the line.
    EXPECT_TRUE(QTest::qWaitFor([&] { return QFileInfo(sMarker).size() > 0; }, 20000));
    // The shell creates the marker before echo fills it, so a size above zero is awaited first,
    // and this short pause leaves time for the rest.
    QTest::qWait(100);
    QFile cMarker(sMarker);
    ASSERT_TRUE(cMarker.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(cMarker.readAll()).trimmed(), s_sAnswer);
    std::vector<GUI::PSDWatcherDialog *> aWatchers = fWatchers();
    ASSERT_EQ(aWatchers.size(), 1u);
    EXPECT_FALSE(aWatchers[0]->isModal());
    EXPECT_EQ(aWatchers[0]->parentWidget(), Kernel()->MainWindow());
    EXPECT_EQ(aWatchers[0]->FileName(), s_sAnswer);
    QPushButton *pReimport = nullptr;
    for (QPushButton *pButton : aWatchers[0]->findChildren<QPushButton *>())
        if (pButton->text().startsWith(QStringLiteral("Re-Import")))
            pReimport = pButton;
    ASSERT_TRUE(pReimport);
    EXPECT_FALSE(pReimport->isEnabled()) << "nothing to re-import before the editor saved";
    // The editor saves the document: same layers, a new modification time.
    {
        QFile cDocument(s_sAnswer);
        ASSERT_TRUE(cDocument.open(QIODevice::ReadWrite));
        const QByteArray aBytes = cDocument.readAll();
        cDocument.resize(0);
        cDocument.write(aBytes);
        cDocument.flush();
        // The time is set a minute ahead, so it differs from the old one even where file times are
        // coarse. The flush has to come first, because writing out buffered bytes later would
        // replace the time again.
        cDocument.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime);
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return pReimport->isEnabled(); }, 5000));
    m_cLog.Clear();
    QTest::mouseClick(pReimport, Qt::LeftButton);
    // The saved bytes are the same as before, so the click runs a full import that finds two
    // unchanged layers in each of the two documents.
    EXPECT_EQ(Log().count(QStringLiteral("ignoring unchanged layer")), 4) << Log().toStdString();

    // Without a handler for the type: the message, and no second watcher.
    fWrite(sDefaults, QStringLiteral("[Default Applications]\n"));
    // The default entry alone is not enough to remove: the desktop file declares the type itself
    // and could still be chosen as its handler.
    QFile::remove(File(QStringLiteral("data/applications/kalvex-test-editor.desktop")));
    m_pPanel->OnExportChannelToPSD();
    EXPECT_EQ(LaunchMessages(), 1u);
    // The one watcher left is from the first export, which is still open; the failed launch must
    // not add another.
    EXPECT_EQ(fWatchers().size(), 1u);
    for (GUI::PSDWatcherDialog *pWatcher : fWatchers())
        delete pWatcher;

    for (const auto &[pName, aValue] : {std::pair{"XDG_DATA_HOME", aData}, std::pair{"XDG_CONFIG_HOME", aConfig},
                                        std::pair{"XDG_CURRENT_DESKTOP", aDesktop}})
    {
        // An empty value here stands for a variable that was not set before, so it is removed and
        // not set to an empty text.
        if (aValue.isEmpty())
            qunsetenv(pName);
        else
            qputenv(pName, aValue);
    }
}

} // namespace
} // namespace kalvex::test
