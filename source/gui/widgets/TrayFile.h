#pragma once
// The file of a tray's items: UTF-8 text, one item per line, "kind;name;image;label;extra;
// edited" with no header, quoting or escaping, up to the first empty line or the end.

#include <QtCore/QList>
#include <QtCore/QString>

class QIODevice;

namespace GUI {

struct TrayFileLine
{
    QString m_sKind;
    QString m_sName;
    QString m_sImagePath;
    QString m_sLabel;
    QString m_sExtra;
    /// Whether the user edited the label (the last field is 1).
    bool m_bLabelEdited = false;
};

/// The lines of an open device; missing fields are empty, fields past the sixth are ignored.
QList<TrayFileLine> ReadTrayFile(QIODevice &cDevice);
/// Writes the lines to an open device; newlines are taken out of every field so that each
/// item stays on one line (a ";" inside a field is written as it is).
void WriteTrayFile(QIODevice &cDevice, const QList<TrayFileLine> &aLines);

} // namespace GUI
