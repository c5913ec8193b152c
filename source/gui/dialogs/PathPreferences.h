#pragma once
// The set-up dialog of a first start, "Kalvex Setup": the languages of the user interface and
// of the help, the hotkey preset and the data folder. Language and preset choices take effect
// at once (the dialog relabels itself); OK checks the folder before it takes anything.

#include <QtWidgets/QDialog>

#include <memory>

class QComboBox;

namespace kalvex {
class Preferences;
}

namespace GUI {

class PathPreferencesForm;

/// Shown modally, without parent, by the preferences while they are built on a first start.
/// While it exists the preferences' "restart to see the language change" notice stays quiet.
/// OK takes the choices only when the data folder exists or can be created and a file can be
/// written into it; otherwise a critical box says which check failed and the dialog stays
/// open. Thread-safety: GUI thread only.
class PathPreferences : public QDialog
{
    Q_OBJECT

public:
    /// The preferences the choices go to (the running program passes its own).
    explicit PathPreferences(kalvex::Preferences &cPreferences, QWidget *pParent = nullptr);
    ~PathPreferences() override;

    /// Why the folder cannot serve as the data folder ("Data directory does not exist!" or
    /// "Data directory cannot be written!", translated), or an empty text when it can. A
    /// missing folder is created with its parents; the probe is a uniquely named temporary
    /// file that removes itself, so no file of the user's is touched.
    static QString CheckDataFolder(const QString &sFolder);

    /// Fills both language boxes (without the automatic entry; entries of the default
    /// locale's language first) and the hotkey box with the preset names renewed. A box keeps
    /// the entry it showed; an empty one selects the first entry of the locale's language,
    /// else "English (United States)", else "English", else the first.
    void FillLists();

    const PathPreferencesForm &Form() const { return *m_pForm; }

public slots:
    /// Asks for a folder, starting at the data field's text; a choice replaces the text.
    void OnSetDataPath();
    /// Checks the folder; when usable stores "datapath", "langui", "langhelp" and "locale"
    /// and accepts. Otherwise shows the critical box, clears the held-button flag and stays.
    void OnOK();
    /// The hotkey preset of the index is in force at once.
    void OnCurrentIndexChanged(int iIndex);
    /// Stores "langui", switches the application's language, relabels the dialog, moves the
    /// help box to the same code when it has it, and fits the dialog's height to its width.
    void OnLangUiChanged(int iIndex);
    /// Stores "langhelp" when the help links know the code; otherwise nothing.
    void OnLangHelpChanged(int iIndex);

private:
    void FillLanguages(QComboBox &cBox, int iKind);

    kalvex::Preferences &m_cPreferences;
    std::unique_ptr<PathPreferencesForm> m_pForm;
};

} // namespace GUI
