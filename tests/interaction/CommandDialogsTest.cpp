// The dialogs the commands of the 3D view open: the name of a new selection set and the
// subdivision options, answered by the test in place of a user.
#include "FunctionBlockFixture.h"

#include "ApplicationResources.h"
#include "Preferences.h"
#include "gui/dialogs/HelpButton.h"
#include "gui/dialogs/InputDialogWithHelp.h"
#include "gui/dialogs/ModalDialogRunner.h"
#include "gui/dialogs/SubdivOptions.h"
#include "scene/SelectionSet.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <functional>
#include <tuple>
#include <vector>

using namespace kalvex;
using GUI::FunctionEvent;

namespace {

using CommandDialogs = test::FunctionBlockFixture;

/// Answers each modal dialog with the function while alive.
class DialogAnswer
{
public:
    // The runner that was in place is kept and put back by the destructor, so the answer holds for
    // exactly the life of this object. Objects that overlap must end in the reverse order of their
    // creation, or an earlier runner would be put back too late.
    explicit DialogAnswer(std::function<int(QDialog &)> fAnswer) : m_fPrevious(GUI::SetModalDialogRunner(std::move(fAnswer))) {}
    ~DialogAnswer() { GUI::SetModalDialogRunner(m_fPrevious); }

private:
    GUI::ModalDialogRunner m_fPrevious;
};

// Walks the indexes from 0 until the scene returns null, so a null entry ends the list and the
// sets must be numbered without gaps.
QStringList SelectionSetNames(const XScene &cScene)
{
    QStringList aNames;
    for (int i = 0; kalvex::SelectionSet *pSet = cScene.SelectionSet(i); ++i)
        aNames << pSet->Name();
    return aNames;
}

} // namespace

TEST_F(CommandDialogs, ANewSelectionSetIsNamedInAPromptWithHelp)
{
    XScene &cScene = *m_pView->m_cScene.m_pScene;
    // Taken before the first round, so that the last check measures growth and does not depend on
    // sets the scene already holds.
    const QStringList aBefore = SelectionSetNames(cScene);
    // Cancelled, accepted empty, accepted with a name.
    const struct
    {
        // The round that creates the set comes last. "Ears" stays in the scene afterwards, so an
        // earlier place would make the rounds that expect no such set fail.
        bool m_bAccept;
        const char *m_pText;
        bool m_bCreates;
    } aCases[] = {{false, "Ears", false}, {true, "", false}, {true, "Ears", true}};
    for (const auto &c : aCases)
    {
        SCOPED_TRACE(c.m_pText);
        // Counts the dialogs, since a command that opened none would otherwise skip the checks
        // inside the answer unnoticed.
        int iAsked = 0;
        DialogAnswer cAnswer([&](QDialog &cDialog) {
            ++iAsked;
            auto *pPrompt = qobject_cast<GUI::InputDialogWithHelp *>(&cDialog);
            EXPECT_NE(pPrompt, nullptr);
            // EXPECT_NE does not leave the function, so the null pointer has to be caught here
            // before it is used. The 0 returned is the value of QDialog::Rejected.
            if (!pPrompt)
                return 0;
            EXPECT_EQ(pPrompt->windowTitle(), ApplicationTitle());
            EXPECT_TRUE(pPrompt->isModal());
            EXPECT_EQ(pPrompt->findChild<QLabel *>()->text(), QStringLiteral("Enter name:"));
            // The same suggestion is expected in all three rounds, because neither of the first
            // two adds a set that would use up the name.
            EXPECT_EQ(pPrompt->LineEdit()->text(), QStringLiteral("Set1"));
            const auto *pHelp = pPrompt->findChild<HelpButton *>();
            EXPECT_TRUE(pHelp && pHelp->HelpID() == QStringLiteral("CreateSelectionSetHelp") &&
                        pHelp->text() == QStringLiteral("Help..."));
            pPrompt->LineEdit()->setText(QString::fromLatin1(c.m_pText));
            if (!c.m_bAccept)
                return 0;
            // Accepting goes through the dialog's own handler, so the value handed back is the
            // result the dialog set for itself, also when the text is empty.
            pPrompt->OnUpdateText();
            return pPrompt->result();
        });
        Run(FunctionEvent::Menu, "Create selection set");
        EXPECT_EQ(iAsked, 1);
        EXPECT_EQ(SelectionSetNames(cScene).contains(QStringLiteral("Ears")), c.m_bCreates);
    }
    // Three rounds add one set in total. This also catches a set made under an empty or suggested
    // name, which the search for "Ears" would miss.
    EXPECT_EQ(SelectionSetNames(cScene).size(), aBefore.size() + 1);
}

TEST_F(CommandDialogs, SubdivisionOptionsShowAndWriteTheThreePreferences)
{
    Preferences &cPreferences = *Kernel()->Preferences();
    // Known start values make the toggled state predictable: true, false, false becomes false,
    // true, true.
    cPreferences.smoothpos.SetValue(true, 0);
    cPreferences.createuvs.SetValue(false, 0);
    cPreferences.smoothuv.SetValue(false, 0);
    // The order of the boxes matches the order of the preferences in the tuples below. A box can
    // be null when its name is not found, so both answers test the pointers before using them.
    auto Boxes = [](GUI::SubdivOptions &cOptions) {
        return std::vector<QCheckBox *>{cOptions.Box(QStringLiteral("SmoothPositions")), cOptions.Box(QStringLiteral("SubdivideUVs")),
                                        cOptions.Box(QStringLiteral("SmoothUVs"))};
    };

    // Cancel keeps the preferences whatever the boxes show.
    {
        DialogAnswer cAnswer([&](QDialog &cDialog) {
            auto *pOptions = qobject_cast<GUI::SubdivOptions *>(&cDialog);
            EXPECT_NE(pOptions, nullptr);
            if (!pOptions)
                return 0;
            EXPECT_EQ(pOptions->windowTitle(), QStringLiteral("Subdivision Options"));
            const std::vector<QCheckBox *> aBoxes = Boxes(*pOptions);
            EXPECT_TRUE(aBoxes[0] && aBoxes[1] && aBoxes[2]);
            if (!aBoxes[0] || !aBoxes[1] || !aBoxes[2])
                return 0;
            EXPECT_EQ(aBoxes[0]->text(), QStringLiteral("Smooth Positions"));
            EXPECT_EQ(std::make_tuple(aBoxes[0]->isChecked(), aBoxes[1]->isChecked(), aBoxes[2]->isChecked()),
                      std::make_tuple(true, false, false));
            // Each box now differs from its preference, so a dialog that wrote its boxes despite
            // the cancel would show in the check after the command.
            for (QCheckBox *pBox : aBoxes)
                pBox->toggle();
            return 0;
        });
        Run(FunctionEvent::Options, "Subdivide faces");
    }
    EXPECT_EQ(std::make_tuple(cPreferences.smoothpos.Value(), cPreferences.createuvs.Value(), cPreferences.smoothuv.Value()),
              std::make_tuple(true, false, false));

    // OK writes each box.
    {
        DialogAnswer cAnswer([&](QDialog &cDialog) {
            auto *pOptions = qobject_cast<GUI::SubdivOptions *>(&cDialog);
            if (!pOptions)
                return 0;
            // The cancelled round left true, false, false in the preferences, so toggling boxes
            // that show them gives false, true, true. A missing box is skipped here and shows up
            // as an unchanged preference in the final check.
            for (QCheckBox *pBox : Boxes(*pOptions))
                if (pBox)
                    pBox->toggle();
            // OnOK has to run before the result is read, since it is the step that accepts the
            // dialog.
            pOptions->OnOK();
            return pOptions->result();
        });
        Run(FunctionEvent::Options, "Subdivide faces");
    }
    EXPECT_EQ(std::make_tuple(cPreferences.smoothpos.Value(), cPreferences.createuvs.Value(), cPreferences.smoothuv.Value()),
              std::make_tuple(false, true, true));
}
