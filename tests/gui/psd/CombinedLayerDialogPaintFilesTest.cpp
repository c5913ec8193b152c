// Single paint layers to and from image files through the panel: names from file names, free
// names, the export's file types and format text, the export slot with plug-in exporters,
// the imports as a layer or a mask, and the played script lines.
#include "PSDChannelFixture.h"

#include "FileExtension.h"
#include "LayerFileNames.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "PaintLayerExporter.h"
#include "gui/layers/PaintLayerFileTypes.h"
#include "interaction/ScriptHost.h"
#include "objectmodel/KernelFileDialogs.h"
#include "support/ClassRegistryScope.h"

#include <QtWidgets/QInputDialog>

namespace kalvex::test {
namespace {

/// An exporter of "Foo [8 bit] *.foo" that keeps what it was asked to write.
class RecordingExporter : public PaintLayerExporter
{
    KALVEX_DECLARE_CLASS(RecordingExporter)

public:
    // The position in this list is the file type number that Export receives: "bar" is 0 and "foo"
    // is 1, so reordering the entries changes the call expected by the export test.
    QList<FileExtension> SupportedExtensions() override
    {
        return {FileExtension(QStringLiteral("bar"), QStringLiteral("Bar [8 bit]"), FileExtension::fNone),
                FileExtension(QStringLiteral("foo"), QStringLiteral("Foo [8 bit]"), FileExtension::fNone)};
    }
    void Export(const QString &sFileName, int iFileType, const Mesh *pMesh, TexturePool *pLayer) override
    {
        // One line per call: file name, type number, 1 or 0 for a mesh given or null, and the
        // layer's name, as in ".../dirt.foo 1 1 Dirt".
        s_aCalls << QStringLiteral("%1 %2 %3 %4").arg(sFileName).arg(iFileType).arg(pMesh != nullptr).arg(pLayer->Name());
    }
    // Static because the tests hold no exporter instance; the fixture's constructor empties it
    // before each test.
    static inline QStringList s_aCalls;
};

} // namespace

// This descriptor lives for the whole run, so Bar and Foo show up in the export filter without any
// set-up in a test. It stands outside the unnamed namespace, which the language allows for a
// namespace that encloses the class.
ClassDesc RecordingExporter::s_cMyClass(PaintLayerExporter::StaticClass(), PaintLayerExporter::StaticClass(),
                                        "RecordingExporter", "Recording Exporter", &RecordingExporter::CreateInstances, 0, 0);

namespace {

TEST(PaintLayerFileNames, LayerNamesFiltersAndFormats)
{
    // Only the last tile suffix and the last extension go: "Skin_u1_v1_x_u2_v3.tif" keeps its
    // first "_u1_v1", and "Skin.old.tif" keeps ".old". Negative tile numbers count as a suffix
    // too, and a suffix in a folder name has no effect.
    for (const auto &[pFile, pName] : std::vector<std::pair<const char *, const char *>>{
             {"Skin_u1_v1.tif", "Skin"},
             {"Skin_u-2_v10.tif", "Skin"},
             {"Skin_u1_v1_g01.002.tif", "Skin"},
             {"Skin_g3.4.tif", "Skin"},
             {"Skin.old.tif", "Skin.old"},
             {"Skin", "Skin"},
             {"/a_u1_v1.b/Skin.png", "Skin"},
             {"Skin_u1_v1_x_u2_v3.tif", "Skin_u1_v1_x"}})
        EXPECT_EQ(LayerNameFromFileName(QString::fromUtf8(pFile)), QString::fromUtf8(pName)) << pFile;

    // Entries split at ";" are joined by ";;", and the pattern after the bracketed text gets
    // parentheses, which is the form Qt's file dialogs expect.
    for (const auto &[pTypes, pFilter] : std::vector<std::pair<const char *, const char *>>{
             {"TIFF [8 bit, RGB] *.tif", "TIFF [8 bit, RGB] (*.tif)"},
             {"TIFF [8 bit, RGB] *.tif;PNG [16 bit, RGBA] *.png;Foo [8 bit] *.foo",
              "TIFF [8 bit, RGB] (*.tif);;PNG [16 bit, RGBA] (*.png);;Foo [8 bit] (*.foo)"}})
        EXPECT_EQ(GUI::PaintLayerFilterString(QString::fromUtf8(pTypes)), QString::fromUtf8(pFilter));

    // The first number in the brackets gives the depth, so "16 or 32 bit" becomes 16; "Floating
    // Point" gives "fp" and its absence gives "i".
    for (const auto &[pEntry, pFormat] : std::vector<std::pair<const char *, const char *>>{
             {"TIFF [16 bit, Floating Point] (*.tif)", "16,fp"},
             {"TIFF [16 bit, RGBA] (*.tif)", "16,i"},
             {"TIFF [32 bit, Floating Point] (*.tif)", "32,fp"},
             {"PNG [8 bit, RGBA] (*.png)", "8,i"},
             {"Odd [8 bit, Floating Point] (*.odd)", "8,fp"},
             {"Both [16 or 32 bit] (*.b)", "16,i"}})
        EXPECT_EQ(GUI::PaintLayerExportFormat(QString::fromUtf8(pEntry)), QString::fromUtf8(pFormat)) << pEntry;
}

TEST(PaintLayerFileNames, TakenNamesGrowByNumbersUntilTheTriesRunOut)
{
    const QStringList aTaken{QStringLiteral("skin"), QStringLiteral("Skin1")};
    // The comparison ignores case, so the stored "skin" blocks the wanted "Skin".
    const auto fTaken = [&](const QString &s) { return aTaken.contains(s, Qt::CaseInsensitive); };
    // Without the mask flag each number is appended to the last candidate: Skin, Skin1, then
    // Skin12. With the flag the number is replaced instead: Skin, Skin1, then Skin2.
    EXPECT_EQ(GUI::FreePaintLayerName(QStringLiteral("Skin"), false, fTaken), QStringLiteral("Skin12"));
    EXPECT_EQ(GUI::FreePaintLayerName(QStringLiteral("Skin"), true, fTaken), QStringLiteral("Skin2"));
    EXPECT_EQ(GUI::FreePaintLayerName(QStringLiteral("Dirt"), false, fTaken), QStringLiteral("Dirt"));
    for (const bool bMask : {false, true})
    {
        int iAsked = 0;
        // The predicate calls every name taken and counts the questions, which pins both the limit
        // of tries and the empty result after it.
        EXPECT_TRUE(GUI::FreePaintLayerName(QStringLiteral("Skin"), bMask, [&](const QString &) { return ++iAsked > 0; }).isEmpty());
        EXPECT_EQ(iAsked, 99998) << "the name and 99997 numbered candidates";
    }
}

// Answers the panel's dialogs from preset values and logs what each one was asked, so the slots
// run without a user. The dialog hooks are global state: the constructor swaps them and the
// destructor must put them back.
class PaintLayerFiles : public PSDChannelFixture
{
protected:
    // The current hooks are copied in the initialiser, before the body overwrites them; a later
    // copy would save the replacements.
    PaintLayerFiles() : m_cSaved(detail::s_cFileDialogShows)
    {
        s_aAsked.clear();
        s_sSelected.clear();
        RecordingExporter::s_aCalls.clear();
        // The hook captures nothing and so reaches its answers through static members. It logs
        // caption, folder, filter and preselected filter, parted by "|"; "none" marks a null
        // pointer, as opposed to an empty preselection.
        detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *pSelected, QFileDialog::Options) {
            s_aAsked << sCaption + QLatin1Char('|') + sFolder + QLatin1Char('|') + sFilter + QLatin1Char('|') +
                            (pSelected ? *pSelected : QStringLiteral("none"));
            // A cancelled dialog, meaning an empty answer, leaves the caller's filter choice as it
            // was.
            if (pSelected && !s_sAnswer.isEmpty())
                *pSelected = s_sSelected;
            return s_sAnswer;
        };
        // The open dialog's log has three fields, since the selected filter is ignored here.
        detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *, QFileDialog::Options) {
            s_aAsked << sCaption + QLatin1Char('|') + sFolder + QLatin1Char('|') + sFilter;
            return s_sAnswer;
        };
        // Only input dialogs get an answer; another kind of dialog returns 0, which is QDialog's
        // rejected result. The previous runner is kept for the destructor.
        m_fRunner = GUI::SetModalDialogRunner([this](QDialog &cDialog) {
            auto *pChoice = qobject_cast<QInputDialog *>(&cDialog);
            if (!pChoice)
                return 0;
            // Logged before the answer is set, so the text value shown is the panel's own
            // preselection. The last field is 1 for an editable list and 0 for a fixed one.
            s_aAsked << pChoice->windowTitle() + QLatin1Char('|') + pChoice->labelText() + QLatin1Char('|') +
                            pChoice->comboBoxItems().join(QLatin1Char(',')) + QLatin1Char('|') + pChoice->textValue() +
                            QLatin1Char('|') + QString::number(int(pChoice->isComboBoxEditable()));
            if (m_sChannelAnswer.isEmpty())
                return 0;
            pChoice->setTextValue(m_sChannelAnswer);
            return 1;
        });
    }
    ~PaintLayerFiles() override
    {
        detail::s_cFileDialogShows = m_cSaved;
        // The installed runner captures this fixture, so it must not stay in place after the
        // fixture is gone.
        GUI::SetModalDialogRunner(m_fRunner);
    }
    /// A 16 × 16 PNG of one colour.
    QString Png(const QString &sName, const char *pColour)
    {
        const QString sFile = File(sName);
        // Needs ImageMagick's convert on the path. A failed run is reported here, but the file
        // name is still returned and the test goes on.
        EXPECT_EQ(QProcess::execute(QStringLiteral("convert"), {"-size", "16x16", QString::fromLatin1(pColour), sFile}), 0);
        return sFile;
    }
    QStringList LayerNames() const
    {
        // Names come in index order, starting with the base layer at 0.
        QStringList aNames;
        for (unsigned i = 0; i < m_pDiffuse->LayerCount(); ++i)
            aNames << m_pDiffuse->Layer(i)->Name();
        return aNames;
    }

    static inline QStringList s_aAsked;
    // The file name both file dialogs return; empty stands for Cancel.
    static inline QString s_sAnswer;
    // The filter entry the save dialog reports as chosen, in the dialog's own form, such as "Foo
    // [8 bit] (*.foo)".
    static inline QString s_sSelected;
    // The channel picked in the input dialog; empty cancels it.
    QString m_sChannelAnswer;
    detail::FileDialogShows m_cSaved;
    GUI::ModalDialogRunner m_fRunner;
};

TEST_F(PaintLayerFiles, ExportSlotOffersEveryTypeKeepsTheChoiceAndHandsItToTheRightWriter)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    Kernel()->Preferences()->texturepath.SetValue(QStringLiteral("/textures/start"), Attribute::tfSilent);
    // Dropping what the set-up recorded lets the later checks compare the whole list of script
    // lines.
    ClearRecording();

    // Cancelled: the dialog with every writable type and the exporter's, nothing else.
    s_sAnswer.clear();
    m_pPanel->OnExportItemPaint();
    ASSERT_EQ(s_aAsked.size(), 1);
    // Fields 0 to 3 are caption, start folder, filter and preselected filter. The last is expected
    // to be empty rather than "none": the panel passes a place for the choice, but nothing has
    // been chosen yet.
    const QStringList aFields = s_aAsked[0].split(QLatin1Char('|'));
    EXPECT_EQ(aFields[0], QStringLiteral("Export Paint Layer"));
    EXPECT_EQ(aFields[1], QStringLiteral("/textures/start"));
    EXPECT_TRUE(aFields[2].startsWith(QStringLiteral("TIFF [8 bit, RGB] (*.tif);;"))) << aFields[2].toStdString();
    EXPECT_TRUE(aFields[2].endsWith(QStringLiteral(";;Bar [8 bit] (*.bar);;Foo [8 bit] (*.foo)"))) << aFields[2].toStdString();
    EXPECT_EQ(aFields[3], QString());
    EXPECT_TRUE(RecordedLines().isEmpty());

    // The exporter's own type: it writes the layer, nothing is recorded; the choice is kept.
    s_sAnswer = File(QStringLiteral("dirt.foo"));
    s_sSelected = QStringLiteral("Foo [8 bit] (*.foo)");
    m_pPanel->OnExportItemPaint();
    // Type 1 is the position of "foo" in the exporter's list, the second 1 says that a mesh came
    // along, and Dirt is the active layer.
    EXPECT_EQ(RecordingExporter::s_aCalls, QStringList{s_sAnswer + QStringLiteral(" 1 1 Dirt")});
    EXPECT_TRUE(RecordedLines().isEmpty());
    // The preference that held the start folder now holds the full path of the exported file.
    EXPECT_EQ(Kernel()->Preferences()->texturepath.Value(), s_sAnswer);

    // The same suffix under an image type goes to the texture pool, with its format text.
    s_sSelected = QStringLiteral("TIFF [16 bit Floating Point, RGB] (*.tif)");
    m_pPanel->OnExportItemPaint();
    EXPECT_TRUE(s_aAsked.last().endsWith(QStringLiteral("|Foo [8 bit] (*.foo)"))) << "the last choice preselected";
    EXPECT_EQ(RecordingExporter::s_aCalls.size(), 1);
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("exportPaintLayer \"%1\" \"16,fp\"").arg(s_sAnswer)});

    // A real file through the pool, read back.
    ClearRecording();
    s_sAnswer = File(QStringLiteral("dirt.png"));
    s_sSelected = QStringLiteral("PNG [8 bit, RGBA] (*.png)");
    m_pPanel->OnExportItemPaint();
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("exportPaintLayer \"%1\" \"8,i\"").arg(s_sAnswer)});
    // The wildcard lets the written name carry a tile suffix between "dirt" and ".png".
    const QStringList aWritten = QDir(m_cFolder.path()).entryList({QStringLiteral("dirt*.png")}, QDir::Files);
    ASSERT_FALSE(aWritten.isEmpty());
    std::unique_ptr<Image> pRead = GUI::NewExchangeImage();
    pRead->Load(File(aWritten.first()), 0);
    // Dirt's tiles are 64 pixels wide.
    EXPECT_EQ(pRead->Width(), 64u);
}

TEST_F(PaintLayerFiles, APerFaceMeshOffersOnlyThePerFaceExporter)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    // Status 2 makes the panel treat the mesh as per-face; the last line of the test sets it back
    // to 0.
    m_pGeometry->LowestLevel()->SetPtexcanvasStatus(2);
    try
    {
        // RecordingExporter is registered at this point and still does not satisfy the lookup, so
        // being some paint layer exporter is not enough.
        m_pPanel->OnExportItemPaint();
        ADD_FAILURE() << "no error without the per-face exporter";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), QStringLiteral("Can't find PtexExtractor plugin!"));
        EXPECT_STREQ(pError->Function(), "GUI::CombinedLayerDialog::OnExportItemPaint");
        EXPECT_EQ(pError->Code(), Error::ecGeneral);
        pError->Discard();
    }
    EXPECT_TRUE(s_aAsked.isEmpty()) << "no dialog";

    ClassRegistryScope cScope;
    // The new entry differs in its class name but creates RecordingExporter objects, so the filter
    // can be checked against the known Bar and Foo types.
    new ClassDesc(PaintLayerExporter::StaticClass(), PaintLayerExporter::StaticClass(), "PtexPaintExporter", "Ptex",
                  &RecordingExporter::CreateInstances, 0, 0);
    m_pPanel->OnExportItemPaint();
    ASSERT_EQ(s_aAsked.size(), 1);
    // The filter starts with Bar: none of the usual image types is offered for a per-face mesh.
    EXPECT_EQ(s_aAsked[0].split(QLatin1Char('|'))[2], QStringLiteral("Bar [8 bit] (*.bar);;Foo [8 bit] (*.foo)"));
    m_pGeometry->LowestLevel()->SetPtexcanvasStatus(0);
}

TEST_F(PaintLayerFiles, ImportAddsANamedLayerToTheChosenChannelAsOneUndoStep)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    TextureChannel *pSpecular = AddChannel(QStringLiteral("Specular"));
    // The panel has to be rebuilt to take in the channel added after it was made.
    m_pPanel->RebuildModel(1);
    Kernel()->Preferences()->defaulttexturelayerdir.SetValue(QStringLiteral("/layers/start"), Attribute::tfSilent);
    const QString sSkin = Png(QStringLiteral("Dirt_u1_v1.png"), "xc:red");
    ClearRecording();

    // Cancelled file dialog, then cancelled channel choice: nothing.
    s_sAnswer.clear();
    m_pPanel->OnImportPaint();
    s_sAnswer = sSkin;
    m_pPanel->OnImportPaint();
    EXPECT_TRUE(RecordedLines().isEmpty());
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
    // The first call asked for a file only; the second asked for a file and then a channel, which
    // makes three entries with the channel choice at index 2.
    ASSERT_EQ(s_aAsked.size(), 3);
    EXPECT_TRUE(s_aAsked[0].startsWith(QStringLiteral("Open|/layers/start|All image formats (*.")));
    EXPECT_TRUE(s_aAsked[0].contains(QStringLiteral(" *.png")));
    EXPECT_EQ(s_aAsked[2], QStringLiteral("Select Channel|Select a channel for the imported layer|Diffuse,Specular|Diffuse|0"));

    m_sChannelAnswer = QStringLiteral("Diffuse");
    const size_t iSteps = StoredSteps();
    m_pPanel->OnImportPaint();
    // The expected line ends in a blank after the channel name.
    EXPECT_EQ(RecordedLines(), QStringList{QStringLiteral("importPaintLayer \"%1\" \"Diffuse\" ").arg(sSkin)});
    EXPECT_EQ(Kernel()->Preferences()->defaulttexturelayerdir.Value(), sSkin);
    // "Dirt" is taken: the new layer beside the active one is "Dirt1", and it is active.
    ASSERT_EQ(LayerNames(), (QStringList{"Diffuse base", "Dirt", "Dirt1", "Rust"}));
    auto *pNew = dynamic_cast<TextureSet *>(m_pDiffuse->Layer(2));
    EXPECT_TRUE(pNew->FileName().startsWith(File(QStringLiteral("Dirt")))) << "the tile set of the file";
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), pNew);
    // Adding the layer and making it active count as one step, so a single Undo takes back both.
    EXPECT_EQ(StoredSteps(), iSteps + 1);
    Undo();
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
    EXPECT_EQ(m_pDiffuse->ActiveLayer(), m_pDirt);

    // A played line into another channel; a channel the material lacks keeps the current one.
    GUI::ScriptHost::Current().ImportPaintLayer(sSkin, QStringLiteral("Specular"));
    ASSERT_EQ(pSpecular->LayerCount(), 2u);
    // Specular held just its base layer, yet the name is Dirt1: the Dirt layer in Diffuse counts
    // as taken as well.
    EXPECT_EQ(pSpecular->Layer(1)->Name(), QStringLiteral("Dirt1"));
    // The program makes the new layer the active paint layer, and the panel follows it.
    Interface().SetActivePaintLayer(pSpecular->Layer(1));
    m_pPanel->RebuildModel(1);
    GUI::ScriptHost::Current().ImportPaintLayer(sSkin, QStringLiteral("Emission"));
    // Specular is the panel's current channel after the rebuild, so the layer meant for the
    // unknown "Emission" lands there as its third.
    EXPECT_EQ(pSpecular->LayerCount(), 3u);
    // The one line left is from the import through the dialogs further up.
    EXPECT_TRUE(RecordedLines().size() == 1) << "played lines record nothing";
}

TEST_F(PaintLayerFiles, AnUnreadableFileOrNoObjectCreatesNothing)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sBroken = File(QStringLiteral("broken.png"));
    QFile cBroken(sBroken);
    ASSERT_TRUE(cBroken.open(QIODevice::WriteOnly));
    // The file exists and has an image suffix, so the failure comes from its content; the missing
    // file below covers the other case.
    cBroken.write("not a picture");
    cBroken.close();
    ClearRecording();
    s_sAnswer = sBroken;
    m_sChannelAnswer = QStringLiteral("Diffuse");
    // Emptying the list makes the three messages below start at index 0.
    Services().m_cApplication.m_aStatus.clear();
    m_pPanel->OnImportPaint();
    m_pPanel->OnImportLayerMaskPaint();
    m_pPanel->ImportPaintLayer(File(QStringLiteral("missing.png")), QStringLiteral("Diffuse"));
    EXPECT_TRUE(RecordedLines().isEmpty());
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
    EXPECT_TRUE(m_pDirt->Masks().ItemCount() == 0);
    // One message for each of the three failed calls: layer import, mask import and the direct
    // call with a missing file.
    ASSERT_EQ(Services().m_cApplication.m_aStatus.size(), 3u);
    EXPECT_EQ(Services().m_cApplication.m_aStatus[0].m_sText, QStringLiteral("ERROR: Unable to read %1").arg(sBroken));
    EXPECT_EQ(Services().m_cApplication.m_aStatus[0].m_iType, 2);

    Interface().SetActivePaintLayer(nullptr);
    m_pPanel->OnImportLayerMaskPaint();
    // The dialog's answer is still the broken file, but the message is about the layer: a missing
    // layer is reported ahead of an unreadable file.
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_sText, QStringLiteral("Select a layer first"));
    m_pGeometry->SetMaterial(nullptr);
    m_pPanel->RebuildModel(1);
    // A readable picture this time, so that only the missing material can stop the import.
    s_sAnswer = Png(QStringLiteral("skin.png"), "xc:red");
    m_pPanel->OnImportPaint();
    EXPECT_EQ(Services().m_cApplication.m_aStatus.back().m_sText, QStringLiteral("ERROR: An active object is needed for this operation!"));
    m_pGeometry->SetMaterial(&m_cMaterial);
}

TEST_F(PaintLayerFiles, MaskImportGoesUnderTheActiveLayerOrBesideTheActiveMask)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    TextureChannel *pSpecular = AddChannel(QStringLiteral("Specular"));
    s_sAnswer = Png(QStringLiteral("grime.png"), "xc:white");
    ClearRecording();
    // The current channel differs from the layer's: the mask still goes under the layer.
    Interface().SetActivePaintLayer(m_pRust);
    m_pPanel->RebuildModel(1);
    const size_t iSteps = StoredSteps();
    m_pPanel->OnImportLayerMaskPaint();
    ASSERT_EQ(m_pRust->Masks().ItemCount(), 1u);
    TextureSet *pMask = m_pRust->Masks()[0];
    EXPECT_EQ(pMask->Name(), QStringLiteral("grime"));
    // Specular keeps just its base layer, so nothing was added to the current channel.
    EXPECT_EQ(pSpecular->LayerCount(), 1u);
    EXPECT_EQ(StoredSteps(), iSteps + 1);
    // Unlike a layer import, a mask import records no script line.
    EXPECT_TRUE(RecordedLines().isEmpty());

    // With the mask active, the next one goes beside it under the same layer, named freely.
    Interface().SetActivePaintLayer(pMask);
    m_pPanel->RebuildModel(1);
    pMask->SetUsage(static_cast<enum TexturePool::Usage>(1));
    m_pPanel->OnImportLayerMaskPaint();
    ASSERT_EQ(m_pRust->Masks().ItemCount(), 2u);
    QStringList aMasks;
    for (TextureSet *p : m_pRust->Masks())
        aMasks << p->Name();
    // The check looks for the name anywhere in the list and so does not depend on where the new
    // mask is placed.
    EXPECT_TRUE(aMasks.contains(QStringLiteral("grime1"))) << aMasks.join(' ').toStdString();
    EXPECT_EQ(m_pDiffuse->LayerCount(), 3u);
    Undo();
    EXPECT_EQ(m_pRust->Masks().ItemCount(), 1u);
}

TEST_F(PaintLayerFiles, PlayedExportWritesTheActiveLayer)
{
    KALVEX_REQUIRE_GL_VIEW();
    ASSERT_TRUE(MakeChannel());
    const QString sOut = File(QStringLiteral("played.tif"));
    ClearRecording();
    // The format text is passed in directly, so no dialog takes part.
    GUI::ScriptHost::Current().ExportPaintLayer(sOut, QStringLiteral("32,fp"));
    const QStringList aWritten = QDir(m_cFolder.path()).entryList({QStringLiteral("played*.tif")}, QDir::Files);
    ASSERT_FALSE(aWritten.isEmpty());
    std::unique_ptr<Image> pRead = GUI::NewExchangeImage();
    pRead->Load(File(aWritten.first()), 0);
    // The layer was filled from 8 bit pixels; the 32 bit float file shows that the format text
    // decides the depth.
    EXPECT_EQ(pRead->Format(), Image::e32float);
    EXPECT_EQ(Kernel()->Preferences()->texturepath.Value(), sOut);
    EXPECT_TRUE(RecordedLines().isEmpty());
    // An empty file name has no result to check; the test passes as long as the call returns
    // without an error.
    GUI::ScriptHost::Current().ExportPaintLayer(QString(), QStringLiteral("16,fp"));
}

} // namespace
} // namespace kalvex::test
