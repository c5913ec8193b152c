#pragma once
// The widgets of the first-start setup dialog: three group boxes (languages, hotkey preset,
// data folder), each with its picture, and an OK button. `setupUi` builds them on the
// dialog with their object names; `retranslateUi` sets every text in the current language.

#include <QtCore/QCoreApplication>

class QComboBox;
class QDialog;
class QDialogButtonBox;
class QGraphicsView;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace GUI {

/// Pointers to the widgets `setupUi` made; the widgets belong to the dialog through Qt
/// parenting. Thread-safety: GUI thread only.
class PathPreferencesForm
{
    Q_DECLARE_TR_FUNCTIONS(GUI::PathPreferences)

public:
    /// Builds the widgets on the dialog and sets their texts. The button box's rejection
    /// closes the dialog; its acceptance is left to the dialog, which checks first.
    void setupUi(QDialog *pDialog);
    void retranslateUi(QDialog *pDialog);

    QVBoxLayout *verticalLayout = nullptr;
    QGroupBox *languageBox = nullptr;
    QHBoxLayout *verticalLayout_2 = nullptr;
    QGraphicsView *languagePic = nullptr;
    QVBoxLayout *verticalLayout_5 = nullptr;
    QLabel *label = nullptr;
    QComboBox *uiLang = nullptr;
    QLabel *label_4 = nullptr;
    QComboBox *helpLang = nullptr;
    QGroupBox *hotkeyBox = nullptr;
    QHBoxLayout *verticalLayout_3 = nullptr;
    QGraphicsView *hotkeyPic = nullptr;
    QVBoxLayout *verticalLayout_6 = nullptr;
    QLabel *label_2 = nullptr;
    QComboBox *hotkey = nullptr;
    QGroupBox *workingFilesBox = nullptr;
    QHBoxLayout *verticalLayout_4 = nullptr;
    QGraphicsView *pathPic = nullptr;
    QVBoxLayout *verticalLayout_7 = nullptr;
    QLabel *label_3 = nullptr;
    QHBoxLayout *horizontalLayout = nullptr;
    QLineEdit *data = nullptr;
    QPushButton *browseButton = nullptr;
    QDialogButtonBox *buttonBox = nullptr;
};

} // namespace GUI
