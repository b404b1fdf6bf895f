#pragma once
#include <QImage>

// Each function draws one picture at the size it is written in.
namespace pictures {
QImage bannerLogo();            // exam_banner_logo.png, 2880x160
QImage appLogo();               // app_logo.png, 256x256
QImage catHead();               // cat.jpeg, 128x128
QImage examCard();              // home_exam_pg.png, 520x520
QImage lectureCard();           // home_lecture_pg.png
QImage noteCard();              // home_note_pg.png
QImage psychologyCard();        // home_psychology_pg.png
QImage examPageBackground();    // exam_page_bg.png, 1440x796
QImage lecturePageBackground(); // lecture_page_bg.png, 1440x810
QImage notePageBackground();    // note_page_bg.png, 1440x810
QImage psyPageBackground();     // psy_page_bg.png, 1440x810
QImage noQuestions();           // no_questions_bg.jpg, 380x380
QImage questionIcon();          // question_icon.png, 48x48
} // namespace pictures
