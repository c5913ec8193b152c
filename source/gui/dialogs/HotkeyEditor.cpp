/*
 * Edits the key codes of the event handlers' table in place. BuildRows makes one row per shown
 * function, and each finished key edit or toggled box calls OnOK, which compares the rows with the
 * table and stores what differs, after a question when another function holds the code. OnApply
 * writes a whole preset into the table and builds the rows anew. Rows and handlers are matched by
 * function name, and each changed function is announced so that its menu entry can follow. "Done"
 * merely closes the dialog, since changes are stored as they are made.
 */
#include "gui/dialogs/HotkeyEditor.h"

#include "HelpButton.h"
#include "Kernel.h"
#include "app/Interactivity.h"
#include "app/Kalvex.h"
#include "foundation/Interactivity.h"
#include "interaction/EventHandler.h"
#include "interaction/GUIInterface.h"
#include "interaction/functions/HotkeyPresetTable.h"

#include <QtCore/QPointer>
#include <QtCore/QSet>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QFrame>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QScrollArea>
#include <QtWidgets/QStyle>
#include <QtWidgets/QVBoxLayout>

#include <utility>

namespace GUI {
namespace {

// A row's check boxes: object name suffix, text, tool tip and the bit of the code.
struct BoxSpec
{
    const char *m_pSuffix;
    const char *m_pText;
    const char *m_pComment;
    const char *m_pToolTip;
    int32_t m_iBit;
};

// BuildRows, BoxBits and ShowCode walk this table and a row's m_aBoxes with the same index, so the
// order here is the order of the boxes, and that array needs room for each entry.
constexpr BoxSpec s_aBoxes[] = {
    {"ctrl", QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "Ctrl"), nullptr, nullptr, EventHandler::s_iCtrl},
    {"shift", QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "Shift"), "Shift, the key", nullptr, EventHandler::s_iShift},
    {"alt", QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "Alt"), nullptr, nullptr, EventHandler::s_iAlt},
    {"LMB", QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "LMB"), nullptr, QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "Left mouse button"),
     EventHandler::s_iLeftButton},
    {"MMB", QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "MMB"), nullptr,
     QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "Middle mouse button"), EventHandler::s_iMiddleButton},
    {"RMB", QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "RMB"), nullptr,
     QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "Right mouse button"), EventHandler::s_iRightButton},
    // Codes from the hotkeys file may hold Meta; the box lets such a code round-trip.
    {"meta", QT_TRANSLATE_NOOP("GUI::HotkeyEditor", "Meta"), nullptr, nullptr, EventHandler::s_iMeta},
};
static_assert(std::size(s_aBoxes) == 7);

// The bits the check boxes can show; OnOK compares a stored code with the boxes within these bits.
constexpr int32_t BoxMask()
{
    int32_t iMask = 0;
    for (const BoxSpec &cSpec : s_aBoxes)
        iMask |= cSpec.m_iBit;
    return iMask;
}

// The named keys: the code masked to special bit and key byte, and the field text.
struct KeySpec
{
    int32_t m_iKey;
    const char *m_pName;
};

constexpr int32_t s_iSpecialKey = 0x1000000;
// The low byte and the special bit together name a key: 0x1000003 is "Bksp", while the byte 3
// without the special bit is not.
constexpr int32_t s_iKeyMask = 0x10000FF;

constexpr KeySpec s_aNamedKeys[] = {
    {32, "Spc"},
    {0x1000003, "Bksp"},
    {EventHandler::s_iKeyReturn, "Enter"},
    {EventHandler::s_iKeyDelete, "Del"},
    {EventHandler::s_iKeyLeft, "Left"},
    {EventHandler::s_iKeyUp, "Up"},
    {EventHandler::s_iKeyRight, "Right"},
    {EventHandler::s_iKeyDown, "Down"},
    {EventHandler::s_iKeyPageUp, "PgUp"},
    {EventHandler::s_iKeyPageDown, "PgDn"},
};

// The names a field may hold, in the order they are compared (lower case).
constexpr KeySpec s_aTypedNames[] = {
    {0x1000003, "bksp"},
    {EventHandler::s_iKeyDelete, "del"},
    {EventHandler::s_iKeyPageUp, "pgup"},
    {EventHandler::s_iKeyPageDown, "pgdn"},
    {32, "spc"},
    {EventHandler::s_iKeyReturn, "enter"},
    {EventHandler::s_iKeyUp, "up"},
    {EventHandler::s_iKeyDown, "down"},
    {EventHandler::s_iKeyLeft, "left"},
    {EventHandler::s_iKeyRight, "right"},
    {EventHandler::s_iWheel, "mwheel"},
};

const char *const s_pWheelName = "MWheel";
const char *const s_pHiddenFunctions[] = {"Zoom 3", "Repair KVX"};

// Whether the function has a row: hidden ones, the wheel zoom and the scene repair have none.
bool IsShown(const Handler &cHandler)
{
    if (cHandler.hidden)
        return false;
    for (const char *pName : s_pHiddenFunctions)
        if (cHandler.name == QLatin1String(pName))
            return false;
    return true;
}

QString FunctionLabel(const QString &sName)
{
    // A name without a translation comes back unchanged. The label is for display; lookups use the
    // untranslated name.
    return QCoreApplication::translate("Hotkeys", sName.toUtf8().constData());
}

void AnnounceToMainWindow(const QString &sFunction)
{
    if (Kalvex *pWindow = Kalvex::MainWindow())
        pWindow->ApplyHotkeyToMenu(sFunction);
}

// Null stands for AnnounceToMainWindow.
HotkeyEditor::Announcer s_fAnnouncer = nullptr;

// Set while `OnOK` runs: the signals its own row updates and its question box emit are
// absorbed. Shared by every editor.
bool s_bInOnOK = false;

} // namespace

HotkeyEditor::HotkeyEditor(QWidget *pParent, const QString &sName)
    : QDialog(pParent), presetIndex(HotkeyPresetTable::Instance().ActivePreset())
{
    setObjectName(sName);
    setWindowTitle(tr("Hotkeys"));
    // Closing deletes the editor, so it must be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setMinimumSize(100, 640);

    auto *pOuter = new QVBoxLayout(this);
    pOuter->setContentsMargins(2, 2, 2, 2);
    pOuter->setSizeConstraint(QLayout::SetNoConstraint);
    auto *pInner = new QVBoxLayout;
    pInner->setContentsMargins(8, 8, 8, 8);
    pOuter->addLayout(pInner);

    pInner->addWidget(new QLabel(tr("Reset Hotkeys to reflect"), this));
    auto *pPresetRow = new QHBoxLayout;
    pPresetRow->setAlignment(Qt::AlignLeft);
    auto *pPresets = new QComboBox(this);
    const kalvex::Store<QString> &aNames = HotkeyPresetTable::Instance().PresetNames();
    for (uint32_t i = 0; i < aNames.ItemCount(); ++i)
        pPresets->addItem(aNames[i]);
    pPresets->setCurrentIndex(presetIndex);
    pPresets->setFixedWidth(200);
    // Connected only after the list is filled: the first item added makes index 0 current, and
    // that signal would overwrite presetIndex before it is shown.
    connect(pPresets, &QComboBox::currentIndexChanged, this, &HotkeyEditor::OnCurrentIndexChanged);
    pPresetRow->addWidget(pPresets);
    auto *pApply = new QPushButton(tr("Apply"), this);
    pApply->setFixedWidth(80);
    connect(pApply, &QPushButton::clicked, this, &HotkeyEditor::OnApply);
    pPresetRow->addWidget(pApply);
    pInner->addLayout(pPresetRow);

    auto *pScroll = new QScrollArea(this);
    pScroll->setObjectName(QStringLiteral("scrollarea"));
    QPalette cPalette = pScroll->viewport()->palette();
    // The viewport takes the dialog's window colour in all three groups, so the rows show no
    // different background.
    const QColor cWindow = palette().color(QPalette::Window);
    for (QPalette::ColorGroup eGroup : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        cPalette.setColor(eGroup, QPalette::Window, cWindow);
    pScroll->viewport()->setPalette(cPalette);
    pScroll->setMinimumSize(100, 500);
    pScroll->setFrameShape(QFrame::NoFrame);
    pScroll->setFrameShadow(QFrame::Plain);
    pScroll->setWidgetResizable(true);
    pScroll->setFocusPolicy(Qt::NoFocus);
    pInner->addWidget(pScroll);
    pScroll->setWidget(BuildRows());

    auto *pBottom = new QHBoxLayout;
    auto *pHelp = new kalvex::HelpButton(this, QStringLiteral("HotkeysHelp"), tr("Help..."));
    pHelp->setFixedWidth(80);
    pBottom->addWidget(pHelp, 1);
    auto *pButtons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    pButtons->button(QDialogButtonBox::Ok)->setText(tr("Done"));
    connect(pButtons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(pButtons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    pBottom->addWidget(pButtons);
    pInner->addLayout(pBottom);
    // The rows' width was fitted before the other controls existed: fit the height now.
    resize(width(), sizeHint().height());
}

HotkeyEditor::~HotkeyEditor()
{
    // The base destructor hides the editor, which ends the edit of a focused key field: its
    // signal must not reach an editor that is half gone.
    ReleaseRows();
}

// Cuts the signals from the row controls to this editor and forgets the rows. The widgets
// themselves are not deleted here; they belong to the frame made by BuildRows.
void HotkeyEditor::ReleaseRows()
{
    for (const Row &cRow : std::as_const(m_aRows))
    {
        cRow.m_pKey->disconnect(this);
        for (QCheckBox *pCheck : cRow.m_aBoxes)
            pCheck->disconnect(this);
    }
    m_aRows.clear();
}

void HotkeyEditor::keyPressEvent(QKeyEvent *pEvent)
{
    // Return in a key field ends its edit; it must not press "Done" and close the editor.
    if (pEvent->key() == Qt::Key_Return || pEvent->key() == Qt::Key_Enter)
    {
        pEvent->accept();
        return;
    }
    QDialog::keyPressEvent(pEvent);
}

// Gives the text of the key part and ignores the box bits: a key byte of 65 gives "A" with or
// without Ctrl, and code 0 gives an empty text.
QString HotkeyEditor::KeyName(int32_t iCode)
{
    const int32_t iKey = iCode & s_iKeyMask;
    for (const KeySpec &cKey : s_aNamedKeys)
        if (cKey.m_iKey == iKey)
            return QString::fromLatin1(cKey.m_pName);
    const int32_t iByte = iCode & 0xFF;
    // A byte of 32 arrives here only together with the special bit, since the plain space was
    // matched above; it gets no text.
    if (iByte != 0 && iByte != 32)
        return QString(QChar(char16_t(iByte)));
    if (iByte == 0 && (iCode & s_iSpecialKey) == 0 && (iCode & EventHandler::s_iWheel) != 0)
        return QString::fromLatin1(s_pWheelName);
    return QString();
}

// The reverse of KeyName: "a" gives the box bits plus 65, and "PgUp" in any case gives the bits
// plus the code of that key. An empty or unknown text adds no key, so with no box ticked the
// result is 0, which means no hotkey.
int32_t HotkeyEditor::RowCode(const QString &sKeyText, int32_t iBoxBits)
{
    int32_t iCode = iBoxBits;
    if (sKeyText.size() == 1)
    {
        const char16_t cUpper = sKeyText[0].toUpper().unicode();
        // A larger character would spill out of the key byte, so it adds nothing. The test follows
        // the upper-casing because that can leave the range: "ÿ" becomes U+0178.
        if (cUpper <= 0xFF)
            iCode += int32_t(cUpper);
        return iCode;
    }
    const QString sLower = sKeyText.toLower();
    for (const KeySpec &cName : s_aTypedNames)
        if (sLower == QLatin1String(cName.m_pName))
            return iCode + cName.m_iKey;
    return iCode;
}

// Null while there is no current interface; BuildRows then makes no rows, and OnOK changes
// nothing.
EventHandler *HotkeyEditor::Handlers()
{
    Interface *pInterface = Interface::Current();
    return pInterface ? &pInterface->Events() : nullptr;
}

HotkeyEditor::Announcer HotkeyEditor::SetAnnouncer(Announcer fAnnouncer)
{
    // The former announcer is returned, so a caller can put it back later.
    return std::exchange(s_fAnnouncer, fAnnouncer);
}

void HotkeyEditor::Announce(const QString &sFunction)
{
    (s_fAnnouncer ? s_fAnnouncer : &AnnounceToMainWindow)(sFunction);
}

int32_t HotkeyEditor::BoxBits(const Row &cRow)
{
    int32_t iBits = 0;
    for (size_t i = 0; i < std::size(s_aBoxes); ++i)
        if (cRow.m_aBoxes[i]->isChecked())
            iBits |= s_aBoxes[i].m_iBit;
    return iBits;
}

// Changing a box emits toggled, which is connected to OnOK. Callers therefore run this either
// before the row is connected, as BuildRows does, or while s_bInOnOK is set.
void HotkeyEditor::ShowCode(const Row &cRow, int32_t iCode)
{
    cRow.m_pKey->setText(KeyName(iCode));
    for (size_t i = 0; i < std::size(s_aBoxes); ++i)
        cRow.m_aBoxes[i]->setChecked((iCode & s_aBoxes[i].m_iBit) != 0);
}

// Returns a frame without a parent; the scroll area takes it over through setWidget and deletes
// the frame it held before. The editor's width is fitted to the new rows on the way.
QFrame *HotkeyEditor::BuildRows()
{
    auto *pFrame = new QFrame;
    pFrame->setObjectName(QStringLiteral("hotkeys_editor_frame"));
    auto *pBox = new QVBoxLayout(pFrame);
    pBox->setContentsMargins(8, 8, 8, 8);
    pBox->setSpacing(1);
    // The old rows stay alive until the scroll area replaces their frame. Once disconnected, a key
    // field that loses the focus while being deleted cannot call OnOK.
    ReleaseRows();

    const QFontMetrics cMetrics(QApplication::font("QLabel"));
    const int iKeyWidth = cMetrics.horizontalAdvance(QStringLiteral("WWWWW"));
    int iLabelWidth = 135;
    EventHandler *pHandlers = Handlers();
    const uint32_t iCount = pHandlers ? pHandlers->table.ItemCount() : 0;
    // The label column is at least 135 wide and grows with the longest name in the table, so the
    // key fields line up.
    for (uint32_t i = 0; i < iCount; ++i)
        iLabelWidth = std::max(iLabelWidth, cMetrics.horizontalAdvance(pHandlers->table[i].name));

    for (uint32_t i = 0; i < iCount; ++i)
    {
        const Handler &cHandler = pHandlers->table[i];
        if (!IsShown(cHandler))
            continue;
        auto *pRow = new QHBoxLayout;
        auto *pLabel = new QLabel(FunctionLabel(cHandler.name), pFrame);
        pLabel->setFixedWidth(iLabelWidth);
        pRow->addWidget(pLabel);
        Row cRow;
        cRow.m_pKey = new QLineEdit(pFrame);
        cRow.m_pKey->setObjectName(cHandler.name);
        cRow.m_pKey->setFixedWidth(iKeyWidth);
        pRow->addWidget(cRow.m_pKey);
        auto *pPlus = new QLabel(QStringLiteral("+"), pFrame);
        pPlus->setFixedSize(pPlus->sizeHint());
        pRow->addWidget(pPlus);
        for (size_t j = 0; j < std::size(s_aBoxes); ++j)
        {
            const BoxSpec &cSpec = s_aBoxes[j];
            auto *pCheck = new QCheckBox(tr(cSpec.m_pText, cSpec.m_pComment), pFrame);
            pCheck->setObjectName(QStringLiteral("%1_%2").arg(cHandler.name, QLatin1String(cSpec.m_pSuffix)));
            if (cSpec.m_pToolTip)
                pCheck->setToolTip(tr(cSpec.m_pToolTip));
            pCheck->setFixedSize(pCheck->sizeHint());
            pRow->addWidget(pCheck);
            cRow.m_aBoxes[j] = pCheck;
        }
        pRow->addStretch();
        pBox->addLayout(pRow);
        // The code is shown before the signals are connected, so filling a row does not count as
        // an edit.
        ShowCode(cRow, cHandler.key);
        connect(cRow.m_pKey, &QLineEdit::editingFinished, this, &HotkeyEditor::OnOK);
        for (QCheckBox *pCheck : cRow.m_aBoxes)
            connect(pCheck, &QCheckBox::toggled, this, &HotkeyEditor::OnOK);
        m_aRows.insert(cHandler.name, cRow);
    }
    // The margins around the rows, and the vertical scroll bar beside them, so that no row
    // needs a horizontal one.
    resize(pBox->sizeHint().width() + 24 + style()->pixelMetric(QStyle::PM_ScrollBarExtent), sizeHint().height());
    return pFrame;
}

bool HotkeyEditor::ConfirmOverride(const QString &sOther)
{
    const QString sTitle = tr("Hotkeys");
    const QString sText = tr("Warning: this hotkey is already used for\n") + FunctionLabel(sOther) +
                          tr("\nDo you want to override this setting?");
    // When no box can be presented, the question goes through ShowMessageBox with Yes as its
    // default button, and only Yes permits the override.
    if (!kalvex::detail::CanPresentMessageBox())
        return kalvex::detail::ShowMessageBox(kalvex::detail::MessageBoxType::Question, sTitle, sText,
                                              QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) == QMessageBox::Yes;
    // Parented to the editor, so that it never opens behind it.
    QMessageBox cBox(QMessageBox::Question, sTitle, sText, QMessageBox::Yes | QMessageBox::No, this);
    cBox.setDefaultButton(QMessageBox::Yes);
    cBox.setEscapeButton(QMessageBox::No);
    return kalvex::detail::PresentMessageBox(cBox) == QMessageBox::Yes;
}

// Runs after an edit in any row and walks the whole table, since the signal does not say which row
// changed. A changed row becomes a code; if another function holds that code the user is asked,
// and Yes clears the other function while No restores this row.
void HotkeyEditor::OnOK()
{
    if (s_bInOnOK)
        return;
    s_bInOnOK = true;
    // The destructor clears the flag on every way out. It touches only the shared flag and no
    // member, so it also works on the return taken after the editor has been deleted.
    struct Reset
    {
        ~Reset() { s_bInOnOK = false; }
    } cReset;

    EventHandler *pHandlers = Handlers();
    if (!pHandlers)
        return;
    // The question runs an event loop in which the editor can be closed and so deleted; this
    // pointer then turns null.
    const QPointer<HotkeyEditor> pSelf(this);
    for (uint32_t i = 0; i < pHandlers->table.ItemCount(); ++i)
    {
        // Name and row are copied, because references into the table or m_aRows could dangle if
        // either changes during the question.
        const QString sName = pHandlers->table[i].name;
        const auto itRow = m_aRows.constFind(sName);
        if (itRow == m_aRows.cend())
            continue;
        const Row cRow = *itRow;
        const int32_t iStored = pHandlers->table[i].key;
        // A row shows its stored code until the user changes it: an unchanged row keeps the
        // code as it is, also the parts the controls cannot show.
        const int32_t iBoxBits = BoxBits(cRow);
        if (cRow.m_pKey->text() == KeyName(iStored) && iBoxBits == (iStored & BoxMask()))
            continue;
        const int32_t iCode = RowCode(cRow.m_pKey->text(), iBoxBits);
        // The controls differ but mean the same code, such as "a" typed over "A"; only the usual
        // spelling is put back.
        if (iCode == iStored)
        {
            ShowCode(cRow, iStored);
            continue;
        }
        bool bStore = true;
        // Any number of functions may have no hotkey, so code 0 is never a conflict.
        if (iCode != 0)
            for (uint32_t j = 0; j < pHandlers->table.ItemCount(); ++j)
            {
                if (j == i || pHandlers->table[j].key != iCode)
                    continue;
                const QString sOther = pHandlers->table[j].name;
                bStore = ConfirmOverride(sOther);
                if (!pSelf)
                    return;
                if (bStore)
                {
                    // The table may have changed while the question was open.
                    if (Handler *pOther = pHandlers->HandlerByName(sOther))
                        pOther->key = 0;
                    // The search covers the whole table, so the other function may be a hidden one
                    // without a row to update.
                    if (const auto itOther = m_aRows.constFind(sOther); itOther != m_aRows.cend())
                        ShowCode(*itOther, 0);
                    Announce(sOther);
                }
                break;
            }
        // Looked up again by name, since an earlier pointer or index may no longer fit after the
        // question; a function that is gone is skipped.
        Handler *pHandler = pHandlers->HandlerByName(sName);
        if (!pHandler)
            continue;
        if (bStore)
        {
            pHandler->key = iCode;
            Announce(sName);
        }
        // After a refusal this brings back the old code; after storing it puts the text into its
        // usual spelling.
        ShowCode(cRow, pHandler->key);
    }
}

void HotkeyEditor::OnCurrentIndexChanged(int iIndex)
{
    // Choosing a preset only notes the index; the table changes when "Apply" is pressed.
    presetIndex = iIndex;
}

// Works in three passes: the preset's codes are written, functions outside the preset give up
// codes it uses, and codes given up earlier return where they are free. If the preset uses 65 and
// a function outside it holds 65, that function drops to 0 and 65 is kept in displaced, until a
// later preset leaves 65 unused.
void HotkeyEditor::OnApply()
{
    HotkeyPresetTable &cPresets = HotkeyPresetTable::Instance();
    if (presetIndex == cPresets.ActivePreset())
        return;
    cPresets.SetActivePreset(presetIndex);
    QSet<int32_t> aTaken;
    EventHandler *pHandlers = Handlers();
    if (pHandlers)
    {
        kalvex::Store<Handler> &aTable = pHandlers->table;
        // A function without a row in the preset keeps its code in this pass. All preset codes
        // must be in aTaken before the next pass looks for clashes.
        for (uint32_t i = 0; i < aTable.ItemCount(); ++i)
            if (const int32_t iPreset = cPresets.Key(aTable[i].name); iPreset != HotkeyPresetTable::s_iNoRow)
            {
                aTable[i].key = iPreset;
                Announce(aTable[i].name);
                aTaken.insert(iPreset);
            }
        for (uint32_t i = 0; i < aTable.ItemCount(); ++i)
        {
            Handler &cHandler = aTable[i];
            if (cPresets.HasRow(cHandler.name) || cHandler.key == 0 || !aTaken.contains(cHandler.key))
                continue;
            displaced[cHandler.name] = cHandler.key;
            cHandler.key = 0;
            Announce(cHandler.name);
        }
        for (uint32_t i = 0; i < aTable.ItemCount(); ++i)
        {
            Handler &cHandler = aTable[i];
            if (cPresets.HasRow(cHandler.name))
                continue;
            const auto itDisplaced = displaced.find(cHandler.name);
            if (itDisplaced == displaced.end())
                continue;
            // The function has received another hotkey since it was displaced; that one stays, and
            // the remembered code is dropped.
            if (cHandler.key != 0)
                displaced.erase(itDisplaced);
            else if (!aTaken.contains(itDisplaced->second))
            {
                cHandler.key = itDisplaced->second;
                Announce(cHandler.name);
                // Marked as taken at once, so that a second function displaced from the same code
                // does not get it too.
                aTaken.insert(cHandler.key);
                displaced.erase(itDisplaced);
            }
        }
    }
    if (auto *pScroll = findChild<QScrollArea *>(QStringLiteral("scrollarea")))
        pScroll->setWidget(BuildRows());
}

QWidget *HotkeyEditor::Factory::Create(const QString &sKind, QWidget *pParent, const QString &sName) const
{
    // Null for any other kind; the new editor belongs to its parent, if it has one, and deletes
    // itself when closed.
    return sKind == QLatin1String("HotkeyEditor") ? new HotkeyEditor(pParent, sName) : nullptr;
}

} // namespace GUI
