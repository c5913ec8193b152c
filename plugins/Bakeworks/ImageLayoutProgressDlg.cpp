/*
 * Builds the results table and fills it row by row while tiles are processed. AddRow moves m_iRow
 * to a new last row, and the setters then write to that row, so it has to be called first for each
 * tile. Component columns are created on demand and found again by their header text.
 */
#include "ImageLayoutProgressDlg.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QFileInfo>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QHeaderView>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTableWidget>

namespace kalvex {

namespace {

QString ResultsText(const char *pText)
{
    return QCoreApplication::translate("ImageLayoutProgressDlg", pText);
}

// The table owns the new item and deletes the one it replaces. Text set before the first AddRow,
// while the row is still -1, is dropped.
void SetCell(QTableWidget &cTable, int iRow, int iColumn, const QString &sText)
{
    if (iRow < 0)
        return;
    cTable.setItem(iRow, iColumn, new QTableWidgetItem(sText));
}

} // namespace

ImageLayoutProgressDlg::ImageLayoutProgressDlg(QWidget *pParent) : QDialog(pParent), m_pTable(new QTableWidget(this))
{
    setWindowTitle(ResultsText("Map extraction results"));
    m_pTable->setFixedSize(813, 298);
    m_pTable->setColumnCount(4);
    m_pTable->setHorizontalHeaderLabels(
        {ResultsText("Tile ID"), ResultsText("Region"), ResultsText("Time"), ResultsText("Surface rate")});
    const int aWidths[] = {40, 100, 40, 70};
    for (int i = 0; i < 4; ++i)
        m_pTable->setColumnWidth(i, aWidths[i]);
    auto *pClose = new QPushButton(ResultsText("Close"), this);
    // Accepting only hides the dialog, so rows can still be added after the user closes it.
    connect(pClose, &QPushButton::clicked, this, &QDialog::accept);
    auto *pLayout = new QVBoxLayout(this);
    pLayout->addWidget(m_pTable);
    auto *pButtons = new QHBoxLayout();
    pButtons->addStretch();
    pButtons->addWidget(pClose);
    pLayout->addLayout(pButtons);
}

void ImageLayoutProgressDlg::AddRow()
{
    // The row starts at -1, so the first call makes row 0 and a row count of 1.
    ++m_iRow;
    m_pTable->setRowCount(m_iRow + 1);
    m_pTable->setRowHeight(m_iRow, 20);
}

void ImageLayoutProgressDlg::SetTileId(int iNumber)
{
    SetCell(*m_pTable, m_iRow, 0, QString::number(iNumber));
    if (m_iRow >= 0)
        m_pTable->scrollToItem(m_pTable->item(m_iRow, 0));
}

void ImageLayoutProgressDlg::SetRegion(float fUMin, float fVMin, float fUMax, float fVMax)
{
    // Tile (1, 0) reads "1.00:0.00-2.00:1.00", lower corner first.
    SetCell(*m_pTable, m_iRow, 1,
            QString::asprintf("%.02f:%.02f-%.02f:%.02f", double(fUMin), double(fVMin), double(fUMax), double(fVMax)));
}

void ImageLayoutProgressDlg::SetMapFile(const QString &sComponent, const QString &sFile)
{
    int iColumn = -1;
    for (int i = 0; i < m_pTable->columnCount(); ++i)
        if (const QTableWidgetItem *pHeader = m_pTable->horizontalHeaderItem(i); pHeader && pHeader->text() == sComponent)
            iColumn = i;
    if (iColumn < 0)
    {
        // Inserting at 3 shifts later columns with their cells: after components A and then B, the
        // order is Time, B, A, Surface rate. Rows of earlier tiles stay empty in the new column.
        iColumn = 3;
        m_pTable->insertColumn(iColumn);
        m_pTable->setHorizontalHeaderItem(iColumn, new QTableWidgetItem(sComponent));
        m_pTable->setColumnWidth(iColumn, 200);
    }
    SetCell(*m_pTable, m_iRow, iColumn, QFileInfo(sFile).fileName());
}

} // namespace kalvex
