#pragma once
// A push button painted in the colour of one colour attribute of a node. A click opens the
// application's colour picker on that colour, aimed at the attribute by its three names
// (attribute, node, class). Every button of those names follows the colours the picker reports
// for them, whichever button opened it, so a temporary button can open the picker on behalf
// of the attribute editor's.
// Thread-safety: GUI thread only.

#include "gui/brushes/colour/QorvtColor.h"

#include <QtGui/QColor>
#include <QtWidgets/QPushButton>

namespace GUI {

class ColorButton : public QPushButton
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ Color WRITE SetColor)

public:
    ColorButton(const QColor &cColor, const QString &sAttributeName, const QString &sOwnerName, const QString &sClassName,
                QWidget *pParent);

    const QColor &Color() const { return m_cColor; }
    /// Shows the colour; emits nothing.
    void SetColor(const QColor &cColor);

signals:
    /// The picker is about to open on a copy of the button's colour, which receivers may change.
    void AboutToShowChooser(QColor *pColor);
    /// The picker changed or reverted this button's attribute.
    void ColorChanged(QColor cColor);

public slots:
    /// Titles and aims the picker, gives it the colour to start from and shows it.
    void ShowChooser();

protected:
    /// The style's button with its face filled in the colour itself: the style shades a face
    /// drawn from the palette, which would show a lighter colour than the one chosen.
    void paintEvent(QPaintEvent *pEvent) override;

protected slots:
    void OnNewCol(const QorvtColor &cColor);
    void OnRevertCol(const QorvtColor &cColor);

private:
    /// Titles the picker and makes this button's names its target.
    void AimChooser();
    void PaintFace();
    /// Takes the picker's colour when the picker edits this button's attribute.
    void TakeColor(const QorvtColor &cColor);

    QColor m_cColor;
    QString m_sAttributeName;
    QString m_sOwnerName;
    QString m_sClassName;
};

} // namespace GUI
