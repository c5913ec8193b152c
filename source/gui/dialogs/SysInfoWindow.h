#pragma once
// The system information window: what a support request needs to know about this computer
// and this build, with a performance result above it in benchmark runs.

#include <QtWidgets/QDialog>

namespace GUI {

/// A non-modal window titled "System Information" over its parent with the read-only text
/// "PERFORMANCE", the result (when there is one) and the system information report, each
/// from a line of its own. It logs that text and keeps it as its report text.
/// Thread-safety: GUI thread only.
class SysInfoWindow : public QDialog
{
    Q_OBJECT

public:
    SysInfoWindow(QWidget *pParent, const QString &sName, const QString &sResult);

    /// The text the window shows.
    const QString &ReportText() const { return m_sReportText; }

private:
    QString m_sReportText;
};

} // namespace GUI
