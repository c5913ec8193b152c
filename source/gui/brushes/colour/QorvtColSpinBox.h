#pragma once
// The integer spin box of a numeric value group: hard range −10000 to 10000, soft range 0 to
// 255 at first; edits end in doneEditing as in the floating-point spin box.
// Thread-safety: GUI thread only.

#include <QtWidgets/QSpinBox>

class QorvtColSpinBox : public QSpinBox
{
    Q_OBJECT

public:
    explicit QorvtColSpinBox(QWidget *pParent = nullptr);

    void setSoftMinimum(int i);
    void setSoftMaximum(int i);
    int softMinimum() const { return m_iSoftMinimum; }
    int softMaximum() const { return m_iSoftMaximum; }

signals:
    void doneEditing(int iValue);

public slots:
    /// Shows the value without emitting anything.
    void syncValueTo(int i);

public:
    /// Steps as the base does, then ends the edit.
    void stepBy(int iSteps) override;

protected:
    void keyPressEvent(QKeyEvent *pEvent) override;
    void focusOutEvent(QFocusEvent *pEvent) override;

private:
    int m_iSoftMinimum = 0;
    int m_iSoftMaximum = 255;
};
