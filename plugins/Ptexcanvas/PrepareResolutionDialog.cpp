// The per-face resolution panel: building it over the handled meshes, its buttons and text,
// its look, and its close that applies or discards the set-up.
#include "PrepareResolutionDialog.h"

#include "Ptexcanvas.h"
#include "PtexcanvasDialogs.h"
#include "PtexcanvasPreferences.h"
#include "PtexSamplePreview.h"
#include "UVGenerator.h"

#include "Geometry.h"
#include "Kernel.h"
#include "Mesh.h"
#include "Scene.h"

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtGui/QPainter>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QFrame>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

#include <cmath>

namespace kalvex {

namespace {

QPushButton *PanelButton(QWidget *pParent, const QString &sText, const QString &sToolTip)
{
    auto *pButton = new QPushButton(sText, pParent);
    if (!sToolTip.isEmpty())
        pButton->setToolTip(sToolTip);
    return pButton;
}

} // namespace

// The rectangle shrinks by one pixel to the right and below because the pen draws on the outline:
// at full size those two edges would fall outside the widget and be clipped. The brush alpha of
// 217 out of 255 lets about 15 percent of the background through.
void PaintPtexPanel(QWidget &cWidget)
{
    QPainter cPainter(&cWidget);
    cPainter.setRenderHint(QPainter::Antialiasing);
    cPainter.setBrush(QColor(0, 0, 0, 217));
    cPainter.setPen(QColor(140, 140, 140, 255));
    cPainter.drawRoundedRect(cWidget.rect().adjusted(0, 0, -1, -1), 3, 3);
}

// The steps depend on each other: the meshes get their generators first, then the layout can show
// a texel total and button states drawn from them. With no controller or no preview, PrepareMeshes
// is skipped and m_bBuilt keeps its initial true, so the panel is still laid out.
PrepareResolutionDialog::PrepareResolutionDialog(int iLevel, QWidget *pParent)
    : QDialog(pParent, Qt::FramelessWindowHint), m_eSelection(this, QString())
{
    // Needed for the half-transparent fill of paintEvent and for the corners outside the rounded
    // outline, which would otherwise be opaque.
    setAttribute(Qt::WA_TranslucentBackground);
    m_eSelection.SetVisible(false);
    Ptexcanvas *pController = Ptexcanvas::Instance();
    if (pController)
        pController->SetResolutionLevel(iLevel);
    if (pController && pController->Dialogs().Preview())
        m_bBuilt = PrepareMeshes(iLevel);
    // From here on the button and label pointers stay null, the selection gate stays unconnected
    // and the active flag is not raised. IsBuilt tells the caller.
    if (!m_bBuilt)
        return;
    BuildLayout();
    m_bAccept = false;
    UpdateButtons();
    Kernel()->Redraw();
    m_eSelection.Connect(Kernel()->m_eSelectionChanged);
    ptexcanvas::s_bResolutionDialogActive = true;
    if (pController)
        pController->UpdateMenuItemStatus(false);
}

PrepareResolutionDialog::~PrepareResolutionDialog() = default;

// Relies on the constructor having checked that the controller and its preview exist; neither is
// tested again here.
bool PrepareResolutionDialog::PrepareMeshes(int iLevel)
{
    Ptexcanvas *pController = Ptexcanvas::Instance();
    PtexSamplePreview *pPreview = pController->Dialogs().Preview();
    ptexcanvas::BaseFaceExponent = iLevel;
    pPreview->SetLevel(iLevel);
    // Sizes the preview to one slot per mesh. SetGenerator ignores an index outside those slots,
    // so this has to come before the loop.
    pPreview->Clear(pController->MeshCount());
    for (int i = 0; i < pController->MeshCount(); ++i)
    {
        Mesh *pMesh = pController->HandledMesh(i);
        if (!pMesh)
            continue;
        pMesh->SetPtexcanvasStatus(1);
        // A generator the mesh already has is reused; the second call asks for one to be made only
        // when this lookup finds none.
        UVGenerator *pGenerator = UVGenerator::OfMesh(*pMesh);
        if (!pGenerator)
            pGenerator = UVGenerator::OfMesh(*pMesh, true);
        if (!pGenerator)
        {
            const Geometry *pGeometry = pMesh->Geometry();
            Kernel()->HUDMessageShow(tr("Can't prepare %1 for PTEX painting.")
                                         .arg(pGeometry ? pGeometry->Name() : pMesh->Name()),
                                     Kernel::hmMessage);
            return false;
        }
        pPreview->SetGenerator(i, pGenerator);
    }
    return true;
}

// The widgets and the layout are owned through Qt's parent links, so the member pointers are plain
// references and are not deleted by hand.
void PrepareResolutionDialog::BuildLayout()
{
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(9, 9, 9, 9);
    pLayout->addWidget(new QLabel(tr("<font size=+2>PTEX Setup</font>"), this));

    auto *pResolutionRow = new QHBoxLayout();
    m_pResolutionLabel = new QLabel(this);
    // Must follow the creation of the label, since the text is pushed into it only when the
    // pointer is set.
    UpdateResolutionText();
    pResolutionRow->addWidget(m_pResolutionLabel);
    pResolutionRow->addStretch();
    m_pDecrease = PanelButton(this, tr("Decrease"),
                         tr("Decrease the texture resolution of selected faces (or all faces, if none are selected)."));
    m_pIncrease = PanelButton(this, tr("Increase"),
                         tr("Increase the texture resolution of selected faces (or all faces, if none are selected)."));
    pResolutionRow->addWidget(m_pDecrease);
    pResolutionRow->addWidget(m_pIncrease);
    pLayout->addLayout(pResolutionRow);

    auto *pLine = new QFrame(this);
    pLine->setFrameShape(QFrame::HLine);
    pLayout->addWidget(pLine);

    auto *pButtonRow = new QHBoxLayout();
    m_pHelp = PanelButton(this, tr("Help..."), QString());
    m_pDone = PanelButton(this, tr("Done"), tr("Update the mesh with any resolution changes."));
    m_pCancel = PanelButton(this, tr("Cancel"), tr("Discard changes and close this dialog."));
    pButtonRow->addWidget(m_pHelp);
    pButtonRow->addStretch();
    pButtonRow->addWidget(m_pDone);
    pButtonRow->addWidget(m_pCancel);
    pLayout->addLayout(pButtonRow);

    connect(m_pDecrease, &QPushButton::clicked, this, &PrepareResolutionDialog::OnDecrease);
    connect(m_pIncrease, &QPushButton::clicked, this, &PrepareResolutionDialog::OnIncrease);
    connect(m_pHelp, &QPushButton::clicked, this, &PrepareResolutionDialog::OnHelp);
    connect(m_pDone, &QPushButton::clicked, this, &PrepareResolutionDialog::OnOK);
    connect(m_pCancel, &QPushButton::clicked, this, &PrepareResolutionDialog::OnCancel);
}

void PrepareResolutionDialog::OnEvent(const EventGate &cGate)
{
    if (&cGate != &m_eSelection)
        return;
    // The flag is refreshed before the buttons because UpdateButtons reads FacesSelected to decide
    // which meshes count.
    if (Ptexcanvas *pController = Ptexcanvas::Instance())
        pController->UpdateSelectionFlag();
    UpdateButtons();
}

// A size change makes the faces' grouping by sample out of date, so the preview is emptied and
// filled again for the whole set of meshes rather than patched.
void PrepareResolutionDialog::ChangeResolution(bool bIncrease)
{
    Ptexcanvas *pController = Ptexcanvas::Instance();
    PtexSamplePreview *pPreview = pController ? pController->Dialogs().Preview() : nullptr;
    if (!pPreview)
        return;
    pPreview->Clear(pController->MeshCount());
    for (int i = 0; i < pController->MeshCount(); ++i)
    {
        Mesh *pMesh = pController->HandledMesh(i);
        UVGenerator *pGenerator = pMesh ? UVGenerator::OfMesh(*pMesh) : nullptr;
        if (!pGenerator)
            continue;
        // With nothing selected anywhere, each mesh is changed. Once some face is selected, meshes
        // without a selected face are left alone.
        if (!pController->FacesSelected() || pMesh->SelectedFaceCount() != 0)
            pGenerator->ChangeFaceResolution(bIncrease);
        // Also done for a mesh whose resolution did not change, because Clear above emptied its
        // slot too.
        pPreview->SetGenerator(i, pGenerator);
    }
    UpdateButtons();
    UpdateResolutionText();
    Kernel()->Redraw();
    update();
}

// Both buttons start as allowed and one mesh at its limit is enough to disable a button for all.
// With a minimum exponent of 2 and a smallest used exponent of 2, Decrease goes off; at 3 it stays
// on. The button pointers are tested because they are null until BuildLayout has run.
void PrepareResolutionDialog::UpdateButtons()
{
    const Ptexcanvas *pController = Ptexcanvas::Instance();
    if (!pController || pController->MeshCount() == 0 || !m_pDecrease || !m_pIncrease)
        return;
    bool bDecrease = true;
    bool bIncrease = true;
    for (int i = 0; i < pController->MeshCount(); ++i)
    {
        const Mesh *pMesh = pController->HandledMesh(i);
        const UVGenerator *pGenerator = pMesh ? UVGenerator::OfMesh(*pMesh) : nullptr;
        // Leaves the buttons in their present state, as the limits cannot be judged without each
        // generator.
        if (!pGenerator)
            return;
        // Mirrors the choice in ChangeResolution: a mesh that a click would not touch must not
        // block the buttons.
        if (pController->FacesSelected() && pMesh->SelectedFaceCount() == 0)
            continue;
        if (unsigned(pGenerator->MinFaceExponent()) >= pGenerator->SmallestUsedExponent())
            bDecrease = false;
        if (pGenerator->LargestUsedExponent() >= unsigned(pGenerator->MaxFaceExponent()))
            bIncrease = false;
    }
    m_pDecrease->setEnabled(bDecrease);
    m_pIncrease->setEnabled(bIncrease);
}

QString PrepareResolutionDialog::ResolutionTextFor(uint64_t iTexels)
{
    // The side of a square with as many texels, in units of 1024 and cut down to one decimal. For
    // 2,250,000 texels the side is 1500; 1500 / 102.4 is 14.6, floored to 14, giving 1.4.
    const double k = std::floor(std::sqrt(double(iTexels)) / 102.4) / 10.0;
    if (k < 1.0)
        return tr("Current Resolution: about <b>%1 thousand</b> texels<br>(Less than a 1k x 1k texture)")
            .arg(QString::number(double(iTexels >> 10), 'g'));
    // Reached only from 1024 x 1024 texels up, so the shift by 20 gives at least 1. The thousands
    // and millions are binary and rounded down: 2,250,000 texels read as 2 million.
    return tr("Current Resolution: about <b>%1 million</b> texels<br>(Better than a %2k x %2k texture)")
        .arg(QString::number(double(iTexels >> 20), 'g'), QString::number(k, 'g'));
}

void PrepareResolutionDialog::UpdateResolutionText()
{
    const Ptexcanvas *pController = Ptexcanvas::Instance();
    if (!pController || pController->MeshCount() == 0)
        return;
    // 64 bits: a large mesh at a high resolution passes four billion texels.
    uint64_t iTexels = 0;
    for (int i = 0; i < pController->MeshCount(); ++i)
        if (const Mesh *pMesh = pController->HandledMesh(i))
            if (const UVGenerator *pGenerator = UVGenerator::OfMesh(*pMesh))
                iTexels += pGenerator->TotalFaceTexels();
    // The text is kept in the member as well, so ResolutionText can return it even where there is
    // no label.
    m_sResolutionText = ResolutionTextFor(iTexels);
    if (m_pResolutionLabel)
        m_pResolutionLabel->setText(m_sResolutionText);
}

void PrepareResolutionDialog::OnIncrease()
{
    ChangeResolution(true);
}

void PrepareResolutionDialog::OnDecrease()
{
    ChangeResolution(false);
}

void PrepareResolutionDialog::OnOK()
{
    if (Scene *pScene = Kernel()->Scene())
        pScene->SetDirty(true);
    // Set before Close, because Finish hands this flag to the controller and runs only once.
    m_bAccept = true;
    Close();
}

void PrepareResolutionDialog::OnCancel()
{
    m_bAccept = false;
    Close();
}

// Finish can be reached twice here, through closeEvent and then directly; the second call does
// nothing.
void PrepareResolutionDialog::Close()
{
    close();
    // A panel that was never shown ends its set-up all the same.
    Finish();
}

void PrepareResolutionDialog::OnHelp()
{
    if (Ptexcanvas *pController = Ptexcanvas::Instance())
        pController->Dialogs().ShowHelp(true);
}

void PrepareResolutionDialog::keyPressEvent(QKeyEvent *pEvent)
{
    // Keys stop here: none reaches the main window's shortcuts while the panel has focus.
    pEvent->accept();
    // The base class is not called, so QDialog's own handling of Escape and of Return for a
    // default button is bypassed. Escape goes through OnCancel so that the set-up is discarded,
    // and is ignored once the panel has finished.
    if (pEvent->key() == Qt::Key_Escape && ptexcanvas::s_bResolutionDialogActive)
        OnCancel();
}

void PrepareResolutionDialog::paintEvent(QPaintEvent *pEvent)
{
    PaintPtexPanel(*this);
    QWidget::paintEvent(pEvent);
}

// A close that comes from the window system also ends here. Since m_bAccept is false unless OnOK
// ran, it counts as a cancel.
void PrepareResolutionDialog::closeEvent(QCloseEvent *pEvent)
{
    QDialog::closeEvent(pEvent);
    Finish();
}

void PrepareResolutionDialog::Finish()
{
    // Keeps FinishSetup to a single call per panel. A second one would apply or discard a set-up
    // that has already ended.
    if (m_bClosed)
        return;
    m_bClosed = true;
    // Lowered before FinishSetup, so that code run from there already sees the panel as inactive.
    ptexcanvas::s_bResolutionDialogActive = false;
    if (Ptexcanvas *pController = Ptexcanvas::Instance())
        pController->FinishSetup(m_bAccept);
}

} // namespace kalvex
