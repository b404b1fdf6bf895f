#pragma once
// The backend's random draws: captcha codes and pictures, interview login codes
// and the AI batches. Seeded securely for people; the tests fix the seed, so no
// test result depends on a draw. Session tokens and ids stay on the system source.
#include <QRandomGenerator>

namespace devserver {

QRandomGenerator &draws();
void seedDraws(quint32 seed);

} // namespace devserver
