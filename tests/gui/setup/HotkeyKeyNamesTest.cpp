// The key field's texts and the code a row's texts give, against Qt's key values.
#include "gui/dialogs/HotkeyEditor.h"

#include <gtest/gtest.h>

TEST(HotkeyKeyNames, SpecialKeysAreQtKeyCodes)
{
    const struct
    {
        int32_t m_iCode;
        const char *m_pName;
    } aCases[] = {
        {Qt::Key_Space, "Spc"},      {Qt::Key_Backspace, "Bksp"}, {Qt::Key_Return, "Enter"},  {Qt::Key_Delete, "Del"},
        {Qt::Key_Left, "Left"},      {Qt::Key_Up, "Up"},          {Qt::Key_Right, "Right"},   {Qt::Key_Down, "Down"},
        {Qt::Key_PageUp, "PgUp"},    {Qt::Key_PageDown, "PgDn"},  {Qt::Key_Q, "Q"},
        // Modifiers and buttons never show; the wheel shows when no key does.
        {0x40000 | Qt::Key_Q, "Q"}, {0x20000 | 0x400 | Qt::Key_Delete, "Del"}, {0, ""}, {0x40000, ""}, {0xF0700, ""},
        {0x800, "MWheel"},           {0x20800, "MWheel"},         {0xC9, "\xC3\x89"}};
    for (const auto &cCase : aCases)
        EXPECT_EQ(GUI::HotkeyEditor::KeyName(cCase.m_iCode), QString::fromUtf8(cCase.m_pName)) << std::hex << cCase.m_iCode;
}

TEST(HotkeyKeyNames, RowCodeFromTextAndBoxes)
{
    const struct
    {
        const char *m_pText;
        int32_t m_iBoxes;
        int32_t m_iCode;
    } aCases[] = {
        {"q", 0, Qt::Key_Q},
        {"Q", 0x40000, 0x40000 | Qt::Key_Q},
        {"pgdn", 0, Qt::Key_PageDown},
        {"PgUp", 0x20000, 0x20000 | Qt::Key_PageUp},
        {"BKSP", 0, Qt::Key_Backspace},
        {"enter", 0, Qt::Key_Return},
        {"Left", 0, Qt::Key_Left},
        {"right", 0, Qt::Key_Right},
        {"up", 0, Qt::Key_Up},
        {"down", 0, Qt::Key_Down},
        {"del", 0, Qt::Key_Delete},
        {"spc", 0, Qt::Key_Space},
        {" ", 0, Qt::Key_Space},
        {"mwheel", 0x20000, 0x20800},
        // Not a listed name: only the boxes.
        {"Space", 0x10000 | 0x100, 0x10100},
        {"", 0, 0},
        {"", 0x80000 | 0x200, 0x80200},
        // Latin-1 letters are upper-cased; a character beyond Latin-1 adds nothing.
        {"\xC3\xA9", 0, 0xC9},
        {"\xCE\xA9", 0x40000, 0x40000},
    };
    for (const auto &cCase : aCases)
        EXPECT_EQ(GUI::HotkeyEditor::RowCode(QString::fromUtf8(cCase.m_pText), cCase.m_iBoxes), cCase.m_iCode) << cCase.m_pText;
}

TEST(HotkeyKeyNames, ShownCodesComposeBack)
{
    // What a row shows for a code gives the code again: key name plus the box bits.
    for (const int32_t iCode : {0x51, 0x40051, 0x1000017, 0x60030, 0x20, 0x800, 0x20800, 0x80045, 0x4074B, 0xC9})
        EXPECT_EQ(GUI::HotkeyEditor::RowCode(GUI::HotkeyEditor::KeyName(iCode), iCode & 0xF0700), iCode) << std::hex << iCode;
}
