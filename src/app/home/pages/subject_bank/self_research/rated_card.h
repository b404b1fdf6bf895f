#pragma once
// A question card of the categorised bank: the category tag and the rating block
// (average stars, tappable until the student has rated; then the rated line).
#include "../subject_card.h"
#include "subject_model.h"

#include <functional>

class QLabel;
class StarRating;

class RatedCard : public subject_bank::SubjectCard
{
    Q_OBJECT
public:
    RatedCard(int number, const self_research::SubjectModel &subject, QWidget *parent = nullptr);

    // The category key's label ("fit_ability" → "适岗能力"); other keys as they are.
    static QString _getCateLabel(const QString &cate);

    // rating > 0: inert stars and "已评分 (我的评分: {rating}星)"; else stars that report a tap.
    void setUserRating(int rating, std::function<void(int)> onTap);
    void setAverage(double average);

private:
    StarRating *m_stars;
    QLabel *m_rated;
};
