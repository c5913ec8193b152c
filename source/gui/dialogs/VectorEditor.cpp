/*
 * Builds a row of three line edits and keeps them in step with a bound vector. `SetVector` fills
 * the fields from the vector; a finished edit goes through the slot of its field to
 * `SetComponent`, which writes the number back and then emits the signal.
 */
#include "VectorEditor.h"

#include "Vector.h"

#include <QtGui/QDoubleValidator>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLineEdit>

namespace GUI {
namespace {

constexpr float s_fVectorEditorPi = 3.1415927f;

} // namespace

VectorEditor::VectorEditor(QWidget *pParent) : QFrame(pParent)
{
    auto *pLayout = new QHBoxLayout(this);
    pLayout->setContentsMargins(0, 0, 0, 0);
    pLayout->setSpacing(0);
    for (QLineEdit *&pField : m_aFields)
    {
        pField = new QLineEdit(QStringLiteral("0.0"), this);
        pField->setFixedWidth(45);
        pField->setValidator(new QDoubleValidator(this));
        pLayout->addWidget(pField);
    }
    // Leaving the field and Return both finish the editing.
    connect(m_aFields[0], &QLineEdit::editingFinished, this, &VectorEditor::SetX);
    connect(m_aFields[1], &QLineEdit::editingFinished, this, &VectorEditor::SetY);
    connect(m_aFields[2], &QLineEdit::editingFinished, this, &VectorEditor::SetZ);
}

void VectorEditor::SetVector(kalvex::Vector *pVector)
{
    m_pVector = pVector;
    if (!m_pVector)
        return;
    // While this is set, `SetComponent` writes nothing back, so the rounded text cannot overwrite
    // the vector.
    m_bUpdating = true;
    for (int i = 0; i < 3; ++i)
    {
        // In angle mode a component of 1.5707964 is shown as 90.000, and typing 90 stores about
        // 1.5708 again.
        const float fShown = m_bAngleMode ? (*m_pVector)[i] * (180.0f / s_fVectorEditorPi) : (*m_pVector)[i];
        m_aFields[i]->setText(QString::number(double(fShown), 'f', 3));
    }
    m_bUpdating = false;
}

void VectorEditor::SetX()
{
    SetComponent(0);
}

void VectorEditor::SetY()
{
    SetComponent(1);
}

void VectorEditor::SetZ()
{
    SetComponent(2);
}

void VectorEditor::SetComponent(int iComponent)
{
    bool bNumber = false;
    const float fTyped = m_aFields[iComponent]->text().toFloat(&bNumber);
    if (!bNumber || m_bUpdating || !m_pVector)
        return;
    (*m_pVector)[iComponent] = m_bAngleMode ? fTyped * (s_fVectorEditorPi / 180.0f) : fTyped;
    // Emitted after the write, so receivers find the new value in the vector.
    emit valueChanged();
}

} // namespace GUI
