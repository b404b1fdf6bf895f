#include "rated_card.h"

#include "common/app_providers.h"
#include "component/star_rating/star_rating.h"
#include "theme/theme_util.h"

#include <QFontMetrics>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace subject_bank;

RatedCard::RatedCard(int number, const self_research::SubjectModel &subject, QWidget *parent)
    : SubjectCard(number, subject.title, subject.answer, UiTheme::banks().selfResearch, parent)
{
    auto *tag = new kit::PillLabel(_getCateLabel(subject.cate), UiTheme::banks().categoryGround,
                                   UiTheme::banks().categoryText, 13, true, this);
    tag->setObjectName(QStringLiteral("cate_tag"));
    // Drawn only with a text: an empty pill would look like a glitch.
    tag->setVisible(!tag->text().isEmpty());
    addTopWidget(tag);

    auto *block = new QWidget(this);
    block->setObjectName(QStringLiteral("rating_block"));
    auto *column = new QVBoxLayout(block);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(adapter().h(3));
    m_stars = new StarRating(subject.avgRating, adapter().icon(20), {}, block);
    column->addWidget(m_stars, 0, Qt::AlignRight);
    m_rated = new QLabel(block);
    m_rated->setObjectName(QStringLiteral("rated_label"));
    m_rated->setStyleSheet(QStringLiteral("color:%1;font-size:%2px;font-weight:700;")
                               .arg(cssColor(UiTheme::banks().answer))
                               .arg(adapter().text(13)));
    // Its line is kept while hidden: a card that gets rated keeps its height, and
    // the cards below it do not jump.
    QFont ratedFont = m_rated->font();
    ratedFont.setPixelSize(adapter().text(13));
    m_rated->setMinimumHeight(QFontMetrics(ratedFont).height());
    QSizePolicy keep = m_rated->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_rated->setSizePolicy(keep);
    m_rated->hide();
    column->addWidget(m_rated, 0, Qt::AlignRight);
    addTrailingWidget(block);
}

QString RatedCard::_getCateLabel(const QString &cate)
{
    static const QHash<QString, QString> labels = {
        {QStringLiteral("fit_ability"), QStringLiteral("适岗能力")},
        {QStringLiteral("professional"), QStringLiteral("专业知识")},
        {QStringLiteral("motivation"), QStringLiteral("求职动机")},
        {QStringLiteral("operation"), QStringLiteral("专业实操")},
        // Sent by the service too; shown in Chinese like the others, not as the key.
        {QStringLiteral("comprehensive"), QStringLiteral("综合分析")},
    };
    return labels.value(cate, cate);
}

void RatedCard::setUserRating(int rating, std::function<void(int)> onTap)
{
    const bool rated = rating > 0;
    m_stars->setOnTap(rated ? std::function<void(int)>() : std::move(onTap));
    m_stars->setOwnRating(rating);
    // Read in the order seen: the stars in the top row before the toggle under the
    // text (only a row that takes the focus has a place in that order).
    // (Into the card's own run first: the stars may have become a stop only now.)
    if (!rated) {
        QWidget::setTabOrder(this, m_stars);
        QWidget::setTabOrder(m_stars, toggleButton());
    }
    m_rated->setText(rated ? QStringLiteral("已评分 (我的评分: %1星)").arg(rating) : QString());
    m_rated->setVisible(rated);
}

void RatedCard::setAverage(double average)
{
    m_stars->setRating(average);
}
