#pragma once
// The random question-set picker: one button; a press shows a busy state for two
// seconds, then draws one of the offered sets with equal chance and reports its
// id. The press is reported as well (the interview screen puts its answer countdown
// back to its full time then).
#include "common/json.h"

#include <QAbstractButton>
#include <QList>
#include <QPointer>
#include <QRandomGenerator>
#include <QVariantAnimation>
#include <QWidget>
#include <functional>

#include <qcoro/qcorotask.h>

// The picker's raised orange button: an icon (or a turning busy ring) and a label.
class RouletteButton : public QAbstractButton
{
    Q_OBJECT
public:
    explicit RouletteButton(QWidget *parent = nullptr);
    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override;
    void enterEvent(QEnterEvent *) override;
    void leaveEvent(QEvent *) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    QFont labelFont() const;
    bool m_busy = false;
    bool m_hovered = false;
    qreal m_angle = 0;
    QVariantAnimation m_turn;
};

class SimpleRoulette : public QWidget
{
    Q_OBJECT
public:
    static inline const QString kIdleLabel = QStringLiteral("开始随机选题");
    static inline const QString kBusyLabel = QStringLiteral("正在随机选择...");

    using OnSelected = std::function<void(const json &id)>;
    using OnPressed = std::function<void()>;

    SimpleRoulette(QList<json> items, OnSelected onSelected, OnPressed onPressed, QWidget *parent = nullptr);
    // The configuration is replaced whenever the screen redraws.
    void configure(QList<json> items, OnSelected onSelected, OnPressed onPressed);

    const QList<json> &items() const { return m_items; }
    bool isSpinning() const { return m_isSpinning; }
    RouletteButton *button() const { return m_button; }

private:
    void press();
    QCoro::Task<> _startRandomSelection();
    void redraw();

    QList<json> m_items;
    OnSelected m_onSelected;
    OnPressed m_onPressed;
    bool m_isSpinning = false;
    // Not a cryptographic generator; seeded by the platform, so draws differ per run.
    QRandomGenerator m_random;
    RouletteButton *m_button;
};
