/*
 * Builds and runs the start window: a column of learning movies, a list of starting meshes and
 * scenes, and the recent files. Buttons in the lists reach their handlers through signal mappers
 * that carry an action or a path, so one slot serves a whole list. Handlers that leave the dialog
 * call an installed replacement action if there is one and otherwise the main window or the
 * community plugin. One dialog is tracked at a time; closing deletes it, and the next
 * `ShowWelcomeDialog` builds a new one that reads preferences and files afresh.
 */
#include "gui/dialogs/WelcomeDialog.h"

#include "Kernel.h"
#include "Preferences.h"
#include "Scene.h"
#include "WebBrowserPlugin.h"
#include "app/Interactivity.h"
#include "app/Kalvex.h"
#include "app/KvxLifeActivation.h"
#include "app/WindowPluginRegistry.h"
#include "foundation/Interactivity.h"
#include "gui/dialogs/MovieLauncher.h"
#include "gui/dialogs/SceneThumbnail.h"
#include "gui/dialogs/WelcomeFileButton.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/HotkeyPresetTable.h"
#include "objectmodel/InterfaceServices.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QPointer>
#include <QtCore/QSignalMapper>
#include <QtGui/QAction>
#include <QtGui/QPixmap>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>

namespace GUI {
namespace {

// Becomes null by itself when the dialog is deleted on close, so a later call never meets a
// dangling pointer.
QPointer<WelcomeDialog> s_pInstance;

const QString s_sLeftAligned = QStringLiteral("QPushButton { text-align: left; }");
const QString s_sCentred = QStringLiteral("QPushButton { text-align: center; }");
constexpr QSize s_cMovieIconSize(85, 35);
constexpr QSize s_cCommunityIconSize(85, 70);
constexpr QSize s_cFileIconSize(64, 64);
constexpr int s_iMinimumListWidth = 200;

// The base name serves both files of a movie, the .mov and the .png beside it; the caption is the
// untranslated source text.
struct LearningMovie
{
    const char *m_pBaseName;
    const char *m_pCaption;
};

// The captions are only marked for translation here; `tr()` translates them when the buttons are
// built, in the same context as the one named in the macro.
constexpr LearningMovie s_aLearningMovies[] = {
    {"1 Mouse Navigate", QT_TRANSLATE_NOOP("GUI::WelcomeDialog", "Navigate the view using a mouse")},
    {"2 Tablet Navigate", QT_TRANSLATE_NOOP("GUI::WelcomeDialog", "Navigate the view using a tablet")},
    {"3 Paint", QT_TRANSLATE_NOOP("GUI::WelcomeDialog", "Start Painting")},
    {"4 Sculpt", QT_TRANSLATE_NOOP("GUI::WelcomeDialog", "Start Sculpting")},
    {"5 Pose", QT_TRANSLATE_NOOP("GUI::WelcomeDialog", "Start Posing")},
};

// Function-local so that it exists on first use, whatever the order in which static objects are
// initialised. An empty entry means the default handling.
WelcomeDialog::Actions &InstalledActions()
{
    static WelcomeDialog::Actions s_cActions;
    return s_cActions;
}

QStringList MovieFolders()
{
    // Entries must end in a slash, because file names are appended to them directly.
    return {QDir::currentPath() + QStringLiteral("/help/LearningMovies/")};
}

QString CommunityIconFile()
{
    return QDir::currentPath() + QStringLiteral("/help/Community/kalvexcommunity.png");
}

QLabel *SectionLabel(const QString &sText, int iPointSize, QWidget *pParent)
{
    auto *pLabel = new QLabel(sText, pParent);
    QFont cFont(QApplication::font().family(), iPointSize);
    cFont.setBold(true);
    pLabel->setFont(cFont);
    pLabel->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return pLabel;
}

QFrame *Line(QFrame::Shape eShape, QWidget *pParent)
{
    auto *pLine = new QFrame(pParent);
    pLine->setFrameShape(eShape);
    return pLine;
}

// Null when the community is unavailable or its plugin is not a `WebBrowserPlugin`; callers use
// that to leave out the community buttons.
kalvex::WebBrowserPlugin *AvailableCommunityBrowser()
{
    if (!Kalvex::IsKvxLifeAvailable())
        return nullptr;
    return dynamic_cast<kalvex::WebBrowserPlugin *>(kalvex::detail::KvxLifePlugin());
}

// A scroll area whose widget holds a vertical list without margins or spacing.
QScrollArea *ListArea(QVBoxLayout *&outList, QWidget *pParent)
{
    auto *pArea = new QScrollArea(pParent);
    // Lets the contents widget follow the width of the area, so the buttons fill the list.
    pArea->setWidgetResizable(true);
    pArea->setFocusPolicy(Qt::NoFocus);
    auto *pContents = new QWidget(pArea);
    outList = new QVBoxLayout(pContents);
    outList->setContentsMargins(0, 0, 0, 0);
    outList->setSpacing(0);
    outList->setAlignment(Qt::AlignTop);
    // The area takes ownership of the contents, and with them of the list layout handed back to
    // the caller.
    pArea->setWidget(pContents);
    return pArea;
}

// The main window's handling, used where no test installed its own.
void CallMainWindow(const std::function<void(Kalvex &)> &fCall)
{
    // Without a main window the call is dropped silently, and the handler goes on to its next
    // step.
    if (Kalvex *pWindow = Kalvex::MainWindow())
        fCall(*pWindow);
}

// Shows a message box through the kernel and returns the button that answers it. The answer for
// the case without a user is a separate argument, so a caller can give the cautious one there
// whatever the default button is.
int PresentBox(int iType, const QString &sTitle, const QString &sText, int iButtons, int iDefault, int iAnswerWithoutUser,
               const QMap<int, QString> &aButtonTexts = {}, int iEscape = 0)
{
    kalvex::detail::KernelBox cBox;
    cBox.m_iType = iType;
    cBox.m_sTitle = sTitle;
    cBox.m_sText = sText;
    cBox.m_iButtons = iButtons;
    cBox.m_iDefaultButton = iDefault;
    cBox.m_aButtonTexts = aButtonTexts;
    cBox.m_iEscapeButton = iEscape;
    cBox.m_iAnswerWithoutUser = iAnswerWithoutUser;
    return kalvex::detail::PresentKernelBox(cBox);
}

// The pointer to member lets one function serve both "do not show again" boxes. Without a
// preferences object nothing is stored.
void SetPreference(kalvex::AttributeInstance<bool> kalvex::Preferences::*pMember, bool bValue)
{
    // Assignment sets the value without a change event.
    if (kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences())
        pPreferences->*pMember = bValue;
}

// A missing preferences object counts as true, so the movies are shown by default.
bool PreferenceOrTrue(kalvex::AttributeInstance<bool> kalvex::Preferences::*pMember)
{
    kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    return !pPreferences || (pPreferences->*pMember).Value();
}

} // namespace

WelcomeDialog::Actions WelcomeDialog::SetActions(Actions cActions)
{
    // The old actions are moved out before the new ones move in, so the caller receives them
    // intact and can install them again later.
    Actions cPrevious = std::move(InstalledActions());
    InstalledActions() = std::move(cActions);
    return cPrevious;
}

WelcomeDialog::WelcomeDialog(QWidget *pParent) : QDialog(pParent, Qt::WindowSystemMenuHint)
{
    setObjectName(QStringLiteral("WelcomeDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Welcome"));

    // The mappers must exist before the columns are built, since `AddBaseMeshes` and
    // `AddRecentFiles` register their buttons with them.
    m_pCreateMapper = new QSignalMapper(this);
    m_pRecentMapper = new QSignalMapper(this);
    m_pDeleteMapper = new QSignalMapper(this);
    connect(m_pCreateMapper, &QSignalMapper::mappedObject, this, &WelcomeDialog::OnCreateButton);
    connect(m_pRecentMapper, &QSignalMapper::mappedObject, this, &WelcomeDialog::OnRecentButton);
    connect(m_pDeleteMapper, &QSignalMapper::mappedObject, this, &WelcomeDialog::OnDeleteBaseMesh);

    // Read once, so the movie column and its check box appear together or not at all. Ticking the
    // box later changes the next dialog, not this one.
    const bool bShowMovies = PreferenceOrTrue(&kalvex::Preferences::showlearningmovies);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(SectionLabel(tr("What do you want to do?"), 16, this));

    auto *pRow = new QHBoxLayout();
    pLayout->addLayout(pRow);
    if (bShowMovies)
    {
        pRow->addWidget(BuildLearningColumn());
        pRow->addWidget(Line(QFrame::VLine, this));
    }
    // The stretch of 1 shares spare width between the two file columns; the movie column has none.
    pRow->addWidget(BuildStartingPointsColumn(), 1);
    pRow->addWidget(Line(QFrame::VLine, this));
    pRow->addWidget(BuildOpenColumn(), 1);

    pLayout->addWidget(Line(QFrame::HLine, this));

    auto *pGrid = new QGridLayout();
    pGrid->setVerticalSpacing(0);
    pLayout->addLayout(pGrid);
    if (bShowMovies)
    {
        auto *pMovieBox = new QCheckBox(tr("Do not show learning movies again"), this);
        pGrid->addWidget(pMovieBox, 0, 0);
        connect(pMovieBox, &QCheckBox::stateChanged, this, &WelcomeDialog::OnDoNotShowMovieAgain);
    }
    auto *pDialogBox = new QCheckBox(tr("Do not show this welcome window again"), this);
    pGrid->addWidget(pDialogBox, 1, 0);
    connect(pDialogBox, &QCheckBox::stateChanged, this, &WelcomeDialog::OnDoNotShowDialogAgain);

    auto *pExit = new QPushButton(tr("Exit Kalvex"), this);
    auto *pClose = new QPushButton(tr("Close"), this);
    // Spans both rows of the grid, beside the two check boxes.
    pGrid->addWidget(pExit, 0, 3, 2, 1, Qt::AlignTop);
    pGrid->addWidget(pClose, 0, 4, 2, 1, Qt::AlignTop);
    connect(pExit, &QPushButton::clicked, this, &WelcomeDialog::OnExit);
    connect(pClose, &QPushButton::clicked, this, &QWidget::close);
    // The larger width and the larger height of the two hints: 80 x 24 and 60 x 24 give both
    // buttons 80 x 24.
    const QSize cButtonSize = pExit->sizeHint().expandedTo(pClose->sizeHint());
    pExit->setFixedSize(cButtonSize);
    pClose->setFixedSize(cButtonSize);

    // Wide enough for the buttons with the scroll bar, which then appears only when needed.
    for (QScrollArea *pArea : std::as_const(m_aScrollAreas))
    {
        // The size hint counts the scroll bar only under this policy, so it has to be set before
        // the hint is read and reset afterwards. A hint of 170 gives a minimum of 200, one of 260
        // stays 260.
        pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
        pArea->setMinimumWidth(std::max(s_iMinimumListWidth, pArea->sizeHint().width()));
        pArea->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    }
}

WelcomeDialog::~WelcomeDialog()
{
    // Clears the pointer before the base classes are torn down, so `Instance()` does not hand out
    // a half-destroyed dialog. A dialog that is not the tracked one leaves the pointer alone.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

WelcomeDialog *WelcomeDialog::Instance()
{
    return s_pInstance;
}

// Lists the movies found on disk, then the tutorial buttons, whose wording and handlers depend on
// whether the community browser is available.
QWidget *WelcomeDialog::BuildLearningColumn()
{
    auto *pColumn = new QWidget(this);
    auto *pLayout = new QVBoxLayout(pColumn);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(SectionLabel(tr("Learn Kalvex"), 12, pColumn));
    pLayout->addWidget(SectionLabel(tr("1-minute Movies"), 10, pColumn));

    auto *pMovies = new QVBoxLayout();
    pMovies->setContentsMargins(0, 0, 0, 0);
    pMovies->setSpacing(0);
    pLayout->addLayout(pMovies);
    auto *pMapper = new QSignalMapper(this);
    connect(pMapper, &QSignalMapper::mappedString, this, &WelcomeDialog::OnLearnButton);
    const QStringList aFolders = MovieFolders();
    for (const LearningMovie &cMovie : s_aLearningMovies)
    {
        const QString sBaseName = QString::fromLatin1(cMovie.m_pBaseName);
        // The first folder that holds the movie wins. A movie found in none gets no button, so a
        // missing help folder leaves the list empty.
        const auto itFolder = std::find_if(aFolders.begin(), aFolders.end(), [&](const QString &sFolder) {
            return QFileInfo::exists(sFolder + sBaseName + QStringLiteral(".mov"));
        });
        if (itFolder == aFolders.end())
            continue;
        auto *pButton = new QPushButton(QStringLiteral("  ") + tr(cMovie.m_pCaption), pColumn);
        pButton->setStyleSheet(s_sLeftAligned);
        pButton->setIcon(QIcon(*itFolder + sBaseName + QStringLiteral(".png")));
        pButton->setIconSize(s_cMovieIconSize);
        pMovies->addWidget(pButton);
        // The mapped string is the full path of the movie, such as the folder followed by "3
        // Paint.mov"; `OnLearnButton` both launches it and searches it for the movie's name.
        pMapper->setMapping(pButton, *itFolder + sBaseName + QStringLiteral(".mov"));
        // `qOverload<>` picks the `map()` without arguments, which finds the mapping by the
        // sender. The button must therefore be connected directly, not through a lambda.
        connect(pButton, &QPushButton::clicked, pMapper, qOverload<>(&QSignalMapper::map));
    }

    // With the browser the tutorial button goes through `onTutorialsClicked`, which also closes
    // the dialog; without it the dialog stays open behind the tutorial.
    const bool bCommunity = AvailableCommunityBrowser() != nullptr;
    pLayout->addWidget(SectionLabel(bCommunity ? tr("First Tutorial") : tr("More"), 10, pColumn));
    auto *pQuickStart = new QPushButton(tr("QuickStart Tutorial..."), pColumn);
    pLayout->addWidget(pQuickStart);
    if (bCommunity)
    {
        pQuickStart->setStyleSheet(s_sCentred);
        connect(pQuickStart, &QPushButton::clicked, this, &WelcomeDialog::onTutorialsClicked);
        pLayout->addWidget(SectionLabel(tr("Video Tutorials"), 10, pColumn));
        auto *pCommunity = new QPushButton(tr("More in the Kalvex Community..."), pColumn);
        pCommunity->setStyleSheet(s_sLeftAligned);
        pCommunity->setIcon(QIcon(CommunityIconFile()));
        pCommunity->setIconSize(s_cCommunityIconSize);
        pLayout->addWidget(pCommunity);
        connect(pCommunity, &QPushButton::clicked, this, &WelcomeDialog::onKvxLifeClicked);
    }
    else
        connect(pQuickStart, &QPushButton::clicked, this, &WelcomeDialog::OnQuickStartButton);
    pLayout->addStretch();
    return pColumn;
}

QWidget *WelcomeDialog::BuildStartingPointsColumn()
{
    auto *pColumn = new QWidget(this);
    auto *pLayout = new QVBoxLayout(pColumn);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(SectionLabel(tr("Start a new sculpture"), 12, pColumn));
    pLayout->addWidget(SectionLabel(tr("Starting points"), 10, pColumn));
    QVBoxLayout *pList = nullptr;
    QScrollArea *pArea = ListArea(pList, pColumn);
    pArea->setObjectName(QStringLiteral("StartingPoints"));
    pLayout->addWidget(pArea, 1);
    // Registered for the width pass at the end of the constructor, which needs the lists already
    // filled.
    m_aScrollAreas << pArea;

    // Meshes first, then scenes.
    AddBaseMeshes(pList, QStringLiteral("*.obj"));
    AddBaseMeshes(pList, QStringLiteral("*.kvx"));
    if (AvailableCommunityBrowser())
    {
        auto *pMore = new QPushButton(tr("More meshes..."), pArea->widget());
        pMore->setIcon(QIcon(CommunityIconFile()));
        pMore->setIconSize(s_cFileIconSize);
        pMore->setStyleSheet(s_sLeftAligned);
        pList->addWidget(pMore);
        connect(pMore, &QPushButton::clicked, this, &WelcomeDialog::onKvxLifeClicked);
    }
    return pColumn;
}

// Adds a button for each usable file matching the filter, wired to two mappers: a click creates
// from the file, the button's delete signal removes it from disk.
void WelcomeDialog::AddBaseMeshes(QVBoxLayout *pList, const QString &sFilter)
{
    // A relative folder, so it is looked up in the current directory of the process.
    QFileInfoList aFiles = QDir(QStringLiteral("Meshes")).entryInfoList({sFilter}, QDir::Files, QDir::Unsorted);
    if (kalvex::WebBrowserPlugin *pBrowser = AvailableCommunityBrowser())
        pBrowser->AddFiles(2, aFiles, sFilter);
    for (const QFileInfo &cFile : std::as_const(aFiles))
    {
        WelcomeFileButton *pButton = createFileButton(cFile, true);
        // Null stands for a scene file whose stream is not valid; it is left out of the list.
        if (!pButton)
            continue;
        pList->addWidget(pButton);
        const QString sPath = cFile.absoluteFilePath();
        // Owned by the dialog and carrying the path as data, which is how the receiver of the
        // create action learns the file.
        auto *pCreate = new QAction(cFile.baseName(), this);
        pCreate->setData(sPath);
        m_pCreateMapper->setMapping(pButton, pCreate);
        connect(pButton, &QPushButton::clicked, m_pCreateMapper, qOverload<>(&QSignalMapper::map));
        // The parent matters here: `OnDeleteBaseMesh` takes the path from the text of the action
        // and the button to hide from its parent.
        auto *pDelete = new QAction(sPath, pButton);
        pDelete->setData(sPath);
        // The same button is a key in both mappers; they do not interfere, as each keeps its own
        // table.
        m_pDeleteMapper->setMapping(pButton, pDelete);
        connect(pButton, &WelcomeFileButton::deleteBaseMesh, m_pDeleteMapper, qOverload<>(&QSignalMapper::map));
    }
}

QWidget *WelcomeDialog::BuildOpenColumn()
{
    auto *pColumn = new QWidget(this);
    auto *pLayout = new QVBoxLayout(pColumn);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->addWidget(SectionLabel(tr("Open a file"), 12, pColumn));
    auto *pOpen = new QPushButton(tr("Open..."), pColumn);
    pLayout->addWidget(pOpen);
    connect(pOpen, &QPushButton::clicked, this, &WelcomeDialog::OnOpen);
    pLayout->addWidget(SectionLabel(tr("Recent files"), 10, pColumn));
    QVBoxLayout *pList = nullptr;
    QScrollArea *pArea = ListArea(pList, pColumn);
    pArea->setObjectName(QStringLiteral("RecentFiles"));
    pLayout->addWidget(pArea, 1);
    m_aScrollAreas << pArea;
    AddRecentFiles(pList);
    return pColumn;
}

void WelcomeDialog::AddRecentFiles(QVBoxLayout *pList)
{
    const QStringList aRecent = kalvex::detail::InterfaceServices::Current().RecentFiles();
    QWidget *pContents = pList->parentWidget();
    // Tests the stored list, before unreadable scenes are skipped.
    if (aRecent.isEmpty())
    {
        pList->addWidget(new QLabel(tr("No recent file."), pContents));
        return;
    }
    // Walks the stored list from its end: a, b, c is shown as c, b, a.
    for (auto itPath = aRecent.crbegin(); itPath != aRecent.crend(); ++itPath)
    {
        const QString &sStored = *itPath;
        const QFileInfo cFile(sStored);
        WelcomeFileButton *pButton = createFileButton(cFile, false);
        if (!pButton)
            continue;
        pList->addWidget(pButton);
        auto *pRecent = new QAction(this);
        // Keeps the path exactly as stored, since `RemoveRecentFile` passes this string back to
        // the service to name the entry.
        pRecent->setData(sStored);
        // Used in both directions: a click finds the action, and `RemoveRecentFile` finds the
        // button from the action.
        m_pRecentMapper->setMapping(pButton, pRecent);
        connect(pButton, &QPushButton::clicked, m_pRecentMapper, qOverload<>(&QSignalMapper::map));
        connect(pButton, &WelcomeFileButton::removeFromList, this, [this, pRecent] { RemoveRecentFile(pRecent); });
    }
}

// Makes a button without a parent; the caller must add it to a layout, which takes it over.
// Returns null only for a .kvx file with an invalid stream. Any other suffix gets a button,
// without an icon if no picture is found.
WelcomeFileButton *WelcomeDialog::createFileButton(const QFileInfo &cFile, bool bBaseMesh)
{
    // Lower case, so that "Head.KVX" is treated like "head.kvx".
    const QString sSuffix = cFile.suffix().toLower();
    QPixmap cIcon;
    if (sSuffix == QLatin1String("kvx"))
    {
        const SceneThumbnail cThumbnail = ReadSceneThumbnail(cFile.absoluteFilePath());
        if (!cThumbnail.m_bValidStream)
            return nullptr;
        // A valid scene without a preview still gets its button, just without an icon.
        if (!cThumbnail.m_aJpeg.isEmpty())
            cIcon.loadFromData(cThumbnail.m_aJpeg, "JPG");
    }
    else if (sSuffix == QLatin1String("obj"))
    {
        const QString sName = cFile.fileName();
        // Cuts at the last dot only: "head.v2.obj" looks for "head.v2_thumb.jpg" in the same
        // folder. The suffix test above guarantees that there is a dot.
        const QString sThumbnail = cFile.dir().filePath(sName.left(sName.lastIndexOf(QLatin1Char('.'))) + QStringLiteral("_thumb.jpg"));
        if (QFileInfo::exists(sThumbnail))
            cIcon.load(sThumbnail);
    }

    auto *pButton = new WelcomeFileButton(bBaseMesh);
    if (!cIcon.isNull())
    {
        pButton->setIcon(QIcon(cIcon));
        pButton->setIconSize(s_cFileIconSize);
    }
    const QString sName = cFile.completeBaseName();
    // Names of starting points are looked up for translation at run time and shown unchanged if
    // there is none. Recent files are the user's own names and are not translated.
    pButton->setText(bBaseMesh ? tr(sName.toUtf8().constData()) : sName);
    pButton->setToolTip(cFile.absoluteFilePath());
    pButton->setStyleSheet(s_sLeftAligned);
    return pButton;
}

// Hands the action to the installed function or the main window, then closes. The action belongs
// to the dialog, so it has to be used before `close()` lets the dialog be deleted.
void WelcomeDialog::OnCreateButton(QObject *pObject)
{
    if (auto *pAction = qobject_cast<QAction *>(pObject))
    {
        if (InstalledActions().m_fCreate)
            InstalledActions().m_fCreate(pAction);
        else
            CallMainWindow([pAction](Kalvex &cWindow) { cWindow.OnCreate(pAction); });
    }
    close();
}

void WelcomeDialog::OnRecentButton(QObject *pObject)
{
    if (auto *pAction = qobject_cast<QAction *>(pObject))
    {
        if (InstalledActions().m_fRecent)
            InstalledActions().m_fRecent(pAction);
        else
            CallMainWindow([pAction](Kalvex &cWindow) { cWindow.OnRecent(pAction); });
    }
    // Runs even if the mapped object was no action, so a click always ends the dialog.
    close();
}

void WelcomeDialog::OnOpen()
{
    if (InstalledActions().m_fOpen)
        InstalledActions().m_fOpen();
    else
        CallMainWindow([](Kalvex &cWindow) {
            // Without an interface nothing is loaded, but the dialog still closes.
            if (GUI::Interface *pInterface = cWindow.Interface())
                pInterface->LoadFiles(kalvex::Scene::LoadData::ByMerge(false), QString(), GUI::Interface::ImportKind::File);
        });
    close();
}

// Starts the movie and leaves the dialog open, so that several can be watched in turn. Movies
// about navigation first ask for confirmation if the hotkeys differ from what they show.
void WelcomeDialog::OnLearnButton(const QString &sLink)
{
    const bool bNavigation = sLink.contains(tr("1 Mouse Navigate"), Qt::CaseInsensitive) ||
                             sLink.contains(tr("2 Tablet Navigate"), Qt::CaseInsensitive);
    const int iPreset = HotkeyPresetTable::Instance().ActivePreset();
    // Presets 0 and 1 pass without a question. With preset 2, "1 Mouse Navigate" asks first while
    // "3 Paint" starts at once.
    if (bNavigation && iPreset != 0 && iPreset != 1)
    {
        const int iAnswer = PresentBox(1, tr("Kalvex"),
                                       tr("This movie demonstrates navigation using Kalvex's default hotkeys. You have changed "
                                          "the default hotkeys, so this movie is no longer correct."),
                                       QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok, QMessageBox::Cancel,
                                       {{QMessageBox::Ok, tr("Watch Movie Anyway")}, {QMessageBox::Cancel, tr("Cancel")}},
                                       QMessageBox::Cancel);
        if (iAnswer != QMessageBox::Ok)
            return;
    }
    const int iCode = LaunchFile(sLink);
    // Tested before the range below, so a missing player gets its own message whatever its code.
    // Codes above `s_iLaunchRefused` count as started and show nothing.
    if (iCode == s_iLaunchNoAssociation)
        PresentBox(3, tr("Movie player not found"),
                   tr("The movie player required to view the learning movies was not found.<br>See the help documentation "
                      "for assistance in playing the learning movies."),
                   QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
    else if (iCode <= s_iLaunchRefused)
        PresentBox(3, tr("Cannot start learning movie"), tr("An unknown error has occured: ") + QString::number(iCode),
                   QMessageBox::Ok, QMessageBox::Ok, QMessageBox::Ok);
}

// Does not close the dialog itself, because it is also called by `onTutorialsClicked`, which does
// so afterwards.
void WelcomeDialog::OnQuickStartButton()
{
    if (InstalledActions().m_fQuickStart)
        InstalledActions().m_fQuickStart();
    else
        CallMainWindow([](Kalvex &cWindow) { cWindow.OnHelpQuickStart(); });
}

void WelcomeDialog::OnDoNotShowMovieAgain(int iState)
{
    // The box asks the opposite of the preference: ticking stores false, clearing the tick stores
    // true again.
    SetPreference(&kalvex::Preferences::showlearningmovies, iState != Qt::Checked);
}

void WelcomeDialog::OnDoNotShowDialogAgain(int iState)
{
    SetPreference(&kalvex::Preferences::showwelcomedialog, iState != Qt::Checked);
}

void WelcomeDialog::OnExit()
{
    if (InstalledActions().m_fQuit)
        InstalledActions().m_fQuit();
    else
        CallMainWindow([](Kalvex &cWindow) { cWindow.Quit(); });
    close();
}

// Deletes the file behind a starting point after a confirmation, and hides its button only once
// the file is really gone.
void WelcomeDialog::OnDeleteBaseMesh(QObject *pObject)
{
    auto *pAction = qobject_cast<QAction *>(pObject);
    if (!pAction)
        return;
    // No is both the default button and the answer without a user, so nothing is deleted unless
    // someone chooses Yes.
    const int iAnswer = PresentBox(2, tr("Delete Model"), tr("Permanently delete this file from disk?"),
                                   QMessageBox::Yes | QMessageBox::No, QMessageBox::No, QMessageBox::No);
    if (iAnswer != QMessageBox::Yes)
        return;
    const QString sPath = pAction->text();
    if (!QFile::remove(sPath))
    {
        PresentBox(3, tr("Delete Model"), tr("Could not delete %1").arg(QDir::toNativeSeparators(sPath)), QMessageBox::Ok,
                   QMessageBox::Ok, QMessageBox::Ok);
        return;
    }
    // Hidden rather than deleted, because the button is the sender of the signal still being
    // handled and owns the action in use here.
    if (auto *pButton = qobject_cast<QWidget *>(pAction->parent()))
        pButton->hide();
}

void WelcomeDialog::onKvxLifeClicked()
{
    // Asked again at the click, as the answer may have changed since the button was built. If so,
    // the dialog stays open.
    if (!Kalvex::IsKvxLifeAvailable())
        return;
    if (InstalledActions().m_fShowCommunity)
        InstalledActions().m_fShowCommunity();
    else
        kalvex::detail::OnActivateKvxLife(kalvex::WebBrowserPlugin::npCommunity);
    close();
}

void WelcomeDialog::onTutorialsClicked()
{
    if (!Kalvex::IsKvxLifeAvailable())
        return;
    OnQuickStartButton();
    close();
}

void WelcomeDialog::RemoveRecentFile(QObject *pObject)
{
    auto *pAction = qobject_cast<QAction *>(pObject);
    if (!pAction)
        return;
    // Only the entry in the list goes; the file itself is not touched.
    kalvex::detail::InterfaceServices::Current().RemoveRecentFile(pAction->data().toString());
    // The reverse lookup works because `AddRecentFiles` mapped the button to this very action.
    if (QWidget *pButton = qobject_cast<QWidget *>(m_pRecentMapper->mapping(pAction)))
        pButton->hide();
}

// Shows the one dialog, creating it if needed, and returns without waiting for an answer even when
// it is modal. Does nothing without a main window.
void ShowWelcomeDialog(bool bModal)
{
    QWidget *pWindow = kalvex::detail::MainWindow();
    if (!pWindow)
        return;
    if (!s_pInstance)
        s_pInstance = new WelcomeDialog(pWindow);
    // Qt applies a change of modality only when a window is shown, so a visible dialog has to be
    // hidden first. With the same modality it is left in place and does not flicker.
    if (s_pInstance->isModal() != bModal)
    {
        s_pInstance->hide();
        s_pInstance->setModal(bModal);
    }
    s_pInstance->show();
    // Brings a dialog that was already open to the front, where `show()` alone would change
    // nothing.
    s_pInstance->activateWindow();
}

} // namespace GUI
