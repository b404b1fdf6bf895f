/*
 * Pushes a dialog route whose builder makes a card of fixed width: a title, the message and one
 * button that takes the route away again. The button needs the route's id, which push() returns
 * only at its end, so a shared integer carries the id from this function to the click handler. The
 * caller gets the same id.
 */
#include "pdf_error_dialog.h"

#include "gui/navigator.h"
#include "theme/theme_util.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <memory>

namespace {
// The dialog's sizes are plain pixels, like the platform's alert dialogs.
constexpr int kWidth = 420;
constexpr int kPadding = 24;
constexpr int kRadius = 24;
} // namespace

int showPdfErrorDialog(const QString &message)
{
    // Lives on the heap because the click comes after this function has returned and its locals
    // are gone. It holds -1 until push() has returned; the handler reads it at the click, not when
    // it is connected, so the builder may run before the id is known.
    auto routeId = std::make_shared<int>(-1);
    RouteOptions options;
    options.name = QStringLiteral("PdfErrorDialog");
    options.kind = RouteKind::Dialog;
    const int id = Navigator::instance().push(
        [message, routeId] {
            auto *dialog = new QWidget;
            dialog->setObjectName(QStringLiteral("pdf_error_dialog"));
            dialog->setAttribute(Qt::WA_StyledBackground);
            // The id selector keeps the background and the round corners to the card itself; a
            // bare rule would reach the labels and the button inside it too.
            dialog->setStyleSheet(QStringLiteral("#pdf_error_dialog { background: %1; border-radius: %2px; }")
                                      .arg(cssColor(UiTheme::surface()))
                                      .arg(kRadius));
            dialog->setFixedWidth(kWidth);
            auto *column = new QVBoxLayout(dialog);
            // The bottom margin is half of the others: 24 / 2 = 12 px.
            column->setContentsMargins(kPadding, kPadding, kPadding, kPadding / 2);
            column->setSpacing(16);

            auto *title = new QLabel(QStringLiteral("错误"), dialog);
            title->setObjectName(QStringLiteral("pdf_error_title"));
            QFont titleFont = title->font();
            titleFont.setPixelSize(22);
            titleFont.setBold(true);
            title->setFont(titleFont);
            title->setStyleSheet(
                QStringLiteral("color: %1; background: transparent;").arg(cssColor(UiTheme::onBackground())));

            auto *text = new QLabel(message, dialog);
            text->setObjectName(QStringLiteral("pdf_error_text"));
            // The card's width is fixed, so a long message has to wrap and take more height.
            text->setWordWrap(true);
            text->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
            // Left to itself, QLabel guesses the format and would render a message that looks like
            // HTML as rich text; this shows it letter for letter.
            text->setTextFormat(Qt::PlainText);
            QFont textFont = text->font();
            textFont.setPixelSize(14);
            text->setFont(textFont);
            text->setStyleSheet(
                QStringLiteral("color: %1; background: transparent;").arg(UiTheme::document().errorText.name()));

            auto *ok = new QPushButton(QStringLiteral("确定"), dialog);
            ok->setObjectName(QStringLiteral("pdf_error_ok"));
            kit::styleButton(ok,
                             {.text = UiTheme::primary(),
                              .hovered = UiTheme::dialogs().textButtonHovered,
                              .pressed = UiTheme::dialogs().textButtonPressed,
                              .radius = 20,
                              .padding = QMargins(16, 10, 16, 10),
                              .fontPixels = 14});
            // With the dialog as context, the connection ends when the dialog is destroyed.
            QObject::connect(ok, &QPushButton::clicked, dialog,
                             [routeId] { Navigator::instance().removeRoute(*routeId); });
            auto *buttons = new QHBoxLayout;
            buttons->addStretch(1);
            buttons->addWidget(ok);

            column->addWidget(title);
            column->addWidget(text);
            column->addLayout(buttons);

            auto *shadow = new QGraphicsDropShadowEffect(dialog);
            shadow->setBlurRadius(24);
            shadow->setOffset(0, 4);
            shadow->setColor(UiTheme::document().errorShadow);
            // The widget takes ownership of the effect and holds one at a time: setting another
            // would delete this shadow.
            dialog->setGraphicsEffect(shadow);
            return dialog;
        },
        options);
    *routeId = id;
    return id;
}
