// Every text colour of the theme against the ground the screens draw it on, as WCAG
// measures contrast: 4.5:1 for text, 3:1 for large text (18 px bold, or 24 px) and
// for the keyboard focus ring. A colour with opacity is first laid over its ground.
#include "theme/ui_theme.h"

#include <QColor>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// Blends each channel as top times its alpha plus ground times the rest: black at alpha 0.5 over
// white gives 0.5 in each channel, and an opaque top comes back as itself. The ground's own alpha
// is ignored and the result is opaque, so a ground with opacity has to be laid over its own ground
// first.
QColor over(const QColor &top, const QColor &ground)
{
    const double a = top.alphaF();
    // Mixes the encoded sRGB values as they are; luminance makes them linear afterwards, so the
    // blending has to come first.
    const auto mix = [a](float t, float g) { return float(double(t) * a + double(g) * (1 - a)); };
    return QColor::fromRgbF(mix(top.redF(), ground.redF()), mix(top.greenF(), ground.greenF()),
                            mix(top.blueF(), ground.blueF()));
}

// Runs from 0 for black to 1 for white: each channel is made linear and then weighted, and the
// three weights add up to 1. Alpha plays no part here, so a colour with opacity must be blended
// before it is passed in.
double luminance(const QColor &c)
{
    // The curve is a straight line near black and a power above it. The two meet at the threshold,
    // where both give about 0.00304; a channel of 0.5 takes the power branch and gives about
    // 0.214.
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(double(c.redF())) + 0.7152 * channel(double(c.greenF()))
        + 0.0722 * channel(double(c.blueF()));
}

// Gives 1 for equal colours and at most 21, for black on white: (1 + 0.05) / (0 + 0.05). Taking
// the lighter one as the numerator judges dark on light and light on dark alike. The arguments
// still cannot be swapped freely, since only the text is blended over the ground.
double contrast(const QColor &text, const QColor &ground)
{
    // Opacity costs contrast: black at alpha 0.5 on white is measured as a grey of luminance
    // 0.214, and 1.05 / 0.264 is about 3.98, which fails the 4.5 for text although opaque black
    // would reach 21.
    const double a = luminance(over(text, ground));
    const double b = luminance(ground);
    return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

constexpr double kText = 4.5;
constexpr double kLarge = 3.0;

struct Pair
{
    const char *what;
    QColor text;
    QColor ground;
    // Either kText or kLarge, chosen by the size and weight at which the text is drawn; the digits
    // of 30 px, for example, need only kLarge.
    double least;
};

} // namespace

// The colours are read from the theme, so a changed colour is measured at the next run. Which text
// lies on which ground is written down by hand: a new text, or one moved to another ground, is not
// checked until it has a row here.
TEST(ThemeContrast, EveryTextReadsOnItsGround)
{
    const QColor surface = UiTheme::surface();
    const QColor card = UiTheme::card();
    // A const reference works whether the accessor returns a reference or a value, whose life it
    // would extend to the end of the test.
    const auto &controls = UiTheme::controls();
    const auto &document = UiTheme::document();
    const auto &dialogs = UiTheme::dialogs();
    const auto &interview = UiTheme::interview();
    const auto &psychology = UiTheme::psychology();
    const auto &study = UiTheme::study();
    const auto &tools = UiTheme::tools();
    const auto &banks = UiTheme::banks();
    const auto &home = UiTheme::home();
    // A ground with opacity is passed already laid over the card, as for the hovered flat button
    // and the selected chapter, because contrast blends only the text. A text drawn on several
    // grounds needs a row for each: the connect label is held against both the button's gold and
    // its white top.
    const Pair pairs[] = {
        {"page text", UiTheme::onBackground(), surface, kText},
        {"text on a card", UiTheme::onBackground(), card, kText},
        {"a field's hint", UiTheme::placeholder(), card, kText},
        {"the primary colour on the page (headings, selected)", UiTheme::primary(), surface, kText},
        {"text on primary (login, sidebar, save)", UiTheme::onPrimary(), UiTheme::primary(), kText},
        {"an error's text on the page", UiTheme::error(), surface, kText},
        {"an error's text on a card", UiTheme::error(), card, kText},
        {"the head menu's greeting", home.menuText, card, kText},
        {"a landing card's subtitle", home.cardSubtitle, card, kText},
        {"the search box's hint", controls.searchHint, card, kText},
        {"查询", controls.searchButtonText, card, kText},
        {"table header", controls.tableHeaderText, controls.tableHeader, kText},
        {"table cell", controls.tableText, card, kText},
        {"the selected table row", controls.tableText, controls.tableSelected, kText},
        {"pager label on the lecture page", controls.pagerLabel, study.lectureGround, kText},
        {"the roulette's bold 18 px label", controls.rouletteMark, controls.rouletteFace, kLarge},
        {"the viewer's empty text on its backdrop", document.emptyText, document.backdrop, kText},
        {"a failure's text on the backdrop", document.onBackdrop, document.backdrop, kText},
        {"the viewer's error dialog", document.errorText, card, kText},
        {"a flat primary button's text under the mouse", UiTheme::primary(), over(dialogs.textButtonHovered, card),
         kText},
        {"the update dialog's filled button", dialogs.onFilled, dialogs.updateAccent, kText},
        {"the update dialog's failure", dialogs.updateError, card, kText},
        {"an interview question", interview.questionText, interview.questionInner, kText},
        {"the highlighted question", interview.questionText, interview.questionHighlight, kText},
        {"等待教师下发试题", interview.waitingText, card, kText},
        {"答题时间 and the digits (30 px)", interview.timerTitle, interview.timerGround, kLarge},
        {"the time used", interview.timerUsed, interview.timerGround, kText},
        {"连接 on the button's gold", interview.connectLabel, interview.buttonGround, kText},
        {"连接 on the button's white top", interview.connectLabel, interview.buttonTop, kText},
        {"断开 on the button's gold", interview.disconnectLabel, interview.buttonGround, kText},
        {"the connect button while connecting", interview.busyLabel, interview.busyButton, kText},
        {"the login code's digits", interview.codeText, card, kText},
        {"the login code's hint", interview.codeHint, card, kText},
        {"an answer button", psychology.onAnswer, psychology.answer, kText},
        // Over the page's picture: held against white, lighter than any of its pixels.
        {"the psychology note and the question's place", psychology.note, QColor(Qt::white), kText},
        {"the chapter tree's entry", study.chapterText, card, kText},
        {"the selected chapter", study.chapterSelected, over(study.chapterSelectedGround, card), kText},
        {"请点击讲义进行学习", study.chapterSelected, card, kText},
        {"a book row", study.bookText, card, kText},
        {"the selected book row", study.bookText, study.bookSelected, kText},
        {"the book table's header", study.bookText, study.bookHeader, kText},
        {"the save button", tools.onSave, UiTheme::primary(), kText},
        {"the user guide's open button", tools.onGuideAccent, tools.guideAccent, kText},
        {"用户手册链接为空", tools.guideMutedText, surface, kText},
        {"the guide's address strip", tools.guideMutedText, tools.guideStrip, kText},
        {"the snack bar", tools.snackText, tools.snackGround, kText},
        {"AI bank: a filled button", banks.onBadge, banks.aiBank.strong, kText},
        {"AI bank: the selected type and the total", banks.aiBank.strong, banks.aiBank.soft, kText},
        {"AI bank: accent text on a card", banks.aiBank.strong, card, kText},
        {"AI bank: the unselected type", banks.muted, banks.aiBank.soft, kText},
        {"categorised bank: a filled button", banks.onBadge, banks.selfResearch.strong, kText},
        {"categorised bank: the total", banks.selfResearch.strong, banks.selfResearch.soft, kText},
        {"categorised bank: the selected tab", banks.selfResearch.strong, card, kText},
        {"unselected tabs, 隐藏答案, 暂无题目", banks.muted, card, kText},
        {"the page label", banks.pageLabel, card, kText},
        {"the category tag", banks.categoryText, banks.categoryGround, kText},
        {"the answer's caption", banks.answer, banks.answerGround, kText},
        {"the answer's text", banks.answerText, banks.answerGround, kText},
        {"a bank's error text", banks.error, card, kText},
    };
    // EXPECT lets the loop go on after a failure, so one run lists all pairs that fall short. The
    // message shows the colours as the theme gives them, alpha included, while the ratio is
    // measured after blending.
    for (const Pair &p : pairs)
        EXPECT_GE(contrast(p.text, p.ground), p.least)
            << p.what << ": " << qPrintable(p.text.name(QColor::HexArgb)) << " on "
            << qPrintable(p.ground.name(QColor::HexArgb)) << " is " << contrast(p.text, p.ground) << ":1";
}

// The ring is two tones, the ring's colour inside a light halo: on every ground it
// is drawn on, one of them stands out at 3:1.
TEST(ThemeContrast, TheFocusRingStandsOutOnEveryGround)
{
    const auto &overlay = UiTheme::overlay();
    // These are handed to contrast as they stand, so they have to be opaque for the ratio to hold.
    // A ground the ring is newly drawn on must be added by hand.
    const QColor grounds[] = {UiTheme::surface(),
                              UiTheme::card(),
                              UiTheme::primary(),
                              UiTheme::study().lectureGround,
                              UiTheme::study().bookGround,
                              UiTheme::document().backdrop,
                              UiTheme::document().fullScreenGround,
                              UiTheme::banks().aiBank.soft,
                              UiTheme::banks().selfResearch.soft,
                              UiTheme::controls().tableSelected};
    // The better of the two ratios counts, so one tone may vanish: a white halo on a white ground
    // gives 1:1, and the ring must then reach 3:1 by itself.
    for (const QColor &ground : grounds)
        EXPECT_GE(std::max(contrast(overlay.focusRing, ground), contrast(overlay.focusHalo, ground)), kLarge)
            << qPrintable(ground.name());
}
