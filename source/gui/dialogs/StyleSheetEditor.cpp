/*
 * Shows the application's style sheet in a plain text editor and applies the edited text on
 * request. The sheet is read once, in the constructor; after that text flows only from the editor
 * to the application, through OnUpdate.
 */
#include "gui/dialogs/StyleSheetEditor.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QBoxLayout>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTextEdit>

namespace GUI {

StyleSheetEditor::StyleSheetEditor(QWidget *, const QString &sTitle) : Dialog(nullptr, QString())
{
    // Tests for null, not empty: an empty but non-null title is still set.
    if (!sTitle.isNull())
        setWindowTitle(sTitle);
    resize(450, 450);
    auto *pRow = new QHBoxLayout(this);
    m_pEditor = new QTextEdit(this);
    m_pEditor->setAcceptRichText(false); // pasted rich text arrives as plain text
    pRow->addWidget(m_pEditor);
    auto *pButtons = new QVBoxLayout();
    auto *pUpdate = new QPushButton(QStringLiteral("Update"), this);
    auto *pClose = new QPushButton(QStringLiteral("Close"), this);
    pButtons->addWidget(pUpdate, 0, Qt::AlignTop);
    pButtons->addWidget(pClose, 0, Qt::AlignTop);
    pButtons->addStretch(1);
    pRow->addLayout(pButtons);
    connect(pUpdate, &QPushButton::clicked, this, &StyleSheetEditor::OnUpdate);
    // Hiding keeps the object, so text not yet applied is still there when the same window is
    // shown again.
    connect(pClose, &QPushButton::clicked, this, &QWidget::hide);
    m_pEditor->setPlainText(qApp->styleSheet());
}

StyleSheetEditor::~StyleSheetEditor() = default;

void StyleSheetEditor::OnUpdate()
{
    // Replaces the whole application sheet; rules deleted from the text stop applying.
    qApp->setStyleSheet(m_pEditor->toPlainText());
}

QWidget *StyleSheetEditor::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    return sKind == QLatin1String("StyleSheetEditor") ? new StyleSheetEditor(pParent, sName) : nullptr;
}

} // namespace GUI
