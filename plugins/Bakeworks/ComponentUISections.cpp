// The sections a map panel is built from: target and source lists, output file, locator
// and layout.
#include "ComponentUI.h"

#include "Component.h"
#include "PanelLabels.h"
#include "Utilizer.h"

#include "Attribute.h"
#include "AttributeWidget.h"
#include "Bakeworks.h"
#include "Layout.h"
#include "Locator.h"

#include <QtGui/QIcon>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>
#include <QtWidgets/QToolButton>

using namespace kalvex;
using kalvex::bakeworks::BoldLabel;
using kalvex::bakeworks::HorizontalLine;

namespace {

/// The section's title row: the bold title, an optional plain note, and a spacer that takes
/// the rest of the width.
QHBoxLayout *HeaderRow(const QString &sTitle, const QString &sNote)
{
    // The row has no parent yet. Its labels get one when the caller adds the row to a section that
    // is installed on a widget.
    auto *pRow = new QHBoxLayout();
    pRow->addWidget(BoldLabel(sTitle));
    if (!sNote.isEmpty())
        pRow->addWidget(new QLabel(sNote));
    auto *pSpacer = new QWidget();
    pSpacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // One pixel of height lets the spacer push the labels to the left without making the row
    // taller.
    pSpacer->setFixedHeight(1);
    pRow->addWidget(pSpacer);
    return pRow;
}

/// The list grid of a section, indented by a spacer of width 5.
QGridLayout *ListGrid(QBoxLayout &cSection)
{
    auto *pRow = new QHBoxLayout();
    auto *pIndent = new QWidget();
    pIndent->setFixedWidth(5);
    pRow->addWidget(pIndent);
    auto *pGrid = new QGridLayout();
    pGrid->setVerticalSpacing(1);
    pGrid->setHorizontalSpacing(2);
    // Column 0 holds the table and keeps a usable width; the buttons go into column 1.
    pGrid->setColumnMinimumWidth(0, 130);
    pRow->addLayout(pGrid);
    // Adding the row hands it and the nested grid to the section, so the returned pointer is for
    // filling only and must not be deleted.
    cSection.addLayout(pRow);
    return pGrid;
}

QTableWidget *LevelTable(const char *pName, int iColumns)
{
    auto *pTable = new QTableWidget();
    // The slots find the table by this name through Control, so it has to match the text used
    // there, such as "TargetList" in RemoveSelectedRows.
    pTable->setObjectName(QString::fromLatin1(pName));
    pTable->setToolTip(QString());
    // At 16 pixels a row there is room for four whole rows (64 pixels) but not for five (80);
    // longer lists scroll.
    pTable->setMaximumHeight(75);
    pTable->setColumnCount(iColumns);
    pTable->horizontalHeader()->hide();
    pTable->horizontalHeader()->setStretchLastSection(true);
    pTable->setShowGrid(false);
    // RemoveSelectedRows looks at the first column only and depends on whole rows being selected.
    pTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Rows are 16 pixels high, below the style's usual minimum.
    pTable->verticalHeader()->setMinimumSectionSize(16);
    return pTable;
}

// A button made without a name cannot be found through Control; both "Add All" buttons are made
// that way.
QPushButton *Button(const QString &sText, const QString &sToolTip, const char *pName = nullptr)
{
    auto *pButton = new QPushButton();
    pButton->setText(sText);
    pButton->setToolTip(sToolTip);
    if (pName)
        pButton->setObjectName(QString::fromLatin1(pName));
    return pButton;
}

} // namespace

QWidget *ComponentUI::CreateTargetWidget(bool bSmoothTarget, bool bSmoothUVs, bool bLowResolution, bool bLevelColumn)
{
    // Kept beyond the building of the panel: AddGeometries reads it to choose between a model's
    // lowest and active level. The same flag decides whether the title carries its note.
    m_bLowResolution = bLowResolution;
    auto *pWidget = new QWidget();
    // Constructing the layout on the widget installs it, so what is added below becomes a child of
    // pWidget. The caller receives that one widget and with it the whole section.
    auto *pSection = new QVBoxLayout(pWidget);
    pSection->setContentsMargins(0, 0, 0, 0);
    pSection->addLayout(HeaderRow(tr("Target Models"), bLowResolution ? tr("(low resolution mesh)") : QString()));
    QGridLayout *pGrid = ListGrid(*pSection);

    QTableWidget *pTable = LevelTable("TargetList", bLevelColumn ? 2 : 1);
    // Dragging a row header changes the order of the targets through OnTargetReordered, so this
    // header stays visible, unlike the one of the source table.
    pTable->verticalHeader()->setSectionsMovable(true);
    connect(pTable->verticalHeader(), &QHeaderView::sectionMoved, this, &ComponentUI::OnTargetReordered);
    connect(pTable, &QTableWidget::cellClicked, this, &ComponentUI::OnTargetItemClicked);
    // The table spans rows 0 to 2 beside its three buttons. The mode box takes row 3 across both
    // columns, and the optional check boxes take rows 4 and 5.
    pGrid->addWidget(pTable, 0, 0, 3, 1);

    QPushButton *pAll =
        Button(tr("Add All"), tr("<body>Add all the models in the 3d view to the Target Models list.</body>"));
    connect(pAll, &QPushButton::clicked, this, &ComponentUI::OnAddAllAsTarget);
    pGrid->addWidget(pAll, 0, 1, 1, 1);
    QPushButton *pSelected =
        Button(tr("Add Selected"),
               tr("<body>Add all selected models in the 3d view to the Target Models list.<p>To select a model,use the "
                  "<b>Objects</b> tool in the <b>Select/Move Tools</b> tab, or click on its name in the <b>Object "
                  "List</b>.</body>"),
               "TargetAddSelected");
    connect(pSelected, &QPushButton::clicked, this, &ComponentUI::OnAddSelectedAsTarget);
    pGrid->addWidget(pSelected, 1, 1, 1, 1);
    QPushButton *pRemove =
        Button(tr("Remove"), tr("<body>Remove highlighted items from Target Models list.</body>"), "TargetRemove");
    connect(pRemove, &QPushButton::clicked, this, &ComponentUI::OnRemoveTarget);
    pGrid->addWidget(pRemove, 2, 1, 1, 1);

    auto *pMode = new QComboBox();
    pMode->setObjectName(QStringLiteral("targetmode"));
    pMode->setEditable(false);
    pMode->setToolTip(tr("<body>You can generate a single map for all the targets that use the same material, or you "
                         "can generate a map for each individual target</body>"));
    // The position of an entry is the value OnTargetModeChanged stores: 0 for one shared map, 1
    // for a map per target. Inserting or reordering entries changes what a choice means.
    pMode->addItem(tr("Generate one map for all targets"));
    pMode->addItem(tr("Generate a map for each target"));
    // Connected after the entries are added, because the first entry of an empty combo box becomes
    // current and emits this signal. Connected earlier, merely building the panel would write 0
    // into the operation's mode.
    connect(pMode, qOverload<int>(&QComboBox::currentIndexChanged), this, &ComponentUI::OnTargetModeChanged);
    pGrid->addWidget(pMode, 3, 0, 1, 2);

    if (bSmoothTarget)
    {
        auto *pSmooth = new QCheckBox(tr("Smooth Target Models"));
        // This text serves twice in OnSmoothTargetChanged, as the name of the control and as the
        // key of the operation's switch, so both must change together.
        pSmooth->setObjectName(QStringLiteral("lowlimitsurface"));
        pSmooth->setToolTip(tr("<body>Some rendering engines render polygons directly, while others can smooth the "
                               "polygons and render the resulting \"limit surface\".\nTurn this option on if you will "
                               "be rendering the resulting map on a renderer that renders limit surfaces.Check with "
                               "your technical staff if you are unsure.</body>"));
        // stateChanged also fires when code changes the box, not only on a click, so setting it
        // from elsewhere runs the slot and stores the value again.
        connect(pSmooth, &QCheckBox::stateChanged, this, &ComponentUI::OnSmoothTargetChanged);
        pGrid->addWidget(pSmooth, 4, 0, 1, 1);
    }
    // Does not depend on the box above being offered. With both present, OnSmoothTargetChanged
    // enables this one only while the target is smoothed.
    if (bSmoothUVs)
    {
        auto *pRow = new QHBoxLayout();
        auto *pIndent = new QWidget();
        pIndent->setFixedWidth(10);
        pRow->addWidget(pIndent);
        auto *pUVs = new QCheckBox(tr("Smooth Target UVs"));
        pUVs->setObjectName(QStringLiteral("Smooth UVs"));
        pUVs->setToolTip(tr("<body>Some renderers have the ability to smooth the UVs during rendering to improve the "
                            "results.\nTurn this option on if you will be rendering the resulting map using this "
                            "feature.</body>"));
        connect(pUVs, &QCheckBox::stateChanged, this, &ComponentUI::OnSmoothTargetUVChanged);
        pRow->addWidget(pUVs);
        pGrid->addLayout(pRow, 5, 0, 1, 1);
    }
    return pWidget;
}

QWidget *ComponentUI::CreateSourceWidget(bool bSmoothSource)
{
    auto *pWidget = new QWidget();
    auto *pSection = new QVBoxLayout(pWidget);
    pSection->setContentsMargins(0, 0, 0, 0);
    pSection->addLayout(HeaderRow(tr("Source Models"), tr("(high resolution mesh)")));
    QGridLayout *pGrid = ListGrid(*pSection);

    QTableWidget *pTable = LevelTable("SourceList", 2);
    // Without a row header there is nothing to drag, so sources keep the order in which they were
    // added.
    pTable->verticalHeader()->hide();
    connect(pTable, &QTableWidget::cellClicked, this, &ComponentUI::OnSourceItemClicked);
    pGrid->addWidget(pTable, 0, 0, 3, 1);

    QPushButton *pAll =
        Button(tr("Add All"), tr("<body>Add all the models in the 3d view to the Source Models list.</body>"));
    connect(pAll, &QPushButton::clicked, this, &ComponentUI::OnAddAllAsSource);
    pGrid->addWidget(pAll, 0, 1, 1, 1);
    QPushButton *pSelected =
        Button(tr("Add Selected"),
               tr("<body>Add all selected models in the 3d view to the Source Models list.<p>To select a model,use the "
                  "<b>Objects</b> tool in the <b>Select/Move Tools</b> tab, or click on its name in the <b>Object "
                  "List</b>.</body>"),
               "SrcAddSelected");
    connect(pSelected, &QPushButton::clicked, this, &ComponentUI::OnAddSelectedAsSource);
    pGrid->addWidget(pSelected, 1, 1, 1, 1);
    QPushButton *pRemove =
        Button(tr("Remove"), tr("<body>Remove highlighted items from Source Models list.</body>"), "SrcRemove");
    connect(pRemove, &QPushButton::clicked, this, &ComponentUI::OnRemoveSource);
    pGrid->addWidget(pRemove, 2, 1, 1, 1);

    // Sources have no mode box, so the check box follows directly in row 3.
    if (bSmoothSource)
    {
        auto *pSmooth = new QCheckBox(tr("Smooth Source Models"));
        pSmooth->setObjectName(QStringLiteral("highlimitsurface"));
        pSmooth->setToolTip(tr("<body>Smooth out any small facet artifacts that might otherwise appear in the generated "
                               "map.</body>"));
        connect(pSmooth, &QCheckBox::stateChanged, this, &ComponentUI::OnSmoothSourceChanged);
        pGrid->addWidget(pSmooth, 3, 0, 1, 1);
    }
    return pWidget;
}

QWidget *ComponentUI::CreateOutputWidget()
{
    auto *pWidget = new QWidget();
    auto *pSection = new QVBoxLayout(pWidget);
    pSection->setContentsMargins(0, 0, 0, 0);
    pSection->addWidget(HorizontalLine());
    pSection->addWidget(BoldLabel(tr("Output options")));

    auto *pGrid = new QGridLayout();
    pGrid->setContentsMargins(0, 0, 0, 0);
    pGrid->addWidget(new QLabel(tr("Base File Name:")), 0, 0, Qt::AlignRight);
    auto *pRow = new QHBoxLayout();
    // The member only points at the edit, which belongs to the returned widget. OnNodeEvent and
    // the file name slots use it later, so that widget has to live as long as they can run.
    m_pFileNameEdit = new QLineEdit();
    m_pFileNameEdit->setObjectName(QStringLiteral("Displacement Map Filename"));
    m_pFileNameEdit->setToolTip(
        tr("<body>Set the folder, name and file type for the output files. If more than one output file is created "
           "(say, for tiled maps), they will all have the same base name, with extra characters added to "
           "differentiate U and V ranges.</body>"));
    // Connected before the first text is set, so a non-empty stored name passes through
    // OnFileNameChanged once. That writes the same name back silently and updates the Extract
    // button if a host dialog is set.
    connect(m_pFileNameEdit, &QLineEdit::textChanged, this, &ComponentUI::OnFileNameChanged);
    connect(m_pFileNameEdit, &QLineEdit::editingFinished, this, &ComponentUI::OnFileNameChangeFinished);
    Utilizer *pUtilizer = m_pComponent ? m_pComponent->m_pUtilizer : nullptr;
    if (pUtilizer)
        m_pFileNameEdit->setText(pUtilizer->m_sFileMask.Value());
    pRow->addWidget(m_pFileNameEdit);
    auto *pBrowse = new QToolButton();
    pBrowse->setAutoRaise(true);
    pBrowse->setIcon(QIcon(QStringLiteral("Icons/diropen.png")));
    // Opens the dialog when the mouse button goes down. The slot may switch the utilizer type,
    // after which the host replaces this panel.
    connect(pBrowse, &QToolButton::pressed, this, &ComponentUI::OnBrowseFileI);
    pRow->addWidget(pBrowse, 0, Qt::AlignLeft);
    pGrid->addLayout(pRow, 0, 1, Qt::AlignLeft);
    pSection->addLayout(pGrid);

    // The utilizer's own options are optional: a null panel adds nothing, and the file name row
    // stands alone.
    if (pUtilizer)
        if (QWidget *pOptions = pUtilizer->UserInterface())
            pSection->addWidget(pOptions);
    // The stretch takes the spare height, so the rows stay together at the top.
    pSection->addStretch();
    return pWidget;
}

QWidget *ComponentUI::CreateLocatorWidget()
{
    auto *pWidget = new QWidget();
    auto *pSection = new QVBoxLayout(pWidget);
    pSection->setContentsMargins(0, 0, 0, 0);
    // Gives an empty widget when there is no operation, so the caller can add the result untested.
    // SetHost must have run before, or the section stays empty.
    if (!m_pOperation)
        return pWidget;
    if (Attribute *pMethod = m_pOperation->AttributeByID(QStringLiteral("locatemethod")))
        if (QWidget *pEditor = pMethod->CreateEditorWidget(nullptr, 50))
            pSection->addWidget(pEditor);
    // The options belong to the locator in use at this moment; nothing here rebuilds them when
    // another method is chosen.
    if (Locator *pLocator = m_pOperation->GetLocator())
        if (QWidget *pOptions = pLocator->UserInterface())
            pSection->addWidget(pOptions);
    return pWidget;
}

QWidget *ComponentUI::CreateLayoutWidget()
{
    kalvex::Layout *pLayout = m_pOperation ? m_pOperation->Layout() : nullptr;
    // Unlike the locator section this one can be null, so the caller has to test the result before
    // adding it.
    if (!pLayout)
        return nullptr;
    auto *pWidget = new QWidget();
    auto *pSection = new QVBoxLayout(pWidget);
    pSection->setContentsMargins(0, 0, 0, 0);
    pSection->setSpacing(0);
    pSection->addWidget(HorizontalLine());
    // A layout without options still yields the widget, which then holds just the separating line.
    if (QWidget *pOptions = pLayout->UserInterface())
        pSection->addWidget(pOptions);
    return pWidget;
}
