#pragma once
// What a dragged tray button carries: enough to make its item again where it is dropped.

#include <QtCore/QByteArray>
#include <QtCore/QString>

namespace GUI {

/// A data stream (default settings) of the button's object name, text, the item's kind,
/// image path, temporary file name (empty without one) and the button's checked state, then
/// the item's extra text and label-edited mark. Only this program reads it.
struct TrayDragPayload
{
    QString m_sName;
    QString m_sText;
    QString m_sKind;
    QString m_sImagePath;
    QString m_sTemporaryFile;
    bool m_bChecked = false;
    QString m_sExtra;
    bool m_bLabelEdited = false;
};

QByteArray EncodeTrayDragPayload(const TrayDragPayload &cPayload);
/// Fields missing at the end read as empty and false.
TrayDragPayload DecodeTrayDragPayload(const QByteArray &aBytes);

} // namespace GUI
