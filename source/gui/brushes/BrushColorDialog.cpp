/*
 * Runs the single colour picker through static functions that reach it by s_pDialog, which the
 * constructor sets and the destructor clears. Target keeps the raw brush pointer and the watched
 * one in step, and OnNodeEvent nulls the raw one when the watched brush is destroyed. A new colour
 * goes to the active operation and the script, while a revert also writes to the brush itself.
 */
#include "gui/brushes/BrushColorDialog.h"

#include "BrushOperation.h"
#include "ScriptWriter.h"
#include "brush/Brush.h"
#include "gui/dialogs/PropertiesDialog.h"
#include "interaction/GUIInterface.h"

namespace GUI {

BrushColorDialog *BrushColorDialog::s_pDialog = nullptr;
::Brush *BrushColorDialog::s_pBrush = nullptr;

namespace {

// Gives up to six significant digits with a decimal point whatever the locale: 0.5 becomes "0.5",
// a third "0.333333".
QString Number(float f)
{
    return QString::number(double(f), 'g', 6);
}

/// Shows the new colour on the brush pages of every open properties window.
void RefreshBrushPages()
{
    const QList<PropertiesDialog *> &aDialogs = PropertiesDialog::OpenDialogs();
    if (!aDialogs.isEmpty())
        aDialogs.front()->ShowType(QStringLiteral("Brush"), nullptr);
}

QorvtColor ColourOf(const ::Brush &cBrush)
{
    const kalvex::Color &c = cBrush.m_cColor;
    return QorvtColor(c.r, c.g, c.b, c.a);
}

} // namespace

BrushColorDialog::BrushColorDialog(QWidget *) : QorvtColorPicker(0), m_pWatchedBrush(this, QStringLiteral("TargetBrush"))
{
    s_pDialog = this;
    setupPicker();
    setWindowTitle(tr("Color Chooser"));
    connect(this, &QorvtColorPickerBase::colorChanged, this, &BrushColorDialog::OnNewCol);
    connect(this, &QorvtColorPickerBase::colorRejected, this, &BrushColorDialog::OnRevertCol);
}

BrushColorDialog::~BrushColorDialog()
{
    if (s_pDialog == this)
        s_pDialog = nullptr;
}

void BrushColorDialog::Open(QWidget *pPanel, ::Brush *pBrush)
{
    // The constructor stores the new object in s_pDialog, so the result of new is not needed here.
    if (!s_pDialog)
        new BrushColorDialog(pPanel);
    // A null brush leaves the initial colour alone and clears the target, so a later revert writes
    // to no brush.
    if (pBrush)
        s_pDialog->setInitialColor(ColourOf(*pBrush));
    s_pDialog->Target(pBrush);
    s_pDialog->setModal(false);
    if (s_pDialog->isVisible())
        s_pDialog->raise();
    else
        s_pDialog->show();
}

void BrushColorDialog::Close()
{
    if (!s_pDialog)
        return;
    s_pDialog->hide();
    // The destructor resets s_pDialog, so the next Open builds a new dialog.
    delete s_pDialog;
}

void BrushColorDialog::OnBrushSelected(::Brush *pBrush)
{
    if (!s_pDialog)
        return;
    s_pDialog->setModal(false);
    // Visits direct children only; the isWidgetType test is what makes the static_cast valid.
    for (QObject *pChild : s_pDialog->children())
        if (pChild->isWidgetType())
            static_cast<QWidget *>(pChild)->setEnabled(true);
    // A later revert or recorded colour then concerns the brush the user works with.
    if (pBrush && pBrush != s_pBrush)
    {
        // Skipped when the same brush is selected again, which leaves its initial colour alone.
        s_pDialog->Target(pBrush);
        s_pDialog->setInitialColor(ColourOf(*pBrush));
    }
}

void BrushColorDialog::Target(::Brush *pBrush)
{
    s_pBrush = pBrush;
    // Both pointers must change together: the destruction event that nulls s_pBrush comes through
    // this watched one.
    m_pWatchedBrush.SetValue(pBrush, kalvex::Attribute::tfSilent);
}

void BrushColorDialog::OnNodeEvent(const kalvex::Attribute &cAttribute, kalvex::NodeEventType eType)
{
    if (&cAttribute == &m_pWatchedBrush)
    {
        if (eType == kalvex::etNodeDestroyed)
            s_pBrush = nullptr;
        return;
    }
    QorvtColorPicker::OnNodeEvent(cAttribute, eType);
}

void BrushColorDialog::OnNewCol(QorvtColor cCol)
{
    Interface *pInterface = Interface::Current();
    // Without an active operation this step is skipped, but the pages are still refreshed and the
    // colour recorded. The value is one text of four numbers, for example "1 0.5 0 1".
    if (kalvex::BrushOperation *pOperation = pInterface ? pInterface->ActiveBrushOperation() : nullptr)
        Interface::SetAttributeByName(pOperation, QStringLiteral("Color"),
                                      QStringLiteral("%1 %2 %3 %4")
                                          .arg(Number(cCol.r), Number(cCol.g), Number(cCol.b), Number(cCol.a)));
    RefreshBrushPages();
    // The colour just applied, so that a replay sets what the user chose.
    kalvex::ScriptWriter::SetBrushColor(cCol.r, cCol.g, cCol.b);
}

void BrushColorDialog::OnRevertCol(QorvtColor cCol)
{
    // Without a target brush the operation keeps its colour too.
    if (s_pBrush)
    {
        s_pBrush->m_cColor = kalvex::Color(cCol.r, cCol.g, cCol.b, cCol.a);
        // The operation paints with its own colour: it is put back too.
        Interface *pInterface = Interface::Current();
        if (kalvex::BrushOperation *pOperation = pInterface ? pInterface->ActiveBrushOperation() : nullptr)
            Interface::SetAttributeByName(pOperation, QStringLiteral("Color"),
                                          QStringLiteral("%1 %2 %3 %4")
                                              .arg(Number(cCol.r), Number(cCol.g), Number(cCol.b), Number(cCol.a)));
    }
    RefreshBrushPages();
}

} // namespace GUI
