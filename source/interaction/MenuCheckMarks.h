#pragma once
// Brings the check marks of a built marking menu up to date before it is shown.

namespace GUI {

class Interface;
class MarkingMenuInstance;

/// Every checkable item takes the state of the named function of its name, when that
/// function answers the query.
void UpdateCheckMarks(Interface &cInterface, MarkingMenuInstance &cMenu);

} // namespace GUI
