#pragma once
// Takes the floating property panels a test made: each top-level `GUI::FloatingPanel` is handed
// to the caller, who owns and so closes it.
#include "gui/dialogs/FloatingPanel.h"

#include <QtWidgets/QApplication>

#include <memory>
#include <vector>

namespace kalvex::test {

inline std::vector<std::unique_ptr<GUI::FloatingPanel>> TakeFloatingPanels()
{
    std::vector<std::unique_ptr<GUI::FloatingPanel>> aPanels;
    for (QWidget *pWindow : QApplication::topLevelWidgets())
        if (auto *pPanel = qobject_cast<GUI::FloatingPanel *>(pWindow))
            aPanels.emplace_back(pPanel);
    return aPanels;
}

} // namespace kalvex::test
