#pragma once
// A button showing a colour that belongs to a colour attribute of a node; its chooser edits
// the attribute.
// Thread-safety: GUI thread only.

#include <QtGui/QColor>
#include <QtWidgets/QPushButton>

namespace GUI {

/// The button is bound to the attribute by names: the attribute's name on the node of the
/// class and name given, so that it holds no pointer that could outlive the node.
class ColorButton : public QPushButton
{
public:
    ColorButton(const QColor &cColor, const QString &sAttributeName, const QString &sOwnerName, const QString &sClassName,
                QWidget *pParent);

    const QColor &CurrentColor() const { return m_cColor; }
    /// Runs the modal colour chooser (through the modal-dialog runner, which tests answer)
    /// from the button's colour; an accepted colour becomes the button's and the attribute's.
    /// A node or attribute no longer there leaves only the button changed.
    void ShowChooser();

private:
    void ApplyToAttribute();

    QColor m_cColor;
    QString m_sAttributeName;
    QString m_sOwnerName;
    QString m_sClassName;
};

} // namespace GUI
