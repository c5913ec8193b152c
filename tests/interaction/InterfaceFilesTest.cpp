// The controller's file commands with every question answered by the test: message boxes
// through a presenter that clicks the named button, file dialogs through the kernel's dialog
// entries, option dialogs through the modal runner.
#include "InterfaceFixture.h"

#include "ApplicationResources.h"
#include "ClassDesc.h"
#include "Exporter.h"
#include "FileExtension.h"
#include "Image.h"
#include "Importer.h"
#include "Kernel.h"
#include "Stream.h"
#include "app/Interactivity.h"
#include "app/KernelFolders.h"
#include "foundation/StartupSwitches.h"
#include "foundation/StartupOptions.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/ScreenImageSizeDialog.h"
#include "image/ArchiveFile.h"
#include "interaction/functions/FileWindowRoutes.h"
#include "objectmodel/KernelFileDialogs.h"
#include "objectmodel/KernelState.h"
#include "objectmodel/OperationBuffer.h"
#include "scene/SceneTestSupport.h"
#include "scene/XSceneServices.h"
#include "support/LogCapture.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QProcess>
#include <QtCore/QTextStream>
#include <QtGui/QImage>
#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QDialog>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <memory>
#include <vector>

namespace kalvex::test {
namespace {

// Importers and exporters of made-up formats, so that the dialog filters are known.
class AbcImporter : public Importer
{
    // Pairs with the out-of-class definition of s_cMyClass further down, which passes
    // CreateInstances to the class description. A new fake needs both halves: this line in the
    // class and a ClassDesc at namespace scope.
    KALVEX_DECLARE_CLASS(AbcImporter)
public:
    QVector<FileExtension> SupportedExtensions() const override
    {
        // The description carries no pattern on purpose. The open dialog is expected to show "ABC
        // files (*.abc)", so the pattern must be added from the suffix.
        return {FileExtension(QStringLiteral("abc"), QStringLiteral("ABC files"), FileExtension::fNone)};
    }
};
class XyzImporter : public Importer
{
    KALVEX_DECLARE_CLASS(XyzImporter)
public:
    QVector<FileExtension> SupportedExtensions() const override
    {
        // Here the description already ends in its pattern. The expected filter holds "XYZ
        // (*.xyz)" once, so a pattern that is already there must not be added a second time.
        return {FileExtension(QStringLiteral("xyz"), QStringLiteral("XYZ (*.xyz)"), FileExtension::fNone)};
    }
};
class UvxImporter : public Importer
{
    KALVEX_DECLARE_CLASS(UvxImporter)
public:
    // The flag decides in which dialogs the format appears.
    // TheOpenDialogListsEveryImporterInRegistryOrder expects *.uvx in the filter of an ordinary
    // open and finds it absent, from the joint entry as well as the list, when UVs are imported.
    QVector<FileExtension> SupportedExtensions() const override
    {
        // Bit 0: unfit for texture coordinates.
        return {FileExtension(QStringLiteral("uvx"), QStringLiteral("UVX files"), static_cast<enum FileExtension::Flags>(1))};
    }
};

/// Reads the interchange files other applications hand over: a file that begins with
/// "mesh" gives one grid geometry, any other nothing.
class PqxImporter : public Importer
{
    KALVEX_DECLARE_CLASS(PqxImporter)
public:
    QVector<FileExtension> SupportedExtensions() const override
    {
        return {FileExtension(QStringLiteral("pqx"), QStringLiteral("PQX files"), FileExtension::fNone)};
    }
    // The comparison is exact, so a suffix passed as "PQX" does not match.
    bool IsSupported(const QString &sSuffix) const override { return sSuffix == QLatin1String("pqx"); }
    // Failure has no return value or exception here: a file that cannot be opened or does not
    // begin with "mesh" leaves the scene without a new geometry. The caller has to tell success
    // from what was added.
    void Import(const QString &sFileName, Scene::LoadData &) override
    {
        QFile cFile(sFileName);
        if (!cFile.open(QIODevice::ReadOnly) || !cFile.readAll().startsWith("mesh"))
            return;
        auto *pGeometry = new XGeometry();
        // release() ends the smart pointer's ownership, so nothing here deletes the level once the
        // geometry has it.
        pGeometry->AddLevel(MakeLevel(Grid(2, 2)).release(), false);
        SceneCreatedByImporter()->AddGeometry(pGeometry, nullptr);
    }
};

/// What the fake exporters were asked, in order.
QStringList &ExportCalls()
{
    // One list for both fake exporters, built on first use and alive until the process ends.
    // Entries would therefore carry over from test to test if the fixture's constructor did not
    // clear it.
    static QStringList s_aCalls;
    return s_aCalls;
}

// Records each request as text and writes no file. A test that exports to ".stl" must look at
// ExportCalls(), since no output file appears on disk.
class StlExporter : public Exporter
{
    KALVEX_DECLARE_CLASS(StlExporter)
public:
    QList<FileExtension> SupportedExtensions() override
    {
        return {FileExtension(QStringLiteral("stl"), QStringLiteral("STL"), FileExtension::fNone)};
    }
    bool IsSupported(const QString &sExtension) override { return sExtension == QLatin1String("stl"); }
    void SetMeshCount(unsigned iCount) override { ExportCalls() << QStringLiteral("count %1").arg(iCount); }
    void SetMesh(unsigned iIndex, const Mesh *) override { ExportCalls() << QStringLiteral("mesh %1").arg(iIndex); }
    void Export(const QString &sFileName, const QString &sFilter) override
    {
        // The folder is dropped because it is a temporary one with a changing name. An export to
        // File("out.stl") is recorded as "export out.stl STL (*.stl)", which a test can compare
        // literally.
        ExportCalls() << QStringLiteral("export %1 %2").arg(QFileInfo(sFileName).fileName(), sFilter);
    }
};
// Contributes a filter entry and nothing else: IsSupported refuses every suffix, so it is not the
// exporter to pick for a file. The recording overrides are inherited from StlExporter.
class PlyExporter : public StlExporter
{
    KALVEX_DECLARE_CLASS(PlyExporter)
public:
    QList<FileExtension> SupportedExtensions() override
    {
        return {FileExtension(QStringLiteral("ply"), QStringLiteral("PLY (*.ply)"), FileExtension::fNone)};
    }
    bool IsSupported(const QString &) override { return false; }
};

} // namespace

// Defined newest last: the registry walks the newest first.
ClassDesc PqxImporter::s_cMyClass(Importer::StaticClass(), Importer::StaticClass(), QStringLiteral("PqxImporter"),
                                  QStringLiteral("PqxImporter"), &PqxImporter::CreateInstances, 0, 0);
// Within one source file, namespace-scope objects are initialised in the order of their
// definitions. Moving one of these blocks changes the registry and with it the filter text the
// dialog tests compare: Pqx comes first here and last in the filter.
ClassDesc UvxImporter::s_cMyClass(Importer::StaticClass(), Importer::StaticClass(), QStringLiteral("UvxImporter"),
                                  QStringLiteral("UvxImporter"), &UvxImporter::CreateInstances, 0, 0);
ClassDesc XyzImporter::s_cMyClass(Importer::StaticClass(), Importer::StaticClass(), QStringLiteral("XyzImporter"),
                                  QStringLiteral("XyzImporter"), &XyzImporter::CreateInstances, 0, 0);
ClassDesc AbcImporter::s_cMyClass(Importer::StaticClass(), Importer::StaticClass(), QStringLiteral("AbcImporter"),
                                  QStringLiteral("AbcImporter"), &AbcImporter::CreateInstances, 0, 0);
// Exporter is given as the parent class although the C++ base is StlExporter, so the registry
// holds the two fakes as siblings. Being defined before StlExporter puts PLY behind STL in the
// export filter.
ClassDesc PlyExporter::s_cMyClass(Exporter::StaticClass(), Exporter::StaticClass(), QStringLiteral("PlyExporter"),
                                  QStringLiteral("PlyExporter"), &PlyExporter::CreateInstances, 0, 0);
ClassDesc StlExporter::s_cMyClass(Exporter::StaticClass(), Exporter::StaticClass(), QStringLiteral("StlExporter"),
                                  QStringLiteral("StlExporter"), &StlExporter::CreateInstances, 0, 0);

namespace {

/// Clicks the button of the given text in every question box (Ok in the others) and keeps
/// the title, text and buttons (left to right) of each.
class AnsweringBoxes : public detail::MessageBoxPresenter
{
public:
    // Holds copies of the texts, not pointers to the widgets, because the tests read it after the
    // command has finished with its message box.
    struct Box
    {
        QString m_sTitle;
        QString m_sText;
        QStringList m_aButtons;
        QString m_sDefault;
        QString m_sEscape;
    };

    // Installing returns the presenter that was active, which the destructor puts back. Presenters
    // that are nested must therefore be taken down in the reverse order of their installation.
    AnsweringBoxes() : m_pPrevious(detail::InstallMessageBoxPresenter(this)) {}
    ~AnsweringBoxes() override { detail::InstallMessageBoxPresenter(m_pPrevious); }

    int Present(QMessageBox &cBox) override
    {
        Box cSeen{cBox.windowTitle(), cBox.text(), {}, {}, {}};
        // The box has to be shown before its buttons are sorted: their x positions come from the
        // layout, and the list from buttons() is not promised to be in visual order.
        cBox.show();
        QList<QAbstractButton *> aButtons = cBox.buttons();
        std::sort(aButtons.begin(), aButtons.end(), [](QAbstractButton *a, QAbstractButton *b) { return a->x() < b->x(); });
        for (QAbstractButton *pButton : aButtons)
            cSeen.m_aButtons << pButton->text();
        // A box may have no default or escape button. The pointer is then null, and an empty
        // string is recorded instead.
        cSeen.m_sDefault = cBox.defaultButton() ? cBox.defaultButton()->text() : QString();
        cSeen.m_sEscape = cBox.escapeButton() ? cBox.escapeButton()->text() : QString();
        m_aBoxes.push_back(cSeen);
        // Clicking makes the box itself remember the button as clickedButton(). The text must
        // match in full, with the mnemonic mark, as in "&Don't save"; when nothing matches, no
        // button is clicked. Boxes with another icon are merely recorded.
        if (cBox.icon() == QMessageBox::Question)
            for (QAbstractButton *pButton : aButtons)
                if (pButton->text() == m_sAnswer)
                    pButton->click();
        cBox.hide();
        // The same value is returned for questions too, so the user's choice in a question can be
        // read from the clicked button, not from this result.
        return QMessageBox::Ok;
    }

    QString m_sAnswer;
    std::vector<Box> m_aBoxes;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

/// Answers the kernel's file dialogs from queues and records what was shown.
struct FileDialogAnswers
{
    // The open dialogs leave m_sSelectedFilter empty. For a save dialog it holds the filter that
    // was preselected when the dialog came up.
    struct Shown
    {
        QString m_sCaption;
        QString m_sFolder;
        QString m_sFilter;
        QString m_sSelectedFilter;
    };

    FileDialogAnswers() : m_cSaved(detail::s_cFileDialogShows)
    {
        // The lambdas below capture nothing and reach their object through this static pointer.
        // One FileDialogAnswers should be alive at a time, as a second would take over the records
        // and answers of the first.
        s_pActive = this;
        detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                                                    QString *, QFileDialog::Options) {
            s_pActive->m_aShown.push_back({sCaption, sFolder, sFilter, {}});
            return s_pActive->Next();
        };
        detail::s_cFileDialogShows.m_pOpenFiles = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                     const QString &sFilter, QString *, QFileDialog::Options) {
            s_pActive->m_aShown.push_back({sCaption, sFolder, sFilter, {}});
            // Several files of one answer are separated by "|".
            return s_pActive->Next().split(QLatin1Char('|'), Qt::SkipEmptyParts);
        };
        detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                                                    QString *pSelected, QFileDialog::Options) {
            // Recorded before the chosen filter is written back, so that the record shows the
            // command's own preselection and not the answer of the test.
            s_pActive->m_aShown.push_back({sCaption, sFolder, sFilter, pSelected ? *pSelected : QString()});
            // With m_sChosenFilter empty the preselected filter stands, as when the user leaves
            // the filter box alone.
            if (pSelected && !s_pActive->m_sChosenFilter.isEmpty())
                *pSelected = s_pActive->m_sChosenFilter;
            return s_pActive->Next();
        };
    }
    ~FileDialogAnswers() { detail::s_cFileDialogShows = m_cSaved; }

    // An empty queue answers with a null string, which is what Qt's file dialogs return on cancel.
    // A command that asks again after a failure thus comes to an end even if the test queued too
    // few answers.
    QString Next()
    {
        if (m_aAnswers.empty())
            return QString();
        QString s = m_aAnswers.front();
        m_aAnswers.pop_front();
        return s;
    }

    static inline FileDialogAnswers *s_pActive = nullptr;
    detail::FileDialogShows m_cSaved;
    std::deque<QString> m_aAnswers;
    QString m_sChosenFilter;
    std::vector<Shown> m_aShown;
};

/// Runs option dialogs without a user: accepts or rejects, and keeps their titles.
struct DialogAnswers
{
    DialogAnswers()
    {
        // The runner captures this object, so it must be replaced before the object dies; the
        // destructor does that by putting the previous runner back.
        m_fPrevious = GUI::SetModalDialogRunner([this](QDialog &cDialog) {
            m_aTitles << cDialog.windowTitle();
            // The hook sees the dialog before the result is returned and may fill in fields or
            // press its buttons. It has no say in the result, which depends on m_bAccept alone,
            // and it stays set for later dialogs until a test replaces it.
            if (m_fTouch)
                m_fTouch(cDialog);
            return m_bAccept ? int(QDialog::Accepted) : int(QDialog::Rejected);
        });
    }
    ~DialogAnswers() { GUI::SetModalDialogRunner(m_fPrevious); }
    bool m_bAccept = true;
    std::function<void(QDialog &)> m_fTouch;
    QStringList m_aTitles;
    GUI::ModalDialogRunner m_fPrevious;
};

/// The script lines recorded while it lives.
struct RecordedScript
{
    // The stream writes into m_sText, so the string must be declared before the stream: members
    // are built in order of declaration and destroyed in reverse.
    RecordedScript() : m_cStream(&m_sText)
    {
        detail::SetCommandRecording(true);
        detail::SetScriptStream(&m_cStream);
    }
    ~RecordedScript()
    {
        // Recording is switched off and the stream detached in the destructor's body, while both
        // members still exist. Otherwise a later command would write through a pointer to a dead
        // stream.
        detail::SetCommandRecording(false);
        detail::SetScriptStream(nullptr);
    }
    // Each recorded command ends its line, and skipping empty parts keeps the last line end from
    // giving an extra empty entry.
    QStringList Lines() const { return m_sText.split(QLatin1Char('\n'), Qt::SkipEmptyParts); }
    QString m_sText;
    QTextStream m_cStream;
};

/// Also records the main-window steps of the file commands.
class FileWidgets : public RecordingWidgets
{
public:
    // These steps go into the same list as the calls RecordingWidgets notes, such as "refresh 1",
    // so one comparison checks both which steps ran and their order.
    void UpdateTitle() override { m_aCalls << QStringLiteral("title"); }
    void RestartSaveReminder() override { m_aCalls << QStringLiteral("reminder"); }
    void ResetSceneWidgets() override { m_aCalls << QStringLiteral("scene widgets"); }
    void ClearHUD() override { m_aCalls << QStringLiteral("clear hud"); }
    void ResetViewportFilters() override { m_aCalls << QStringLiteral("filters"); }
    void DetachToolProperties() override { m_aCalls << QStringLiteral("detach"); }
    void RepaintToolItems() override { m_aCalls << QStringLiteral("tool items"); }
    void UpdateMenuChecks() override { m_aCalls << QStringLiteral("menu checks"); }
    void RedrawView() override { m_aCalls << QStringLiteral("redraw"); }
    // Counts nesting instead of noting calls. A depth of 0 after a command shows that each
    // switching on was matched by a switching off, also on the paths that fail.
    void SetWaitCursor(bool bWait) override { m_iWaitDepth += bWait ? 1 : -1; }
    void ShowWelcomeDialog() override { m_aCalls << QStringLiteral("welcome"); }
    int m_iWaitDepth = 0;
};

class InterfaceFiles : public ControllerEnvironment
{
protected:
    InterfaceFiles()
    {
        // The widgets and a current scene are in place before Make() builds the interface. The
        // preferences are adjusted after it, so that the dialogs start in the temporary folder.
        GUI::Interface::SetWidgets(&m_cFileWidgets);
        detail::MakeSceneCurrent(new XScene());
        Make();
        m_pPreferences->defaultkvxdir = Folder();
        ExportCalls().clear();
    }
    ~InterfaceFiles() override
    {
        // The interface goes first, while the scene and the widgets it works with still exist.
        m_pInterface.reset();
        // Deletes whichever scene is current now, not the one made in the constructor, because
        // commands such as NewScene and a successful open replace it.
        delete Kernel()->Scene();
        detail::MakeSceneCurrent(nullptr);
        detail::SetProjectFilesDirectory(QString());
        SetBenchmark(false);
        // m_cFileWidgets dies with this class, before the base class is destroyed, so the base's
        // own widgets are set again here.
        GUI::Interface::SetWidgets(&m_cWidgets);
    }

    QString Folder() const { return m_cFiles.path(); }
    QString File(const QString &sName) const { return m_cFiles.filePath(sName); }
    XScene &Scene() const { return *XScene::Current(); }
    static void SetBenchmark(bool bOn)
    {
        // Copies the current switches, changes one and writes the whole set back, which leaves the
        // others as they were. The setting is process-wide; the destructor turns it off again for
        // the next test.
        detail::StartupSwitches cSwitches = detail::CurrentStartupSwitches();
        cSwitches.m_bBenchmark = bOn;
        detail::SetStartupSwitches(cSwitches);
    }
    // Adds a geometry with one level made from Grid(2, 2). The scene keeps it, and tests use the
    // returned pointer without deleting it.
    XGeometry *AddCube()
    {
        auto *pGeometry = new XGeometry();
        pGeometry->AddLevel(MakeLevel(Grid(2, 2)).release(), false);
        Scene().AddGeometry(pGeometry, nullptr);
        return pGeometry;
    }
    // Reduces the status messages to pairs of text and type, so that a whole sequence can be
    // compared in one expectation with a readable failure.
    std::vector<std::pair<QString, int>> Status() const
    {
        std::vector<std::pair<QString, int>> a;
        for (const auto &c : m_cServices.m_cApplication.m_aStatus)
            a.emplace_back(c.m_sText, c.m_iType);
        return a;
    }
    // Reads the boxes reported through the application service, each as "title: text". The
    // question boxes with buttons are not among them; those are kept in m_cBoxes.
    QStringList BoxTexts() const
    {
        QStringList a;
        for (const auto &c : m_cServices.m_cApplication.m_aMessageBoxes)
            a << c.m_sTitle + QStringLiteral(": ") + c.m_sText;
        return a;
    }
    /// Saves the current scene under the name with the flags; the answer of `SaveScene`.
    bool SaveAs(const QString &sName, bool bBackup = false, bool bCompress = false)
    {
        // Both preferences are set on each call, so the default arguments also switch off a backup
        // or compression left on by an earlier save.
        m_pPreferences->createbackup = bBackup;
        m_pPreferences->compressfiles = bCompress;
        m_cFileDialogs.m_aAnswers.push_back(sName);
        // The argument true asks for a name even when the scene has one, which is why an answer is
        // queued first.
        return m_pInterface->SaveScene(true);
    }
    static void Write(const QString &sPath, const QByteArray &aBytes)
    {
        QFile cFile(sPath);
        // ASSERT_TRUE can stand here because the function returns void. On failure it leaves this
        // helper, while the calling test goes on.
        ASSERT_TRUE(cFile.open(QIODevice::WriteOnly));
        cFile.write(aBytes);
    }
    static QByteArray Read(const QString &sPath)
    {
        QFile cFile(sPath);
        // A file that cannot be opened reads as an empty array, the same as an empty file. Tests
        // that must tell the two apart check for existence separately.
        return cFile.open(QIODevice::ReadOnly) ? cFile.readAll() : QByteArray();
    }

    ServiceFixture m_cServices;
    // The folder is removed with its contents when the fixture dies, so tests need not clean up
    // files they leave in it.
    QTemporaryDir m_cFiles;
    FileWidgets m_cFileWidgets;
    AnsweringBoxes m_cBoxes;
    FileDialogAnswers m_cFileDialogs;
    DialogAnswers m_cDialogs;
};

TEST_F(InterfaceFiles, TheSaveQuestionByAnswer)
{
    // AskSaveModified returns true when the command that asked must stop. That is so after
    // "Cancel" and also after "Save" when the save fails, since going on would lose the changes.
    struct Case
    {
        bool bDirty;
        bool bBenchmark;
        const char *pAnswer;
        bool bSaveFails;
        bool bStops;
        bool bAsked;
    };
    const Case aCases[] = {
        {false, false, "Cancel", false, false, false}, // clean: no box
        {true, true, "Cancel", false, false, false},   // benchmark: no box
        {true, false, "Save", false, false, true},
        {true, false, "Save", true, true, true},
        {true, false, "&Don't save", false, false, true},
        {true, false, "Cancel", false, true, true},
    };
    for (const Case &c : aCases)
    {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(c.bDirty).arg(c.bBenchmark).arg(c.pAnswer).arg(c.bSaveFails).toStdString());
        m_cBoxes.m_aBoxes.clear();
        m_cBoxes.m_sAnswer = QString::fromUtf8(c.pAnswer);
        SetBenchmark(c.bBenchmark);
        // The failing case points into a folder that does not exist, so the file cannot be
        // created. Both names are set beforehand so that "Save" needs no file dialog.
        Scene().SetFileName(c.bSaveFails ? File("missing/folder/s.kvx") : File("s.kvx"));
        Scene().SetDirty(c.bDirty);
        EXPECT_EQ(m_pInterface->AskSaveModified(QStringLiteral("Load Scene")), c.bStops);
        // An assertion and not an expectation, because front() on an empty vector below would be
        // undefined.
        ASSERT_EQ(m_cBoxes.m_aBoxes.empty(), !c.bAsked);
        if (!c.bAsked)
            continue;
        const AnsweringBoxes::Box &cBox = m_cBoxes.m_aBoxes.front();
        EXPECT_EQ(cBox.m_sTitle, "Load Scene");
        EXPECT_EQ(cBox.m_sText, "Scene was modified. Do you wish to save?");
        EXPECT_EQ(cBox.m_aButtons, QStringList({"Save", "&Don't save", "Cancel"}));
        EXPECT_EQ(cBox.m_sDefault, "Save");
        EXPECT_EQ(cBox.m_sEscape, "Cancel");
        EXPECT_EQ(QFileInfo::exists(File("s.kvx")), QString::fromUtf8(c.pAnswer) == "Save" && !c.bSaveFails);
        // Without the removal, the file from a "Save" case would still be there for the next case
        // and spoil its check that nothing was written.
        QFile::remove(File("s.kvx"));
    }
    // A scene never saved asks once it holds a mesh, modified mark or not.
    SetBenchmark(false);
    m_cBoxes.m_sAnswer = QStringLiteral("Cancel");
    Scene().SetFileName(QString());
    Scene().SetDirty(false);
    m_cBoxes.m_aBoxes.clear();
    EXPECT_FALSE(m_pInterface->AskSaveModified(QStringLiteral("New scene")));
    EXPECT_TRUE(m_cBoxes.m_aBoxes.empty()) << "an empty scene has nothing to lose";
    AddCube();
    EXPECT_TRUE(m_pInterface->AskSaveModified(QStringLiteral("New scene")));
    EXPECT_EQ(m_cBoxes.m_aBoxes.size(), 1u);
}

TEST_F(InterfaceFiles, WithoutAUserTheSaveQuestionIsLoggedAndNothingIsSaved)
{
    // Null stands for a run without a user. The presenter it displaces is m_cBoxes, which must be
    // back in place before the fixture is torn down.
    detail::MessageBoxPresenter *pPrevious = detail::InstallMessageBoxPresenter(nullptr);
    LogCapture cLog;
    // With a name set, a save would go through without a dialog. The missing file therefore shows
    // that no save was tried, not that one was cancelled.
    Scene().SetFileName(File("s.kvx"));
    Scene().SetDirty(true);
    // False lets the command go on: with nobody to answer, the question does not block a script.
    EXPECT_FALSE(m_pInterface->AskSaveModified(QStringLiteral("Load Scene")));
    EXPECT_FALSE(QFileInfo::exists(File("s.kvx")));
    EXPECT_TRUE(cLog.Text().contains(QStringLiteral("Load Scene: Scene was modified. Do you wish to save?\n")))
        << cLog.Text().toStdString();
    detail::InstallMessageBoxPresenter(pPrevious);
}

TEST_F(InterfaceFiles, NewSceneReplacesTheSceneUnlessCancelled)
{
    AddCube();
    Scene().SetDirty(true);
    m_cBoxes.m_sAnswer = QStringLiteral("Cancel");
    XScene *pBefore = &Scene();
    EXPECT_FALSE(m_pInterface->NewScene());
    EXPECT_EQ(&Scene(), pBefore);
    EXPECT_EQ(Scene().GeometryCount(), 1u);

    m_cBoxes.m_sAnswer = QStringLiteral("&Don't save");
    RecordedScript cScript;
    // Sets up leftovers that the new scene has to clear: the changed mark and the project folder.
    // Without them the checks at the end would also hold if the command reset nothing.
    m_pInterface->SetSceneChanged(true);
    detail::SetProjectFilesDirectory(File("old.kvx"));
    // Earlier steps of this test have already made widget calls. Clearing the list lets the
    // comparison below cover exactly what this NewScene does, in order.
    m_cFileWidgets.m_aCalls.clear();
    EXPECT_TRUE(m_pInterface->NewScene());
    EXPECT_EQ(cScript.Lines(), QStringList({"newscene"}));
    EXPECT_EQ(Scene().GeometryCount(), 0u);
    EXPECT_GT(Scene().CameraCount(), 0u) << "the default scene has its cameras";
    EXPECT_EQ(Scene().LightCount(), 1u);
    EXPECT_EQ(m_pInterface->ActiveGeometry(), nullptr);
    EXPECT_EQ(m_cFileWidgets.m_aCalls, QStringList({"refresh 1", "refresh 0", "title", "reminder", "redraw", "scene widgets",
                                                     "clear hud", "filters"}));
    EXPECT_EQ(Status().back(), std::make_pair(QStringLiteral("cleared."), 0));
    EXPECT_FALSE(m_pInterface->IsSceneChanged());
    EXPECT_TRUE(Kernel()->ProjectFilesDirectory().isEmpty());
    ASSERT_NE(m_pInterface->UndoBuffer(), nullptr);
    EXPECT_EQ(m_pInterface->UndoBuffer()->CurrentPosition(), 4u);
    EXPECT_EQ(m_pInterface->RedoBuffer()->CurrentPosition(), 4u);
}

TEST_F(InterfaceFiles, NewSceneShowsTheWelcomeDialogOnlyWhenAskedAndNotInBenchmarks)
{
    // Each row is preference, benchmark, expected. The last row has both switches on and shows
    // that benchmark mode wins over the preference. Only the first row spells out std::tuple, from
    // which the type of the others follows.
    for (const auto &[bPreference, bBenchmark, bShown] : {std::tuple{true, false, true}, {false, false, false}, {true, true, false}})
    {
        m_pPreferences->showwelcomedialog = bPreference;
        SetBenchmark(bBenchmark);
        m_cFileWidgets.m_aCalls.clear();
        m_pInterface->Events().Dispatch(GUI::FunctionEvent::Menu, QStringLiteral("New scene"));
        EXPECT_EQ(m_cFileWidgets.m_aCalls.contains(QStringLiteral("welcome")), bShown) << bPreference << bBenchmark;
    }
}

TEST_F(InterfaceFiles, RecentFilesKeepOneEntryPerFileAndTheNewestTen)
{
    GUI::Interface &I = *m_pInterface;
    I.RecentFiles().clear();
    // The path is cleaned before it is compared: "d/x/../a.kvx" and the later "d/a.kvx" are one
    // file. Adding it again moves its entry to the end, so the list reads b, a, with the newest
    // last.
    I.AddRecentFile(QStringLiteral("d/x/../a.kvx"));
    I.AddRecentFile(QStringLiteral("d/b.kvx"));
    I.AddRecentFile(QStringLiteral("d/a.kvx"));
    EXPECT_EQ(I.RecentFiles(), QStringList({"d/b.kvx", "d/a.kvx"}));
    // Two entries plus these eleven make thirteen. The three oldest, d/b, d/a and /f0, fall out,
    // which leaves /f1 to /f10.
    for (int i = 0; i < 11; ++i)
        I.AddRecentFile(QStringLiteral("/f%1.kvx").arg(i));
    ASSERT_EQ(I.RecentFiles().size(), 10);
    EXPECT_EQ(I.RecentFiles().front(), "/f1.kvx");
    // Written into the list directly, since AddRecentFile would not leave a second entry for the
    // same file. The removal must then take out both and report 2.
    I.RecentFiles() << QStringLiteral("/f5.kvx");
    EXPECT_EQ(I.RemoveRecentFile(QStringLiteral("/f5.kvx")), 2);
    EXPECT_EQ(I.RemoveRecentFile(QStringLiteral("/F5.kvx")), 0);
}

TEST_F(InterfaceFiles, TheOpenDialogListsEveryImporterInRegistryOrder)
{
    // No answer is queued, so the dialog is recorded and then counts as cancelled. The scene is
    // still empty, which spares this call the save question.
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(false), QString(), GUI::Interface::ImportKind::File);
    AddCube();
    // An import of UVs is refused before its dialog appears unless a geometry is active, so one
    // has to be set to see the second filter.
    m_pInterface->SetActiveGeometry(Scene().Geometry(0));
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(true), QString(), GUI::Interface::ImportKind::UVs);
    ASSERT_EQ(m_cFileDialogs.m_aShown.size(), 2u);
    const auto &cOpen = m_cFileDialogs.m_aShown[0];
    EXPECT_EQ(cOpen.m_sCaption, "Open file");
    EXPECT_EQ(cOpen.m_sFolder, Folder());
    // The joint entry names the fixed formats first and the importers after them, while the single
    // entries come the other way round. The importers keep their registry order in both.
    EXPECT_EQ(cOpen.m_sFilter, "All Formats (*.kvx *.obj *.bio *.abc *.xyz *.uvx *.pqx);;ABC files (*.abc);;XYZ (*.xyz);;UVX "
                               "files (*.uvx);;PQX files (*.pqx);;Kalvex Scene (*.kvx);;OBJ (*.obj);;Binary Objects (*.bio)");
    const auto &cImport = m_cFileDialogs.m_aShown[1];
    EXPECT_EQ(cImport.m_sCaption, "Import file");
    EXPECT_EQ(cImport.m_sFilter, "All Formats (*.kvx *.obj *.bio *.abc *.xyz *.pqx);;ABC files (*.abc);;XYZ (*.xyz);;PQX "
                                 "files (*.pqx);;Kalvex Scene (*.kvx);;OBJ (*.obj);;Binary Objects (*.bio)");
}

TEST_F(InterfaceFiles, LayerAndUVImportsAreRefusedWithoutASuitableActiveGeometry)
{
    using Kind = GUI::Interface::ImportKind;
    XGeometry *pGeometry = AddCube();
    // Adds a second level, so that the highest and the lowest differ and the case for level 0
    // meshes can be reached.
    ASSERT_TRUE(pGeometry->GetLowestLevel()->MapNextLevel(true));
    struct Case
    {
        Kind eKind;
        bool bActive;
        const char *pLayout;
        bool bHighLevel;
        std::pair<QString, int> cStatus;
        QString sBox;
    };
    // Missing geometry and wrong level are reported in the status line, the PTEX layout in a
    // message box. The last row is active and on the lowest level, so its layout alone causes the
    // refusal.
    const Case aCases[] = {
        {Kind::AsLayer, false, "", false, {"ERROR: An active object is needed for this operation!", 2}, {}},
        {Kind::UVs, false, "", false, {"ERROR: An active object is needed for this operation!", 2}, {}},
        {Kind::UVs, true, "false", true, {"ERROR: This operation can be used only on level 0 meshes!", 2}, {}},
        {Kind::UVs, true, "true", false, {}, "Import UV Error: You cannot import UVs onto a PTEX mesh.  Instead, use Transfer Paint "
                                               "Layers to move the paint layers from this mesh to a mesh with UVs on it."},
    };
    for (const Case &c : aCases)
    {
        m_cServices.m_cApplication.m_aStatus.clear();
        m_cServices.m_cApplication.m_aMessageBoxes.clear();
        m_pInterface->SetActiveGeometry(c.bActive ? pGeometry : nullptr);
        GUI::Interface::SetAttributeByName(pGeometry->GetLowestLevel(), QStringLiteral("isptexuvlayout"), QString::fromLatin1(c.pLayout));
        pGeometry->SetActiveLevel(c.bHighLevel ? pGeometry->GetHighestLevel() : pGeometry->GetLowestLevel());
        m_pInterface->LoadFiles(Scene::LoadData::ByMerge(true), QString(), c.eKind);
        // The refusal comes before the user is asked for a file, not after one was chosen.
        EXPECT_TRUE(m_cFileDialogs.m_aShown.empty());
        if (!c.sBox.isEmpty())
            EXPECT_EQ(BoxTexts(), QStringList{c.sBox});
        else
            EXPECT_EQ(Status(), (std::vector<std::pair<QString, int>>{c.cStatus})) << int(c.eKind) << c.bActive;
    }
}

TEST_F(InterfaceFiles, SavingWritesASiblingAndRenamesIt)
{
    RecordedScript cScript;
    AddCube();
    // No name yet: the dialog is asked; a name without suffix gets ".kvx".
    m_cFileDialogs.m_aAnswers = {File("head")};
    EXPECT_TRUE(m_pInterface->SaveScene(false));
    ASSERT_EQ(m_cFileDialogs.m_aShown.size(), 1u);
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sCaption, "Choose a file");
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sFilter, "Kalvex files (*.kvx)");
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sFolder, Folder());
    EXPECT_TRUE(QFileInfo(File("head.kvx")).isFile());
    // The scene goes to "head.tmp" first and is renamed once complete. A leftover .tmp would mean
    // that the rename did not happen.
    EXPECT_FALSE(QFileInfo::exists(File("head.tmp")));
    EXPECT_EQ(Scene().FileName(), File("head.kvx"));
    EXPECT_EQ(m_pInterface->RecentFiles().back(), File("head.kvx"));
    // The project folder follows from the file name: "head.kvx" gives "head-files/" beside it.
    EXPECT_EQ(Kernel()->ProjectFilesDirectory(), File("head-files/"));
    EXPECT_EQ(m_pPreferences->defaultkvxdir.Value(), File("head.kvx"));
    ASSERT_FALSE(DispatchCalls().empty());
    EXPECT_EQ(DispatchCalls().back().m_sName, "Save textures");

    // A named scene saves without a dialog; with a backup the old file is kept as ".bak".
    const QByteArray aFirst = Read(File("head.kvx"));
    // The second geometry makes the new file differ from the old one. Otherwise the comparisons
    // could not tell whether the backup holds the old or the new content.
    AddCube();
    m_pPreferences->createbackup = true;
    EXPECT_TRUE(m_pInterface->SaveScene(false));
    EXPECT_EQ(m_cFileDialogs.m_aShown.size(), 1u);
    EXPECT_EQ(Read(File("head.bak")), aFirst);
    EXPECT_NE(Read(File("head.kvx")), aFirst);

    // The backup lies beside the file, also in a folder whose name has the suffix.
    ASSERT_TRUE(QDir(Folder()).mkdir(QStringLiteral("d.kvx")));
    // The first save puts the file there and the second, with backup on, moves it aside. Replacing
    // the first ".kvx" in the path instead of the suffix would aim at "d.bak/head.kvx", so the
    // folder's name is the point of this case.
    EXPECT_TRUE(SaveAs(File("d.kvx/head.kvx")));
    EXPECT_TRUE(SaveAs(File("d.kvx/head.kvx"), true));
    EXPECT_TRUE(QFileInfo(File("d.kvx/head.bak")).isFile());
    EXPECT_TRUE(cScript.Lines().contains(QStringLiteral("savekvx \"%1\"").arg(File("d.kvx/head.kvx"))));
}

TEST_F(InterfaceFiles, TheTexturesAreWrittenUnderTheNameTheSaveIsWriting)
{
    // What "Save textures" sees when it runs, as "current file | scene's own file": it writes
    // nothing without a current file, and writes every tile when the two differ.
    QStringList aSeen;
    // Stands in for the command and notes both names at the moment it runs; after SaveScene
    // returns, the two would already agree.
    DispatchAction() = [&aSeen](GUI::Interface &, int, const QString &sName) {
        if (sName == QLatin1String("Save textures"))
            aSeen << QFileInfo(GUI::FileWindowRoutes::Current().CurrentFileName()).fileName() + QStringLiteral(" | ") +
                         QFileInfo(kalvex::Kernel()->Scene()->FileName()).fileName();
    };
    AddCube();
    EXPECT_TRUE(SaveAs(File("first.kvx")));
    EXPECT_TRUE(SaveAs(File("second.kvx")));
    EXPECT_TRUE(m_pInterface->SaveScene(false));
    // The action holds a reference to the local aSeen and must be taken out before the test
    // returns.
    DispatchAction() = nullptr;
    // The first save has no scene name yet. The second runs with "second.kvx" as current while the
    // scene is still called "first.kvx", so the scene takes its new name after the textures are
    // written. A plain save sees equal names.
    EXPECT_EQ(aSeen, (QStringList{"first.kvx | ", "second.kvx | first.kvx", "second.kvx | second.kvx"}));
    EXPECT_EQ(GUI::FileWindowRoutes::Current().CurrentFileName(), File("second.kvx"));
}

TEST_F(InterfaceFiles, TheSaveDialogRefusesOtherSuffixesAndCancelSavesNothing)
{
    AddCube();
    // The suffix check is case-sensitive: "a.KVX" is refused and the dialog returns. The empty
    // second answer cancels it, which makes SaveScene return false.
    m_cFileDialogs.m_aAnswers = {File("a.KVX"), QString()};
    EXPECT_FALSE(m_pInterface->SaveScene(true));
    EXPECT_EQ(m_cFileDialogs.m_aShown.size(), 2u) << "asked again after the refusal";
    EXPECT_EQ(BoxTexts(), QStringList{"Error: File extension must be kvx"});
    EXPECT_EQ(m_cServices.m_cApplication.m_aMessageBoxes[0].m_eType, Kernel::mtWarning);
    EXPECT_TRUE(QDir(Folder()).entryList(QDir::Files).isEmpty());
}

TEST_F(InterfaceFiles, AFailedRenameKeepsTheTemporaryFileAndTheOldName)
{
    AddCube();
    // A first good save gives the scene, the project folder and the recent files a state that the
    // failed save must leave alone.
    EXPECT_TRUE(SaveAs(File("first.kvx")));
    // A folder with content in the way: nothing can be renamed over it.
    ASSERT_TRUE(QDir(Folder()).mkpath(QStringLiteral("x.kvx/inside")));
    m_cFileWidgets.m_aCalls.clear();
    EXPECT_FALSE(SaveAs(File("x.kvx")));
    // The data is not thrown away when the rename fails: it stays beside the target, and the
    // message tells the user so.
    EXPECT_TRUE(QFileInfo(File("x.tmp")).isFile());
    EXPECT_EQ(BoxTexts().back(), kalvex::ApplicationTitle() + ": Could not overwrite file. The scene is saved as a .tmp file.");
    EXPECT_EQ(Scene().FileName(), File("first.kvx"));
    EXPECT_EQ(Kernel()->ProjectFilesDirectory(), File("first-files/"));
    EXPECT_EQ(m_pInterface->RecentFiles().back(), File("first.kvx"));
    EXPECT_FALSE(m_cFileWidgets.m_aCalls.contains(QStringLiteral("title")));
}

TEST_F(InterfaceFiles, ACompressedSceneIsAZipOfOneEntryAndOpensAgain)
{
    AddCube();
    EXPECT_TRUE(SaveAs(File("a.kvx"), true, true));
    ArchiveFile cArchive;
    ASSERT_TRUE(cArchive.Open(File("a.kvx")));
    EXPECT_EQ(cArchive.EntryName(0), "a.kvx");
    // A null name marks the position past the last entry, so this proves that the archive holds
    // one entry.
    EXPECT_TRUE(cArchive.EntryName(1).isNull());
    cArchive.Close();

    // Opening reads the entry from a private folder that is gone afterwards.
    Scene().SetDirty(false);
    // The given name matters here: the file dialog is not needed, and the archive is recognised
    // from a file that carries the ordinary .kvx suffix.
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(false), File("a.kvx"), GUI::Interface::ImportKind::File);
    EXPECT_TRUE(BoxTexts().isEmpty()) << BoxTexts().join('\n').toStdString();
    EXPECT_EQ(Scene().GeometryCount(), 1u);
    EXPECT_EQ(Scene().FileName(), File("a.kvx"));
    EXPECT_EQ(m_pInterface->ActiveGeometry(), Scene().Geometry(0));
    // Extraction uses a folder whose name starts with "kvx-" under the temporary path. None may be
    // left after the load.
    EXPECT_TRUE(QDir(m_pPreferences->temppath.Value()).entryList({"kvx-*"}, QDir::AllEntries).isEmpty());
    EXPECT_EQ(m_cFileWidgets.m_iWaitDepth, 0);
    // Opening a scene leaves nothing to undo or redo.
    EXPECT_TRUE(m_pInterface->UndoBuffer()->IsEmpty());
    EXPECT_TRUE(m_pInterface->RedoBuffer()->IsEmpty());
}

TEST_F(InterfaceFiles, AMergedSceneFileNeverBringsItsCameras)
{
    // Replaces the fixture's plain scene with one that has cameras. With none in the file, the
    // check that merging adds none would hold for any code.
    XScene::CreateScene(true);
    AddCube();
    ASSERT_TRUE(SaveAs(File("cams.kvx")));
    const unsigned iCameras = Scene().CameraCount();
    ASSERT_GT(iCameras, 0u);
    // Kept in a variable because the command changes it: the last expectation reads back from this
    // same object that cameras were excluded.
    Scene::LoadData cData(true, -1, 0);
    m_pInterface->LoadFiles(cData, File("cams.kvx"), GUI::Interface::ImportKind::File);
    EXPECT_EQ(Scene().GeometryCount(), 2u);
    EXPECT_EQ(Scene().CameraCount(), iCameras);
    EXPECT_FALSE(cData.IncludeCameras());
}

TEST_F(InterfaceFiles, AFailedOpenLeavesTheDefaultSceneAndAsksAgain)
{
    // A stream file that holds no scene: it opens, but the scene's load refuses it.
    {
        // The block ends the stream object's life before the file is opened again through the
        // interface. The unique pointer owns the node; the cast only gives access to the stream's
        // functions.
        std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Stream::StaticClass()));
        auto *pStream = dynamic_cast<Stream *>(pNode.get());
        ASSERT_NE(pStream, nullptr);
        pStream->Open(File("empty.kvx"), true);
        // Writes the preferences object, which is a valid stream object but no scene. The file can
        // thus be read as a stream and fails in the later step that looks for the scene.
        pStream->WritePointer(m_pPreferences.get());
        ASSERT_TRUE(pStream->Close());
    }
    // The first answer fails to load and the second, empty one cancels the dialog that comes back.
    // Two dialogs shown therefore mean one retry.
    m_cFileDialogs.m_aAnswers = {File("empty.kvx"), QString()};
    const XScene *pBefore = &Scene();
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(false), QString(), GUI::Interface::ImportKind::File);
    EXPECT_EQ(m_cFileDialogs.m_aShown.size(), 2u) << "the dialog comes again after the failure";
    EXPECT_FALSE(BoxTexts().isEmpty());
    EXPECT_EQ(&Scene(), pBefore) << "the open scene is kept";

    m_cFileDialogs.m_aShown.clear();
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(false), File("empty.kvx"), GUI::Interface::ImportKind::File);
    EXPECT_TRUE(m_cFileDialogs.m_aShown.empty()) << "a given name ends the command";
    EXPECT_FALSE(m_pInterface->OpenFile(File("empty.kvx"), false));
}

// A damaged scene file is refused before anything of the open scene changes: the scene, its
// geometry and the active geometry stay, and the refusal counts as a failed load.
TEST_F(InterfaceFiles, ARefusedSceneFileKeepsTheOpenSceneAsItWas)
{
    XGeometry *pGeometry = AddCube();
    {
        std::unique_ptr<Node> pNode(Kernel()->CreateClassInstance(Stream::StaticClass()));
        auto *pStream = dynamic_cast<Stream *>(pNode.get());
        ASSERT_NE(pStream, nullptr);
        pStream->Open(File("whole.kvx"), true);
        pStream->WritePointer(&Scene());
        ASSERT_TRUE(pStream->Close());
    }
    QByteArray aBytes = Read(File("whole.kvx"));
    // Cutting three bytes off a complete file leaves its beginning intact, so the damage shows up
    // late in reading. That is where a loader that had already replaced the scene would be caught.
    aBytes.chop(3);
    {
        QFile cCut(File("cut.kvx"));
        ASSERT_TRUE(cCut.open(QIODevice::WriteOnly));
        cCut.write(aBytes);
    }
    m_pInterface->SetActiveGeometry(pGeometry);
    // The cube was never saved: the open asks first, and the user goes on.
    m_cBoxes.m_sAnswer = QStringLiteral("&Don't save");
    const XScene *pBefore = &Scene();
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(false), File("cut.kvx"), GUI::Interface::ImportKind::File);
    EXPECT_EQ(&Scene(), pBefore);
    EXPECT_EQ(Scene().GeometryCount(), 1u);
    EXPECT_EQ(m_pInterface->ActiveGeometry(), pGeometry);
    EXPECT_FALSE(m_pInterface->OpenFile(File("cut.kvx"), false));
    EXPECT_EQ(&Scene(), pBefore);
}

// Opening an OBJ file that gives no mesh keeps the open scene, as a refused scene file does;
// one that reads replaces it.
TEST_F(InterfaceFiles, AFailedObjOpenKeepsTheOpenScene)
{
    XGeometry *pGeometry = AddCube();
    m_pInterface->SetActiveGeometry(pGeometry);
    // The cube was never saved: each open asks first, and the user goes on.
    m_cBoxes.m_sAnswer = QStringLiteral("&Don't save");
    Write(File("empty.obj"), QByteArray());
    Write(File("text.obj"), "This is a letter, not a mesh.\n");
    Write(File("nofaces.obj"), "v 0 0 0\nv 1 0 0\n");
    const XScene *pBefore = &Scene();
    // The names stand for four ways to get no mesh: an empty file, text that is not OBJ, vertices
    // without a face, and a file that was never written.
    for (const char *pName : {"empty.obj", "text.obj", "nofaces.obj", "missing.obj"})
    {
        SCOPED_TRACE(pName);
        m_cServices.m_cApplication.m_aMessageBoxes.clear();
        EXPECT_FALSE(m_pInterface->OpenFile(File(QString::fromLatin1(pName)), false));
        EXPECT_EQ(&Scene(), pBefore);
        EXPECT_EQ(Scene().GeometryCount(), 1u);
        EXPECT_EQ(m_pInterface->ActiveGeometry(), pGeometry);
    }
    Write(File("good.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nv 0 1 0\nf 1 2 3 4\n");
    EXPECT_TRUE(m_pInterface->OpenFile(File("good.obj"), false));
    // The count is 1 and not 2 because an open replaces the scene. The one face line with four
    // corners must arrive as a single face, which also shows that the geometry is the new one.
    ASSERT_EQ(Scene().GeometryCount(), 1u);
    auto *pOpened = dynamic_cast<XGeometry *>(Scene().Geometry(0));
    ASSERT_NE(pOpened, nullptr);
    EXPECT_EQ(pOpened->GetActiveLevel()->FaceCount(), 1u);
}

TEST_F(InterfaceFiles, ArchiveEntriesThatLeaveTheFolderAndUnreadableFilesAreRefused)
{
    // Builds the archive with Python's zipfile, which can store an entry under names like these.
    // After "-c", argv[1] is the archive's path and argv[2] the entry's name. The test needs
    // python3 on the search path.
    const QString sScript = QStringLiteral("import sys, zipfile\n"
                                           "with zipfile.ZipFile(sys.argv[1], 'w') as z:\n"
                                           "    z.writestr(sys.argv[2], b'x')\n");
    // A name that climbs out of the folder, an absolute one, and one that denotes a folder and so
    // has no file to read.
    for (const char *pEntry : {"../evil", "/abs", "folder/"})
    {
        SCOPED_TRACE(pEntry);
        const QString sZip = File("evil.kvx");
        QFile::remove(sZip);
        ASSERT_EQ(QProcess::execute(QStringLiteral("python3"), {"-c", sScript, sZip, QString::fromLatin1(pEntry)}), 0);
        m_cServices.m_cApplication.m_aMessageBoxes.clear();
        XScene *pBefore = &Scene();
        // Set on purpose so that the check below can see it released: an open that fails must not
        // leave the modifier key counted as held.
        m_pInterface->SetFirstModifierHeld(true);
        m_pInterface->LoadFiles(Scene::LoadData::ByMerge(false), sZip, GUI::Interface::ImportKind::File);
        EXPECT_EQ(BoxTexts(), QStringList{kalvex::ApplicationTitle() + ": Error opening file"});
        EXPECT_FALSE(m_pInterface->IsFirstModifierHeld());
        EXPECT_EQ(&Scene(), pBefore);
        EXPECT_FALSE(QFileInfo::exists(QDir(m_pPreferences->temppath.Value()).filePath("../evil")));
        EXPECT_TRUE(QDir(m_pPreferences->temppath.Value()).entryList({"kvx-*"}, QDir::AllEntries).isEmpty());
        EXPECT_EQ(m_cFileWidgets.m_iWaitDepth, 0);
    }

    // Neither an archive nor a stream, so it gets the message that names the file instead of the
    // general one expected for the archives above.
    Write(File("text.kvx"), "not a scene");
    m_cServices.m_cApplication.m_aMessageBoxes.clear();
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(false), File("text.kvx"), GUI::Interface::ImportKind::File);
    EXPECT_EQ(BoxTexts(), QStringList{kalvex::ApplicationTitle() + ": Cannot open file: \n" + File("text.kvx") +
                                      "\nIt is not a Kalvex scene file."});
}

TEST_F(InterfaceFiles, AHandOffFileGoesOnlyAfterItsImportSucceeded)
{
    m_pInterface->RecentFiles().clear();
    // The hand-off files are known by their names. The two spellings differ in case, and the
    // second is still treated as one, as its removal after the import shows.
    const QString sFailing = File("Tavrin2Kalvex_1.PQX"), sGood = File("tavrin2KALVEX_2.pqx"), sAfter = File("after.obj");
    Write(sFailing, "no mesh here");
    Write(sGood, "mesh");
    Write(sAfter, "v 0 0 0\nv 1 0 0\nv 1 1 0\nf 1 2 3\n");
    // A value no command here would produce, so that any write to the preference can be seen.
    m_pPreferences->defaultkvxdir = QStringLiteral("/before");
    m_cFileDialogs.m_aAnswers = {sFailing};
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(true), QString(), GUI::Interface::ImportKind::File);
    EXPECT_TRUE(QFileInfo::exists(sFailing)) << "the only copy of the handed-over scene";
    EXPECT_EQ(Scene().GeometryCount(), 0u);

    // Imported: the hand-off file goes; neither it nor a later file of the same command is
    // remembered as the last folder, and only the later one is a recent file.
    m_cFileDialogs.m_aAnswers = {sGood + QLatin1Char('|') + sAfter};
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(true), QString(), GUI::Interface::ImportKind::File);
    EXPECT_FALSE(QFileInfo::exists(sGood));
    EXPECT_EQ(Scene().GeometryCount(), 2u);
    EXPECT_EQ(m_pInterface->RecentFiles(), QStringList{sAfter});
    EXPECT_EQ(m_pPreferences->defaultkvxdir.Value(), "/before");
}

TEST_F(InterfaceFiles, LayerImportsRecordTheirFilesAndCancelledOptionsEndTheCommand)
{
    RecordedScript cScript;
    XGeometry *pGeometry = AddCube();
    m_pInterface->SetActiveGeometry(pGeometry);
    // The rejected options dialog ends the command before its script line is written, so a replay
    // never contains a cancelled import.
    m_cDialogs.m_bAccept = false;
    m_cFileDialogs.m_aAnswers = {File("layer.obj")};
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(true), QString(), GUI::Interface::ImportKind::AsLayer);
    EXPECT_EQ(m_cDialogs.m_aTitles, QStringList{"Import Options"});
    EXPECT_TRUE(cScript.Lines().isEmpty());

    // In benchmark mode the options are not asked.
    SetBenchmark(true);
    // The active geometry is set anew before each import, as both kinds are refused without one
    // and the preceding command may have changed it.
    m_pInterface->SetActiveGeometry(pGeometry);
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(true), File("layer.obj"), GUI::Interface::ImportKind::AsLayer);
    m_pInterface->SetActiveGeometry(pGeometry);
    m_pInterface->LoadFiles(Scene::LoadData::ByMerge(true), File("sub/uv.obj"), GUI::Interface::ImportKind::UVs);
    EXPECT_EQ(m_cDialogs.m_aTitles.size(), 1);
    // The layer import records the path it was given. The UV import keeps just the file name and
    // puts it below the test data variable, so "sub/uv.obj" becomes
    // "${KALVEX_TEST_DATA_PATH}/TestData/uv.obj".
    EXPECT_EQ(cScript.Lines(), QStringList({QStringLiteral("importaslayer \"%1\"").arg(File("layer.obj")),
                                            "importUV \"${KALVEX_TEST_DATA_PATH}/TestData/uv.obj\""}));
}

TEST_F(InterfaceFiles, ExportRefusalsAndTheFilterOfTheExporters)
{
    m_pInterface->ExportCommand(false);
    EXPECT_EQ(Status().back(), std::make_pair(QStringLiteral("ERROR: No objects in the scene."), 0));
    XGeometry *pGeometry = AddCube();
    // A geometry alone is not enough: the export works on selected faces, and the refusal comes
    // before any file dialog.
    m_pInterface->ExportCommand(false);
    EXPECT_EQ(Status().back(), std::make_pair(QStringLiteral("ERROR: Nothing is selected!"), 2));
    EXPECT_TRUE(m_cFileDialogs.m_aShown.empty());

    pGeometry->GetLowestLevel()->SetFaceSelected(1, true, true, true);
    RecordedScript cScript;
    m_cFileDialogs.m_aAnswers = {File("out.stl")};
    m_cFileDialogs.m_sChosenFilter = QStringLiteral("STL (*.stl)");
    m_pInterface->ExportCommand(false);
    ASSERT_EQ(m_cFileDialogs.m_aShown.size(), 1u);
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sCaption, "Choose a file");
    // Compares the end of the filter only, because other registered exporters may stand before the
    // fakes.
    EXPECT_TRUE(m_cFileDialogs.m_aShown[0].m_sFilter.endsWith("STL (*.stl);;PLY (*.ply);;Object files(*.obj);;Kalvex files(*.kvx)"))
        << m_cFileDialogs.m_aShown[0].m_sFilter.toStdString();
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sSelectedFilter, "Orvantis Pqx (*.pqx)");
    EXPECT_EQ(m_pPreferences->exportfilter.Value(), "STL (*.stl)");
    EXPECT_EQ(m_pPreferences->defaultobjdir.Value(), File("out.stl"));
    EXPECT_EQ(cScript.Lines(), QStringList{QStringLiteral("exportfile \"%1\" ").arg(File("out.stl"))});
    // The order is the contract between the command and an exporter: first the number of meshes,
    // then each mesh by index, then the export with the file and the filter the user chose.
    EXPECT_EQ(ExportCalls(), QStringList({"count 1", "mesh 0", "export out.stl STL (*.stl)"}));

    // Texture baking puts the binary format first and refuses scene files.
    m_cFileDialogs.m_aAnswers = {File("bake.kvx")};
    m_pInterface->ExportCommand(true);
    // Index 1 because the list was not cleared: entry 0 belongs to the export above.
    EXPECT_TRUE(m_cFileDialogs.m_aShown[1].m_sFilter.startsWith("Binary Objects (*.bio);;"));
    EXPECT_EQ(Status().back(), std::make_pair(QStringLiteral("To export as .kvx please choose Export Selection function"), 2));
    EXPECT_TRUE(m_cDialogs.m_aTitles.isEmpty());
}

TEST_F(InterfaceFiles, TextureBakingWritesTheLevelsOfEveryGeometryWithSelectedFacesIntoOneFile)
{
    for (int i = 0; i < 3; ++i)
        AddCube();
    // Selects one face each in the first and the third geometry and leaves the one between without
    // a selection, so that it must be skipped.
    Scene().Geometry(0)->LowestLevel()->SetFaceSelected(0, true, true, true);
    Scene().Geometry(2)->LowestLevel()->SetFaceSelected(3, true, true, true);
    // Adds up all faces of the two levels, not the selected ones: a selected face picks its
    // geometry, and the level is then written whole.
    const unsigned iFaces = Scene().Geometry(0)->LowestLevel()->FaceCount() + Scene().Geometry(2)->LowestLevel()->FaceCount();

    m_cDialogs.m_bAccept = false;
    m_cFileDialogs.m_aAnswers = {File("bake.obj")};
    m_pInterface->ExportCommand(true);
    EXPECT_EQ(m_cDialogs.m_aTitles, QStringList{"Export Options"});
    EXPECT_FALSE(QFileInfo::exists(File("bake.obj")));

    m_cDialogs.m_bAccept = true;
    m_cDialogs.m_fTouch = [](QDialog &cDialog) {
        for (QAbstractButton *pButton : cDialog.findChildren<QAbstractButton *>())
        {
            if (pButton->text() == "Export UVs")
            {
                // A failed check is reported but does not stop the dialog, which is accepted
                // through m_bAccept afterwards.
                EXPECT_TRUE(pButton->isChecked());
            }
        }
    };
    m_cFileDialogs.m_aAnswers = {File("bake.obj")};
    m_pInterface->ExportCommand(true);
    // Both geometries' faces are in the file, the first one's not written over by the second.
    EXPECT_EQ(unsigned(Read(File("bake.obj")).count("\nf ")), iFaces);
}

TEST_F(InterfaceFiles, ExportSelectionWithoutSelectedFacesWritesNothingAndSaysSo)
{
    AddCube();
    for (const char *pName : {"none.obj", "none.stl"})
    {
        SCOPED_TRACE(pName);
        m_pInterface->ExportSelection(File(pName), QString());
        EXPECT_FALSE(QFileInfo::exists(File(pName)));
        // The texts pile up over both rounds, so they are searched for the file's own name instead
        // of being compared as a whole.
        EXPECT_TRUE(BoxTexts().join('\n').contains(QStringLiteral("Nothing to export to %1").arg(File(pName))));
    }
    EXPECT_TRUE(ExportCalls().isEmpty());
}

TEST_F(InterfaceFiles, ExportSelectionFallsBackToSceneAndObjFiles)
{
    XGeometry *pGeometry = AddCube();
    pGeometry->GetLowestLevel()->SetFaceSelected(0, true, true, true);
    m_pInterface->ExportSelection(File("sel.obj"), QString());
    EXPECT_TRUE(Read(File("sel.obj")).contains("\nf "));
    // Name and modified mark are set so that an export which went through the ordinary save would
    // show: it would rename the scene or clear the mark.
    Scene().SetFileName(File("whole.kvx"));
    Scene().SetDirty(true);
    m_pInterface->ExportSelection(File("sel.kvx"), QString());
    EXPECT_TRUE(QFileInfo(File("sel.kvx")).isFile());
    EXPECT_EQ(Scene().FileName(), File("whole.kvx")) << "an export is no save of the scene";
    EXPECT_TRUE(Scene().Dirty());
    m_pInterface->ExportSelection(File("sel.dxf"), QString());
    EXPECT_EQ(Status().back(), std::make_pair(QStringLiteral("Incorrect file type for Export Selection"), 2));
    EXPECT_TRUE(ExportCalls().isEmpty()) << "the fake exporters take only their own suffix";
}

// --- Screen images ---

/// A 2 × 2 picture of one colour, or null.
Image *s_pNextRender = nullptr;
/// The size of the last render asked for.
QSize s_cRenderSize;
Image *FakeRender(int iWidth, int iHeight)
{
    s_cRenderSize = QSize(iWidth, iHeight);
    // Hands the picture to the caller once and leaves null behind. A later render without a new
    // picture therefore fails, which the tests use as the case of no image.
    return std::exchange(s_pNextRender, nullptr);
}

// The caller receives a new object. In these tests it is parked in s_pNextRender until the command
// under test takes it.
Image *MakePicture(QRgb cColour)
{
    QImage cPicture(2, 2, QImage::Format_RGBA8888);
    cPicture.fill(QColor::fromRgba(cColour));
    auto *pImage = dynamic_cast<Image *>(Kernel()->CreateClassInstance(Image::StaticClass()));
    pImage->ConvertFromQImage(cPicture);
    return pImage;
}

TEST_F(InterfaceFiles, ScreenImagesTakeAnImageSuffixAndAreRecorded)
{
    GUI::Interface::SceneRenderer fPrevious = GUI::Interface::SetSceneRenderer(&FakeRender);
    RecordedScript cScript;
    struct Case
    {
        const char *pName;
        const char *pWritten;
    };
    // An image suffix is accepted in any case and kept as typed. "gif" is not among the accepted
    // ones, so ".png" is appended to the whole name and does not replace the suffix.
    for (const Case &c : {Case{"a.JPG", "a.JPG"}, Case{"shot.gif", "shot.gif.png"}, Case{"shot", "shot.png"}})
    {
        s_pNextRender = MakePicture(qRgba(200, 100, 50, 128));
        m_cFileWidgets.m_aHUD.clear();
        m_pInterface->SaveHiResScreenImage(File(c.pName), 640, 480, false, false);
        EXPECT_TRUE(QFileInfo(File(c.pWritten)).isFile()) << c.pName;
        ASSERT_FALSE(m_cFileWidgets.m_aHUD.empty());
        EXPECT_TRUE(m_cFileWidgets.m_aHUD.back().m_sHtml.contains("Image saved"));
    }
    EXPECT_EQ(cScript.Lines().back(), QStringLiteral("savehiresscreenimage 640 480 \"%1\" 0 0").arg(File("shot.png")));
    // Opaque: alpha 255 everywhere.
    EXPECT_EQ(qAlpha(QImage(File("shot.png")).pixel(1, 1)), 255);

    // Transparent: the colours are premultiplied by their alpha.
    s_pNextRender = MakePicture(qRgba(200, 100, 50, 128));
    m_pInterface->SaveHiResScreenImage(File("clear.png"), 640, 480, true, false);
    const QImage cClear = QImage(File("clear.png")).convertToFormat(QImage::Format_RGBA8888);
    // Each colour is multiplied by 128/255: 200 gives 100, 100 gives 50 and 50 gives 25, while the
    // alpha stays 128.
    EXPECT_EQ(cClear.pixel(0, 0), qRgba(100, 50, 25, 128));
    EXPECT_EQ(cScript.Lines().back(), QStringLiteral("savehiresscreenimage 640 480 \"%1\" 1 0").arg(File("clear.png")));

    // No render, an empty size or one beyond the free memory: nothing is written or recorded.
    const int iLines = int(cScript.Lines().size());
    // The picture was used up by the save before, so the first pair fails for want of a render.
    // The last pair asks for 2^60 pixels, a number that would overflow 32 bits; a check made in
    // int could let it pass.
    for (const auto &[iWidth, iHeight] : {std::pair{640, 480}, {0, 480}, {640, -1}, {1 << 30, 1 << 30}})
    {
        m_cFileWidgets.m_aHUD.clear();
        m_pInterface->SaveHiResScreenImage(File("none.png"), iWidth, iHeight, false, false);
        ASSERT_EQ(m_cFileWidgets.m_aHUD.size(), 1u);
        EXPECT_TRUE(m_cFileWidgets.m_aHUD[0].m_sHtml.contains("Save screen image failed (2)."));
    }
    EXPECT_EQ(cScript.Lines().size(), iLines);
    EXPECT_FALSE(QFileInfo::exists(File("none.png")));

    // A file that cannot be written.
    s_pNextRender = MakePicture(qRgba(1, 2, 3, 4));
    m_cFileWidgets.m_aHUD.clear();
    // The render succeeds here and writing fails, because the folder does not exist. The user sees
    // code 0 instead of the 2 given when there is no picture.
    m_pInterface->SaveHiResScreenImage(File("missing/x.png"), 640, 480, false, false);
    EXPECT_TRUE(m_cFileWidgets.m_aHUD.back().m_sHtml.contains("Save screen image failed (0)."));
    EXPECT_EQ(m_cFileWidgets.m_iWaitDepth, 0);
    GUI::Interface::SetSceneRenderer(fPrevious);
}

TEST_F(InterfaceFiles, BenchmarkScreenImagesGoIntoTheBenchmarkFolder)
{
    GUI::Interface::SceneRenderer fPrevious = GUI::Interface::SetSceneRenderer(&FakeRender);
    // A working copy of the options, with the old folder kept aside, because they are process-wide
    // and have to be put back at the end.
    detail::StartupOptions cOptions = detail::CurrentStartupOptions();
    const QString sPreviousFolder = cOptions.benchmarkFolder;
    cOptions.benchmarkFolder = Folder();
    detail::SetStartupOptions(cOptions);
    SetBenchmark(true);
    RecordedScript cScript;
    s_pNextRender = MakePicture(qRgba(1, 2, 3, 255));
    // Of the given path only the file name counts in benchmark mode. The image lands in the
    // benchmark folder, and the script records that place, not "/x/y/shot.png".
    m_pInterface->SaveHiResScreenImage(QStringLiteral("/x/y/shot.png"), 640, 480, false, false);
    EXPECT_TRUE(QFileInfo(File("shot.png")).isFile());
    EXPECT_EQ(cScript.Lines(), QStringList{QStringLiteral("savehiresscreenimage 640 480 \"%1\" 0 0").arg(File("shot.png"))});
    EXPECT_TRUE(m_cFileWidgets.m_aHUD.back().m_sHtml.contains("The image has been saved<br>in the benchmark folder."));
    cOptions = detail::CurrentStartupOptions();
    cOptions.benchmarkFolder = sPreviousFolder;
    detail::SetStartupOptions(cOptions);
    GUI::Interface::SetSceneRenderer(fPrevious);
}

TEST_F(InterfaceFiles, TheScreenImageCommandAsksForSizeAndFile)
{
    GUI::Interface::SceneRenderer fPrevious = GUI::Interface::SetSceneRenderer(&FakeRender);
    m_cDialogs.m_fTouch = [](QDialog &cDialog) {
        EXPECT_EQ(cDialog.findChildren<QAbstractButton *>().size() > 0, true);
        bool bSaveButton = false, bTransparency = false;
        for (QAbstractButton *pButton : cDialog.findChildren<QAbstractButton *>())
        {
            bSaveButton = bSaveButton || pButton->text() == "Save Image...";
            bTransparency = bTransparency || pButton->text() == "Save with transparency";
        }
        EXPECT_TRUE(bSaveButton);
        EXPECT_TRUE(bTransparency);
        // The user's size, accepted with the dialog's OK.
        auto *pSize = dynamic_cast<GUI::ScreenImageSizeDialog *>(&cDialog);
        // An assertion inside the lambda leaves only the lambda. The test itself goes on, and the
        // size check further down then fails as well.
        ASSERT_NE(pSize, nullptr);
        const QList<QLineEdit *> aFields = pSize->findChildren<QLineEdit *>();
        ASSERT_EQ(aFields.size(), 2);
        aFields[0]->setText(QStringLiteral("64"));
        aFields[1]->setText(QStringLiteral("48"));
        // The runner merely returns a result and presses nothing, so the dialog's own handler has
        // to be called for the typed 64 and 48 to be taken over.
        pSize->OnOkay();
    };
    // The dialog remembers its values between uses. Forgetting them before and after keeps this
    // test free of earlier sizes and later tests free of this one.
    GUI::ScreenImageSizeDialog::ForgetRememberedValues();
    s_pNextRender = MakePicture(qRgba(1, 2, 3, 255));
    m_pPreferences->defaultsavescreendir = Folder();
    m_cFileDialogs.m_aAnswers = {File("pics/one")};
    // The folder must exist before the command runs, since saving does not create it, as the case
    // "missing/x.png" shows.
    ASSERT_TRUE(QDir(Folder()).mkdir("pics"));
    m_pInterface->SaveScreenImage();
    EXPECT_EQ(m_cDialogs.m_aTitles, QStringList{"Save Screen Image"});
    ASSERT_EQ(m_cFileDialogs.m_aShown.size(), 1u);
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sCaption, "Save Screen Image");
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sFilter, "Images (*.png *.bmp *.tif *.tiff *.jpg *.jpeg)");
    EXPECT_EQ(m_cFileDialogs.m_aShown[0].m_sFolder, Folder());
    // The folder of the chosen file is remembered, not the file itself, so the preference moves
    // from the temporary folder to "pics".
    EXPECT_EQ(m_pPreferences->defaultsavescreendir.Value(), File("pics"));
    EXPECT_TRUE(QFileInfo(File("pics/one.png")).isFile());
    EXPECT_EQ(s_cRenderSize, QSize(64, 48));
    GUI::ScreenImageSizeDialog::ForgetRememberedValues();
    // Frees the picture if the command ended before rendering; otherwise the pointer is already
    // null and the delete does nothing.
    delete std::exchange(s_pNextRender, nullptr);
    GUI::Interface::SetSceneRenderer(fPrevious);
}

} // namespace
} // namespace kalvex::test
