#pragma once
// The set-up dialog of a first start: the data folder and the languages of the user
// interface and of the help. It checks the folder before it takes anything.

#include <QtCore/QCoreApplication>
#include <QtWidgets/QDialog>

class QComboBox;
class QLineEdit;

namespace kalvex {
class Preferences;
}

namespace GUI {

/// Shown modally, without parent, by the preferences while they are built on a first start.
/// OK takes the choices only when the data folder exists or can be created and a probe file
/// can be written into it; otherwise a critical box says which check failed and the dialog
/// stays open. Thread-safety: GUI thread only.
class PathPreferences : public QDialog
{
    Q_DECLARE_TR_FUNCTIONS(GUI::PathPreferences)

public:
    explicit PathPreferences(kalvex::Preferences &cPreferences, QWidget *pParent = nullptr);

    /// Why the folder cannot serve as the data folder ("Data directory does not exist!" or
    /// "Data directory cannot be written!", translated), or an empty text when it can. A
    /// missing folder is created; the probe file "test.tmp" is removed again.
    static QString CheckDataFolder(const QString &sFolder);

    /// Checks the chosen folder; when usable sets `datapath` silently and `langui`,
    /// `langhelp` and `locale` with change events, and answers true. Otherwise shows the
    /// critical box and answers false.
    bool Apply();

    void accept() override;

private:
    kalvex::Preferences &m_cPreferences;
    QLineEdit *m_pDataFolder;
    QComboBox *m_pInterfaceLanguage;
    QComboBox *m_pHelpLanguage;
};

} // namespace GUI
