#pragma once
// The chain of the open dialogs of one kind, newest first.

#include "gui/dialogs/Dialog.h"

namespace GUI {

/// A dialog kind that keeps a chain derives from `DialogChain<Kind>` after `Dialog` and
/// passes itself to it: the new dialog becomes the head `Kind::s_pFirst`, linked to the
/// previous head through `Dialog::NextDialog`. Destroying it (or `Unlink` before) takes it
/// out wherever it stands, so no dialog of the chain is ever left pointing at one that has
/// gone. Subclasses of a kind join the kind's chain.
/// Thread-safety: GUI thread only.
template <class Kind>
class DialogChain
{
public:
    explicit DialogChain(Dialog *pSelf) : m_pSelf(pSelf)
    {
        m_pSelf->m_pNextDialog = s_pFirst;
        s_pFirst = static_cast<Kind *>(m_pSelf);
    }
    ~DialogChain() { Unlink(); }
    DialogChain(const DialogChain &) = delete;
    DialogChain &operator=(const DialogChain &) = delete;

    /// Takes the dialog out of the chain; later calls do nothing.
    void Unlink()
    {
        if (!m_bLinked)
            return;
        m_bLinked = false;
        if (s_pFirst == m_pSelf)
            s_pFirst = static_cast<Kind *>(m_pSelf->m_pNextDialog);
        else
            for (Dialog *pDialog = s_pFirst; pDialog; pDialog = pDialog->m_pNextDialog)
                if (pDialog->m_pNextDialog == m_pSelf)
                {
                    pDialog->m_pNextDialog = m_pSelf->m_pNextDialog;
                    break;
                }
        m_pSelf->m_pNextDialog = nullptr;
    }

    /// The next older dialog of the kind, or null.
    Kind *NextOfKind() const { return static_cast<Kind *>(m_pSelf->m_pNextDialog); }

    /// The newest open dialog of the kind, or null.
    static inline Kind *s_pFirst = nullptr;

private:
    Dialog *m_pSelf;
    bool m_bLinked = true;
};

} // namespace GUI
