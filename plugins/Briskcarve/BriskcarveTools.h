#pragma once
// The fifteen sculpt tools: their names and help sentences, and their registration.

namespace kalvex::BriskcarveTools {

/// The untranslated name of the tool with the identifier (0 to 14).
const char *Name(unsigned iTool);
/// The untranslated help sentence of the tool.
const char *HelpSentence(unsigned iTool);

/// Creates the fifteen configurations in identifier order and hands each to
/// `BrushOperation::AddConfiguration`; they live until the process ends. The plug-in's
/// initialisation function.
void Register();

} // namespace kalvex::BriskcarveTools
