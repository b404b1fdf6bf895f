#pragma once
// How a controller tells the student something: the system's styled toast (centred,
// 2 s, one at a time) or the plain one. The widget layer shows them; it installs
// itself as the sink at start-up, so a controller names the text and never a widget.
#include <QString>
#include <functional>

enum class HintStyle { Styled, Plain };
using HintSink = std::function<void(const QString &text, HintStyle style)>;

void toHint(const QString &text);
void toPlainToast(const QString &text);

// Where hints go from now on (none: they are dropped, as in a controller tested alone).
void setHintSink(HintSink sink);
