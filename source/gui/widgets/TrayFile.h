#pragma once
// The file of a tray's items: UTF-8 text, one item per line, "kind;name;image;label;extra;
// edited" with no header. In the name, image, label and extra fields a backslash stands before
// ";" and "\", and a newline is written "\n"; any other backslash stands for itself, so the
// files of earlier versions, which had no escapes, read the same.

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
    /// Whether the user edited the label (the last field is 1; anything else is 0).
    bool m_bLabelEdited = false;
    /// The 1-based line of the file it was read from.
    int m_iLine = 0;
};

/// The lines of an open device, to its end; empty lines are skipped. Missing fields are
/// empty, fields past the sixth are ignored.
QList<TrayFileLine> ReadTrayFile(QIODevice &cDevice);
/// Writes the lines to an open device; false when the device took less than all of it.
bool WriteTrayFile(QIODevice &cDevice, const QList<TrayFileLine> &aLines);

} // namespace GUI
