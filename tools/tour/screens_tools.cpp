// The psychology test, the work-content settings and the user guide.
#include "app/home/features.h"
#include "tour.h"

#include <QLabel>
#include <QLineEdit>

// Order matters here too: "psychology_done" answers the pass that "psychology" opened, and
// "settings_message" edits the form that "settings" left on screen.
QList<TourScreen> toolTourScreens()
{
    return {
        {QStringLiteral("psychology"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::Psychology).label);
             t.waitFor([&t] { return t.find(QStringLiteral("psy_question")) != nullptr; });
             t.shoot(QStringLiteral("psychology"));
         }},
        {QStringLiteral("psychology_done"),
         [](Tour &t) {
             // Answers every question of the pass, always the first answer, each
             // once the next question (or the end) has come.
             const auto question = [&t] {
                 // Gives an empty string while no question label is visible, so a question that
                 // disappears also counts as a change from the one asked.
                 auto *text = qobject_cast<QLabel *>(t.find(QStringLiteral("question_text")));
                 return text ? text->text() : QString();
             };
             // Stops at the finished view, or after 30 rounds so that a stalled pass cannot hold
             // up the tour for good. With 2 seconds of waiting a round, that is about a minute at
             // worst.
             for (int i = 0; i < 30 && !t.find(QStringLiteral("psy_finished")); ++i) {
                 const QString asked = question();
                 if (QWidget *answer = t.find(QStringLiteral("answer_A")))
                     t.click(answer);
                 // The text noted before the click is what tells a new question from the old one.
                 // If two questions in a row read the same, the wait times out after 2 seconds and
                 // the loop goes on.
                 t.waitFor([&] { return t.find(QStringLiteral("psy_finished")) || question() != asked; }, 2000);
             }
             t.settle(200);
             t.shoot(QStringLiteral("psychology_done"));
         }},
        {QStringLiteral("settings"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::Settings).label);
             t.waitFor([&t] { return t.find(QStringLiteral("settings_form")) != nullptr; });
             t.shoot(QStringLiteral("settings"));
         }},
        {QStringLiteral("settings_message"),
         [](Tour &t) {
             // The emptied field is what makes the save bring up the message this screen is about.
             if (auto *edit = qobject_cast<QLineEdit *>(t.find(QStringLiteral("work_content"))))
                 edit->clear();
             t.click(t.find(QStringLiteral("save")));
             t.settle(200);
             t.shoot(QStringLiteral("settings_message"));
         }},
        {QStringLiteral("user_guide"),
         [](Tour &t) {
             t.openSidebarEntry(feature(FeatureId::UserGuide).label);
             t.waitFor([&t] { return t.find(QStringLiteral("guide_card_view")) != nullptr; });
             t.shoot(QStringLiteral("user_guide"));
         }},
    };
}
