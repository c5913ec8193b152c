// The texts of key codes: the menu shortcut and the readable hotkey text of a handler.
#include "interaction/EventHandler.h"

#include <QtCore/QCoreApplication>

namespace GUI {
namespace {

// One row ties a key code to its Qt key and its English text. The text is only marked for
// translation here; `HotkeyTextOf` translates it on each call, so a language change needs no new
// table.
struct SpecialKey
{
    int32_t m_iCode;
    Qt::Key m_eQtKey;
    const char *m_pText;
};

const SpecialKey s_aSpecialKeys[] = {
    {EventHandler::s_iKeyReturn, Qt::Key_Return, QT_TRANSLATE_NOOP("EventHandler", "Return")},
    {EventHandler::s_iKeyEnter, Qt::Key_Enter, QT_TRANSLATE_NOOP("EventHandler", "Enter")},
    {EventHandler::s_iKeyDelete, Qt::Key_Delete, QT_TRANSLATE_NOOP("EventHandler", "Delete")},
    {EventHandler::s_iKeyLeft, Qt::Key_Left, QT_TRANSLATE_NOOP("EventHandler", "Left arrow")},
    {EventHandler::s_iKeyUp, Qt::Key_Up, QT_TRANSLATE_NOOP("EventHandler", "Up arrow")},
    {EventHandler::s_iKeyRight, Qt::Key_Right, QT_TRANSLATE_NOOP("EventHandler", "Right arrow")},
    {EventHandler::s_iKeyDown, Qt::Key_Down, QT_TRANSLATE_NOOP("EventHandler", "Down arrow")},
    {EventHandler::s_iKeyPageUp, Qt::Key_PageUp, QT_TRANSLATE_NOOP("EventHandler", "Page Up")},
    {EventHandler::s_iKeyPageDown, Qt::Key_PageDown, QT_TRANSLATE_NOOP("EventHandler", "Page Down")},
};

// Compares the whole code, not just the key part: a modifier bit still set makes the search miss,
// which is why both callers strip those bits first. Null means an ordinary character key or no
// key.
const SpecialKey *FindSpecialKey(int32_t iCode)
{
    for (const SpecialKey &cKey : s_aSpecialKeys)
        if (cKey.m_iCode == iCode)
            return &cKey;
    return nullptr;
}

struct Modifier
{
    int32_t m_iBit;
    Qt::KeyboardModifier m_eQtModifier;
    const char *m_pText;
};

// In the order the texts name them; translators see where the words come from.
const Modifier s_aModifiers[] = {
    {EventHandler::s_iCtrl, Qt::ControlModifier, QT_TRANSLATE_NOOP("EventHandler", "Ctrl")},
    {EventHandler::s_iAlt, Qt::AltModifier, QT_TRANSLATE_NOOP("EventHandler", "Alt")},
    {EventHandler::s_iShift, Qt::ShiftModifier, QT_TRANSLATE_NOOP("EventHandler", "Shift")},
    {EventHandler::s_iMeta, Qt::MetaModifier, QT_TRANSLATE_NOOP("EventHandler", "Meta")},
};

const struct
{
    int32_t m_iBit;
    const char *m_pText;
} s_aButtons[] = {
    {EventHandler::s_iLeftButton, QT_TRANSLATE_NOOP("EventHandler", "Left button")},
    {EventHandler::s_iMiddleButton, QT_TRANSLATE_NOOP("EventHandler", "Middle button")},
    {EventHandler::s_iRightButton, QT_TRANSLATE_NOOP("EventHandler", "Right button")},
    {EventHandler::s_iWheel, QT_TRANSLATE_NOOP("EventHandler", "Wheel")},
};

// The plus sign goes only between parts, so callers can append without knowing whether theirs is
// the first.
void AppendKeyPart(QString &sText, const QString &sPart)
{
    if (!sText.isEmpty())
        sText += QLatin1Char('+');
    sText += sPart;
}

} // namespace

// Translates the modifier bits one by one, then the key itself. With Ctrl and F, 0x40046, the rest
// is 0x46 and the result is Ctrl+F.
QKeySequence EventHandler::KeySequenceOf(int32_t iKey)
{
    int iModifiers = 0;
    for (const Modifier &cModifier : s_aModifiers)
        if (iKey & cModifier.m_iBit)
            iModifiers |= cModifier.m_eQtModifier;
    // Mouse bits go too, because a QKeySequence cannot express buttons; a binding of Alt with the
    // left button keeps only Alt.
    const int32_t iRest = iKey & ~(s_iCtrl | s_iAlt | s_iShift | s_iMeta | s_iMouseBits);
    if (const SpecialKey *pKey = FindSpecialKey(iRest))
        return QKeySequence(iModifiers | pKey->m_eQtKey);
    // Qt numbers its Latin-1 keys by their uppercase character codes, so the low byte serves as
    // the Qt key unchanged.
    return QKeySequence(iModifiers | (iRest & 0xFF));
}

// Builds the text in the order modifiers, key, buttons. 0x30046 gives Alt+Shift+F when compact and
// Alt+Shift+'F' otherwise; 0x10100 with buttons gives Alt+Left button.
QString EventHandler::HotkeyTextOf(int32_t iKey, bool bCompact, bool bWithButtons)
{
    if (!bWithButtons)
        iKey &= ~s_iMouseBits;
    QString sText(QLatin1String(""));
    for (const Modifier &cModifier : s_aModifiers)
        if (iKey & cModifier.m_iBit)
        {
            AppendKeyPart(sText, QCoreApplication::translate("EventHandler", cModifier.m_pText, "from Windows/Linux keyboard"));
            // Each modifier is cleared once named, so that the exact comparison in
            // `FindSpecialKey` can succeed.
            iKey &= ~cModifier.m_iBit;
        }
    if (const SpecialKey *pKey = FindSpecialKey(iKey))
    {
        AppendKeyPart(sText, QCoreApplication::translate("EventHandler", pKey->m_pText));
        return sText;
    }
    // A zero low byte means no character key, and the text then goes straight on to the buttons.
    if (const int iCharacter = iKey & 0xFF)
    {
        const QString sCharacter = QString(QChar(iCharacter));
        // The quotes keep a key such as the space bar, code 32, visible in the text.
        AppendKeyPart(sText, bCompact ? sCharacter : QStringLiteral("'%1'").arg(sCharacter));
    }
    for (const auto &cButton : s_aButtons)
        if (iKey & cButton.m_iBit)
            AppendKeyPart(sText, QCoreApplication::translate("EventHandler", cButton.m_pText));
    return sText;
}

// A name without a handler gives an empty sequence, the same as a handler whose key is 0.
QKeySequence EventHandler::KeySequence(const QString &sName)
{
    const Handler *pHandler = HandlerByName(sName);
    return pHandler ? KeySequenceOf(pHandler->key) : QKeySequence();
}

QString EventHandler::HotkeyText(const QString &sName, bool bCompact, bool bWithButtons)
{
    const Handler *pHandler = HandlerByName(sName);
    return pHandler ? HotkeyTextOf(pHandler->key, bCompact, bWithButtons) : QString();
}

} // namespace GUI
