#include "gui/dialogs/ImportOptions.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QDoubleSpinBox>
#include <QtWidgets/QFormLayout>

namespace GUI {

ImportOptions::ImportOptions(QWidget *pParent, bool bImportUVs)
    : QDialog(pParent), m_bImportUVs(bImportUVs), m_pMatch(new QComboBox(this)), m_pTolerance(new QDoubleSpinBox(this)),
      m_pDelta(new QCheckBox(tr("Delta to base layer"), this))
{
    setWindowTitle(tr("Import Options"));
    setModal(true);
    m_pMatch->addItem(tr("Vertex ID"), int(mmVertexID));
    if (bImportUVs)
        m_pMatch->addItem(tr("UV Position"), int(mmUVPosition));
    else
        m_pMatch->addItem(tr("Position"), int(mmPosition));
    m_pTolerance->setDecimals(6);
    m_pTolerance->setRange(0.0, 1000.0);
    m_pTolerance->setSingleStep(0.001);
    m_pTolerance->setValue(double(s_fDefaultTolerance));
    // Texture coordinates have no base layer to differ from.
    m_pDelta->setChecked(!bImportUVs);
    m_pDelta->setEnabled(!bImportUVs);

    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pLayout = new QFormLayout(this);
    pLayout->addRow(tr("Match by:"), m_pMatch);
    pLayout->addRow(tr("Tolerance:"), m_pTolerance);
    pLayout->addRow(m_pDelta);
    pLayout->addRow(pButtons);
}

ImportOptions::~ImportOptions() = default;

int ImportOptions::MatchMode() const
{
    return m_pMatch->currentData().toInt();
}

void ImportOptions::SetMatchMode(int iMode)
{
    const int iIndex = m_pMatch->findData(iMode);
    if (iIndex >= 0)
        m_pMatch->setCurrentIndex(iIndex);
}

float ImportOptions::Tolerance() const
{
    return float(m_pTolerance->value());
}

void ImportOptions::SetTolerance(float fTolerance)
{
    m_pTolerance->setValue(double(fTolerance));
}

bool ImportOptions::DeltaToBaseLayer() const
{
    return !m_bImportUVs && m_pDelta->isChecked();
}

void ImportOptions::SetDeltaToBaseLayer(bool bDelta)
{
    if (!m_bImportUVs)
        m_pDelta->setChecked(bDelta);
}

} // namespace GUI
