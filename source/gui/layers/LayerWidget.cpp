/*
 * Builds the page's widgets in code, ties them to a layer view and its model, and carries the
 * user's choices into that model. The constructor lays out the form, sets the model, connects the
 * signals and fills the blend-mode box last. After that a chosen mode goes into column 4 of the
 * current row and a strength from the view's delegate into column 3 of the selected rows, and a
 * signal then announces either one. A change of current row only switches the box on or off.
 */
#include "gui/layers/LayerWidget.h"

#include "Error.h"
#include "Kernel.h"
#include "TextureMixer.h"
#include "TexturePool.h"
#include "app/ProgressState.h"
#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"
#include "gui/layers/LayerView.h"
#include "gui/layers/LayerViewDelegate.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QIcon>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QToolButton>

#include <memory>

namespace {

QToolButton *AddToolButton(QWidget *pPage, QHBoxLayout *pBox, const char *pName)
{
    auto *pButton = new QToolButton(pPage);
    pButton->setObjectName(QString::fromLatin1(pName));
    pButton->setAutoRaise(true);
    pBox->addWidget(pButton);
    return pButton;
}

/// Turns the progress bar's event processing off for its lifetime, then restores the setting.
class NoProgressEvents
{
public:
    // The old value is read before the body clears the flag. Nested guards therefore unwind
    // correctly: the outer one saves true, the inner one saves false and puts false back, and the
    // outer one then restores true.
    NoProgressEvents() : m_bPrevious(kalvex::detail::s_cProgressState.m_bProcessEvents)
    {
        kalvex::detail::s_cProgressState.m_bProcessEvents = false;
    }
    ~NoProgressEvents() { kalvex::detail::s_cProgressState.m_bProcessEvents = m_bPrevious; }
    NoProgressEvents(const NoProgressEvents &) = delete;
    NoProgressEvents &operator=(const NoProgressEvents &) = delete;

private:
    const bool m_bPrevious;
};

} // namespace

// Widgets are made as children of pPage, and the layouts and spacers end up owned by the grid, so
// the form only holds plain pointers. Row 0 takes the spacer, row 1 the buttons and the mode box,
// row 2 the view across all three columns.
void LayerWidgetForm::setupUi(QWidget *pPage)
{
    if (pPage->objectName().isEmpty())
        pPage->setObjectName(QStringLiteral("LayerWidget"));
    pPage->resize(355, 618);
    gridLayout = new QGridLayout(pPage);
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout->setSpacing(0);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    spacerItem = new QSpacerItem(121, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    gridLayout->addItem(spacerItem, 0, 2, 1, 1);

    hboxLayout = new QHBoxLayout();
    hboxLayout->setObjectName(QStringLiteral("hboxLayout"));
    hboxLayout->setSpacing(0);
    hboxLayout->setContentsMargins(0, 0, 0, 0);
    newLayerButton = AddToolButton(pPage, hboxLayout, "newLayerButton");
    newLayerMaskButton = AddToolButton(pPage, hboxLayout, "newLayerMaskButton");
    deleteLayerButton = AddToolButton(pPage, hboxLayout, "deleteLayerButton");
    maskButton = AddToolButton(pPage, hboxLayout, "maskButton");
    maskButton->setCheckable(true);
    spacerItem1 = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
    hboxLayout->addItem(spacerItem1);
    modeBox = new QComboBox(pPage);
    modeBox->setObjectName(QStringLiteral("modeBox"));
    QSizePolicy cPolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    cPolicy.setHorizontalStretch(2);
    modeBox->setSizePolicy(cPolicy);
    modeBox->setMinimumWidth(100);
    hboxLayout->addWidget(modeBox);
    gridLayout->addLayout(hboxLayout, 1, 0, 1, 3);

    view = new LayerView(pPage);
    view->setObjectName(QStringLiteral("view"));
    gridLayout->addWidget(view, 2, 0, 1, 3);
    retranslateUi(pPage);
}

void LayerWidgetForm::retranslateUi(QWidget *pPage)
{
    const auto Text = [](const char *pText) { return QCoreApplication::translate("LayerWidget", pText); };
    pPage->setWindowTitle(Text("Form"));
    newLayerButton->setText(Text("New Layer"));
    newLayerButton->setToolTip(Text("New Layer"));
    newLayerMaskButton->setText(Text("New Layer Mask..."));
    newLayerMaskButton->setToolTip(Text("Create a layer mask"));
    deleteLayerButton->setText(Text("Delete Layer"));
    deleteLayerButton->setToolTip(Text("Delete Layer"));
    maskButton->setText(Text("Mask"));
    maskButton->setToolTip(Text("Show/Hide Mask"));
    modeBox->setToolTip(Text("Sets the blending mode for the selected paint layer"));
}

LayerWidget::LayerWidget(LayerModel *pModel, QWidget *pParent) : QWidget(pParent), ui(new LayerWidgetForm)
{
    ui->setupUi(this);
    ui->view->setModel(pModel);
    ui->spacerItem->changeSize(0, 0, QSizePolicy::Minimum, QSizePolicy::Minimum);

    connect(ui->modeBox, qOverload<int>(&QComboBox::currentIndexChanged), this,
            qOverload<int>(&LayerWidget::modeChanged));
    connect(ui->view, &LayerView::currentIndexChanged, this, &LayerWidget::indexChanged);
    // The view must already have its delegate here. For another delegate type the cast gives null
    // and no strength reaches this page, and a delegate installed later is not connected.
    if (auto *pDelegate = qobject_cast<LayerViewDelegate *>(ui->view->itemDelegate()))
        connect(pDelegate, &LayerViewDelegate::opacityChanged, this, &LayerWidget::opacitySliderChanged);

    ui->modeBox->setMinimumWidth(100);
    ui->modeBox->setCurrentIndex(-1);
    ui->modeBox->setEnabled(true);
    ui->newLayerButton->setIcon(QIcon(QStringLiteral("Icons/newLayerButton.png")));
    ui->newLayerMaskButton->setIcon(QIcon(QStringLiteral("Icons/newLayerMaskButton.png")));
    ui->deleteLayerButton->setIcon(QIcon(QStringLiteral("Icons/deleteLayerButton.png")));
    ui->maskButton->setIcon(QIcon(QStringLiteral("Icons/maskButton.png")));

    if (pModel && pModel->system() == LayerModel::SystemSculpt)
    {
        // The sculpt model's level column stands beside the lock.
        QHeaderView *pHeader = ui->view->header();
        pHeader->showSection(4);
        pHeader->resizeSection(4, pHeader->minimumSectionSize() + 2);
        // moveSection takes visual positions and leaves the logical numbers alone, so model
        // columns 3 and 4 keep their meaning in the slots below.
        pHeader->moveSection(4, 2);
        ui->newLayerButton->setEnabled(false);
        ui->deleteLayerButton->setEnabled(false);
        ui->maskButton->setEnabled(false);
        ui->modeBox->hide();
        ui->newLayerMaskButton->hide();
    }
    else
    {
        ui->newLayerButton->setEnabled(false);
        ui->deleteLayerButton->setEnabled(false);
        ui->maskButton->hide();
        ui->modeBox->show();
        ui->newLayerMaskButton->setEnabled(false);
    }
    AddBlendModes();
}

LayerWidget::~LayerWidget()
{
    // This frees only the struct of pointers; the child widgets live on until the QWidget
    // destructor deletes them.
    delete ui;
}

void LayerWidget::AddBlendModes()
{
    const auto Log = [](const QString &sCause) {
        kalvex::Kernel()->Log(QStringLiteral("The layer page lists no blend modes: %1\n").arg(sCause));
    };
    // pNode owns the temporary pool until the method returns, so pMixer is used only while the
    // pool it came from exists.
    std::unique_ptr<kalvex::Node> pNode;
    try
    {
        pNode.reset(kalvex::Kernel()->CreateClassInstance(kalvex::TexturePool::StaticClass()));
    }
    catch (kalvex::Error *pError)
    {
        // The page works without blend modes, so the sculpt page stays usable without the paint plug-in.
        Log(pError->Message().trimmed());
        pError->Discard();
        return;
    }
    // The cast of a null pointer is null too, so a missing instance and one of another class end
    // in the same log line.
    const auto *pPool = dynamic_cast<const kalvex::TexturePool *>(pNode.get());
    if (!pPool)
        return Log(QStringLiteral("no texture pool could be made"));
    kalvex::TextureMixer *pMixer = pPool->Mixer();
    if (!pMixer)
        return Log(QStringLiteral("the texture pool class %1 has no mixer").arg(pPool->RuntimeClass()->Name()));
    QComboBox *pBox = ui->modeBox;
    // The shown text and the internal name are kept apart: the name goes into the entry's user
    // data, where findData and modeChanged look it up.
    for (unsigned i = 0; i < pMixer->BlendModeCount(); ++i)
        pBox->addItem(pMixer->BlendModeDisplayName(int(i)), pMixer->BlendModeName(int(i)));
    for (const char *pGroup : {"Darken", "Lighten", "Overlay", "Difference", "Hue"})
    {
        // The search runs anew for each group because earlier separators shift the entries. With
        // Normal, Darken, Multiply and Lighten, the first separator goes in at 1, and Lighten is
        // then found at 4 instead of 3. A name that is not listed gives -1, which puts the
        // separator at the top.
        const int iEntry = pBox->findData(QString::fromLatin1(pGroup), Qt::UserRole,
                                          Qt::MatchExactly | Qt::MatchCaseSensitive);
        pBox->insertSeparator(qMax(iEntry, 0));
    }
    pBox->setMaxVisibleItems(pBox->count());
}

// Adding the first entry to an empty box makes it current, so AddBlendModes already sets off this
// slot during construction, before a listener can connect to the page. Without a current row
// nothing is written, but the signal still goes out. An entry of -1 gives an empty name.
void LayerWidget::modeChanged(int iEntry)
{
    const QString sMode = ui->modeBox->itemData(iEntry, Qt::UserRole).toString();
    const QModelIndex cCurrent = ui->view->currentIndex();
    if (cCurrent.isValid())
    {
        QAbstractItemModel *pModel = ui->view->model();
        // One index serves both writes, so the first setData must not reset the model or move the
        // row.
        const QModelIndex cMode = cCurrent.siblingAtColumn(4);
        pModel->setData(cMode, sMode, Qt::EditRole);
        pModel->setData(cMode, ui->modeBox->itemText(iEntry), Qt::DisplayRole);
    }
    emit modeChanged(sMode);
}

void LayerWidget::indexChanged(const QModelIndex &current, const QModelIndex &previous)
{
    if (current == previous)
        return;
    switch (current.siblingAtColumn(0).data(Qt::UserRole).toInt())
    {
    case KindChannel:
        ui->modeBox->setEnabled(false);
        break;
    case KindLayer:
    case KindMask:
    case KindGeometry:
        ui->modeBox->setEnabled(true);
        break;
    default:
        break;
    }
}

void LayerWidget::opacitySliderChanged(double value)
{
    // selectedRows returns its own list, so a selection change caused by setData does not disturb
    // the loop. It reports only rows selected across all their columns.
    for (const QModelIndex &cRow : ui->view->selectionModel()->selectedRows(0))
        if (cRow.isValid())
            ui->view->model()->setData(cRow.siblingAtColumn(3), value, Qt::EditRole);
    // A listener reporting progress must not run pending events while the strength editor's
    // slider is still delivering this value.
    const NoProgressEvents cNoEvents;
    // The guard is a named local, so it lasts through this emit; an unnamed temporary would
    // restore the flag before the signal went out.
    emit opacityChanged(float(value));
}
