#pragma once
// Limits on what the client takes from outside, and the one way JSON from outside
// is read. A deep document overflows the stack of the recursive code that later
// copies, prints or destroys it; a huge one costs memory and freezes the window.
#include "json.h"

#include <QByteArray>
#include <QString>
#include <optional>

inline constexpr int kJsonMaxDepth = 64;
inline constexpr qsizetype kJsonMaxBytes = 4 * 1024 * 1024;
// The most a REST reply body may hold (a JSON reply is small); larger ones are aborted.
inline constexpr qint64 kMaxReplyBytes = 4 * 1024 * 1024;
// The largest picture taken from outside (a captcha is a few KiB); larger is broken.
inline constexpr qint64 kMaxPictureBytes = 2 * 1024 * 1024;
// The largest dialogue message (and frame) taken from the server; Qt's default is 2 GiB.
inline constexpr quint64 kMaxDialogueMessageBytes = 1024 * 1024;

// Why `bytes` may not be parsed (longer than maxBytes, or nested deeper than
// kJsonMaxDepth outside strings); empty when it may. One pass, no recursion.
QString jsonBoundsError(const QByteArray &bytes, qsizetype maxBytes = kJsonMaxBytes);

// Parses JSON text from outside; nullopt when it is refused or does not parse, with
// the reason in `error` when given.
std::optional<json> readJson(const QByteArray &bytes, QString *error = nullptr, qsizetype maxBytes = kJsonMaxBytes);
