/*
 * Builds the setup dialog's widget tree in code: a vertical stack of three picture boxes, a spacer
 * and a button box. Small factory functions create the widgets and layouts under their object
 * names, and setupUi assembles them from top to bottom and keeps the pointers in the form's
 * fields. Its texts come last, from retranslateUi, which dereferences those fields and so must not
 * be called before setupUi. Qt owns the result: widgets through their parent, nested layouts and
 * spacers through the layout that takes them.
 */
#include "gui/dialogs/PathPreferencesForm.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialog>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QGraphicsView>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QSpacerItem>
#include <QtWidgets/QVBoxLayout>

#include <tuple>

namespace GUI {
namespace {

// With a parent, the layout becomes that widget's own layout. Without one, nobody owns it until
// addLayout hands it to an outer layout, as NewPictureBox does with its column.
QVBoxLayout *NewVerticalLayout(const char *pName, QWidget *pParent = nullptr)
{
    auto *pLayout = new QVBoxLayout(pParent);
    pLayout->setObjectName(QLatin1String(pName));
    return pLayout;
}

QHBoxLayout *NewHorizontalLayout(const char *pName, QWidget *pParent = nullptr)
{
    auto *pLayout = new QHBoxLayout(pParent);
    pLayout->setObjectName(QLatin1String(pName));
    return pLayout;
}

// A picture of a group box: fixed in size, without frame, focus, menu or drops.
QGraphicsView *NewPicture(const char *pName, QWidget *pParent)
{
    auto *pView = new QGraphicsView(pParent);
    pView->setObjectName(QLatin1String(pName));
    // The picture keeps this size however the dialog is stretched, so spare width goes to the
    // column beside it.
    pView->setFixedSize(93, 78);
    pView->setFocusPolicy(Qt::NoFocus);
    pView->setContextMenuPolicy(Qt::NoContextMenu);
    pView->setAcceptDrops(false);
    pView->setFrameShape(QFrame::NoFrame);
    pView->setFrameShadow(QFrame::Plain);
    pView->setLineWidth(0);
    return pView;
}

QLabel *NewLabel(const char *pName, QWidget *pParent, bool bWrapped)
{
    auto *pLabel = new QLabel(pParent);
    pLabel->setObjectName(QLatin1String(pName));
    pLabel->setWordWrap(bWrapped);
    return pLabel;
}

QComboBox *NewComboBox(const char *pName, QWidget *pParent)
{
    auto *pBox = new QComboBox(pParent);
    pBox->setObjectName(QLatin1String(pName));
    return pBox;
}

QGroupBox *NewGroupBox(const char *pName, QWidget *pParent)
{
    auto *pBox = new QGroupBox(pParent);
    pBox->setObjectName(QLatin1String(pName));
    return pBox;
}

// Only the height expands: the spacer soaks up spare height and so keeps the widgets above it
// together at the top. The caller must add it to a layout, which then owns it.
QSpacerItem *NewVerticalSpacer(int iWidth = 20, int iHeight = 40)
{
    return new QSpacerItem(iWidth, iHeight, QSizePolicy::Minimum, QSizePolicy::Expanding);
}

// One of the three boxes: the group box, its row, the picture, then a column for the box's
// own widgets.
std::tuple<QGroupBox *, QHBoxLayout *, QGraphicsView *, QVBoxLayout *> NewPictureBox(QDialog *pDialog, const char *pBox,
                                                                                  const char *pRow, const char *pPicture,
                                                                                  const char *pColumn)
{
    QGroupBox *pGroup = NewGroupBox(pBox, pDialog);
    QHBoxLayout *pLayout = NewHorizontalLayout(pRow, pGroup);
    QGraphicsView *pView = NewPicture(pPicture, pGroup);
    pLayout->addWidget(pView);
    QVBoxLayout *pInner = NewVerticalLayout(pColumn);
    pLayout->addLayout(pInner);
    // The order must match the std::tie calls in setupUi. The four pointer types differ, so a
    // swapped pair there fails to compile, whereas swapped name strings would go unnoticed.
    return {pGroup, pLayout, pView, pInner};
}

} // namespace

void PathPreferencesForm::setupUi(QDialog *pDialog)
{
    // A name the caller has already given the dialog is kept, so lookups and style sheets that use
    // it still match.
    if (pDialog->objectName().isEmpty())
        pDialog->setObjectName(QStringLiteral("GUI__PathPreferences"));
    pDialog->resize(477, 453);
    pDialog->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    verticalLayout = NewVerticalLayout("verticalLayout", pDialog);

    // verticalLayout_2 receives the QHBoxLayout that sets the picture beside the column;
    // verticalLayout_5 is that column, and the labels and combo boxes go there.
    std::tie(languageBox, verticalLayout_2, languagePic, verticalLayout_5) =
        NewPictureBox(pDialog, "languageBox", "verticalLayout_2", "languagePic", "verticalLayout_5");
    label = NewLabel("label", languageBox, true);
    verticalLayout_5->addWidget(label);
    // Qt's default tab order follows the order of creation, so moving these blocks also changes
    // how the Tab key travels through the dialog.
    uiLang = NewComboBox("uiLang", languageBox);
    verticalLayout_5->addWidget(uiLang);
    label_4 = NewLabel("label_4", languageBox, true);
    verticalLayout_5->addWidget(label_4);
    helpLang = NewComboBox("helpLang", languageBox);
    verticalLayout_5->addWidget(helpLang);
    verticalLayout_5->addItem(NewVerticalSpacer());
    verticalLayout->addWidget(languageBox);

    std::tie(hotkeyBox, verticalLayout_3, hotkeyPic, verticalLayout_6) =
        NewPictureBox(pDialog, "hotkeyBox", "verticalLayout_3", "hotkeyPic", "verticalLayout_6");
    label_2 = NewLabel("label_2", hotkeyBox, false);
    verticalLayout_6->addWidget(label_2);
    hotkey = NewComboBox("hotkey", hotkeyBox);
    verticalLayout_6->addWidget(hotkey);
    verticalLayout_6->addItem(NewVerticalSpacer());
    verticalLayout->addWidget(hotkeyBox);

    std::tie(workingFilesBox, verticalLayout_4, pathPic, verticalLayout_7) =
        NewPictureBox(pDialog, "workingFilesBox", "verticalLayout_4", "pathPic", "verticalLayout_7");
    label_3 = NewLabel("label_3", workingFilesBox, true);
    verticalLayout_7->addWidget(label_3);
    // This row has no parent yet, so the edit and the button are given workingFilesBox explicitly;
    // addLayout below gives the row its owner.
    horizontalLayout = NewHorizontalLayout("horizontalLayout");
    horizontalLayout->setSpacing(0);
    data = new QLineEdit(workingFilesBox);
    data->setObjectName(QStringLiteral("data"));
    horizontalLayout->addWidget(data);
    browseButton = new QPushButton(workingFilesBox);
    browseButton->setObjectName(QStringLiteral("browseButton"));
    // Push buttons in a dialog are auto-default unless told otherwise; left that way, Enter in the
    // path edit could press this button instead of OK.
    browseButton->setAutoDefault(false);
    browseButton->setDefault(false);
    horizontalLayout->addWidget(browseButton);
    verticalLayout_7->addLayout(horizontalLayout);
    verticalLayout->addWidget(workingFilesBox);

    verticalLayout->addItem(NewVerticalSpacer(8, 10));
    buttonBox = new QDialogButtonBox(pDialog);
    buttonBox->setObjectName(QStringLiteral("buttonBox"));
    buttonBox->setOrientation(Qt::Horizontal);
    buttonBox->setStandardButtons(QDialogButtonBox::Ok);
    verticalLayout->addWidget(buttonBox);

    retranslateUi(pDialog);
    // The form is no QObject, so the connection runs straight from the button box to the dialog,
    // and Qt drops it when either is destroyed.
    QObject::connect(buttonBox, &QDialogButtonBox::rejected, pDialog, &QDialog::reject);
}

// May run again after a language change, since it only replaces texts and leaves the combo boxes'
// entries and the path alone. tr looks the texts up under the context GUI::PathPreferences
// declared in the class, so changing that context or a source text loses its translation.
void PathPreferencesForm::retranslateUi(QDialog *pDialog)
{
    pDialog->setWindowTitle(tr("Kalvex Setup"));
    languageBox->setTitle(tr("Language"));
    label->setText(tr("What language should the Kalvex Interface use?"));
    label_4->setText(tr("What language do you prefer for the help?"));
    hotkeyBox->setTitle(tr("Hotkeys"));
    label_2->setText(tr("What Hotkeys do you want to use?"));
    workingFilesBox->setTitle(tr("Working Files"));
    // The two literals join into one source text, double space included, and a translation is
    // found only if its key matches exactly.
    label_3->setText(tr("Please specify a folder in which Kalvex can store its working data files.  For best "
                        "performance, put the folder on a local drive where you have a lot of disk space."));
    browseButton->setText(tr("..."));
}

} // namespace GUI
