#pragma once
// The dialog that greets the user at start-up: learning movies and tutorials, the base meshes
// of the "Meshes" folder and the recent files, each a button that hands the work to the main
// window and closes the dialog.

#include <QtWidgets/QDialog>

#include <functional>

class QAction;
class QFileInfo;
class QScrollArea;
class QSignalMapper;
class QVBoxLayout;

namespace GUI {

class WelcomeFileButton;

/// Shows the one welcome dialog, made on first use with the main window as parent; when its
/// modality differs from bModal it is hidden and switched first, then shown and activated.
/// Nothing without a main window.
void ShowWelcomeDialog(bool bModal);

/// Deleted on close; the instance pointer clears itself, so the next `ShowWelcomeDialog`
/// builds a new dialog that reads every list again.
/// Thread-safety: GUI thread only.
class WelcomeDialog : public QDialog
{
    Q_OBJECT

public:
    /// What the dialog's buttons hand their work to: the main window and the interface by
    /// default. Tests install their own.
    struct Actions
    {
        std::function<void(QAction *)> m_fCreate;  ///< the action's data is the absolute path
        std::function<void(QAction *)> m_fRecent;  ///< the action's data is the stored path
        std::function<void()> m_fOpen;             ///< asks for files and loads them
        std::function<void()> m_fQuit;
        std::function<void()> m_fQuickStart;
        std::function<void()> m_fShowCommunity;    ///< the community browser's own page
    };
    /// Installs the actions (empty members: the main window's) and returns the previous ones.
    static Actions SetActions(Actions cActions);

    explicit WelcomeDialog(QWidget *pParent);
    ~WelcomeDialog() override;

    /// The dialog, null while none is open.
    static WelcomeDialog *Instance();

    /// A button for a base mesh or a recent file; null for a scene file that is no valid stream.
    WelcomeFileButton *createFileButton(const QFileInfo &cFile, bool bBaseMesh);

public slots:
    void OnCreateButton(QObject *pObject);
    void OnRecentButton(QObject *pObject);
    void OnOpen();
    void OnLearnButton(const QString &sLink);
    void OnQuickStartButton();
    void OnDoNotShowMovieAgain(int iState);
    void OnDoNotShowDialogAgain(int iState);
    void OnExit();
    void OnDeleteBaseMesh(QObject *pObject);
    void onKvxLifeClicked();
    void onTutorialsClicked();

private:
    friend void ShowWelcomeDialog(bool bModal);

    QWidget *BuildLearningColumn();
    QWidget *BuildStartingPointsColumn();
    QWidget *BuildOpenColumn();
    void AddBaseMeshes(QVBoxLayout *pList, const QString &sFilter);
    void AddRecentFiles(QVBoxLayout *pList);
    void RemoveRecentFile(QObject *pObject);

    QSignalMapper *m_pCreateMapper = nullptr;
    QSignalMapper *m_pRecentMapper = nullptr;
    QSignalMapper *m_pDeleteMapper = nullptr;
    QSignalMapper *m_pRemoveMapper = nullptr;
    QList<QScrollArea *> m_aScrollAreas;
};

} // namespace GUI
