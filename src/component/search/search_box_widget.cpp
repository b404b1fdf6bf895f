#include "search_box_widget.h"

#include "common/app_providers.h"
#include "gui/focus_ring.h"
#include "gui/icons.h"
#include "theme/theme_util.h"
#include "theme/ui_theme.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLineEdit>

namespace {

constexpr int kFieldHeight = 34;

} // namespace

SearchBoxWidget::SearchBoxWidget(QString hintText, std::function<void(const QString &)> onSubmitted,
                                 Observable<QString> *keyword, double width, double height, QWidget *parent)
    : QWidget(parent), m_hintText(std::move(hintText)), m_onSubmitted(std::move(onSubmitted)), m_keyword(keyword)
{
    // The box takes the host's height; the field is always drawn 34 high inside it.
    setFixedSize(qRound(width), qRound(height));
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);

    m_field = new QLineEdit(this);
    m_field->setObjectName(QStringLiteral("search_box"));
    m_field->setFixedHeight(kFieldHeight);
    m_field->setPlaceholderText(m_hintText);
    // Read by its hint (the placeholder is no name to a screen reader); its border
    // thickens on focus, so it wears no second ring.
    m_field->setAccessibleName(m_hintText);
    FocusRing::setOwnFocusLook(m_field);
    QFont font(QStringLiteral("PingFang SC"));
    font.setPixelSize(12);
    font.setWeight(QFont::Normal);
    m_field->setFont(font);
    QPalette pal = m_field->palette();
    pal.setColor(QPalette::PlaceholderText, UiTheme::controls().searchHint);
    m_field->setPalette(pal);
    QAction *glass = m_field->addAction(MaterialIcons::icon(QStringLiteral("search"), 16, UiTheme::icon()),
                                        QLineEdit::LeadingPosition);
    glass->setText(QStringLiteral("搜索")); // the icon's button is named by it, not left blank

    m_field->setStyleSheet(QStringLiteral("QLineEdit{background:%1;color:%2;border:1px solid %3;"
                                          "border-radius:6px;padding:0px 12px 0px 4px;}"
                                          "QLineEdit:focus{border:2px solid %4;}")
                               .arg(cssColor(UiTheme::card()), cssColor(UiTheme::onBackground()),
                                    cssColor(UiTheme::controls().searchBorder), cssColor(UiTheme::primary())));
    layout->addWidget(m_field, 0, Qt::AlignVCenter);

    if (Observable<QString> *kw = this->keyword()) {
        m_field->setText(kw->get());
        onChange(*kw, this, [this] {
            Observable<QString> *current = this->keyword();
            if (!current || m_field->text() == current->get())
                return;
            m_field->setText(current->get());
            m_field->setCursorPosition(int(m_field->text().size()));
        });
    }
    // Enter completes the editing first, then tells the host; the field keeps the focus.
    connect(m_field, &QLineEdit::returnPressed, this, [this] {
        const QString text = m_field->text();
        storeKeyword();
        if (m_onSubmitted)
            m_onSubmitted(text);
        if (Observable<QString> *kw = this->keyword())
            kw->set(text);
    });
}

Observable<QString> *SearchBoxWidget::keyword() const
{
    // The downcast holds because m_keyword is assigned only in the constructor, from an
    // Observable<QString>. Once that object is destroyed, the QPointer yields null.
    return static_cast<Observable<QString> *>(m_keyword.data());
}

void SearchBoxWidget::storeKeyword()
{
    if (Observable<QString> *kw = keyword())
        kw->set(m_field->text());
}

void SearchBoxWidget::leaveEvent(QEvent *event)
{
    // Stores the text without submitting it. Text typed while the pointer is already outside waits
    // for Enter or for the next time the pointer leaves.
    storeKeyword();
    QWidget::leaveEvent(event);
}
