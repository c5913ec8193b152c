/*
 * Serves the kernel's questions about scene, preferences, memory, recording and test mode largely
 * from process-wide variables, which the setters in detail fill and the kernel's methods read
 * back. The four file dialogs share one path: the start folder is broadcast as a file event, a
 * listener may change it, and the result goes with the computed options to an entry of a
 * replaceable function table. The built-in entries show Qt's dialogs, or log and answer as
 * cancelled when no user is present. Pointers are kept as bare addresses, so whoever sets one must
 * clear it before the object goes.
 */
#include "Kernel.h"

#include "BrushOperation.h"
#include "ClassDesc.h"
#include "Geometry.h"
#include "LogFile.h"
#include "foundation/Interactivity.h"
#include "foundation/StartupOptions.h"
#include "objectmodel/CustomLayerMenuItems.h"
#include "objectmodel/KernelFileDialogs.h"
#include "objectmodel/KernelState.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QTextStream>

namespace kalvex {

namespace detail {
namespace {

// Constant initialisation puts these values in place before any static initialiser runs, so a
// setter called while the library loads is not overwritten later.
constinit XRefFactory s_pXRefFactory = nullptr;
constinit Scene *s_pCurrentScene = nullptr;
constinit long long s_iTotalVideoMemory = 0;
constinit long long s_iVideoMemoryUsage = 0;
constinit bool s_bCommandRecording = false;
constinit bool s_bHighResolutionWarning = true;
constinit QTextStream *s_pScriptStream = nullptr;
constinit Preferences *s_pPreferences = nullptr;
constinit BoolPreferenceLookup s_pBoolPreference = nullptr;

// A dialog in a run without user would wait for ever: say so in the log and answer as if
// the user had cancelled.
bool SkipInNonInteractiveRun(const QString &sCaption)
{
    if (!IsNonInteractive())
        return false;
    utils::LogFile::Log(QStringLiteral("%1: file dialog not shown in a non-interactive run\n").arg(sCaption));
    return true;
}

// A null string is also what Qt returns after a cancel, so callers need only one test.
QString ShowOpenFile(QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                     QString *pSelectedFilter, QFileDialog::Options eOptions)
{
    if (SkipInNonInteractiveRun(sCaption))
        return QString();
    return QFileDialog::getOpenFileName(pParent, sCaption, sFolder, sFilter, pSelectedFilter, eOptions);
}

QStringList ShowOpenFiles(QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                          QString *pSelectedFilter, QFileDialog::Options eOptions)
{
    if (SkipInNonInteractiveRun(sCaption))
        return QStringList();
    return QFileDialog::getOpenFileNames(pParent, sCaption, sFolder, sFilter, pSelectedFilter, eOptions);
}

// A skipped dialog leaves *pSelectedFilter untouched, so SaveFileDialog then hands its caller the
// same filter back.
QString ShowSaveFile(QWidget *pParent, const QString &sCaption, const QString &sFolder, const QString &sFilter,
                     QString *pSelectedFilter, QFileDialog::Options eOptions)
{
    if (SkipInNonInteractiveRun(sCaption))
        return QString();
    return QFileDialog::getSaveFileName(pParent, sCaption, sFolder, sFilter, pSelectedFilter, eOptions);
}

QString ShowExistingDirectory(QWidget *pParent, const QString &sCaption, const QString &sFolder,
                              QFileDialog::Options eOptions)
{
    if (SkipInNonInteractiveRun(sCaption))
        return QString();
    return QFileDialog::getExistingDirectory(pParent, sCaption, sFolder, eOptions);
}

} // namespace

// The kernel calls these entries without a null check, so a replacement must fill all four. It
// stays in force for every later dialog until the old entries are put back.
constinit FileDialogShows s_cFileDialogShows{&ShowOpenFile, &ShowOpenFiles, &ShowSaveFile, &ShowExistingDirectory};

void SetCurrentScene(Scene *pScene)
{
    s_pCurrentScene = pScene;
}

// The constructor asks the factory once, so a factory set later does not reach a kernel that is
// already built.
void SetXRefFactory(XRefFactory pFactory)
{
    s_pXRefFactory = pFactory;
}

void SetTestMode(bool bOn)
{
    // The options are replaced as a whole: starting from the current ones keeps every setting
    // other than the test mode.
    StartupOptions cOptions = CurrentStartupOptions();
    cOptions.testMode = bOn;
    SetStartupOptions(cOptions);
}

void SetTotalVideoMemory(long long iBytes)
{
    s_iTotalVideoMemory = iBytes;
}

void SetCommandRecording(bool bOn)
{
    s_bCommandRecording = bOn;
}

bool IsCommandRecording()
{
    return s_bCommandRecording;
}

void SetHighResolutionWarning(bool bOn)
{
    s_bHighResolutionWarning = bOn;
}

bool HighResolutionWarningOn()
{
    return s_bHighResolutionWarning;
}

void SetScriptStream(QTextStream *pStream)
{
    s_pScriptStream = pStream;
}

// Both pointers are replaced together. If either is null, BoolPreference answers false for every
// identifier.
void SetPreferences(Preferences *pPreferences, BoolPreferenceLookup pLookup)
{
    s_pPreferences = pPreferences;
    s_pBoolPreference = pLookup;
}

bool BoolPreference(const QString &sID)
{
    // The order matters: the lookup is called only after both pointers have proved non-null.
    return s_pPreferences && s_pBoolPreference && s_pBoolPreference(sID);
}

// For example, true without preferences gives no flags: the platform's dialog, with the question
// before overwriting. False with the preference on gives both flags.
QFileDialog::Options FileDialogOptions(bool bConfirmOverwrite)
{
    QFileDialog::Options eOptions;
    if (!bConfirmOverwrite)
        eOptions |= QFileDialog::DontConfirmOverwrite;
    if (BoolPreference(QStringLiteral("useqtfiledialog")))
        eOptions |= QFileDialog::DontUseNativeDialog;
    return eOptions;
}

} // namespace detail

// Five pointers (keyboard event, selected node, active brush, imported geometry, active skeleton)
// are built with null where the other attributes get this kernel. Keep that difference when adding
// or moving entries.
Kernel::Kernel()
    : Node(QString(), QString()), m_pXRef(detail::s_pXRefFactory ? detail::s_pXRefFactory() : nullptr),
      m_sNextCommand(this, QStringLiteral("nextcommand")),
      m_eRedrawBegin(this, QString()), m_eSceneDrawn(this, QString()), m_eStrokeBegin(this, QString()),
      m_eStrokeEnd(this, QString()), m_eSceneRendered(this, QString()), m_eSymmetryChanged(this, QString()),
      m_eGeometryAdded(this, QString()), m_eGeometryRemoved(this, QString()), m_eGeometryRemoving(this, QString()),
      m_eObjectTransformed(this, QString()), m_eMemoryTaskBegin(this, QString()), m_eMemoryTaskEnd(this, QString()),
      m_eDrawOverlays(this, QString()), m_eUndoRedo(this, QString()), m_pFileEvent(this, QString()),
      m_pKeyboardEvent(nullptr, QString()), m_pSelectedNode(nullptr, QString()), m_pActiveBrush(nullptr, QString()),
      m_pImportedGeometry(nullptr, QString()), m_eStartupComplete(this, QString()),
      m_eSelectionChanged(this, QString()), m_ePaintLayerAdded(this, QString()), m_ePaintLayerRemoved(this, QString()),
      m_eSceneReplacing(this, QString()), m_pActiveSkeleton(nullptr, QString())
{
}

// The XRef node stays: it lives for the rest of the process.
Kernel::~Kernel() = default;

// The context string is part of the key under which translations are found. It must stay the same
// here, in the overloads below and in the translation files, or the text comes back untranslated.
QString Kernel::tr(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("kalvex::Kernel", pText, pComment);
}

// The count selects the plural form and replaces %n in the text: "%n layers" with 3 gives "3
// layers" when no translation is found.
QString Kernel::tr(const char *pText, const char *pComment, int iCount)
{
    return QCoreApplication::translate("kalvex::Kernel", pText, pComment, iCount);
}

// Same lookup as tr, because Qt's translate already takes the source text as UTF-8.
QString Kernel::trUtf8(const char *pText, const char *pComment)
{
    return QCoreApplication::translate("kalvex::Kernel", pText, pComment);
}

QString Kernel::trUtf8(const char *pText, const char *pComment, int iCount)
{
    return QCoreApplication::translate("kalvex::Kernel", pText, pComment, iCount);
}

QWidget *Kernel::MainWindow() const
{
    return detail::MainWindow();
}

Scene *Kernel::Scene() const
{
    return detail::s_pCurrentScene;
}

XRef *Kernel::XRef() const
{
    return m_pXRef;
}

Preferences *Kernel::Preferences() const
{
    return detail::s_pPreferences;
}

void Kernel::RecordCommand(const QString &sCommand)
{
    // Both are needed: a command is dropped silently while the flag is off or no stream is set.
    if (!detail::s_bCommandRecording || !detail::s_pScriptStream)
        return;
    *detail::s_pScriptStream << sCommand << '\n';
    // Without the flush the last commands could sit in the stream's buffer and be lost if the
    // process ended abruptly.
    detail::s_pScriptStream->flush();
}

// Builds the quoted form in one pass. The text a"b\c becomes "a\"b\\c", and an empty text becomes
// a pair of quotes. Characters other than line feed, backslash and quote pass unchanged.
QString Kernel::QuoteScriptArgument(const QString &sText)
{
    QString sQuoted;
    // Covers the text and its two quotes; each escape adds one more character, for which the
    // string grows by itself.
    sQuoted.reserve(sText.size() + 2);
    sQuoted += QLatin1Char('"');
    for (const QChar cCharacter : sText)
    {
        // A line break would end the script line: it is written as the two characters \n.
        if (cCharacter == QLatin1Char('\n'))
        {
            sQuoted += QLatin1String("\\n");
            // Skips the escaping below, which is meant for characters of the text and not for the
            // backslash just written.
            continue;
        }
        // The backslash must be escaped too. Otherwise a text holding a backslash followed by the
        // letter n would be written exactly like a line break.
        if (cCharacter == QLatin1Char('\\') || cCharacter == QLatin1Char('"'))
            sQuoted += QLatin1Char('\\');
        sQuoted += cCharacter;
    }
    sQuoted += QLatin1Char('"');
    return sQuoted;
}

// The notifier lives on the stack for one broadcast. Listeners run inside SetValue and may edit
// its file name, so the result is the name as they left it, or sName when none changed it.
QString Kernel::TriggerFileEvent(FileEventNotifier::Type eType, const QString &sName) const
{
    // The broadcast leaves the kernel as it found it (the attribute is null again), so it
    // is a const service although the attribute changes while it runs.
    AttributePointer<FileEventNotifier> &cEvent = const_cast<Kernel *>(this)->m_pFileEvent;
    FileEventNotifier cNotifier;
    cNotifier.m_eType = eType;
    cNotifier.m_sFileName = sName;
    try
    {
        // Silent: the listeners hear it, the kernel does not. Once set, the attribute is a
        // target of the notifier, whose destruction below returns it to null.
        cEvent.SetValue(&cNotifier, Attribute::tfSilent);
    }
    catch (...)
    {
        // A listener threw before the attribute was tied to the notifier: untie it here,
        // or it would keep the address of a destroyed local.
        cEvent.SetValue(nullptr, Attribute::tfSilent);
        throw;
    }
    // The result is built before the notifier is destroyed, so the caller gets a string of its
    // own.
    return cNotifier.m_sFileName;
}

// Only the start folder is broadcast; the file the user picks is returned without a second event.
QString Kernel::LoadFileDialog(const QString &sCaption, const QString &sFolder, const QString &sFilter) const
{
    const QString sStart = TriggerFileEvent(FileEventNotifier::ftLoadDialog, sFolder);
    return detail::s_cFileDialogShows.m_pOpenFile(MainWindow(), sCaption, sStart, sFilter, nullptr,
                                                  detail::FileDialogOptions(true));
}

QStringList Kernel::LoadFilesDialog(const QString &sCaption, const QString &sFolder, const QString &sFilter) const
{
    const QString sStart = TriggerFileEvent(FileEventNotifier::ftLoadDialog, sFolder);
    return detail::s_cFileDialogShows.m_pOpenFiles(MainWindow(), sCaption, sStart, sFilter, nullptr,
                                                   detail::FileDialogOptions(true));
}

// pSelectedFilter works both ways: its text preselects a filter and receives the final one, even
// after a cancel. Test the returned name to learn whether a file was chosen.
QString Kernel::SaveFileDialog(const QString &sCaption, const QString &sFolder, const QString &sFilter,
                               bool bConfirmOverwrite, QString *pSelectedFilter) const
{
    const QString sStart = TriggerFileEvent(FileEventNotifier::ftSaveDialog, sFolder);
    // The local copy gives the dialog a valid address even when the caller passes null.
    QString sSelectedFilter = pSelectedFilter ? *pSelectedFilter : QString();
    const QString sFile = detail::s_cFileDialogShows.m_pSaveFile(MainWindow(), sCaption, sStart, sFilter,
                                                                 &sSelectedFilter,
                                                                 detail::FileDialogOptions(bConfirmOverwrite));
    if (pSelectedFilter)
        *pSelectedFilter = sSelectedFilter;
    return sFile;
}

// Sends the same event type as the load dialogs, so a listener cannot tell from the type that a
// folder is wanted.
QString Kernel::GetDirectoryDialog(const QString &sCaption, const QString &sFolder) const
{
    const QString sStart = TriggerFileEvent(FileEventNotifier::ftLoadDialog, sFolder);
    // Files stay visible beside the folders: only the choice of Qt's own dialog applies.
    return detail::s_cFileDialogShows.m_pExistingDirectory(MainWindow(), sCaption, sStart,
                                                           detail::FileDialogOptions(true));
}

long long Kernel::TotalVideoMemory() const
{
    return detail::s_iTotalVideoMemory;
}

// Takes a signed change, not a total: reporting 4096 and later -4096 brings the sum back to where
// it was. Each release must therefore report the negative of what was added. The method can be
// const because the sum lies outside the kernel object.
void Kernel::ReportVideoMemoryUsage(long long iBytes) const
{
    detail::s_iVideoMemoryUsage += iBytes;
}

long long Kernel::VideoMemoryUsage() const
{
    return detail::s_iVideoMemoryUsage;
}

void Kernel::AddLayerCallbackMenuItem(int iType, const QString &sText, void (*pCallback)())
{
    detail::registerCustomLayerMenuItem(iType, sText, pCallback);
}

// Fixed when this source is compiled; defining the macro only in calling code changes nothing.
bool Kernel::IsBetaVersion() const
{
#ifdef KALVEX_BETA_VERSION
    return true;
#else
    return false;
#endif
}

const ClassDesc *Kernel::PreferredDescendant(const ClassDesc *pBase) const
{
    // The qualification is needed: the bare name would find this method itself and recurse without
    // end.
    return kalvex::PreferredDescendant(pBase);
}

Node *Kernel::CreateClassInstance(const ClassDesc *pBase) const
{
    return kalvex::CreateClassInstance(pBase);
}

void Kernel::Log(const QString &sText) const
{
    utils::LogFile::Log(sText);
}

bool Kernel::IsTestModeOn() const
{
    // Read afresh on each call, so a change through SetTestMode shows at once.
    return detail::CurrentStartupOptions().testMode;
}

} // namespace kalvex
