#pragma once
// The question the interchange import asks when a file is protected by a password.

#include <QtCore/QString>

#include <functional>

namespace kalvex {

/// Asks for the password under the title and label; true with the text when the user
/// accepted, false when the question was cancelled or nobody can answer it.
using PqxPasswordPrompt = std::function<bool(const QString &sTitle, const QString &sLabel, QString &outText)>;

/// The built-in prompt: a modal line edit that hides what is typed, parented to the main
/// window, starting empty. In a non-interactive run nobody can answer: the question is logged
/// (never an answer) and counts as cancelled. Thread-safety: GUI thread only.
bool AskPqxPasswordInDialog(const QString &sTitle, const QString &sLabel, QString &outText);

} // namespace kalvex
