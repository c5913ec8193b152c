#pragma once
// A running interaction controller whose function table the test sets, the main window's
// menu update replaced by a list of the names it hears, and the preset 0 in force.

#include "QuestionPresenter.h"
#include "gui/dialogs/HotkeyEditor.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/HotkeyPresetTable.h"

#include <QtCore/QSignalBlocker>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace kalvex::test {

struct HotkeyEditorFixture : testing::Test
{
    HotkeyEditorFixture() : m_fPrevious(GUI::HotkeyEditor::SetAnnouncer(&Hear))
    {
        s_aHeard.clear();
        GUI::HotkeyPresetTable::Instance().SetActivePreset(0);
    }
    ~HotkeyEditorFixture() override
    {
        GUI::HotkeyEditor::SetAnnouncer(m_fPrevious);
        GUI::HotkeyPresetTable::Instance().SetActivePreset(0);
    }

    void SetTable(std::initializer_list<GUI::Handler> aHandlers)
    {
        kalvex::Store<GUI::Handler> &aTable = m_cInterface.Events().table;
        aTable.SetItemCount(0);
        for (const GUI::Handler &cHandler : aHandlers)
            aTable.Add(cHandler);
    }
    int32_t Key(const char *pName) { return m_cInterface.Events().HandlerByName(QLatin1String(pName))->key; }

    /// Sets a row's field and boxes (the bits of the code) without signals, as a user leaves
    /// them, then lets the editor read its rows.
    static void Edit(GUI::HotkeyEditor &cEditor, const QString &sName, const QString &sText, int32_t iBits)
    {
        QLineEdit *pKey = cEditor.findChild<QLineEdit *>(sName);
        ASSERT_NE(pKey, nullptr) << sName.toStdString();
        {
            const QSignalBlocker cBlocker(pKey);
            pKey->setText(sText);
        }
        for (const auto &[pSuffix, iBit] : s_aBoxBits)
        {
            QCheckBox *pBox = cEditor.findChild<QCheckBox *>(sName + QLatin1Char('_') + QLatin1String(pSuffix));
            ASSERT_NE(pBox, nullptr) << pSuffix;
            const QSignalBlocker cBlocker(pBox);
            pBox->setChecked((iBits & iBit) != 0);
        }
        cEditor.OnOK();
    }
    /// The boxes of a row as a code ("" when a box is missing).
    static int32_t ShownBits(GUI::HotkeyEditor &cEditor, const QString &sName)
    {
        int32_t iBits = 0;
        for (const auto &[pSuffix, iBit] : s_aBoxBits)
            if (QCheckBox *pBox = cEditor.findChild<QCheckBox *>(sName + QLatin1Char('_') + QLatin1String(pSuffix)); pBox && pBox->isChecked())
                iBits |= iBit;
        return iBits;
    }

    static void Hear(const QString &sFunction) { s_aHeard << sFunction; }

    static constexpr std::pair<const char *, int32_t> s_aBoxBits[] = {
        {"ctrl", 0x40000}, {"shift", 0x20000}, {"alt", 0x10000}, {"LMB", 0x100}, {"MMB", 0x200}, {"RMB", 0x400}, {"meta", 0x80000}};
    static inline QStringList s_aHeard;

    bool m_bApplication = (Application(), true);
    GUI::Interface m_cInterface;
    GUI::HotkeyEditor::Announcer m_fPrevious;
};

} // namespace kalvex::test
