// What a screen reader learns of a star row: a slider named "评分" whose value is
// the keyboard's choice (one to five) while the row is active, read-only with the
// average once the question is rated or when it cannot be rated.
#include "star_rating.h"

#include <QAccessibleWidget>

namespace {

class StarRatingAccessible : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit StarRatingAccessible(StarRating *row) : QAccessibleWidget(row, QAccessible::Slider) { }

    StarRating *row() const { return static_cast<StarRating *>(widget()); }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return row()->accessibleName().isEmpty() ? QStringLiteral("评分") : row()->accessibleName();
        case QAccessible::Value:
            return row()->valueText();
        case QAccessible::Description:
            return QStringLiteral("平均%1星").arg(row()->rating(), 0, 'g', 3);
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = !row()->isInteractive();
        return s;
    }

    QVariant currentValue() const override
    {
        if (row()->isInteractive())
            return row()->keyboardChoice();
        return row()->ownRating() > 0 ? QVariant(row()->ownRating()) : QVariant(row()->rating());
    }
    // The row changes only from its own keys and taps.
    void setCurrentValue(const QVariant &) override { }
    QVariant maximumValue() const override { return StarRating::kStarCount; }
    QVariant minimumValue() const override { return 0; } // 0: no star chosen yet
    QVariant minimumStepSize() const override { return 1; }
};

QAccessibleInterface *starRatingFactory(const QString &className, QObject *object)
{
    if (className == QLatin1String("StarRating") && object && object->isWidgetType())
        return new StarRatingAccessible(static_cast<StarRating *>(object));
    return nullptr;
}

} // namespace

void installStarRatingAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(starRatingFactory);
        return true;
    }();
    Q_UNUSED(installed);
}
