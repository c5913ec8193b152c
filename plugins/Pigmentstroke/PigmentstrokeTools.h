#pragma once
// The fifteen paint tools: their names and help texts, and their registration.

namespace kalvex::PigmentstrokeTools {

/// The number of registered tools.
constexpr unsigned s_iToolCount = 15;

/// The tool's identifier (0 to 8; the colour effects share 8), by registration position.
unsigned ID(unsigned iPosition);
/// The untranslated name of the tool at the registration position.
const char *Name(unsigned iPosition);
/// The untranslated help title (the name, except for Projection).
const char *HelpTitle(unsigned iPosition);
/// The untranslated description.
const char *Description(unsigned iPosition);

/// Creates the fifteen configurations in registration order and hands each to
/// `BrushOperation::AddConfiguration`; they live until the process ends. The plug-in's
/// initialisation function.
void Register();

} // namespace kalvex::PigmentstrokeTools
