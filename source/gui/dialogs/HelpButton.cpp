/*
 * Routes the clicks of the help buttons through one shared signal mapper to a single handler
 * function. The first button creates the mapper; each button registers itself with its help ID,
 * and a click makes the mapper pass that ID on.
 */
#include "gui/dialogs/HelpButton.h"

#include "Kernel.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QSignalMapper>

namespace kalvex {

// Null until a button needs the mapper, and null again once the mapper is destroyed.
constinit QSignalMapper *HelpButton::s_pSignalMapper = nullptr;

namespace {

constinit HelpButton::DocumentationHandler s_pDocumentationHandler = nullptr;

QSignalMapper &SignalMapper()
{
    if (!HelpButton::s_pSignalMapper)
    {
        QObject *pParent = Kernel()->MainWindow();
        if (!pParent)
            pParent = QCoreApplication::instance();
        auto *pMapper = new QSignalMapper(pParent);
        QObject::connect(pMapper, &QSignalMapper::mappedString, pMapper, [](const QString &sHelpID) {
            // The handler is read at the time of the click, so it may be set after the buttons
            // exist; while it is null a click does nothing.
            if (s_pDocumentationHandler)
                s_pDocumentationHandler(sHelpID);
        });
        // The parent may go before the process ends; the next button then makes a new mapper.
        QObject::connect(pMapper, &QObject::destroyed, [] { HelpButton::s_pSignalMapper = nullptr; });
        HelpButton::s_pSignalMapper = pMapper;
    }
    return *HelpButton::s_pSignalMapper;
}

} // namespace

HelpButton::HelpButton(QWidget *pParent, const QString &sHelpID, const QString &sText)
    : QPushButton(sText, pParent), m_sHelpID(sHelpID)
{
    QSignalMapper &cMapper = SignalMapper();
    // The overload without arguments finds the mapping by the sender of the signal, so the button
    // must be connected directly.
    connect(this, &QPushButton::clicked, &cMapper, qOverload<>(&QSignalMapper::map));
    cMapper.setMapping(this, m_sHelpID);
}

HelpButton::~HelpButton() = default;

void HelpButton::SetHelpID(const QString &sHelpID)
{
    m_sHelpID = sHelpID;
    // A new mapping for the same button replaces the old one.
    SignalMapper().setMapping(this, m_sHelpID);
}

void HelpButton::SetDocumentationHandler(DocumentationHandler pHandler)
{
    s_pDocumentationHandler = pHandler;
}

} // namespace kalvex
