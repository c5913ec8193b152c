// The pose window of a skeleton, and the Windows-menu command that opens it.
#include "Skeleton.h"

#include "CollapsableContainer.h"
#include "Displayer.h"
#include "HelpButton.h"
#include "Kernel.h"
#include "ModalDialogRunner.h"
#include "Scene.h"
#include "WeightPainter.h"

#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QInputDialog>

namespace kalvex {

namespace {

// Gathers the skeletons of the scene, settles on one and shows its pose panel in a window that
// stays open beside the main window. ShowPoses drives the path: it collects the candidates,
// finalises painted weights that are still pending, asks the user only when there is a choice,
// then has the chosen skeleton build its own window. Each direct child of the scene contributes at
// most one skeleton, and without a scene the list is empty.
QVector<Skeleton *> SceneSkeletons()
{
    QVector<Skeleton *> aSkeletons;
    const Scene *pScene = Kernel()->Scene();
    for (const TreeNode *pChild = pScene ? pScene->FirstChild() : nullptr; pChild; pChild = pChild->NextSibling())
        if (auto *pSkeleton = dynamic_cast<Skeleton *>(pChild->ChildByClass(Skeleton::StaticClass(), 0u)))
            aSkeletons.append(pSkeleton);
    return aSkeletons;
}

/// The skeleton the user picks by name; of equal names the last one. Null when cancelled.
Skeleton *ChooseSkeleton(const QVector<Skeleton *> &aSkeletons)
{
    QStringList aNames;
    for (const Skeleton *pSkeleton : aSkeletons)
        aNames << pSkeleton->Name();
    QInputDialog cDialog(Kernel()->MainWindow());
    cDialog.setWindowTitle(Skeleton::tr("Poses"));
    cDialog.setLabelText(Skeleton::tr("Select a skeleton: "));
    cDialog.setComboBoxItems(aNames);
    cDialog.setComboBoxEditable(false);
    // Preselects the first name; value(0) yields an empty string for an empty list instead of
    // asserting.
    cDialog.setTextValue(aNames.value(0));
    if (GUI::RunModalDialog(cDialog) != QDialog::Accepted || cDialog.textValue().isEmpty())
        return nullptr;
    // With the names A, B, A, picking either A gives index 2.
    const qsizetype iChosen = aNames.lastIndexOf(cDialog.textValue());
    return iChosen < 0 ? nullptr : aSkeletons[iChosen];
}

} // namespace

void Skeleton::ShowPoses()
{
    const QVector<Skeleton *> aSkeletons = SceneSkeletons();
    if (aSkeletons.isEmpty())
    {
        Kernel()->HUDMessageShow(tr("You must create a joint<br>before you can pose your model."), Kernel::hmMessage);
        return;
    }
    // In committed mode the brush's strokes sit in the painted arrays and not yet in the joint
    // weights, so they are finalised before posing starts. Interactive mode changes the joint
    // weights directly and needs no such step.
    if (s_pDisplayer && dynamic_cast<WeightPainter *>(s_pDisplayer->m_pActiveBrush.Value()) && s_pActiveSkeleton &&
        !Displayer::s_bInteractive)
        DoFinalizePaintedWeights(s_pActiveSkeleton, true);
    Skeleton *pSkeleton = aSkeletons.size() == 1 ? aSkeletons.first() : ChooseSkeleton(aSkeletons);
    QWidget *pWindow = pSkeleton ? pSkeleton->CreatePropertiesWindow(Kernel()->MainWindow()) : nullptr;
    if (!pWindow)
        return;
    // The window is not modal and nobody keeps it: closing it frees it.
    pWindow->setAttribute(Qt::WA_DeleteOnClose);
    pWindow->setWindowTitle(tr("Poses"));
    pWindow->show();
}

QWidget *Skeleton::CreatePropertiesWindow(QWidget *pParent)
{
    // Building the panel must not rename the skeleton.
    const QString sName = Name();
    // The given parent is only the panel's first one: adding the panel to the layout below hands
    // it to the dialog, which then deletes it.
    auto *pPanel = new GUI::CollapsableContainer(pParent, true);
    pPanel->SetNode(this);
    pPanel->adjustSize();
    SetName(sName);

    auto *pDialog = new QDialog(Kernel()->MainWindow());
    auto *pLayout = new QVBoxLayout(pDialog);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    pLayout->addWidget(pPanel);
    auto *pRow = new QHBoxLayout();
    pRow->setContentsMargins(10, 0, 10, 10);
    auto *pHelp = new HelpButton(pDialog, QStringLiteral("PosesHelp"), HelpButton::tr("Help..."));
    pHelp->setFixedWidth(80);
    pRow->addWidget(pHelp, 1);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, Qt::Horizontal, pDialog);
    QObject::connect(pButtons, &QDialogButtonBox::accepted, pDialog, &QDialog::accept);
    pRow->addWidget(pButtons);
    pLayout->addLayout(pRow);
    // Relies on adjustSize above for the panel's size; the extra 40 leaves room for the button
    // row, so a 300 by 500 panel gives a 300 by 540 dialog.
    pDialog->resize(pPanel->width(), pPanel->height() + 40);
    return pDialog;
}

} // namespace kalvex
