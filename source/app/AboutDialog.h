#pragma once
// The About box: the product line above a banner beside the product's about page, and an OK
// button. The page comes from the application folder's "help" folder, in the language of
// the user's locale when such a page exists.
// Thread-safety: GUI thread only.

#include <QtCore/QStringList>
#include <QtWidgets/QDialog>

class QLabel;
class QLineEdit;
class QTextBrowser;

class AboutDialog : public QDialog
{
    Q_OBJECT

public:
    /// The fixed width of the about page; its height is the banner's.
    static constexpr int s_iPageWidth = 495;

    explicit AboutDialog(QWidget *pParent);

    /// The locale names whose pages are tried, in order: the default locale's name and its
    /// first two characters, the same of the system locale, "en_US", "en" and "" (the page
    /// without a language). Repeated names stay in the list.
    static QStringList PageLocales();
    /// The text of the first page "<folder>/help/about.<name>.html" (for "": "about.html")
    /// that opens, read as UTF-8, trying the names of `PageLocales`; "" when none opens.
    static QString ReadPage(const QString &sApplicationFolder);

    /// The one-line, read-only product line, which the main window fills with the build.
    QLineEdit *m_pProductLine;
    QTextBrowser *m_pPage;
    QLabel *m_pBanner;
};

namespace kalvex::detail {

/// The main window's About entry: a new dialog over the window, titled with the application
/// title, whose product line shows the build identifier; run modally, then deleted.
void RunAboutDialog(QWidget *pMainWindow);

} // namespace kalvex::detail
