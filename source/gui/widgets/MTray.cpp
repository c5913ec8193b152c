/*
 * Runs a tray of pickable items: it fills the tray from a text file, activates an item when its
 * button is picked, lets the user add, rename and delete items, and writes the file back on
 * destruction. The constructor builds the menu and widgets before loading. LoadTray and AddItem
 * both go through InsertItem, and slotInsertNewItem connects each button the list reports to the
 * slots, which find it again through sender(). The list widget keeps the order of items and
 * buttons, while this class deletes the items. All trays share one folder setting, which each load
 * renews and each save uses.
 */
#include "gui/widgets/MTray.h"

#include "ApplicationResources.h"
#include "Kernel.h"
#include "Preferences.h"
#include "objectmodel/LoadTimeObjects.h"
#include "foundation/Interactivity.h"
#include "foundation/RegularFile.h"
#include "gui/widgets/TrayFile.h"
#include "gui/widgets/TrayItem.h"
#include "gui/dialogs/MenuRunner.h"
#include "gui/widgets/BookmarkItem.h"
#include "gui/widgets/FalloffItem.h"
#include "gui/widgets/LightingItem.h"
#include "gui/widgets/PresetFolder.h"
#include "gui/widgets/QTrayItem.h"
#include "gui/widgets/RenderItem.h"
#include "gui/widgets/StampItem.h"
#include "gui/widgets/StencilItem.h"
#include "gui/widgets/TrayItemList.h"
#include "gui/widgets/TrayKinds.h"
#include "gui/widgets/WidgetCursor.h"
#include "Image.h"
#include "NURBSCurve.h"
#include "Scene.h"
#include "app/WindowPluginRegistry.h"
#include "brush/Brush.h"
#include "brush/FalloffCurves.h"
#include "interaction/GUIInterface.h"
#include "objectmodel/DialogServices.h"
#include "render/SceneView.h"
#include "objectmodel/InterfaceServices.h"
#include "scene/XRef.h"

#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSaveFile>
#include <QtCore/QBuffer>
#include <QtCore/QEventLoop>
#include <QtCore/QTemporaryFile>
#include <QtCore/QTimer>
#include <QtGui/QImage>
#include <QtGui/QMouseEvent>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QMenu>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QScrollBar>

#include <memory>

namespace GUI {
namespace {

/// The folder trays are saved to: the data folder, taken from the preferences by every load
/// so that trays destroyed after the preferences are gone still know it, until the main
/// window points it elsewhere for the trays it destroys last.
QString &TrayFolder()
{
    static QString s_sFolder;
    return s_sFolder;
}

QString TrayFileIn(const QString &sFolder, const QString &sTrayName)
{
    // Without a folder the path stays empty, since "/Trays/name.txt" would point at the root of
    // the file system.
    return sFolder.isEmpty() ? QString() : QStringLiteral("%1/Trays/%2.txt").arg(sFolder, sTrayName);
}

QString OwnTrayFile(const QString &sTrayName)
{
    return TrayFileIn(TrayFolder(), sTrayName);
}

} // namespace

MTray::MTray(QWidget *pParent, const QString &sName, const QString &sType)
    : Dialog(pParent, sName.isNull() ? QStringLiteral("unknown_tray") : sName), DialogChain(this), m_sType(sType),
      m_pList(new TrayItemList(nullptr)), m_pScroll(new QScrollArea(this))
{
    // A tray made without a type takes it from its name when that is one of the item kinds.
    // Otherwise the type stays empty and BuildMenu offers a submenu of kinds instead of a single
    // entry.
    if (m_sType.isEmpty())
        for (const QString &sKind : kalvex::detail::s_aTrayItemKinds)
            if (sName == sKind)
                m_sType = sKind;
    // The actions have to exist before the first UpdateActions, which dereferences them, and so
    // before LoadTray, whose InsertItem calls it for each item.
    BuildMenu();
    m_pMenuButton = new QToolButton(this);
    m_pMenuButton->setAutoRaise(true);
    m_pMenuButton->setIcon(QIcon(QStringLiteral("Icons/menuTriangle.png")));
    m_pMenuButton->setFixedSize(20, 20);
    // The button has no clicked connection: eventFilter catches the press and opens the menu.
    m_pMenuButton->installEventFilter(this);
    // Items are picked with the pointer; the keyboard stays with the main window, whose keys
    // are the hotkeys.
    m_pScroll->setFocusPolicy(Qt::NoFocus);
    m_pScroll->setFrameShape(QFrame::NoFrame);
    m_pScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_pScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_pScroll->setWidgetResizable(true);
    // Room for one row between the margins: a top margin of 4 gives 2 * 4 + 42 = 50.
    m_pScroll->setMinimumHeight(2 * m_pList->layout()->contentsMargins().top() + 42);
    m_pScroll->setWidget(m_pList);
    m_pScroll->viewport()->installEventFilter(this);
    auto *pColumn = new QVBoxLayout();
    pColumn->setObjectName(QStringLiteral("vboxLayout"));
    pColumn->setSpacing(6);
    pColumn->setContentsMargins(0, 0, 0, 0);
    pColumn->addWidget(m_pMenuButton);
    pColumn->addItem(new QSpacerItem(20, 21, QSizePolicy::Minimum, QSizePolicy::Expanding));
    auto *pRow = new QHBoxLayout(this);
    pRow->setObjectName(QStringLiteral("hboxLayout"));
    pRow->setSpacing(6);
    pRow->setContentsMargins(4, 4, 4, 4);
    pRow->addLayout(pColumn);
    pRow->addWidget(m_pScroll);
    if (!pParent)
        resize(width(), 50);
    UpdateActions();
    // Connected before the first load, so that the buttons made during it get their slots too.
    connect(m_pList, &TrayItemList::insertNewItem, this, &MTray::slotInsertNewItem);
    LoadTray(QString());
    // A tray whose own file is missing or yields no item is filled from the file of the same name
    // that the references resolve. Its items then go into the tray's own file at the next save.
    if (Items().isEmpty())
        if (const kalvex::XRef *pReferences = kalvex::Kernel()->XRef())
            LoadTray(pReferences->ResolveUrl(QStringLiteral("Trays/%1.txt").arg(objectName())));
}

void MTray::BuildMenu()
{
    // The left text is compared with the type and stays untranslated; QT_TR_NOOP only marks the
    // right one for translation, which tr does when the entry is made.
    static const char *const s_aAddTexts[][2] = {
        {"Camera Bookmark", QT_TR_NOOP("Add Camera Bookmark")}, {"Falloff", QT_TR_NOOP("Add Falloff")},
        {"Stamp", QT_TR_NOOP("Add Stamp")},                     {"Stencil", QT_TR_NOOP("Add Stencil")},
        {"Tool", QT_TR_NOOP("Add Tool")},                       {"Material Preset", QT_TR_NOOP("Add Material Preset")},
        {"Lighting Preset", QT_TR_NOOP("Add Lighting Preset")}};
    m_pMenu = new QMenu(this);
    if (!m_sType.isEmpty())
    {
        // The kind travels in the action's What's This text: eventFilter passes a non-empty one to
        // slotAdd. The actions further down leave it empty and call their slots directly, so
        // giving them such a text would also start an add.
        for (const auto &aEntry : s_aAddTexts)
            if (m_sType == QLatin1String(aEntry[0]))
                m_pMenu->addAction(QStringLiteral("&") + tr(aEntry[1]))->setWhatsThis(m_sType);
    }
    else
    {
        QMenu *pAdd = m_pMenu->addMenu(QStringLiteral("&") + tr("Add"));
        for (const TrayKind &cKind : TrayKinds())
            pAdd->addAction(QLatin1String(cKind.m_pName))->setWhatsThis(QLatin1String(cKind.m_pName));
    }
    m_pDeleteAction = m_pMenu->addAction(QStringLiteral("&") + tr("Delete"), this, &MTray::slotDelete);
    m_pRenameAction = m_pMenu->addAction(QStringLiteral("&") + tr("Rename"), this, &MTray::slotRename);
    // Made only for stamp and stencil trays while the service is available, so the other methods
    // test m_pUploadAction before using it.
    if (kalvex::detail::IsKvxLifeAvailable() && (m_sType == StampItem::s_sType || m_sType == StencilItem::s_sType))
    {
        m_pMenu->addSeparator();
        m_pUploadAction = m_pMenu->addAction(tr("Upload to Kalvex Community"), this, &MTray::slotUploadSelected);
    }
}

MTray::~MTray()
{
    // Saving reads the items, so it comes before anything is taken apart.
    SaveTray();
    Unlink();
    m_pCurrent = nullptr;
    // The pointers are copied first because the list is emptied next; the items are deleted only
    // after their widgets are out of the list.
    const QList<TrayItem *> aItems = m_pList->Items();
    m_pList->RemoveAllWidgets();
    qDeleteAll(aItems);
}

QWidget *MTray::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    // The empty type lets the constructor derive it from the name. Null tells the caller that the
    // kind is not made here.
    return sKind == QLatin1String("MTray") ? new MTray(pParent, sName, QString()) : nullptr;
}

QList<MTray *> MTray::Trays()
{
    QList<MTray *> aTrays;
    // Prepending turns the chain order round. The result is a list of its own, so walking it does
    // not depend on the chain staying unchanged.
    for (MTray *pTray = s_pFirst; pTray; pTray = pTray->NextOfKind())
        aTrays.prepend(pTray);
    return aTrays;
}

void MTray::Refresh()
{
    Dialog::Refresh();
    for (QTrayItem *pButton : m_pList->Buttons())
        pButton->update();
}

void MTray::RemoveSceneItems()
{
    // The inner loop runs over a copy of the items, because RemoveItem changes the tray's list
    // during the walk.
    for (MTray *pTray : Trays())
        for (TrayItem *pItem : QList<TrayItem *>(pTray->Items()))
            if (pItem->IsSceneItem())
                pTray->RemoveItem(pItem);
}

void MTray::RepaintItems(const QString &sType)
{
    // An empty type repaints every button; with a type, buttons without an item are passed over.
    for (MTray *pTray : Trays())
        for (QTrayItem *pButton : pTray->m_pList->Buttons())
            if (sType.isEmpty() || (pButton->Item() && pButton->Item()->Kind() == sType))
                pButton->update();
}

bool MTray::AddItem(TrayItem *pItem)
{
    // Empty names are exempt, so a tray can hold several unnamed items, such as falloffs. On false
    // the item is not in the tray and the caller still has to delete it, as slotAdd does.
    if (!pItem->Name().isEmpty() && HasItemNamed(pItem->Name()))
    {
        kalvex::detail::ShowMessageBox(
            kalvex::detail::MessageBoxType::Critical, kalvex::ApplicationTitle(),
            tr("An item by the name \"%1\" already exists. Enter a different name.").arg(pItem->Name()));
        // The box took the release of a button the controller still thinks held.
        kalvex::detail::InterfaceServices::Current().SetFirstModifierHeld(false);
        return false;
    }
    InsertItem(pItem, int(Items().size()));
    return true;
}

void MTray::InsertItem(TrayItem *pItem, int iIndex)
{
    // The item is in the list before OnAdded runs, and the list is fitted to the height
    // afterwards, when it holds the new button.
    m_pList->InsertItem(pItem, iIndex);
    pItem->OnAdded();
    m_pList->FitToHeight(m_pScroll->viewport()->height());
    UpdateActions();
}

bool MTray::HasItemNamed(const QString &sName) const
{
    for (const TrayItem *pItem : Items())
        if (pItem->Name() == sName)
            return true;
    return false;
}

void MTray::LoadTray(const QString &sFileName)
{
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    TrayFolder() = pPreferences ? pPreferences->datapath.Value() : QString();
    // An empty argument stands for the tray's own file in the data folder; a given path is used as
    // it is.
    QString sPath = sFileName.isEmpty() ? OwnTrayFile(objectName()) : sFileName;
    // The trays the main window destroys last were saved to the settings folder: the tray's
    // file there is read when the data folder has none, so that they come back too.
    if (sFileName.isEmpty() && pPreferences && !QFileInfo::exists(sPath))
    {
        const QString sSaved = TrayFileIn(pPreferences->settingspath.Value(), objectName());
        if (!sSaved.isEmpty() && QFileInfo::exists(sSaved))
            sPath = sSaved;
    }
    QFile cFile(sPath);
    // A tray without a file is no error: it stays empty and nothing is reported.
    if (sPath.isEmpty() || !kalvex::detail::OpenRegularFile(cFile, QIODevice::ReadOnly | QIODevice::Text))
        return;
    for (const TrayFileLine &cLine : ReadTrayFile(cFile))
    {
        // A line of a kind that makes no item, or of a name the tray has, is left out and the
        // rest is read: a box per line would stop the start-up.
        TrayItem *pItem = CreateTrayItem(cLine.m_sKind, cLine.m_sName, cLine.m_sImagePath, nullptr, cLine.m_sLabel);
        // Unnamed lines are not compared, so several of them load. If no item was made, pItem is
        // null and the delete below does nothing.
        if (!pItem || (!cLine.m_sName.isEmpty() && HasItemNamed(cLine.m_sName)))
        {
            delete pItem;
            kalvex::Kernel()->Log(QStringLiteral("Tray \"%1\": skipped line %2 of %3\n")
                                      .arg(objectName())
                                      .arg(cLine.m_iLine)
                                      .arg(sPath));
            continue;
        }
        // The user's label names the tool and configuration again.
        if (cLine.m_bLabelEdited)
            pItem->SetLabel(cLine.m_sLabel);
        // Label and extra text are set before InsertItem, so they are in place when OnAdded runs.
        pItem->SetExtra(cLine.m_sExtra);
        InsertItem(pItem, int(Items().size()));
    }
}

void MTray::SetTrayFolder(const QString &sFolder)
{
    // Holds until the next LoadTray of any tray, which sets the folder from the preferences again.
    TrayFolder() = sFolder;
}

void MTray::SaveTray() const
{
    // Only folders below the tray folder are made: a tray folder that is gone is not made
    // again. A "/" in the tray's name (a tool category such as "Select/Move Tools") makes
    // folders below "Trays", where the tray's load finds the file again; a name that leads out
    // of "Trays" is not saved.
    if (TrayFolder().isEmpty() || !QDir(TrayFolder()).exists())
        return;
    // cleanPath resolves ".." before the comparison: the tray name "../x" becomes
    // "<folder>/x.txt", which is not below "<folder>/Trays/". The slash added in the test also
    // keeps out a neighbour such as "<folder>/TraysOld/x.txt".
    const QString sTrays = QDir::cleanPath(TrayFolder() + QStringLiteral("/Trays"));
    const QString sFileName = QDir::cleanPath(OwnTrayFile(objectName()));
    if (!sFileName.startsWith(sTrays + QLatin1Char('/')))
        return;
    QList<TrayFileLine> aLines;
    // Scene items are not written: they belong to the open scene and are dropped by
    // RemoveSceneItems.
    for (const TrayItem *pItem : Items())
        if (!pItem->IsSceneItem())
            aLines.append({pItem->Kind(), pItem->Name(), pItem->ImagePath(), pItem->Label(), pItem->Extra(),
                           pItem->IsLabelEdited()});
    // Written beside the old file and put in its place once complete: a failure keeps it.
    QSaveFile cFile(sFileName);
    // Each step runs only if the one before succeeded. commit has to stay last, as it is what
    // replaces the old file; without it QSaveFile discards what was written.
    if (!QDir().mkpath(QFileInfo(sFileName).path()) || !cFile.open(QIODevice::WriteOnly | QIODevice::Text) ||
        !WriteTrayFile(cFile, aLines) || !cFile.commit())
        kalvex::Kernel()->Log(QStringLiteral("Tray \"%1\" could not be saved to %2\n").arg(objectName(), sFileName));
}

const QList<TrayItem *> &MTray::Items() const
{
    return m_pList->Items();
}

QTrayItem *MTray::CurrentItem() const
{
    return m_pCurrent;
}

void MTray::RemoveItem(TrayItem *pItem)
{
    // An item of another tray is ignored and not deleted.
    if (m_pList->IndexOf(pItem) < 0)
        return;
    // Positions count from 1, and 0 means that none is current. With position 4 current, removing
    // position 2 moves it to 3, and removing position 4 sets it to 0.
    const int iPosition = m_pList->IndexOf(pItem) + 1;
    if (m_iCurrentPosition == iPosition)
        m_iCurrentPosition = 0;
    else if (m_iCurrentPosition > iPosition)
        --m_iCurrentPosition;
    m_pList->Delete(pItem);
    // The button may be the one whose signal asked: it goes when control is back in the loop.
    if (QTrayItem *pButton = m_pList->ButtonOf(pItem))
    {
        // The button lives on until the event loop deletes it, so m_pCurrent would not turn null
        // by itself in time for the UpdateActions below.
        if (pButton == m_pCurrent)
            m_pCurrent = nullptr;
        m_pList->RemoveWidget(pButton);
        pButton->hide();
        pButton->deleteLater();
    }
    // The item's last call; after the delete the caller's pointer must not be used.
    pItem->OnRemoved();
    delete pItem;
    UpdateActions();
}

void MTray::UpdateActions()
{
    const bool bCurrent = !m_pCurrent.isNull();
    m_pDeleteAction->setEnabled(bCurrent);
    m_pRenameAction->setEnabled(bCurrent);
    if (m_pUploadAction)
        m_pUploadAction->setEnabled(bCurrent);
}

void MTray::RecordToggleCommand(const TrayItem &cItem)
{
    QString sName = cItem.Name();
    const QString sWorking = QDir::currentPath() + QLatin1Char('/');
    // Files below the working folder are recorded relative to it: with "/work" as that folder,
    // "/work/Stamps/a.png" becomes "Stamps/a.png". The comparison ignores case, and the slash at
    // the end keeps "/workshop" from matching.
    if (sName.startsWith(sWorking, Qt::CaseInsensitive))
        sName = sName.mid(sWorking.size());
    // Kinds such as "Camera Bookmark" contain a space, so both arguments are quoted to stay single
    // ones.
    kalvex::Kernel()->RecordCommand(QStringLiteral("trayItemToggle %1 %2")
                                        .arg(kalvex::Kernel::QuoteScriptArgument(cItem.Kind()),
                                             kalvex::Kernel::QuoteScriptArgument(sName)));
}

void MTray::slotInsertNewItem(QTrayItem *pItem)
{
    // The slots learn which button is meant from sender(), so they do nothing when called other
    // than through a signal of a QTrayItem.
    connect(pItem, &QTrayItem::toggled, this, &MTray::slotTrayItemToggled);
    connect(pItem, &QTrayItem::itemDeleteSelf, this, &MTray::slotDeleteSenderQTrayItem);
    connect(pItem, &QTrayItem::itemRenameSelf, this, &MTray::slotRenameSenderQTrayItem);
}

void MTray::slotTrayItemToggled(bool t)
{
    auto *pButton = qobject_cast<QTrayItem *>(sender());
    if (!pButton || !pButton->Item())
        return;
    // Clicking the current button unchecks it, which arrives here with t false. setChecked(true)
    // then emits toggled again and enters this slot a second time with t true, and that inner call
    // activates the item. The outer call only returns, so one click activates once.
    if (pButton == m_pCurrent)
    {
        // The current button cannot be released by a click: checking it again picks it again.
        if (!pButton->isChecked())
            pButton->setChecked(true);
        else if (t)
        {
            pButton->Item()->Activate();
            RecordToggleCommand(*pButton->Item());
        }
        return;
    }
    if (t)
    {
        // Set before the old button is unchecked below: that setChecked(false) enters this slot
        // again for the old button, and if it were still the current one, the branch above would
        // check it again.
        m_pCurrent = pButton;
        for (QTrayItem *pOther : m_pList->Buttons())
            if (pOther != pButton && pOther->isChecked())
            {
                // The nested call this causes has t false and a button that is not current, so it
                // only updates the actions. The loop then ends, since at most one other button is
                // expected to be checked.
                pOther->setChecked(false);
                pOther->setDown(false);
                break;
            }
        // The old position is saved before the new one is worked out; both count from 1.
        m_iPreviousPosition = m_iCurrentPosition;
        m_iCurrentPosition = m_pList->IndexOf(pButton->Item()) + 1;
        m_bHeld = false;
        pButton->Item()->Activate();
        RecordToggleCommand(*pButton->Item());
        kalvex::detail::InterfaceServices::Current().FocusMainWindow(Qt::OtherFocusReason);
    }
    UpdateActions();
}

void MTray::slotAdd(QString sType)
{
    // AddItem leaves a refused item with the caller, so it is deleted here. A null item, from a
    // kind that makes none, is passed over.
    const auto Add = [this](TrayItem *pItem) {
        if (pItem && !AddItem(pItem))
            delete pItem;
    };
    if (sType == StampItem::s_sType || sType == StencilItem::s_sType)
    {
        kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
        // This image is made only to ask which file extensions can be read for the dialog's
        // filter; the unique_ptr deletes it on leaving the block.
        std::unique_ptr<kalvex::Node> pNode(kalvex::Kernel()->CreateClassInstance(kalvex::Image::StaticClass()));
        auto *pImage = dynamic_cast<kalvex::Image *>(pNode.get());
        const QString sExtensions = pImage ? pImage->SupportedExtensions(false, true, false, false, QStringLiteral(" ")) : QString();
        const bool bStamp = sType == StampItem::s_sType;
        const QString sFolder = !pPreferences ? QString()
                                : bStamp      ? pPreferences->defaultstampdir.Value()
                                              : pPreferences->defaultstencildir.Value();
        const QStringList aFiles = kalvex::Kernel()->LoadFilesDialog(
            tr("Choose an image file"), sFolder, tr("All Formats") + QStringLiteral(" (%1)").arg(sExtensions));
        for (const QString &sFile : aFiles)
        {
            // Stores the chosen file's path, which is the dialog's starting place next time. After
            // several files the last one stays.
            if (pPreferences)
                (bStamp ? pPreferences->defaultstampdir : pPreferences->defaultstencildir).SetValue(sFile, 0);
            // The path is both name and picture, so AddItem refuses a file the tray already has.
            // The label ends at the first dot of the file name: "wood.v2.png" is shown as "wood".
            Add(CreateTrayItem(sType, sFile, sFile, nullptr, QFileInfo(sFile).baseName()));
        }
        return;
    }
    if (sType == FalloffItem::s_sType)
    {
        const Interface *pInterface = Interface::Current();
        const ::Brush *pBrush = pInterface ? pInterface->CurrentBrush() : nullptr;
        if (!pBrush)
            return;
        auto pCurve = std::make_unique<kalvex::NURBSCurve>();
        *pCurve = pBrush->Falloff();
        // The curve goes into the shared list before the item is made, because the call below
        // passes the item neither a name nor the curve.
        kalvex::detail::SharedFalloffCurves().push_back(std::move(pCurve));
        Add(CreateTrayItem(sType, QString(), QString(), nullptr, QString()));
        return;
    }
    QString sName;
    if (!AskItemName(sType, sName))
        return;
    const kalvex::Preferences *pPreferences = kalvex::Kernel()->Preferences();
    const QString sData = pPreferences ? pPreferences->datapath.Value() : QString();
    QString sImage;
    std::unique_ptr<QTemporaryFile> pPicture;
    // For a new lighting preset this picture need not exist yet: the LightingItem constructor
    // captures the scene and saves the thumbnail under this very path. The path must therefore
    // match the folder that the capture makes for the same name.
    if (sType == RenderItem::s_sType)
        sImage = QStringLiteral("%1/Presets/materials/%2/Preview.png").arg(sData, sName);
    else if (sType == LightingItem::s_sType)
        sImage = QStringLiteral("%1/Presets/lights/%2/Preview.png").arg(sData, sName);
    else if (sType == BookmarkItem::s_sType)
    {
        QImage cThumbnail;
        if (kalvex::Scene *pScene = kalvex::Kernel()->Scene())
            pScene->MakeThumbnail(cThumbnail, 256);
        // The thumbnail is encoded in memory first. Without a scene or a thumbnail the array stays
        // empty, and if no picture file comes back the image path stays empty too.
        QByteArray aPng;
        QBuffer cPng(&aPng);
        if (!cThumbnail.isNull() && cPng.open(QIODevice::WriteOnly))
            cThumbnail.save(&cPng, "PNG");
        pPicture = NewBookmarkPicture(aPng);
        if (pPicture)
            sImage = pPicture->fileName();
    }
    // release ends this method's ownership of the temporary picture, which passes on with the
    // call; its file name was read before that. For kinds other than bookmarks the pointer is
    // null.
    Add(CreateTrayItem(sType, sName, sImage, pPicture.release(), sName));
}

bool MTray::AskItemName(const QString &sType, QString &outName)
{
    // False means that the user cancelled, and slotAdd then stops without a message.
    if (!kalvex::detail::DialogServices::Current().AskText(tr("%1 Name").arg(sType), tr("Name : "), QString(), QString(),
                                                          QString(), outName))
        return false;
    // Names of other kinds, such as tools, do not become folders and are accepted as typed.
    if (sType != RenderItem::s_sType && sType != LightingItem::s_sType && sType != BookmarkItem::s_sType)
        return true;
    // These names become folders: nothing may lead out of the presets or split a tray line.
    if (!detail::IsPresetFolderName(outName) || outName.contains(QLatin1Char(';')))
    {
        // A name such as "Warm;Key" ends here, because the semicolon separates the fields of a
        // tray line. The user is told and has to start the add again.
        kalvex::detail::ShowMessageBox(kalvex::detail::MessageBoxType::Critical, kalvex::ApplicationTitle(),
                                       tr("The name \"%1\" cannot be used for a folder.").arg(outName));
        return false;
    }
    return true;
}

void MTray::slotDelete()
{
    if (QTrayItem *pButton = m_pCurrent)
        RemoveItem(pButton->Item());
    // RemoveItem clears this itself when it removes the button; the line matters when it returned
    // early because the item is not in the list.
    m_pCurrent = nullptr;
    UpdateActions();
}

void MTray::slotRename()
{
    QTrayItem *pButton = m_pCurrent;
    if (!pButton || !pButton->Item())
        return;
    QString sText;
    if (!kalvex::detail::DialogServices::Current().AskText(tr("Item Name"), tr("Name : "), pButton->Item()->Label(),
                                                          QString(), QString(), sText))
        return;
    // Changes only the label. The name, which the duplicate check compares and toggle commands
    // record, stays as it was.
    pButton->Item()->SetLabel(sText);
    pButton->setText(sText);
}

void MTray::slotDeleteSenderQTrayItem()
{
    auto *pButton = qobject_cast<QTrayItem *>(sender());
    // Ignores a button whose item has already left the list while the button still waits for its
    // deferred deletion.
    if (!pButton || m_pList->IndexOf(pButton->Item()) < 0)
        return;
    RemoveItem(pButton->Item());
    UpdateActions();
}

void MTray::slotRenameSenderQTrayItem()
{
    auto *pButton = qobject_cast<QTrayItem *>(sender());
    if (!pButton || !pButton->Item())
        return;
    QString sText;
    if (!kalvex::detail::DialogServices::Current().AskText(tr("Item Name"), tr("Name : "), pButton->Item()->Name(),
                                                          QString(), QString(), sText))
        return;
    // Unlike slotRename, this changes the item's name, so the tray file and recorded commands
    // carry the new text. The button's text and object name are set to match.
    pButton->Item()->SetName(sText);
    pButton->Item()->OnLabelChanged();
    pButton->setText(sText);
    pButton->setObjectName(sText);
}

void MTray::slotUploadSelected()
{
    const TrayItem *pItem = m_pCurrent ? m_pCurrent->Item() : nullptr;
    // The action's enabled state only tells that an item is current, so the service and the item
    // are checked here again. The item named s_sOff is never uploaded.
    if (!kalvex::detail::IsKvxLifeAvailable() || !m_pUploadAction || !pItem || pItem->Name() == StampItem::s_sOff)
        return;
    UploadTrayItem(*pItem);
}

bool MTray::eventFilter(QObject *pWatched, QEvent *pEvent)
{
    // The list is as high as the room the scroll area gives it, however that changed.
    if (pWatched == m_pScroll->viewport() && pEvent->type() == QEvent::Resize)
        m_pList->FitToHeight(m_pScroll->viewport()->height());
    // Only a press on the menu button is handled below; the rest, including the viewport's resize,
    // goes on to the base class.
    if (pWatched != m_pMenuButton || pEvent->type() != QEvent::MouseButtonPress)
        return Dialog::eventFilter(pWatched, pEvent);
    const QPoint cAt = static_cast<QMouseEvent *>(pEvent)->globalPosition().toPoint();
    kalvex::SceneView *pView = kalvex::SceneView::Current();
    if (pView)
        SetWidgetCursor(pView, QCursor(Qt::ArrowCursor));
    // The filter returns true, so the button does not see the press itself and its pressed look is
    // set and cleared by hand.
    m_pMenuButton->setDown(true);
    // Runs the event loop for 150 ms so that the button is painted pressed before the menu opens.
    // User input is held back meanwhile, so a second press cannot enter this filter.
    QEventLoop cPause;
    QTimer::singleShot(150, &cPause, &QEventLoop::quit);
    cPause.exec(QEventLoop::ExcludeUserInputEvents);
    QAction *pChosen = RunMenu(*m_pMenu, cAt);
    m_pMenuButton->setDown(false);
    // Null when the menu was closed without a choice. Delete, Rename and Upload have no What's
    // This text and have run through their own connections.
    if (pChosen && !pChosen->whatsThis().isEmpty())
        slotAdd(pChosen->whatsThis());
    // The view is asked for anew, because the menu and the dialogs of slotAdd run event loops in
    // which the current view may change.
    if (kalvex::SceneView *pAfter = kalvex::SceneView::Current())
        pAfter->RestoreCursor();
    return true;
}

void MTray::resizeEvent(QResizeEvent *pEvent)
{
    Dialog::resizeEvent(pEvent);
    // The scroll area takes its new size from the layout first: the list fits what it gives.
    layout()->activate();
    m_pList->FitToHeight(m_pScroll->viewport()->height());
}

} // namespace GUI
