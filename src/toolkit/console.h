#pragma once
#include <QString>

// Every diagnostic line of the program goes through here, so tests can capture
// exact lines. Callers leave secrets (passwords, tokens, keys) out at the source.
void console(const QString &line);
