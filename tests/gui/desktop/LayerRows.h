#pragma once
// Rows of a layer model as the panel fills them, for the on-screen tests.

#include "gui/layers/LayerItemKind.h"
#include "gui/layers/LayerModel.h"

namespace kalvex::test {

/// Appends a shown row of the kind, name and icon file at the end of the parent's rows.
inline QModelIndex AppendRow(LayerModel &cModel, const QModelIndex &cParent, LayerItemKind eKind,
                             const QString &sName, const QString &sIcon)
{
    const int iRow = cModel.rowCount(cParent);
    cModel.insertRow(iRow, cParent);
    const QModelIndex cRow = cModel.index(iRow, 0, cParent);
    cModel.setData(cRow, sName, Qt::DisplayRole);
    cModel.setData(cRow, int(eKind), Qt::UserRole);
    cModel.setData(cRow, sIcon, Qt::DecorationRole);
    cModel.setData(cRow.siblingAtColumn(2), 1);
    return cRow;
}

} // namespace kalvex::test
