#pragma once
// The options that steer the next subdivision of a geometry.

#include <QtWidgets/QDialog>

class QCheckBox;

namespace GUI {

/// A modal dialog with one check box per subdivision preference ("smoothpos", "createuvs",
/// "smoothuv"), each showing the preference's value. OK writes the three boxes into their
/// preferences, each with its change event, and accepts; Cancel changes nothing. Without
/// preferences the boxes start unchecked and OK writes nothing.
/// Thread-safety: GUI thread only.
class SubdivOptions : public QDialog
{
    Q_OBJECT

public:
    explicit SubdivOptions(QWidget *pParent);
    ~SubdivOptions() override;

    /// The box of the object name ("SmoothPositions", "SubdivideUVs", "SmoothUVs"), or null.
    QCheckBox *Box(const QString &sObjectName) const;

public slots:
    void OnOK();
};

} // namespace GUI
