// Building the extraction dialog, its pages, and what its list and buttons do.
#include "TextureExtractionDialog.h"

#include "Component.h"
#include "ComponentUI.h"
#include "ExtractionMapDelegate.h"
#include "PanelEditors.h"
#include "PanelLabels.h"

#include "HelpButton.h"
#include "Kernel.h"
#include "Scene.h"

#include <QtGui/QScreen>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStackedLayout>
#include <QtWidgets/QTreeWidget>

using namespace kalvex;

// The steps build on one another: BuildContent makes the list and the page stack, ListMaps fills
// the list and m_aComponents, and RebuildPages makes one panel for each of those components.
// AddButtons comes last so that its row lands under the page frame. Until then m_pHelp and
// m_pExtract are null, which is harmless here because the page stack starts empty and the first
// rebuild therefore shows no page.
TextureExtractionDialog::TextureExtractionDialog(QWidget *pParent, Mapper *pOperation) : QDialog(pParent)
{
    m_pOperation.SetValue(pOperation, Attribute::tfSilent);
    if (pOperation)
    {
        // Replacing the operation's layout or locator reaches OnNodeEvent through these watches
        // and leads to a rebuild of the pages.
        m_cLayoutWatch.Connect(pOperation->m_pLayout);
        m_cLocatorWatch.Connect(pOperation->m_pLocator);
    }
    BuildContent();
    ListMaps();
    RebuildPages();
    AddButtons();
    setMinimumWidth(360);
    m_pContent->setMinimumWidth(350);
    setWindowTitle(tr("Extract Texture Maps"));
    // Closing deletes the dialog, so it has to be created with new and never on the stack.
    setAttribute(Qt::WA_DeleteOnClose);
    UpdateExtractButton();
    show();
}

TextureExtractionDialog::~TextureExtractionDialog()
{
    // The widgets die after this part of the dialog; what they signal while they go (an edit
    // that loses focus, a list that closes its editors) must not reach it.
    for (QObject *pChild : findChildren<QObject *>())
        disconnect(pChild, nullptr, this, nullptr);
    // Panels are deleted directly here, not with deleteLater as in RebuildPages. The destructor
    // body runs before QWidget deletes the child widgets, so the pages still exist at this point.
    for (uint32_t i = 0; i < m_aPanels.ItemCount(); ++i)
        delete m_aPanels[i];
    m_aPanels.Clear();
    m_aComponents.clear();
    m_cLayoutWatch.ClearSource();
    m_cLocatorWatch.ClearSource();
    m_pOperation.SetValue(nullptr, Attribute::tfSilent);
}

// Widgets are created without a parent where a layout or the scroll area adopts them later. The
// name row's widgets, for example, get their parent when the row is added to the content layout.
void TextureExtractionDialog::BuildContent()
{
    auto *pTop = new QVBoxLayout(this);
    pTop->setContentsMargins(0, 0, 0, 0);
    auto *pScroll = new QScrollArea(this);
    pScroll->setWidgetResizable(true);
    pScroll->setFocusPolicy(Qt::NoFocus);
    pTop->addWidget(pScroll);
    m_pContent = new QWidget();
    m_pContentLayout = new QVBoxLayout(m_pContent);
    pScroll->setWidget(m_pContent);

    auto *pNameRow = new QHBoxLayout();
    pNameRow->addWidget(new QLabel(tr("Name:")));
    m_pNameEdit = new QLineEdit();
    m_pNameEdit->setObjectName(QStringLiteral("NameEdit"));
    m_pNameEdit->setToolTip(tr("<body>Provide a name for this operation, so that you can use it again easily. (It will "
                               "appear in the menu.)</body>"));
    if (Mapper *pOperation = Operation())
        m_pNameEdit->setText(pOperation->Name());
    // editingFinished comes on Return or when focus is lost, so the operation is renamed once per
    // edit and not on each key.
    connect(m_pNameEdit, &QLineEdit::editingFinished, this, &TextureExtractionDialog::OnNameChanged);
    pNameRow->addWidget(m_pNameEdit);
    m_pContentLayout->addLayout(pNameRow);

    auto *pGap = new QWidget();
    pGap->setFixedHeight(5);
    m_pContentLayout->addWidget(pGap);
    m_pContentLayout->addWidget(bakeworks::BoldLabel(tr("Maps to Generate:")));

    m_pMapList = new QTreeWidget();
    m_pMapList->setToolTip(tr("<body>Select the kinds of map that will be extracted by this operation. You can extract "
                              "multiple maps with a single operation.</body>"));
    m_pMapList->setMinimumHeight(90);
    m_pMapList->setColumnCount(2);
    m_pMapList->setColumnWidth(0, 14);
    m_pMapList->setIndentation(0);
    m_pMapList->header()->hide();
    // The list owns its delegate, so the delegate goes with it.
    m_pMapList->setItemDelegate(new ExtractionMapDelegate(m_pMapList));
    m_pContentLayout->addWidget(m_pMapList);

    m_pHint = new QLabel(tr("  From the list above, select the maps you want to extract.\n\n  Click on the map names to "
                            "adjust the extraction settings. \n\n  Don't understand a setting? Hold the cursor over it "
                            "for a tooltip. \n\n"));
    m_pContentLayout->addWidget(m_pHint);

    m_pPageFrame = new QFrame();
    m_pPageFrame->setLineWidth(0);
    m_pPageFrame->setMidLineWidth(0);
    // The frame stays hidden, with the hint in its place, until ShowMapPage first runs with a
    // valid index.
    m_pPageFrame->hide();
    auto *pFrameLayout = new QVBoxLayout(m_pPageFrame);
    m_pPages = new QStackedLayout();
    pFrameLayout->addLayout(m_pPages);
    m_pContentLayout->addWidget(m_pPageFrame);
}

void TextureExtractionDialog::ListMaps()
{
    Mapper *pOperation = Operation();
    if (!pOperation)
        return;
    // Components without configurations are left out, so a list index is not an index into the
    // operation. If component 1 of 0, 1 and 2 has none, component 2 becomes item 1; look
    // components up through m_aComponents.
    for (int i = 0; i < pOperation->ComponentCount(); ++i)
        if (Component *pComponent = pOperation->ComponentByIndex(i); pComponent && pComponent->ConfigurationCount() != 0)
            m_aComponents.push_back(pComponent);
    for (Component *pComponent : m_aComponents)
    {
        auto *pItem = new QTreeWidgetItem(QStringList{QStringLiteral(" "), pComponent->Name()});
        // Column 0 carries the enabled flag as a bool. QTreeWidgetItem keeps one value for the
        // edit and display roles, so this replaces the blank text given above.
        pItem->setData(0, Qt::EditRole, bool(pComponent->m_bEnabled.Value()));
        m_pMapList->addTopLevelItem(pItem);
        // The persistent editor keeps the delegate's control visible without the user having to
        // start an edit.
        m_pMapList->openPersistentEditor(pItem, 0);
    }
    // Connected after the loop, so filling the list cannot run the slots.
    connect(m_pMapList, &QTreeWidget::itemClicked, this, &TextureExtractionDialog::OnItemClicked);
    connect(m_pMapList, &QTreeWidget::itemChanged, this, &TextureExtractionDialog::OnItemChanged);
}

void TextureExtractionDialog::AddButtons()
{
    auto *pRow = new QHBoxLayout();
    m_pHelp = new HelpButton(nullptr, QStringLiteral("ExtractTextureMapHelp"), HelpButton::tr("Help..."));
    m_pHelp->setFixedWidth(80);
    pRow->addWidget(m_pHelp, 1);
    auto *pButtons = new QDialogButtonBox(this);
    pRow->addWidget(pButtons);
    pRow->addStretch();
    m_pContentLayout->addLayout(pRow);
    // An expanding filler below the buttons can take up spare height when the window is taller
    // than its content.
    auto *pFiller = new QWidget();
    pFiller->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    m_pContentLayout->addWidget(pFiller);

    QPushButton *pDelete = pButtons->addButton(tr("Delete"), QDialogButtonBox::ResetRole);
    pDelete->setToolTip(tr("<body>Close the window and delete this operation from the menu.</body>"));
    connect(pDelete, &QPushButton::clicked, this, &TextureExtractionDialog::OnDelete);
    QPushButton *pClose = pButtons->addButton(tr("Close"), QDialogButtonBox::NoRole);
    connect(pClose, &QPushButton::clicked, this, &TextureExtractionDialog::OnClose);
    m_pExtract = pButtons->addButton(tr("Extract"), QDialogButtonBox::YesRole);
    m_pExtract->setObjectName(QStringLiteral("ExtractBtn"));
    m_pExtract->setToolTip(
        tr("<body>Extract the specified maps from your scene. This operation may take a while.</body>"));
    connect(m_pExtract, &QPushButton::clicked, this, &TextureExtractionDialog::OnExtract);
}

void TextureExtractionDialog::UpdateExtractButton()
{
    if (!m_pExtract)
        return;
    // bAllValid starts true and only enabled components can clear it, so a disabled map with bad
    // settings does not block extraction. With nothing enabled it stays true, and bAnyEnabled is
    // what keeps the button off.
    bool bAnyEnabled = false, bAllValid = true;
    for (Component *pComponent : m_aComponents)
        if (pComponent->m_bEnabled.Value())
        {
            bAnyEnabled = true;
            bAllValid = bAllValid && pComponent->IsValid();
        }
    m_pExtract->setEnabled(bAnyEnabled && bAllValid);
}

void TextureExtractionDialog::ShowMapPage(int iIndex)
{
    if (iIndex < 0 || iIndex >= PanelCount())
        return;
    // The hint and the frame change places before the first fit, so that the size hint measured
    // there counts the pages and not the hint.
    m_pHint->hide();
    m_pPageFrame->show();
    if (m_bFirstShow)
    {
        FitFirstPage();
        m_bFirstShow = false;
    }
    // The panel rereads its values before it comes to the front, so settings changed elsewhere
    // show up to date.
    Panel(iIndex)->UpdateValues();
    if (iIndex < m_aComponents.size())
        m_pHelp->SetHelpID(m_aComponents[iIndex]->HelpID());
    m_pPages->setCurrentIndex(iIndex);
    // Keeps the list selection in step when the page was opened by code and not by a click.
    if (QTreeWidgetItem *pItem = m_pMapList->topLevelItem(iIndex); pItem && m_pMapList->currentItem() != pItem)
        m_pMapList->setCurrentItem(pItem);
}

// Runs once, for the first page shown. On a screen 1080 high, a content hint of 700 gives a height
// of 720, while 1200 is capped at 980. A window of 980 at y = 300 would pass the bottom edge, so
// it moves to (1080 - 980) / 2 = 50.
void TextureExtractionDialog::FitFirstPage()
{
    // Forces the pending layout work now; otherwise the size hint could still describe the state
    // before the hint was hidden.
    m_pContentLayout->activate();
    const QScreen *pScreen = m_pContent->screen();
    if (!pScreen)
        return;
    const int H = pScreen->geometry().height();
    resize(width(), std::min(H - 100, m_pContent->sizeHint().height() + 20));
    if (y() + height() + 20 > H)
        move(x(), (H - height()) / 2);
}

void TextureExtractionDialog::RebuildPages()
{
    const int iCurrent = m_pPages->count() > 0 ? m_pPages->currentIndex() : -1;
    // Released later: a rebuild can start inside a slot of a panel it replaces.
    while (m_pPages->count() > 0)
    {
        QWidget *pPage = m_pPages->widget(0);
        // removeWidget only takes the page out of the layout. The page remains a child widget
        // until it is released, so it must be hidden as well.
        m_pPages->removeWidget(pPage);
        pPage->hide();
        pPage->deleteLater();
    }
    for (uint32_t i = 0; i < m_aPanels.ItemCount(); ++i)
    {
        // The old panel lives on until the event loop deletes it, so its link to this dialog and
        // the operation is cut first.
        m_aPanels[i]->SetHost(nullptr, nullptr);
        m_aPanels[i]->deleteLater();
    }
    m_aPanels.Clear();
    for (Component *pComponent : m_aComponents)
        AddPage(pComponent->UserInterface());
    if (iCurrent >= 0 && iCurrent < PanelCount())
        ShowMapPage(iCurrent);
}

void TextureExtractionDialog::AddPage(ComponentUI *pPanel)
{
    if (!pPanel)
        return;
    // The host is set before Initialize, and the root widget is asked for only afterwards.
    pPanel->SetHost(this, Operation());
    pPanel->Initialize();
    if (QWidget *pRoot = pPanel->RootWidget())
    {
        // Every page names its settings and scrolls under the wheel.
        bakeworks::LabelAttributeEditors(*pRoot);
        // One guard serves all pages. It is made with the first page and kept across rebuilds.
        if (!m_pWheelGuard)
            m_pWheelGuard = new bakeworks::WheelGuard(this);
        m_pWheelGuard->Guard(*pRoot);
        m_pPages->addWidget(pRoot);
    }
    m_aPanels.Add(pPanel);
    pPanel->UpdateValues();
}

void TextureExtractionDialog::OnNodeEvent(const Attribute &cAttribute, NodeEventType eType)
{
    TreeNode::OnNodeEvent(cAttribute, eType);
    if (&cAttribute == &m_pOperation && eType == etNodeDestroyed)
    {
        // The component pointers lead into the operation that is going away, so they are dropped
        // before closing can run any code that walks the list.
        m_aComponents.clear();
        done(0);
    }
    else if ((&cAttribute == &m_cLayoutWatch || &cAttribute == &m_cLocatorWatch) && eType == etValueChanged)
    {
        // An operation being destroyed empties both while its components are already gone.
        const Attribute *pSource = cAttribute.Source();
        if (pSource && pSource->PointerValue())
            RebuildPages();
    }
}

void TextureExtractionDialog::done(int iResult)
{
    // Set before the base call, so that whatever runs while the dialog finishes already sees
    // IsClosing() as true.
    m_bClosing = true;
    QDialog::done(iResult);
}

void TextureExtractionDialog::OnItemClicked(QTreeWidgetItem *pItem, int iColumn)
{
    // A click on the name also enables the map, and the changed value runs OnItemChanged. If the
    // map was enabled already, setData changes nothing and sends no signal, so the loop below is
    // what opens the page. A click in column 0 leaves the flag to the editor.
    if (iColumn == 1)
        pItem->setData(0, Qt::EditRole, true);
    for (int i = 0; i < m_pMapList->topLevelItemCount(); ++i)
        if (m_pMapList->topLevelItem(i) == pItem)
            ShowMapPage(i);
}

void TextureExtractionDialog::OnItemChanged(QTreeWidgetItem *pItem, int iColumn)
{
    if (iColumn != 0)
        return;
    const int i = m_pMapList->indexOfTopLevelItem(pItem);
    if (i >= 0 && i < m_aComponents.size())
    {
        const bool bEnabled = pItem->data(0, Qt::EditRole).toBool();
        // Setting the flag can replace the locator, as VectorDisplacementMap does when enabled,
        // and so rebuild the panels during this call. The index stays valid because a rebuild
        // leaves m_aComponents alone; do not hold a panel pointer across this line.
        m_aComponents[i]->m_bEnabled.SetValue(bEnabled, 0);
        if (bEnabled)
            ShowMapPage(i);
    }
    UpdateExtractButton();
}

void TextureExtractionDialog::OnNameChanged()
{
    if (Mapper *pOperation = Operation())
        pOperation->SetName(m_pNameEdit->text());
}

void TextureExtractionDialog::OnClose()
{
    done(0);
}

void TextureExtractionDialog::OnExtract()
{
    // Closing first takes the window away before the long run. The dialog is only deleted from the
    // event loop, so Operation() can still be read on the next line.
    done(0);
    if (Mapper *pOperation = Operation())
        pOperation->Execute(true);
}

void TextureExtractionDialog::OnDelete()
{
    Mapper *pOperation = Operation();
    if (pOperation)
    {
        // Taken out of the scene before it is deleted, so the scene is not left with a pointer to
        // a dead child.
        if (Scene *pScene = Kernel()->Scene())
            pScene->RemoveChild(pOperation);
        // Cleared first, so the operation's destruction does not reach this dialog.
        m_pOperation.SetValue(nullptr, Attribute::tfSilent);
        m_aComponents.clear();
        delete pOperation;
    }
    Kernel()->RefreshUI();
    done(0);
}
