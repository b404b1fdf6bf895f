/*
 * Holds one generator, created on first use, so seedDraws() affects all later draws through
 * draws().
 */
#include "draws.h"

namespace devserver {

namespace {
QRandomGenerator &generator()
{
    static QRandomGenerator g = QRandomGenerator::securelySeeded();
    return g;
}
} // namespace

QRandomGenerator &draws()
{
    return generator();
}

void seedDraws(quint32 seed)
{
    generator().seed(seed);
}

} // namespace devserver
