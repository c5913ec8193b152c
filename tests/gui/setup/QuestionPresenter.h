#pragma once
// The application object the program makes (it owns the translators the setup dialog
// switches), and a message box presenter that records each box and answers as told.

#include "app/Interactivity.h"
#include "app/application/ApplicationFixture.h"

#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <vector>

namespace kalvex::test {

/// Answers every box with the given button and keeps what a question must get right: its
/// texts, its parent and its default and escape buttons.
class QuestionPresenter : public detail::MessageBoxPresenter
{
public:
    struct Box
    {
        QString m_sTitle;
        QString m_sText;
        QWidget *m_pParent;
        int m_iDefault;
        int m_iEscape;
    };

    explicit QuestionPresenter(int iAnswer = QMessageBox::Yes)
        : m_iAnswer(iAnswer), m_pPrevious(detail::InstallMessageBoxPresenter(this))
    {
    }
    ~QuestionPresenter() override { detail::InstallMessageBoxPresenter(m_pPrevious); }

    int Present(QMessageBox &cBox) override
    {
        QAbstractButton *pEscape = cBox.escapeButton();
        m_aBoxes.push_back({cBox.windowTitle(), cBox.text(), cBox.parentWidget(), int(cBox.standardButton(cBox.defaultButton())),
                            pEscape ? int(cBox.standardButton(pEscape)) : 0});
        return m_iAnswer;
    }

    int m_iAnswer;
    std::vector<Box> m_aBoxes;

private:
    detail::MessageBoxPresenter *m_pPrevious;
};

} // namespace kalvex::test
