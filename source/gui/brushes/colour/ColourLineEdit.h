#pragma once
// A numeric field of the classic chooser. It keeps the validator of the current precision
// without installing it, so typing is never blocked; the field panel asks it by hand whether a
// text is acceptable.

#include <QtWidgets/QLineEdit>

class QValidator;

class ColourLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ColourLineEdit(QWidget *pParent = nullptr);

    /// The validator of the current precision (a child of this field), or null before any.
    QValidator *formatValidator = nullptr;

    /// Whether the validator takes the current text as it stands.
    bool textAcceptable() const;
};
