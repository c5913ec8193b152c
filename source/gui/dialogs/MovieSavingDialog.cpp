#include "gui/dialogs/MovieSavingDialog.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

namespace GUI {

MovieSavingDialog::MovieSavingDialog(QWidget *pParent)
    : QDialog(pParent), m_pFormat(new QComboBox(this)), m_pPath(new QLineEdit(this))
{
    setWindowTitle(tr("Save Movie"));
    setModal(true);
    m_pFormat->addItems({tr("MPEG-4 (.mp4)"), tr("Flash (.flv)"), tr("Small Web Format (.swf)"), tr("QuickTime (.mov)"),
                         tr("File Sequence")});
    auto *pBrowse = new QPushButton(tr("Browse..."), this);
    connect(pBrowse, &QPushButton::clicked, this, &MovieSavingDialog::Browse);
    auto *pPathRow = new QHBoxLayout;
    pPathRow->addWidget(m_pPath, 1);
    pPathRow->addWidget(pBrowse);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Save | QDialogButtonBox::Cancel, this);
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *pLayout = new QFormLayout(this);
    pLayout->addRow(tr("Format:"), m_pFormat);
    pLayout->addRow(tr("Save to:"), pPathRow);
    pLayout->addRow(pButtons);
}

MovieSavingDialog::~MovieSavingDialog() = default;

int MovieSavingDialog::FormatIndex() const
{
    return m_pFormat->currentIndex();
}

QString MovieSavingDialog::Path() const
{
    return m_pPath->text();
}

void MovieSavingDialog::SetFormatIndex(int iIndex)
{
    m_pFormat->setCurrentIndex(iIndex);
}

void MovieSavingDialog::SetPath(const QString &sPath)
{
    m_pPath->setText(sPath);
}

void MovieSavingDialog::Browse()
{
    const QString sChosen = FormatIndex() == s_iFileSequence
                                ? QFileDialog::getExistingDirectory(this, tr("Save Frames To"), Path())
                                : QFileDialog::getSaveFileName(this, tr("Save Movie As"), Path());
    if (!sChosen.isEmpty())
        SetPath(sChosen);
}

} // namespace GUI
