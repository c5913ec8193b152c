#pragma once
// The save indicator of the status bar.

#include <QtWidgets/QLabel>

namespace GUI {

/// A small label that the save and load operations and the trays light up while they write.
/// Thread-safety: GUI thread only.
class Alarm : public QLabel
{
    Q_OBJECT

public:
    Alarm(QWidget *pParent, const QString &sText);
    ~Alarm() override;

    /// Lights the indicator (red) or puts it out.
    void SetAlarm(bool bOn);
    bool IsOn() const { return m_bOn; }

private:
    bool m_bOn = false;
};

} // namespace GUI
