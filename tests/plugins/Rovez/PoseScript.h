#pragma once
// Scripted answers for the message boxes and modal dialogs of the pose commands: the boxes are
// recorded (title, text and the texts of their Yes and No buttons) and answered from a queue,
// the name dialogs and the skeleton chooser are answered from queues of texts (an empty
// queue cancels).

#include "Rovez/InputDialog.h"
#include "app/Interactivity.h"
#include "gui/GuiApplication.h"
#include "gui/dialogs/ModalDialogRunner.h"

#include <QtCore/QStringList>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QInputDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>

#include <vector>

namespace kalvex::test {

class PoseScript : public detail::MessageBoxPresenter
{
public:
    PoseScript() : m_pPrevious(detail::InstallMessageBoxPresenter(this))
    {
        m_fPreviousRunner = GUI::SetModalDialogRunner([this](QDialog &cDialog) { return Answer(cDialog); });
    }
    ~PoseScript() override
    {
        GUI::SetModalDialogRunner(m_fPreviousRunner);
        detail::InstallMessageBoxPresenter(m_pPrevious);
    }
    PoseScript(const PoseScript &) = delete;
    PoseScript &operator=(const PoseScript &) = delete;

    int Present(QMessageBox &cBox) override
    {
        QString sLine = cBox.windowTitle() + QLatin1Char('|') + cBox.text();
        for (const QMessageBox::StandardButton eButton : {QMessageBox::Yes, QMessageBox::No})
            if (const QAbstractButton *pButton = cBox.button(eButton))
                sLine += QLatin1Char('|') + pButton->text();
        m_aBoxes << sLine;
        return m_aBoxAnswers.empty() ? int(QMessageBox::Ok) : TakeFirst(m_aBoxAnswers);
    }

    QStringList m_aBoxes;        ///< "title|text[|Yes text|No text]"
    std::vector<int> m_aBoxAnswers;
    QStringList m_aNames;        ///< typed into name dialogs, in order
    QStringList m_aDialogs;      ///< "title|label|OK text" of each name dialog
    std::vector<bool> m_aOkEnabled; ///< whether OK was enabled after typing
    QStringList m_aChoices;      ///< chosen in the skeleton chooser, in order
    QStringList m_aChooser;      ///< "title|label|items|preselected" of each chooser

private:
    static int TakeFirst(std::vector<int> &aQueue)
    {
        const int i = aQueue.front();
        aQueue.erase(aQueue.begin());
        return i;
    }

    int Answer(QDialog &cDialog)
    {
        if (auto *pInput = dynamic_cast<InputDialog *>(&cDialog))
        {
            const QPushButton *pOk = pInput->ButtonBox()->button(QDialogButtonBox::Ok);
            const auto *pLabel = pInput->findChild<QLabel *>();
            m_aDialogs << cDialog.windowTitle() + QLatin1Char('|') + (pLabel ? pLabel->text() : QString()) +
                              QLatin1Char('|') + pOk->text();
            if (m_aNames.isEmpty())
                return QDialog::Rejected;
            pInput->LineEdit()->setText(m_aNames.takeFirst());
            m_aOkEnabled.push_back(pOk->isEnabled());
            return QDialog::Accepted;
        }
        if (auto *pChooser = dynamic_cast<QInputDialog *>(&cDialog))
        {
            m_aChooser << cDialog.windowTitle() + QLatin1Char('|') + pChooser->labelText() + QLatin1Char('|') +
                              pChooser->comboBoxItems().join(QLatin1Char(',')) + QLatin1Char('|') +
                              pChooser->textValue() + (pChooser->isComboBoxEditable() ? "|editable" : "");
            if (m_aChoices.isEmpty())
                return QDialog::Rejected;
            pChooser->setTextValue(m_aChoices.takeFirst());
            return QDialog::Accepted;
        }
        ADD_FAILURE() << "an unexpected dialog: " << cDialog.windowTitle().toStdString();
        return QDialog::Rejected;
    }

    QApplication &m_cApplication = GuiApplication();
    detail::MessageBoxPresenter *m_pPrevious;
    GUI::ModalDialogRunner m_fPreviousRunner;
};

} // namespace kalvex::test
