#pragma once
// Texts from outside (a service's message, an error that quotes one) are cut
// before they reach a toast, a dialog or a label: laying out megabytes of text
// freezes the window for minutes, and nobody reads past a few lines anyway.
#include <QString>

inline constexpr qsizetype kScreenTextMaxChars = 300;

// `text` itself when it is short enough, else its start ending in "…" (at most
// maxChars characters in all, never half a surrogate pair).
QString screenText(const QString &text, qsizetype maxChars = kScreenTextMaxChars);
