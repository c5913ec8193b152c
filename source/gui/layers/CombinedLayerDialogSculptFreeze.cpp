// Freezing the active level from the active sculpt layer: strongly moved vertices become
// frozen through a contrast curve around a midpoint, both asked in a small dialog.
#include "gui/layers/CombinedLayerDialog.h"

#include "MeshFreezer.h"
#include "ScriptWriter.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "mesh/Layer3D.h"
#include "mesh/LayerLevel.h"
#include "mesh/XGeometry.h"
#include "objectmodel/ApplicationServices.h"
#include "subdivision/XSubdivisionLevel.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace GUI {
namespace {

/// The contrast and midpoint of the last freeze, kept while the program runs.
struct FreezeSettings
{
    bool m_bSet = false;
    float m_fContrast = 0.5f;
    float m_fMidpoint = 0.5f;
};

// One function-local static serves the whole process, so values written through the reference are
// the starting values of the next freeze.
FreezeSettings &Remembered()
{
    static FreezeSettings s_cSettings;
    return s_cSettings;
}

} // namespace

// Writes both arguments back only when the dialog is accepted; on cancel it returns false and they
// keep their values.
bool CombinedLayerDialog::AskFreezeSettings(float &ioContrast, float &ioMidpoint)
{
    QDialog cDialog(this);
    cDialog.setWindowTitle(tr("Freeze from Sculpt Layer"));
    auto *pLayout = new QVBoxLayout(&cDialog);
    auto *pGrid = new QGridLayout;
    pLayout->addLayout(pGrid);
    auto *pValidator = new QDoubleValidator(0.0, 1.0, 3, &cDialog);
    pValidator->setNotation(QDoubleValidator::StandardNotation);
    const auto AddRow = [&](int iRow, const QString &sLabel, float fValue, const QString &sHint) {
        pGrid->addWidget(new QLabel(sLabel, &cDialog), iRow, 0, Qt::AlignRight);
        auto *pEdit = new QLineEdit(QString::number(double(fValue), 'g', 6), &cDialog);
        pEdit->setValidator(pValidator);
        pGrid->addWidget(pEdit, iRow, 1);
        pGrid->addWidget(new QLabel(sHint, &cDialog), iRow, 2, Qt::AlignLeft);
        return pEdit;
    };
    QLineEdit *pContrast = AddRow(0, tr("Contrast:"), ioContrast, tr("(0.0 for smooth, 1.0 for sharp)"));
    QLineEdit *pMidpoint = AddRow(1, tr("Midpoint:"), ioMidpoint, tr("(0.0 to 1.0)"));
    pLayout->addStretch();
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &cDialog);
    pButtons->button(QDialogButtonBox::Ok)->setText(tr("Freeze"));
    connect(pButtons, &QDialogButtonBox::accepted, &cDialog, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, &cDialog, &QDialog::reject);
    pLayout->addWidget(pButtons);
    if (RunModalDialog(cDialog) != QDialog::Accepted)
        return false;
    // The validator does not hold back the Freeze button, so a number above 1 can still stand in
    // the field and is cut here: 1.5 becomes 1. Empty text reads as 0.
    ioContrast = std::min(pContrast->text().toFloat(), 1.0f);
    ioMidpoint = std::min(pMidpoint->text().toFloat(), 1.0f);
    return true;
}

void CombinedLayerDialog::OnFreezeFromSculpt(float fDefaultContrast, float fDefaultThreshold)
{
    auto *pGeometry = dynamic_cast<kalvex::XGeometry *>(geometry.Value());
    if (!pGeometry)
        return;
    FreezeSettings &cSettings = Remembered();
    if (!cSettings.m_bSet)
    {
        // The passed defaults count only on the first call of the run; after that the remembered
        // values win.
        cSettings = {true, fDefaultContrast, fDefaultThreshold};
    }
    XSubdivisionLevel *pLevel = pGeometry->GetActiveLevel();
    if (!pLevel)
        return;
    // In benchmark mode nothing is asked and no script line is written; the freeze runs with the
    // settings as they stand.
    if (!kalvex::detail::ApplicationServices::Current().IsModeOn(kalvex::detail::RunMode::Benchmark))
    {
        if (!AskFreezeSettings(cSettings.m_fContrast, cSettings.m_fMidpoint))
            return;
        kalvex::ScriptWriter::FreezeFromSculptLayer(cSettings.m_fContrast, cSettings.m_fMidpoint);
    }
    const auto *pActive = dynamic_cast<const Layer3D *>(pGeometry->ActiveLayer());
    // The layer must be locked to the very level that is active, because the vertex numbers in its
    // records are used as indices into the weights of that level.
    if (!pActive || int(pActive->LockedLevelIndex()) != int(pLevel->Index()))
        return;
    const LayerLevel *pData = pActive->FindLayerLevel(pLevel);
    if (!pData)
        return;
    kalvex::Store<float> aWeights("unknown");
    aWeights.SetItemCount(pLevel->VertexCount(), false);
    // FreezeWeights writes only vertices that have a record, so the others get their 0 here.
    std::fill_n(aWeights.Items(), aWeights.ItemCount(), 0.0f);
    FreezeWeights(*pData, cSettings.m_fContrast, cSettings.m_fMidpoint, aWeights);
    // The instance belongs to this function and is destroyed on return; creation may give null,
    // and then nothing is frozen.
    std::unique_ptr<kalvex::MeshFreezer> pFreezer(kalvex::MeshFreezer::CreateInstance());
    if (pFreezer)
        pFreezer->Freeze(pLevel, aWeights, false);
}

void CombinedLayerDialog::OnFreezeFromSculpt(float fDefaultContrast)
{
    OnFreezeFromSculpt(fDefaultContrast, 0.5f);
}

void CombinedLayerDialog::OnFreezeFromSculpt()
{
    OnFreezeFromSculpt(0.5f, 0.5f);
}

void CombinedLayerDialog::FreezeWeights(const LayerLevel &cData, float fContrast, float fMidpoint,
                                        kalvex::Store<float> &ioWeights)
{
    const LayerLevel::VertexData *pRecords = cData.m_aRecords.Items();
    // The smaller of the stored count and the array size bounds both loops, so no read goes past
    // the records.
    const uint32_t iCount = std::min(cData.m_iRecordCount, cData.m_aRecords.ItemCount());
    float fLongest = 0.0f;
    for (uint32_t r = 0; r < iCount; ++r)
        fLongest = std::max(fLongest, pRecords[r].m_vDelta.Length());
    // Without a moved vertex there is no length to divide by, and the caller's zero weights stand.
    if (iCount == 0 || fLongest == 0.0f)
        return;
    // A straight line through (midpoint, midpoint) whose steepness the contrast sets.
    const float g = std::pow(10.0f, fContrast - 0.5f);
    const float fOffset = (g - 1.0f) * fMidpoint;
    float *pWeights = ioWeights.Items();
    for (uint32_t r = 0; r < iCount; ++r)
    {
        // A record of a vertex the level does not have is skipped.
        const uint32_t v = pRecords[r].m_iVertex;
        if (v >= ioWeights.ItemCount())
            continue;
        // Lengths are taken relative to the longest, so the most moved vertex enters as 1. With
        // contrast 0.5, g is 1 and the weight equals that ratio. With contrast 1 and midpoint 0.5,
        // g is about 3.162 and the offset about 1.081: a ratio of 0.6 gives 0.816, 0.5 stays 0.5,
        // and 0.3 gives -0.132, which is clamped to 0.
        pWeights[v] = std::clamp(g * (pRecords[r].m_vDelta.Length() / fLongest) - fOffset, 0.0f, 1.0f);
    }
}

} // namespace GUI
