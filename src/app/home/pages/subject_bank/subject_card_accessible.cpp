// What a screen reader learns of a question card: an entry of the question list
// that unfolds (its answer shown) and folds again, with a press that does that.
#include "subject_card.h"

#include <QAccessibleWidget>

namespace subject_bank {

namespace {

class SubjectCardAccessible : public QAccessibleWidget
{
public:
    explicit SubjectCardAccessible(SubjectCard *card) : QAccessibleWidget(card, QAccessible::ListItem) { }

    SubjectCard *card() const { return static_cast<SubjectCard *>(widget()); }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = card()->isAnswerShown();
        s.collapsed = !card()->isAnswerShown();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == pressAction())
            emit card()->toggleRequested();
    }
    QStringList keyBindingsForAction(const QString &name) const override
    {
        return name == pressAction() ? QStringList{QStringLiteral("Enter"), QStringLiteral("Space")} : QStringList();
    }
};

QAccessibleInterface *cardFactory(const QString &className, QObject *object)
{
    auto *card = qobject_cast<SubjectCard *>(object);
    // Asked for the object's own class first; answered there only.
    if (!card || className != QLatin1String(object->metaObject()->className()))
        return nullptr;
    return new SubjectCardAccessible(card);
}

} // namespace

void installSubjectCardAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(cardFactory);
        return true;
    }();
    Q_UNUSED(installed);
}

} // namespace subject_bank
