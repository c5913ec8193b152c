// The questions of the per-face set-up: no texture coordinates, UV paint layers and the
// warning before their conversion.
#include "PtexcanvasDialogWindows.h"

#include "CreateUVsCommand.h"
#include "Ptexcanvas.h"

#include "Geometry.h"
#include "Kernel.h"
#include "foundation/Interactivity.h"

#include <QtCore/QCoreApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QPushButton>

namespace kalvex {

namespace {

/// A row of buttons, each clicked() going to its slot.
template <class D>
QHBoxLayout *ButtonRow(D &cDialog, std::initializer_list<std::pair<QString, void (D::*)()>> aButtons)
{
    // The row has no parent yet: the caller must add it to a layout, which then takes ownership.
    // The buttons belong to the dialog and appear from left to right in the order of the list.
    auto *pRow = new QHBoxLayout();
    for (const auto &[sText, pSlot] : aButtons)
    {
        auto *pButton = new QPushButton(sText, &cDialog);
        // The dialog is the receiver, so Qt drops the connection when the dialog is destroyed.
        QObject::connect(pButton, &QPushButton::clicked, &cDialog, pSlot);
        pRow->addWidget(pButton);
    }
    return pRow;
}

} // namespace

// The result of exec() is not passed on: the dialogs here act through their button slots, so a
// caller learns nothing from the return.
void RunModal(QDialog &cDialog)
{
    // Without a user, exec() would wait for a click that can't come. The dialog is logged by its
    // title instead and none of its slots run, so the question stays unanswered and the caller
    // goes on.
    if (detail::IsNonInteractive())
    {
        Kernel()->Log(QStringLiteral("Dialog not shown without a user: %1\n").arg(cDialog.windowTitle()));
        return;
    }
    cDialog.exec();
}

NoTextureCoordinatesDialog::NoTextureCoordinatesDialog(QWidget *pParent) : QDialog(pParent)
{
    setWindowTitle(tr("No Texture Coordinates"));
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(new QLabel(tr("This mesh does not have any texture coordinates(UVs).\nTo paint the model, you "
                                     "must add UVs or set it up for\nPTEX(UV-less) Painting."),
                                  this));
    pLayout->addLayout(ButtonRow<NoTextureCoordinatesDialog>(
        *this, {{tr("Create UVs"), &NoTextureCoordinatesDialog::OnCreateUVs},
                {tr("Prepare Mesh for PTEX Painting"), &NoTextureCoordinatesDialog::OnPrepare},
                {tr("Cancel"), &NoTextureCoordinatesDialog::OnCancel}}));
}

void NoTextureCoordinatesDialog::OnPrepare()
{
    // close() hides the dialog, but exec() returns only after this slot has finished. The whole
    // set-up command therefore starts from inside this slot, with the question already out of
    // sight.
    close();
    if (Ptexcanvas *pController = Ptexcanvas::Instance())
        pController->UVlessMenuItemStatus();
    PtexSetupCommand();
}

void NoTextureCoordinatesDialog::OnCancel()
{
    close();
}

void NoTextureCoordinatesDialog::OnCreateUVs()
{
    // Here the command runs first and the dialog closes after it, the reverse of OnPrepare().
    CreateUVsCommand();
    close();
}

// The geometry is only asked for its name and is not kept, so the dialog does not depend on its
// lifetime.
ConvertUVlessPaintLayersDialog::ConvertUVlessPaintLayersDialog(const Geometry &cGeometry, QWidget *pParent)
    : QDialog(pParent)
{
    setWindowTitle(tr("PTEX Painting"));
    m_sLabelText =
        tr("The mesh %1 has UV paint layers. What do you want to do with \nthe existing paint layers?").arg(cGeometry.Name());
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->addWidget(new QLabel(m_sLabelText, this));
    pLayout->addLayout(ButtonRow<ConvertUVlessPaintLayersDialog>(
        *this, {{tr("Delete Them"), &ConvertUVlessPaintLayersDialog::OnDelete},
                {tr("Convert them to PTEX Layers"), &ConvertUVlessPaintLayersDialog::OnConvert},
                {tr("Cancel"), &ConvertUVlessPaintLayersDialog::OnCancel}}));
}

void ConvertUVlessPaintLayersDialog::OnDelete()
{
    close();
    // The controller works through its list of handled meshes, not just the one mesh named in the
    // question.
    if (Ptexcanvas *pController = Ptexcanvas::Instance())
        pController->DeleteUVPaintLayers();
}

// Nothing is converted in this slot: as the warning says, that waits until the resolution has been
// selected. With the warning switched off, the choice therefore only closes the dialog and leaves
// the layers in place.
void ConvertUVlessPaintLayersDialog::OnConvert()
{
    close();
    if (!WarningDialog::ShowWarning())
        return;
    WarningDialog cWarning(Kernel()->MainWindow());
    RunModal(cWarning);
}

void ConvertUVlessPaintLayersDialog::OnCancel()
{
    close();
}

// Returns a reference, so the same function reads the flag in OnConvert() and writes it in
// OnChecked(). The flag starts as true and lasts as long as the program runs; it is not a stored
// preference.
bool &WarningDialog::ShowWarning()
{
    static bool s_bShow = true;
    return s_bShow;
}

WarningDialog::WarningDialog(QWidget *pParent) : QDialog(pParent)
{
    setWindowTitle(tr("Convert UV Layers to PTEX Paint"));
    auto *pLayout = new QVBoxLayout(this);
    pLayout->setContentsMargins(20, 20, 20, 20);
    pLayout->addWidget(new QLabel(
        tr("The conversion will happen after you have selected the texture resolution.\nWarning: This operation is not "
           "undoable."),
        this));
    auto *pRow = new QHBoxLayout();
    auto *pCheck = new QCheckBox(tr("Do not show this warning again"), this);
    pCheck->setChecked(false);
    connect(pCheck, &QCheckBox::stateChanged, this, &WarningDialog::OnChecked);
    pRow->addWidget(pCheck);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, Qt::Horizontal, this);
    // Only the text changes. The button keeps its accepting role, so accepted() of the box still
    // leads to OnProceed().
    pButtons->button(QDialogButtonBox::Ok)->setText(tr("Proceed"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &WarningDialog::OnProceed);
    connect(pButtons, &QDialogButtonBox::rejected, this, &WarningDialog::OnCancel);
    pRow->addWidget(pButtons, 0, Qt::AlignRight);
    pLayout->addLayout(pRow);
}

void WarningDialog::OnChecked(int iState)
{
    // Takes effect with the click itself, so the warning stays off even if the dialog is then
    // cancelled. Clearing the box turns it on again.
    ShowWarning() = iState != Qt::Checked;
}

void WarningDialog::OnProceed()
{
    // Emitted by hand, because close() alone does not report an acceptance.
    emit accepted();
    close();
}

void WarningDialog::OnCancel()
{
    emit rejected();
    close();
}

} // namespace kalvex
