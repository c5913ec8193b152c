#pragma once
/// \file HelpButton.h
/// The push button that opens the help page of a topic.

#include <QtCore/QString>
#include <QtWidgets/QPushButton>

class QSignalMapper;

namespace kalvex {

/// A push button carrying a help identifier. All help buttons share one signal mapper, so
/// the application has one place that opens help pages: the documentation handler that
/// the main window installs. Without a handler a click opens nothing.
/// Thread-safety: GUI thread only.
class HelpButton : public QPushButton
{
    Q_OBJECT

public:
    using DocumentationHandler = void (*)(const QString &sHelpID);

    HelpButton(QWidget *pParent, const QString &sHelpID, const QString &sText);
    ~HelpButton() override;

    void SetHelpID(const QString &sHelpID);
    const QString &HelpID() const { return m_sHelpID; }

    /// Installs how a help identifier is opened (the main window's documentation slot).
    static void SetDocumentationHandler(DocumentationHandler pHandler);

    /// The mapper shared by every help button, created by the first one with the main
    /// window (or, before it exists, the application) as parent.
    static QSignalMapper *s_pSignalMapper;

private:
    QString m_sHelpID;
};

} // namespace kalvex
