/*
 * Builds the colour correction dialog around a corrector that it creates and owns. The editors
 * change the corrector's attributes and curves directly, and the corrector previews them. OK
 * executes it as an undoable operation, while Cancel puts the saved pixels back. The main window's
 * painting widgets stay disabled from construction until the dialog ends, and the node is told of
 * that end once, whichever way it comes. Without a corrector the dialog still opens, with the
 * correction editors left out.
 */
#include "HuegradeDialog.h"

#include "AdjustColor.h"
#include "AttributeWidget.h"
#include "AttributeWidgetFactories.h"
#include "ColorCorrector.h"
#include "DisclosureTriangleWidget.h"
#include "Kernel.h"
#include "TexturePool.h"

#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QStackedWidget>
#include <QtWidgets/QVBoxLayout>

namespace kalvex {
namespace {

// The attribute's editor, or nothing while no editor exists for it.
void AddEditor(QHBoxLayout *pRow, QWidget *pDialog, Attribute &cAttribute, int iWidth, Qt::Alignment eAlignment)
{
    if (QWidget *pEditor = cAttribute.CreateEditorWidget(pDialog, iWidth))
        pRow->addWidget(pEditor, 0, eAlignment);
}

QGroupBox *Separator(QWidget *pParent)
{
    auto *pLine = new QGroupBox(pParent);
    pLine->setFlat(true);
    pLine->setMaximumHeight(3);
    return pLine;
}

QHBoxLayout *SectionHeader(QWidget *pDialog, const char *pName, const QString &sTitle)
{
    auto *pRow = new QHBoxLayout;
    auto *pTriangle = new DisclosureTriangleWidget(pDialog);
    // The constructor finds the triangle again by this name to connect its click.
    pTriangle->setObjectName(QString::fromLatin1(pName));
    pRow->addWidget(pTriangle, 0, Qt::AlignLeft);
    pRow->addWidget(new QLabel(sTitle, pDialog), 0, Qt::AlignLeft);
    pRow->addStretch();
    return pRow;
}

} // namespace

HuegradeDialog::HuegradeDialog(QWidget *pMainWindow, AdjustColor *pNode)
    : QDialog(pMainWindow)
    , m_pMainWindow(pMainWindow)
    , m_pNode(pNode)
{
    m_pCorrector = dynamic_cast<ColorCorrector *>(Kernel()->CreateClassInstance(ColorCorrector::StaticClass()));
    // The layer the dialog stands for is the one corrected, not the one the corrector
    // would choose from the active geometry.
    if (m_pCorrector && pNode)
    {
        TexturePool *pLayer = pNode->Layer();
        const bool bCorrectable = IsCorrectable(pLayer);
        // A null target, used for the bottom layer, turns the corrector off: Update, RestoreTiles
        // and execution then change no tile.
        m_pCorrector->SetTarget(bCorrectable ? pLayer : nullptr, bCorrectable ? pLayer->GetMaterial() : nullptr);
    }
    setObjectName(QStringLiteral("huegrade plugin dialog modal navigation"));
    SetPaintWidgetsEnabled(false);
    // Qt deletes the dialog after it closes, so no pointer to it may be kept past that;
    // RestoreMainWindow makes the node drop its own first.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(tr("Adjust Color"));
    auto *pMain = new QVBoxLayout(this);
    setMinimumWidth(370);

    QHBoxLayout *pHSVHeader = SectionHeader(this, "buttonHSV", tr("HSV"));
    connect(findChild<DisclosureTriangleWidget *>(QStringLiteral("buttonHSV")), &QPushButton::clicked, this,
            &HuegradeDialog::OnToggleHSVButton);
    pMain->addLayout(pHSVHeader);
    m_pHSV = new QWidget(this);
    auto *pHSVColumn = new QVBoxLayout(m_pHSV);
    pHSVColumn->setContentsMargins(0, 0, 0, 0);
    if (m_pCorrector)
        for (Attribute *pAttribute : {static_cast<Attribute *>(&m_pCorrector->m_fHue),
                                      static_cast<Attribute *>(&m_pCorrector->m_fSaturation),
                                      static_cast<Attribute *>(&m_pCorrector->m_fValue)})
        {
            auto *pRow = new QHBoxLayout;
            pRow->addSpacing(-110);
            AddEditor(pRow, this, *pAttribute, 200, {});
            pHSVColumn->addLayout(pRow);
        }
    pMain->addWidget(m_pHSV);
    pMain->addWidget(Separator(this));

    QHBoxLayout *pCurvesHeader = SectionHeader(this, "buttonCur", tr("Curves"));
    connect(findChild<DisclosureTriangleWidget *>(QStringLiteral("buttonCur")), &QPushButton::clicked, this,
            &HuegradeDialog::OnToggleCurButton);
    pMain->addLayout(pCurvesHeader);
    m_pCurves = new QWidget(this);
    auto *pCurvesColumn = new QVBoxLayout(m_pCurves);
    pCurvesColumn->setContentsMargins(0, 0, 0, 0);
    auto *pChannelRow = new QHBoxLayout;
    pChannelRow->setSpacing(10);
    if (m_pCorrector)
        AddEditor(pChannelRow, this, m_pCorrector->m_eChannel, 200, Qt::AlignLeft);
    auto *pReset = new QPushButton(tr("Reset Channel"), this);
    connect(pReset, &QPushButton::clicked, this, &HuegradeDialog::OnResetChannelButton);
    pChannelRow->addWidget(pReset, 0, Qt::AlignLeft);
    pChannelRow->addStretch();
    pCurvesColumn->addLayout(pChannelRow);
    auto *pStack = new QStackedWidget(this);
    pStack->setObjectName(QStringLiteral("stackedwidgetforcurves"));
    if (m_pCorrector)
    {
        // Pages follow the slot order because the channel number is used as the page index:
        // choosing Green emits 2 and shows page 2.
        for (unsigned i = 0; i < ColorCorrector::s_iCurveCount; ++i)
        {
            AttributeWidget *pEditor = CreateNewCurveWidget(this, 300, &m_pCorrector->CurveSlot(i), false);
            if (!pEditor)
                continue;
            if (auto *pButtons = pEditor->findChild<QWidget *>(QStringLiteral("SnapAndStoreToButtons")))
                pButtons->hide();
            if (auto *pCurve = pEditor->findChild<QWidget *>(QStringLiteral("FalloffCurve")))
            {
                // The curve editor is known here only as a QWidget, so its signal is connected by
                // name. Each edit refills the current channel's lookup and restarts the preview
                // delay.
                connect(pCurve, SIGNAL(nurbsValueChanged()), m_pCorrector, SLOT(CurveValueChanged()));
                pCurve->setFixedSize(200, 200);
            }
            pStack->addWidget(pEditor);
        }
        connect(m_pCorrector, &ColorCorrector::CurveModeChange, pStack, &QStackedWidget::setCurrentIndex);
    }
    auto *pStackRow = new QHBoxLayout;
    pStackRow->addSpacing(120);
    pStackRow->addWidget(pStack, 0, Qt::AlignLeft);
    pCurvesColumn->addLayout(pStackRow);
    pMain->addWidget(m_pCurves);
    pMain->addWidget(Separator(this));

    auto *pPreviewRow = new QHBoxLayout;
    pPreviewRow->addStretch();
    if (m_pCorrector)
        AddEditor(pPreviewRow, this, m_pCorrector->m_bPreview, 100, Qt::AlignRight);
    pMain->addLayout(pPreviewRow);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &HuegradeDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &HuegradeDialog::reject);
    pMain->addWidget(pButtons);
}

HuegradeDialog::~HuegradeDialog()
{
    // Closed without OK or Cancel (the main window going away): the node still forgets it.
    if (m_pNode)
        RestoreMainWindow();
    // The dialog keeps ownership after OK too: undo and redo run on fresh instances made from the
    // operation's record.
    delete m_pCorrector;
}

void HuegradeDialog::SetPaintWidgetsEnabled(bool bEnabled)
{
    if (!m_pMainWindow)
        return;
    // The widgets are found by object name; a name with no widget is skipped.
    for (const char *pName : {"paint model widget", "PaintTools"})
        if (auto *pWidget = m_pMainWindow->findChild<QWidget *>(QLatin1String(pName)))
            pWidget->setEnabled(bEnabled);
}

void HuegradeDialog::RestoreMainWindow()
{
    SetPaintWidgetsEnabled(true);
    if (AdjustColor *pNode = m_pNode)
    {
        // Cleared before the call, so the destructor that runs after OK or Cancel finds null and
        // does not report the closing twice.
        m_pNode = nullptr;
        pNode->DialogClosed();
    }
}

void HuegradeDialog::accept()
{
    RestoreMainWindow();
    if (m_pCorrector)
    {
        // Execution redraws through Update, which with Preview off would put the saved pixels back
        // and leave the layer unchanged, so Preview is switched on first.
        m_pCorrector->m_bPreview.SetValue(true, 0);
        // Runs ExecuteAndInvert from state 0, which redraws every tile, including those not on the
        // graphics card.
        Kernel()->DoOperation(m_pCorrector, false);
    }
    QDialog::accept();
}

void HuegradeDialog::reject()
{
    RestoreMainWindow();
    // Before the first preview no copies exist and the tiles are untouched, so this does nothing.
    // RestoreTiles only marks what it changed as dirty, hence the Redraw after it.
    if (m_pCorrector)
        m_pCorrector->RestoreTiles();
    Kernel()->Redraw();
    QDialog::reject();
}

void HuegradeDialog::OnToggleHSVButton()
{
    // isHidden reports the section's own state, whereas isVisible would also be false while the
    // dialog itself is hidden.
    m_pHSV->setVisible(m_pHSV->isHidden());
    adjustSize();
}

void HuegradeDialog::OnToggleCurButton()
{
    m_pCurves->setVisible(m_pCurves->isHidden());
    adjustSize();
}

void HuegradeDialog::OnResetChannelButton()
{
    auto *pStack = findChild<QStackedWidget *>(QStringLiteral("stackedwidgetforcurves"));
    if (!pStack || !m_pCorrector)
        return;
    // The order matters: the new curve is set, the editor on show is refreshed to display it, and
    // CurveValueChanged then starts the preview delay, which the reset alone does not.
    m_pCorrector->ResetCurrentCurve();
    if (auto *pEditor = dynamic_cast<AttributeWidget *>(pStack->currentWidget()))
        pEditor->Update();
    m_pCorrector->CurveValueChanged();
}

} // namespace kalvex
