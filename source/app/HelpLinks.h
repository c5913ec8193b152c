#pragma once
// The web links of the Help menu: what each one names, and how the menu answers when this
// system keeps no page for it.
// Thread-safety: GUI thread only.

#include <QtCore/QString>

namespace kalvex::detail {

/// What a Help menu link stands for: the entry's text, the page it names, and the folder
/// below the program's working folder that ships in its place (empty when none does).
struct HelpLinkTarget
{
    QString m_sEntry;
    QString m_sWhat;
    QString m_sShipped;
};

/// The target of a link name of the Help menu ("learningpath", "store", ...); an unknown name
/// gets the name itself as its entry and page.
HelpLinkTarget HelpLinkTargetOf(const QString &sName);

/// Answers a Help menu link: a link that names a file or folder on this computer opens it, and
/// so does the folder that ships in the link's place; otherwise a message says what the entry
/// would open (the web address when the link is one) and that this system keeps no such page.
/// No web address is opened: nothing is sent over the network.
void OpenHelpLink(const QString &sName);

} // namespace kalvex::detail
