#pragma once
// The illustrations of the four landing cards, drawn in the card's own 520x520
// coordinates. The upper-left and middle-left stay empty: the screen writes the
// title and subtitle there.
#include <QPainter>

namespace scenes {
void interviewDesk(QPainter &p);
void openBook(QPainter &p);
void questionBooklet(QPainter &p);
void mindAndHeart(QPainter &p);
} // namespace scenes
