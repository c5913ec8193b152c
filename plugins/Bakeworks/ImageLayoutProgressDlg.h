#pragma once
// The window that lists the tiles of a map extraction and the files written for them.

#include <QtWidgets/QDialog>

class QTableWidget;

namespace kalvex {

/// One row per processed tile: its number and UV region, and a column per component that
/// wrote a file for it (the newest in front, before "Surface rate"). "Close" accepts.
class ImageLayoutProgressDlg : public QDialog
{
public:
    explicit ImageLayoutProgressDlg(QWidget *pParent);

    void AddRow();
    void SetTileId(int iNumber);
    void SetRegion(float fUMin, float fVMin, float fUMax, float fVMax);
    /// Shows the file's name without its folder in the component's column of the current row.
    void SetMapFile(const QString &sComponent, const QString &sFile);

    QTableWidget *Table() const { return m_pTable; }

private:
    QTableWidget *m_pTable;
    int m_iRow = -1;
};

} // namespace kalvex
