/*
 * Builds a modal alert and hands it to the navigator as a dialog route. Both texts are cut first,
 * then a builder lambda makes the card: heading, body, and a row with the OK button at its end.
 * The button closes the alert by removing the route, whose id it reads from an integer shared with
 * the call that pushed it.
 */
#include "alert_dialog.h"

#include "gui/navigator.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/screen_text.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's white card with rounded corners.
class AlertCard : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath path;
        // Only the path is filled, so the corner areas outside the 28 pixel arcs are left
        // unpainted.
        path.addRoundedRect(QRectF(rect()), 28, 28);
        p.fillPath(path, UiTheme::surface());
    }
};

// The dialog's texts: wrapping, never rich text.
QLabel *text(const QString &value, int pixelSize, QWidget *parent)
{
    return kit::textLabel(
        value, {.pixelSize = pixelSize, .colour = UiTheme::onBackground(), .wrap = true, .plainText = true}, parent);
}

} // namespace

void showAlertDialog(const QString &fullTitle, const QString &fullContent)
{
    // The content is often the service's text: cut before any layout.
    const QString title = screenText(fullTitle);
    const QString content = screenText(fullContent);
    // The id exists only once push has returned, but the button is made inside the builder. Both
    // sides therefore share this integer, and the button reads it at click time; until push
    // returns it holds -1.
    auto routeId = std::make_shared<int>(-1);
    RouteOptions options;
    options.name = QStringLiteral("AlertDialog");
    options.kind = RouteKind::Dialog;
    options.barrierDismissible = true;
    *routeId = Navigator::instance().push(
        [title, content, routeId] {
            auto *card = new AlertCard;
            card->setObjectName(QStringLiteral("alert_dialog"));
            card->setMinimumWidth(280);
            // With 24 pixels of margin on each side, the texts get at most 560 - 48 = 512 pixels
            // of width and wrap beyond that.
            card->setMaximumWidth(560);
            auto *column = new QVBoxLayout(card);
            column->setContentsMargins(24, 24, 24, 24);
            column->setSpacing(16);
            QLabel *heading = text(title, 24, card);
            heading->setObjectName(QStringLiteral("alert_title"));
            column->addWidget(heading);
            QLabel *body = text(content, 14, card);
            body->setObjectName(QStringLiteral("alert_text"));
            column->addWidget(body);
            auto *actions = new QHBoxLayout;
            actions->addStretch(1);
            auto *ok = new QPushButton(QStringLiteral("OK"), card);
            ok->setObjectName(QStringLiteral("alert_ok"));
            ok->setFlat(true);
            kit::styleButton(ok,
                             {.text = UiTheme::primary(),
                              .hovered = UiTheme::dialogs().textButtonHovered,
                              .radius = 20,
                              .padding = QMargins(12, 10, 12, 10),
                              .fontPixels = 14,
                              .fontWeight = 500});
            QObject::connect(ok, &QPushButton::clicked, [routeId] { Navigator::instance().removeRoute(*routeId); });
            actions->addWidget(ok);
            column->addLayout(actions);
            return card;
        },
        options);
}
