#pragma once
// The shared part of the colour pickers: a dialog that keeps the colour it was opened with and
// the swatch of its history strip, and speaks the colour library's five signals. The concrete
// picker builds its widgets in `createWidgets`; until then nothing is emitted.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtWidgets/QDialog>

class QorvtColorPickerSwatch;

class QorvtColorPickerBase : public QDialog
{
    Q_OBJECT

public:
    explicit QorvtColorPickerBase(QWidget *pParent = nullptr, Qt::WindowFlags eFlags = {});

    /// Builds the widgets, announces the initial colour and ties accept and reject to the
    /// commit and the revert. Once, right after construction.
    virtual void setupPicker();
    /// Stores the colour to start from and announces it once the widgets exist.
    virtual void setInitialColor(const QorvtColor &cColor);
    const QorvtColor &initialColorValue() const { return m_cInitialColor; }
    /// The swatch's current colour; opaque black before the widgets exist.
    QorvtColor currentColor() const;
    QorvtColorPickerSwatch *swatch() const { return m_pSwatch; }

signals:
    void initialColor(const QorvtColor &c);
    void colorAccepted(const QorvtColor &c);
    void colorRejected(const QorvtColor &c);
    void colorChanged(const QorvtColor &c);
    void interactiveEdit(const QorvtColor &c);

protected slots:
    /// Commits the current colour.
    virtual void acceptColor();
    /// Reverts to the swatch's initial colour.
    virtual void rejectColor();

protected:
    /// Makes the widgets and sets the swatch.
    virtual void createWidgets() = 0;

    QorvtColor m_cInitialColor;
    QorvtColorPickerSwatch *m_pSwatch = nullptr; ///< owned by its Qt parent
};
