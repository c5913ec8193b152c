/*
 * Exercises the kernel node, through which the program shares its events, file dialogs, message
 * boxes, command recording and custom layer menu items. A file event places a notifier in the
 * kernel's attribute, lets connected listeners read or change it, resets the attribute to null and
 * returns the resulting name. The dialogs send their start folder along the same path before they
 * open. Much of the state is process-wide, including preferences, script stream, dialog functions
 * and menu items, so tests restore what they replace or measure from a starting count.
 */
#include "Error.h"
#include "FileEventNotifier.h"
#include "Interface.h"
#include "Kernel.h"
#include "KeyboardEventNotifier.h"
#include "objectmodel/KernelFileDialogs.h"
#include "objectmodel/KernelState.h"
#include "scene/XRef.h"

#include "support/LogCapture.h"

#include <QtCore/QBuffer>
#include <QtCore/QTextStream>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace kalvex;

namespace {

// Listens to a kernel's file events the way a plug-in does, and may rewrite or refuse them.
class FileListener : public virtual Node
{
public:
    // "class Kernel" is spelled out because the function Kernel() hides the class name. Connecting
    // in the body means the members below already exist if an event arrives at once.
    explicit FileListener(class Kernel &cKernel) : m_cEvent(this, QStringLiteral("file")) { m_cEvent.Connect(cKernel.m_pFileEvent); }

    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        // Connecting and disconnecting raise events on the same attribute, so the value event is
        // picked out here.
        if (&cAttribute != &m_cEvent || eType != etValueChanged)
            return;
        FileEventNotifier *pNotifier = m_cEvent.Value();
        // A null value marks the end of a file event. It is recorded as a word, so tests can check
        // that it arrived and at which point.
        m_aHeard.push_back(pNotifier ? pNotifier->m_sFileName : QStringLiteral("null"));
        if (!pNotifier)
            return;
        m_aTypes.push_back(pNotifier->m_eType);
        // The throw comes after the recording, so a refused event still shows up in the lists.
        if (m_bThrow)
            throw new Error(QStringLiteral("refused"), Error::ecGeneral, "FileListener", __FILE__, __LINE__);
        // Edits the notifier in place. The kernel returns the name it finds there afterwards,
        // which is how a listener redirects a file.
        if (!m_sReplacement.isEmpty())
            pNotifier->m_sFileName = m_sReplacement;
    }

    AttributePointer<FileEventNotifier> m_cEvent;
    std::vector<QString> m_aHeard;
    std::vector<FileEventNotifier::Type> m_aTypes;
    QString m_sReplacement;
    bool m_bThrow = false;
};

// A kernel of its own, to see what the kernel node itself hears.
class ProbeKernel : public kalvex::Kernel
{
public:
    // Records the kernel's own view of its file event attribute, and leaves every other event
    // unrecorded.
    void OnNodeEvent(const Attribute &cAttribute, NodeEventType eType) override
    {
        if (&cAttribute == &m_pFileEvent && eType == etValueChanged)
            m_aHeard.push_back(m_pFileEvent.Value());
    }
    std::vector<FileEventNotifier *> m_aHeard;
};

// Replaces how the kernel shows its file dialogs and records each call.
struct DialogRecorder
{
    struct Call
    {
        QString m_sCaption;
        QString m_sFolder;
        QString m_sFilter;
        QString m_sSelectedFilter;
        // Tells a null filter pointer from one to an empty string; both leave m_sSelectedFilter
        // empty.
        bool m_bSelectedFilter = false;
        QFileDialog::Options m_eOptions;
    };

    // Saves the current dialog functions and replaces them with ones that record their arguments
    // and return fixed results. The table holds plain function pointers, so the lambdas capture
    // nothing and reach the recorder through s_pActive. One recorder at a time may therefore
    // exist.
    DialogRecorder()
    {
        m_cSaved = detail::s_cFileDialogShows;
        s_pActive = this;
        detail::s_cFileDialogShows.m_pOpenFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *pSelected, QFileDialog::Options eOptions) {
            s_pActive->Record(sCaption, sFolder, sFilter, pSelected, eOptions);
            return QStringLiteral("chosen.obj");
        };
        detail::s_cFileDialogShows.m_pOpenFiles = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                     const QString &sFilter, QString *pSelected, QFileDialog::Options eOptions) {
            s_pActive->Record(sCaption, sFolder, sFilter, pSelected, eOptions);
            return QStringList{"a.obj", "b.obj"};
        };
        detail::s_cFileDialogShows.m_pSaveFile = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                    const QString &sFilter, QString *pSelected, QFileDialog::Options eOptions) {
            s_pActive->Record(sCaption, sFolder, sFilter, pSelected, eOptions);
            // Imitates a user picking another filter. Record() has already copied the initial one,
            // so a test can see both.
            if (pSelected)
                *pSelected = QStringLiteral("Images (*.png)");
            return QStringLiteral("saved.png");
        };
        detail::s_cFileDialogShows.m_pExistingDirectory = [](QWidget *, const QString &sCaption, const QString &sFolder,
                                                             QFileDialog::Options eOptions) {
            // A directory dialog has no filter, so empty values fill those fields.
            s_pActive->Record(sCaption, sFolder, QString(), nullptr, eOptions);
            return QStringLiteral("/chosen");
        };
    }
    // Puts the saved functions back, since the installed ones use this object. Preferences are
    // cleared as well, because a test may have set them to a pointer into this recorder.
    ~DialogRecorder()
    {
        detail::s_cFileDialogShows = m_cSaved;
        detail::SetPreferences(nullptr, nullptr);
    }

    void Record(const QString &sCaption, const QString &sFolder, const QString &sFilter, QString *pSelected,
                QFileDialog::Options eOptions)
    {
        // Copies the selected filter by value, before the save function overwrites the string
        // behind the pointer.
        m_aCalls.push_back(Call{sCaption, sFolder, sFilter, pSelected ? *pSelected : QString(), pSelected != nullptr, eOptions});
    }

    static inline DialogRecorder *s_pActive = nullptr;
    detail::FileDialogShows m_cSaved;
    std::vector<Call> m_aCalls;
};

} // namespace

TEST(Kernel, IsOneRegisteredNodeWithItsMembersInOrder)
{
    class Kernel *pKernel = Kernel();
    ASSERT_NE(pKernel, nullptr);
    EXPECT_EQ(pKernel->RuntimeClass(), ClassDesc::ByName("Kernel"));
    EXPECT_EQ(pKernel->RuntimeClass()->DisplayName(), "Kernel");
    EXPECT_EQ(pKernel->RuntimeClass()->Parent(0), Node::StaticClass());
    EXPECT_EQ(pKernel->StringID(), "");

    // Newest first: the gates and the file event in reverse member order, then
    // "nextcommand" and THIS; the five other pointer attributes belong to no node.
    const std::vector<const Attribute *> aExpected{
        &pKernel->m_eSceneReplacing, &pKernel->m_ePaintLayerRemoved, &pKernel->m_ePaintLayerAdded,
        &pKernel->m_eSelectionChanged, &pKernel->m_eStartupComplete, &pKernel->m_pFileEvent,
        &pKernel->m_eUndoRedo, &pKernel->m_eDrawOverlays, &pKernel->m_eMemoryTaskEnd,
        &pKernel->m_eMemoryTaskBegin, &pKernel->m_eObjectTransformed, &pKernel->m_eGeometryRemoving,
        &pKernel->m_eGeometryRemoved, &pKernel->m_eGeometryAdded, &pKernel->m_eSymmetryChanged,
        &pKernel->m_eSceneRendered, &pKernel->m_eStrokeEnd, &pKernel->m_eStrokeBegin,
        &pKernel->m_eSceneDrawn, &pKernel->m_eRedrawBegin, &pKernel->m_sNextCommand,
        &pKernel->ThisAttribute()};
    // The concrete kernel's three named attributes come first, newest first.
    QStringList aConcrete;
    // The loop leaves pFirstOwn on the first attribute after the three concrete ones, and the
    // second walk starts from there. The null check ends it early if the list is shorter.
    const Attribute *pFirstOwn = pKernel->FirstAttribute();
    for (int i = 0; i < 3 && pFirstOwn; ++i, pFirstOwn = pFirstOwn->Next())
        aConcrete << pFirstOwn->Name();
    EXPECT_EQ(aConcrete, QStringList({"meshmenuhotkeyhandler", "stenciltouse", "testfolder"}));
    std::vector<const Attribute *> aListed;
    int iGates = 0;
    for (const Attribute *pAttribute = pFirstOwn; pAttribute; pAttribute = pAttribute->Next())
    {
        aListed.push_back(pAttribute);
        // The expected list has 22 entries. Without the file event, "nextcommand" and THIS, 19
        // gates remain.
        iGates += dynamic_cast<const EventGate *>(pAttribute) != nullptr;
        // Apart from these two the attributes carry no name, so they can be told apart by address
        // but not looked up by name.
        if (pAttribute != &pKernel->m_sNextCommand && pAttribute != &pKernel->ThisAttribute())
        {
            EXPECT_EQ(pAttribute->Name(), "");
        }
    }
    EXPECT_EQ(aListed, aExpected);
    EXPECT_EQ(iGates, 19);
    EXPECT_EQ(pKernel->m_sNextCommand.Name(), "nextcommand");

    const Attribute *aPointers[] = {&pKernel->m_pFileEvent, &pKernel->m_pKeyboardEvent, &pKernel->m_pSelectedNode,
                                    &pKernel->m_pActiveBrush, &pKernel->m_pImportedGeometry, &pKernel->m_pActiveSkeleton};
    for (const Attribute *pPointer : aPointers)
    {
        EXPECT_EQ(pPointer->PointerValue(), nullptr);
        EXPECT_EQ(pPointer->AsString(0), "NULL");
        // Of the six pointer attributes only the file event belongs to the kernel node; the others
        // have a null owner and so are missing from the walk above.
        EXPECT_EQ(pPointer->Owner(), pPointer == &pKernel->m_pFileEvent ? pKernel : nullptr);
    }
    ASSERT_NE(pKernel->XRef(), nullptr);
    EXPECT_TRUE(pKernel->XRef()->IsKindOf(ClassDesc::ByName("XRef")));
}

TEST(Kernel, ConstantsAndMeasurementsBeforeStartUp)
{
    // Pairs each menu constant with its exact text; a changed text fails here.
    const std::pair<const QString *, const char *> aMenus[] = {
        {&Kernel::menuFile, "kKalVexMenuFile"},       {&Kernel::menuEdit, "kKalVexMenuEdit"},
        {&Kernel::menuCreate, "kKalVexMenuCreate"},   {&Kernel::menuCurves, "kKalVexMenuCurves"},
        {&Kernel::menuDisplay, "kKalVexMenuDisplay"}, {&Kernel::menuHelp, "kKalVexMenuHelp"},
        {&Kernel::menuPlugins, "kKalVexMenuPlugins"}, {&Kernel::menuMesh, "kKalVexMenuMesh"},
        {&Kernel::menuRender, "kKalVexMenuRender"},   {&Kernel::menuScripts, "kKalVexMenuScripts"},
        {&Kernel::menuMaps, "kKalVexMenuMaps"},       {&Kernel::menuWindows, "kKalVexMenuWindows"}};
    for (const auto &[pMenu, pText] : aMenus)
        EXPECT_EQ(*pMenu, pText);
    EXPECT_EQ(Kernel()->TotalVideoMemory(), 0);
#ifdef KALVEX_BETA_VERSION
    // The expectation follows the same macro as the build, so the test holds in both
    // configurations.
    EXPECT_TRUE(Kernel()->IsBetaVersion());
#else
    EXPECT_FALSE(Kernel()->IsBetaVersion());
#endif
    EXPECT_FALSE(Kernel()->IsTestModeOn());
    // No main window or preferences exist in this run, so both accessors have to return null and
    // not fail.
    EXPECT_EQ(Kernel()->MainWindow(), nullptr);
    EXPECT_EQ(Kernel()->Preferences(), nullptr);
    // With no better candidate registered, a class is its own preferred descendant.
    EXPECT_EQ(Kernel()->PreferredDescendant(FileEventNotifier::StaticClass()), FileEventNotifier::StaticClass());
    // The caller owns the created node; the smart pointer deletes it through Node.
    std::unique_ptr<Node> pCreated(Kernel()->CreateClassInstance(KeyboardEventNotifier::StaticClass()));
    EXPECT_NE(dynamic_cast<KeyboardEventNotifier *>(pCreated.get()), nullptr);
}

TEST(EventNotifier, RegisteredWithTheirNamesAndMadeOneAtATime)
{
    struct Case
    {
        const ClassDesc *pClass;
        const char *pName;
        const char *pDisplayName;
    };
    for (const Case &cCase : {Case{FileEventNotifier::StaticClass(), "kalvex::FileEventNotifier", "fileinfo"},
                              Case{KeyboardEventNotifier::StaticClass(), "kalvex::KeyboardEventNotifier", "keyboardevent"}})
    {
        EXPECT_EQ(ClassDesc::ByName(cCase.pName), cCase.pClass);
        EXPECT_EQ(cCase.pClass->DisplayName(), cCase.pDisplayName);
        EXPECT_EQ(cCase.pClass->Parent(0), Node::StaticClass());
        EXPECT_EQ(cCase.pClass->Version(), 0);
        EXPECT_EQ(cCase.pClass->FileVersion(), 0);
        for (int iCount : {0, 1})
        {
            // The counter goes up by one for each node constructed, so its difference counts the
            // objects the factory really made, including one it might have made and lost.
            const int iBefore = Node::s_iNextID;
            std::unique_ptr<Node> pNode(cCase.pClass->CreateInstances(iCount));
            ASSERT_NE(pNode, nullptr);
            EXPECT_EQ(pNode->RuntimeClass(), cCase.pClass);
            EXPECT_EQ(Node::s_iNextID, iBefore + 1) << "one object for a count of " << iCount;
        }
    }
    const FileEventNotifier::Type aTypes[] = {FileEventNotifier::ftLoadDialog, FileEventNotifier::ftSaveDialog,
                                              FileEventNotifier::ftReadOpen,   FileEventNotifier::ftReadClosed,
                                              FileEventNotifier::ftWriteOpen,  FileEventNotifier::ftWriteClosed};
    // Pins the numeric values 0 to 5 in this order; inserting a type in the middle would shift the
    // later ones and fail here.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(int(aTypes[i]), i);
    KeyboardEventNotifier cKey;
    cKey.m_iKind = 1;
    cKey.m_iKey = Qt::Key_Escape;
    cKey.m_iModifiers = Qt::ShiftModifier;
    // Copying takes over the key data but gives the new node an ID of its own, so two notifiers
    // can still be told apart.
    KeyboardEventNotifier cCopy(cKey);
    EXPECT_EQ(cCopy.m_iKind, 1);
    EXPECT_EQ(cCopy.m_iKey, int(Qt::Key_Escape));
    EXPECT_EQ(cCopy.m_iModifiers, int(Qt::ShiftModifier));
    EXPECT_NE(cCopy.ID(), cKey.ID());
}

TEST(KernelFileEvent, ListenersMayRewriteTheNameAndTheAttributeEndsNull)
{
    EXPECT_EQ(Kernel()->TriggerFileEvent(FileEventNotifier::ftReadOpen, "a.kvx"), "a.kvx") << "no listener";
    FileListener cListener(*Kernel());
    cListener.m_sReplacement = QStringLiteral("b.kvx");
    EXPECT_EQ(Kernel()->TriggerFileEvent(FileEventNotifier::ftWriteOpen, "a.kvx"), "b.kvx");
    // The notifier exists only while the call runs. If either attribute kept its address, it would
    // point to a destroyed object.
    EXPECT_EQ(Kernel()->m_pFileEvent.Value(), nullptr);
    EXPECT_EQ(cListener.m_cEvent.Value(), nullptr);
    // The listener hears the notifier, then null when it goes.
    EXPECT_EQ(cListener.m_aHeard, std::vector<QString>({"a.kvx", "null"}));
    EXPECT_EQ(cListener.m_aTypes, std::vector<FileEventNotifier::Type>({FileEventNotifier::ftWriteOpen}));
}

TEST(KernelFileEvent, RepeatedCallsNotifyEveryTimeAndTheKernelHearsOnlyTheEnd)
{
    // A separate kernel, so that the test can override what the kernel hears without touching the
    // shared one.
    ProbeKernel cKernel;
    FileListener cListener(cKernel);
    // Both notifiers are locals of the same frame, so they usually share one address.
    cKernel.TriggerFileEvent(FileEventNotifier::ftReadOpen, "one");
    cKernel.TriggerFileEvent(FileEventNotifier::ftReadClosed, "two");
    // Two calls leave four entries: each name is followed by the null that ends its event. The
    // second name must arrive even when its notifier sits at the address of the first.
    EXPECT_EQ(cListener.m_aHeard, std::vector<QString>({"one", "null", "two", "null"}));
    // The kernel's owner side hears the two resets to null but not the notifiers being set.
    EXPECT_EQ(cKernel.m_aHeard, std::vector<FileEventNotifier *>({nullptr, nullptr})) << "the set itself is silent";
}

TEST(KernelFileEvent, AThrowingListenerLeavesTheAttributeNull)
{
    ProbeKernel cKernel;
    FileListener cListener(cKernel);
    // Makes the listener throw from inside the kernel's notification, which tests the way out of
    // TriggerFileEvent by exception.
    cListener.m_bThrow = true;
    try
    {
        cKernel.TriggerFileEvent(FileEventNotifier::ftReadOpen, "a.kvx");
        ADD_FAILURE() << "the listener's error must pass";
    }
    catch (Error *pError)
    {
        EXPECT_EQ(pError->Message(), "refused");
        pError->Discard();
    }
    // The reset to null must happen during unwinding too, because the notifier is destroyed then
    // just as on a normal return.
    EXPECT_EQ(cKernel.m_pFileEvent.Value(), nullptr);
    EXPECT_EQ(cListener.m_cEvent.Value(), nullptr);
    // A further event proves that the failed one left nothing behind: the name arrives, and the
    // null follows it as usual.
    cListener.m_bThrow = false;
    cListener.m_aHeard.clear();
    EXPECT_EQ(cKernel.TriggerFileEvent(FileEventNotifier::ftReadOpen, "c.kvx"), "c.kvx");
    EXPECT_EQ(cListener.m_aHeard, std::vector<QString>({"c.kvx", "null"}));
}

TEST(KernelRecordCommand, WritesOnlyWhileRecordingIntoAnOpenScript)
{
    QBuffer cBuffer;
    cBuffer.open(QIODevice::WriteOnly);
    QTextStream cScript(&cBuffer);
    struct Case
    {
        bool bRecording;
        bool bStream;
        const char *pExpected;
    };
    // The command is written only when recording is on and a stream is set; the first two rows
    // each take away one of these conditions.
    for (const Case &cCase : {Case{false, true, ""}, Case{true, false, ""}, Case{true, true, "menucommand \"Open\"\n"}})
    {
        // Clearing the bytes does not move the device's write position, so seek(0) is needed for
        // the next row to start at the beginning.
        cBuffer.buffer().clear();
        cBuffer.seek(0);
        detail::SetCommandRecording(cCase.bRecording);
        detail::SetScriptStream(cCase.bStream ? &cScript : nullptr);
        Kernel()->RecordCommand(QStringLiteral("menucommand \"Open\""));
        // The text stream holds output back, so without this the buffer could still look empty
        // when it is compared.
        cScript.flush();
        EXPECT_EQ(cBuffer.data(), cCase.pExpected) << cCase.bRecording << cCase.bStream;
    }
    // Both settings outlive the test, and the stream is a local object that the kernel must not
    // keep using.
    detail::SetCommandRecording(false);
    detail::SetScriptStream(nullptr);
}

TEST(KernelRecordCommand, QuotedArgumentsCannotEndTheLineEarly)
{
    const std::pair<const char *, const char *> aCases[] = {
        {"plain", "\"plain\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"C:\\dir\\", "\"C:\\\\dir\\\\\""},
        {"x\" ; quit \"", "\"x\\\" ; quit \\\"\""},
        {"two\nlines", "\"two\\nlines\""}, // a line break would end the script line
    };
    for (const auto &[pText, pQuoted] : aCases)
        EXPECT_EQ(Kernel::QuoteScriptArgument(QString::fromUtf8(pText)), pQuoted) << pText;
}

TEST(KernelFileDialogs, OptionsFollowThePreferenceAndTheOverwriteFlag)
{
    DialogRecorder cRecorder;
    // Static, so the lambda below can read it without a capture and still convert to a plain
    // function pointer.
    static bool s_bUseQt = false;
    // Answers true for this one preference, and only while the flag is on, so asking for another
    // ID yields false.
    auto pLookup = [](const QString &sID) { return sID == QLatin1String("useqtfiledialog") && s_bUseQt; };
    auto *pPreferences = reinterpret_cast<Preferences *>(&cRecorder); // only compared with null
    struct Case
    {
        bool bPreferences;
        bool bUseQt;
        bool bNative;
    };
    // The first row has the flag on but no preferences object, and the native dialog is still
    // expected. Qt's own dialog takes both the object and the preference.
    for (const Case &cCase : {Case{false, true, true}, Case{true, false, true}, Case{true, true, false}})
    {
        s_bUseQt = cCase.bUseQt;
        detail::SetPreferences(cCase.bPreferences ? pPreferences : nullptr, pLookup);
        cRecorder.m_aCalls.clear();
        Kernel()->LoadFileDialog("Open", "/start", "Meshes (*.obj)");
        Kernel()->LoadFilesDialog("Open", "/start", "Meshes (*.obj)");
        Kernel()->GetDirectoryDialog("Folder", "/start");
        Kernel()->SaveFileDialog("Save", "/start", "Images (*.png)", true, nullptr);
        // An ASSERT, because the loop would pass without checking anything if no call had been
        // recorded.
        ASSERT_EQ(cRecorder.m_aCalls.size(), 4u);
        for (const DialogRecorder::Call &cCall : cRecorder.m_aCalls)
        {
            EXPECT_EQ(cCall.m_eOptions.testFlag(QFileDialog::DontUseNativeDialog), !cCase.bNative)
                << cCase.bPreferences << cCase.bUseQt << cCall.m_sCaption.toStdString();
            // The save call above passes true for the overwrite question, so the flag that
            // suppresses it must be absent from all four calls.
            EXPECT_FALSE(cCall.m_eOptions.testFlag(QFileDialog::DontConfirmOverwrite));
            EXPECT_FALSE(cCall.m_eOptions.testFlag(QFileDialog::ShowDirsOnly));
        }
    }
    detail::SetPreferences(nullptr, nullptr);
    cRecorder.m_aCalls.clear();
    // Passing false is what adds DontConfirmOverwrite, so the dialog no longer asks before
    // replacing a file.
    Kernel()->SaveFileDialog("Save", "/start", "Images (*.png)", false, nullptr);
    ASSERT_EQ(cRecorder.m_aCalls.size(), 1u);
    EXPECT_TRUE(cRecorder.m_aCalls[0].m_eOptions.testFlag(QFileDialog::DontConfirmOverwrite));
}

TEST(KernelFileDialogs, StartFolderPassesThroughTheFileEvent)
{
    DialogRecorder cRecorder;
    FileListener cListener(*Kernel());
    // The dialogs put their start folder in the notifier's file name, so this replacement has to
    // turn up as the folder each dialog receives.
    cListener.m_sReplacement = QStringLiteral("/rewritten");
    EXPECT_EQ(Kernel()->LoadFileDialog("Open", "/start", "Meshes (*.obj)"), "chosen.obj");
    EXPECT_EQ(Kernel()->LoadFilesDialog("Open", "/start", "Meshes (*.obj)"), QStringList({"a.obj", "b.obj"}));
    EXPECT_EQ(Kernel()->GetDirectoryDialog("Folder", "/start"), "/chosen");
    EXPECT_EQ(Kernel()->SaveFileDialog("Save", "/start", "Images (*.png)", true, nullptr), "saved.png");
    ASSERT_EQ(cRecorder.m_aCalls.size(), 4u);
    // "/start" went in and "/rewritten" must come out, for all four kinds of dialog.
    for (const DialogRecorder::Call &cCall : cRecorder.m_aCalls)
        EXPECT_EQ(cCall.m_sFolder, "/rewritten") << cCall.m_sCaption.toStdString();
    // Choosing a directory is announced as a load; the save dialog alone uses ftSaveDialog.
    EXPECT_EQ(cListener.m_aTypes, std::vector<FileEventNotifier::Type>({FileEventNotifier::ftLoadDialog,
                                                                        FileEventNotifier::ftLoadDialog,
                                                                        FileEventNotifier::ftLoadDialog,
                                                                        FileEventNotifier::ftSaveDialog}));
    EXPECT_EQ(cRecorder.m_aCalls[0].m_sFilter, "Meshes (*.obj)");
    EXPECT_FALSE(cRecorder.m_aCalls[0].m_bSelectedFilter) << "open dialogs report no filter";
}

TEST(KernelFileDialogs, SelectedFilterStartsTheSaveDialogAndReceivesTheChoice)
{
    DialogRecorder cRecorder;
    Kernel()->SaveFileDialog("Save", "/start", "Scenes (*.kvx);;Images (*.png)", true, nullptr);
    QString sSelected = QStringLiteral("Scenes (*.kvx)");
    // The string works both ways: its content preselects a filter, and after the call it holds the
    // one chosen in the dialog.
    Kernel()->SaveFileDialog("Save", "/start", "Scenes (*.kvx);;Images (*.png)", true, &sSelected);
    ASSERT_EQ(cRecorder.m_aCalls.size(), 2u);
    EXPECT_EQ(cRecorder.m_aCalls[0].m_sSelectedFilter, "") << "starts empty without an argument";
    EXPECT_EQ(cRecorder.m_aCalls[1].m_sSelectedFilter, "Scenes (*.kvx)");
    EXPECT_EQ(sSelected, "Images (*.png)");
}

TEST(KernelFileDialogs, NonInteractiveRunsShowNoDialog)
{
    // This suite has no application object, so every run here is non-interactive.
    test::LogCapture cLog;
    // No recorder is installed here, so the normal dialog functions are in place. The result is
    // empty, as after a cancelled dialog, and the caption goes into the log to tell which request
    // was skipped.
    EXPECT_EQ(Kernel()->LoadFileDialog("Open scene", "/start", "Scenes (*.kvx)"), "");
    EXPECT_EQ(Kernel()->SaveFileDialog("Save scene", "/start", "Scenes (*.kvx)", true, nullptr), "");
    EXPECT_EQ(cLog.Text(), "Open scene: file dialog not shown in a non-interactive run\n"
                           "Save scene: file dialog not shown in a non-interactive run\n");
}

TEST(KernelMessageBox, NonInteractiveRunsLogAndAnswerTheDefault)
{
    test::LogCapture cLog;
    // The last argument is the default answer and comes back unchanged, since nobody can press a
    // button. Without one the result is 0, as the next call shows.
    EXPECT_EQ(Kernel()->MessageBox(Kernel::mtCritical, "Error", "Disk full", 0x14000, 0x4000), 0x4000);
    EXPECT_EQ(Kernel()->MessageBox(Kernel::mtInformation, "Note", "Done"), 0);
    EXPECT_EQ(Kernel()->MessageBox(Kernel::mtQuestion, "Question", "Really?", 0x14000, 0x4000), 0x4000);
    // A value outside the known box types returns 0 and logs nothing, which is why the expected
    // log has three lines for four calls.
    EXPECT_EQ(Kernel()->MessageBox(Kernel::MessageBoxType(4), "Other", "Text"), 0);
    EXPECT_EQ(cLog.Text(), "Error: Disk full\nNote: Done\nQuestion: Really?\n");
}

TEST(KernelLayerMenu, ItemsAreKeptInCallOrderWhateverTheirType)
{
    // The list is shared by the whole process and may already hold items, so positions are counted
    // from its present size.
    const uint32_t iBefore = detail::s_aCustomLayerMenuItems.ItemCount();
    auto pCallback = [] {};
    Kernel()->AddLayerCallbackMenuItem(Interface::lsPaint, "Bake", pCallback);
    // A null callback is accepted and the item is still added.
    Kernel()->AddLayerCallbackMenuItem(Interface::lsSculpt, "Sculpt only", nullptr);
    ASSERT_EQ(detail::s_aCustomLayerMenuItems.ItemCount(), iBefore + 2);
    // The references are taken after both items are in, so growth of the list cannot invalidate
    // them.
    const CustomLayerMenuItem &cFirst = detail::s_aCustomLayerMenuItems[iBefore];
    const CustomLayerMenuItem &cSecond = detail::s_aCustomLayerMenuItems[iBefore + 1];
    // The layer type is stored as a number, 1 for paint and 0 for sculpt. The items keep call
    // order and are not sorted by it.
    EXPECT_EQ(cFirst.m_iType, 1);
    EXPECT_EQ(cFirst.m_sText, "Bake");
    // The cast turns the lambda into the plain function pointer that the item stores, so that the
    // two can be compared.
    EXPECT_EQ(cFirst.m_pCallback, static_cast<void (*)()>(pCallback));
    EXPECT_EQ(cSecond.m_iType, 0);
    EXPECT_EQ(cSecond.m_sText, "Sculpt only");
}
