#include "view.h"

#include "app/home/home_session.h"
#include "app/home/system/analysis/feature_section.h"
#include "captcha_box.h"
#include "common/app_providers.h"
#include "common/secret_store.h"
#include "gui/first_frame.h"
#include "gui/font_warmup.h"
#include "gui/password_accessible.h"
#include "logic.h"
#include "outlined_field.h"
#include "theme/ui_theme.h"
#include "toolkit/delay.h"
#include "toolkit/registry.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Layout of the screen in design units.
constexpr double kColumnWidth = 300;
constexpr double kTitleFont = 32;
constexpr double kGapAfterTitle = 18;
constexpr double kGapBetweenFields = 10;
constexpr double kCaptchaGap = 10;
constexpr double kCaptchaWidth = 100;
constexpr double kCaptchaHeight = 40;
constexpr int kErrorIcon = 24;
constexpr double kGapBeforeButton = 20;
constexpr double kButtonHeight = 50;
constexpr double kButtonRadius = 8;
constexpr double kButtonFont = 16;
constexpr double kFieldFont = 14;
constexpr double kFieldPaddingX = 12;
constexpr double kFieldPaddingY = 16;
constexpr double kFieldRadius = 4;
constexpr double kFocusedBorder = 2;

// Keeps an observable text and a line edit equal in both directions.
void bindText(Observable<QString> &value, QLineEdit *edit, QObject *context)
{
    // The controller's observable is the receiver, so the connection ends with it and the captured
    // reference is not used after that.
    QObject::connect(edit, &QLineEdit::textChanged, &value, [&value](const QString &text) { value.set(text); });
    bindNow(value, context, [&value, edit] {
        // Stops the echo: text typed in the edit comes back here equal, and setting it again would
        // move the cursor to the end.
        if (edit->text() != value())
            edit->setText(value());
    });
}

} // namespace

LoginPage::LoginPage(QWidget *parent) : QWidget(parent), m_logic(Registry::instance().put<LoginLogic>())
{
    setObjectName(QStringLiteral("LoginPage"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("#LoginPage { background: %1; }").arg(UiTheme::surface().name()));
    build();
    applySizes();
    bind();
    // While the student types: the home frame's card faces opened (its first frame
    // then matches and opens no font file for them), and the parts of the home frame
    // that are the same for every student built, not shown, for whoever signs in.
    afterFirstFrame(this, [] {
        warmFonts(FeatureSection::fonts(), QStringLiteral("面试模拟 Aa"));
        HomeSession::prepare();
    });
}

void LoginPage::build()
{
    auto *outer = new QGridLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    m_column = new QWidget(this);
    m_column->setObjectName(QStringLiteral("login_column"));
    outer->addWidget(m_column, 0, 0, Qt::AlignCenter);

    m_columnLayout = new QVBoxLayout(m_column);
    m_columnLayout->setContentsMargins(0, 0, 0, 0);
    m_columnLayout->setSpacing(0);

    m_title = new QLabel(QStringLiteral("澄枫教育学生端"), m_column);
    m_title->setObjectName(QStringLiteral("title"));
    m_title->setAlignment(Qt::AlignCenter);
    m_columnLayout->addWidget(m_title);
    m_columnLayout->addSpacing(0); // after the title; sized in applySizes

    m_password = new OutlinedField(QStringLiteral("输入密码"), QStringLiteral("请输入密码"), m_column);
    m_password->setObjectName(QStringLiteral("password_field"));
    m_password->edit()->setObjectName(QStringLiteral("password"));
    hidePasswordText(m_password->edit());
    m_columnLayout->addWidget(m_password);
    m_columnLayout->addSpacing(0); // between the fields

    auto *captchaRow = new QHBoxLayout;
    captchaRow->setContentsMargins(0, 0, 0, 0);
    captchaRow->setSpacing(0);
    m_captcha = new OutlinedField(QStringLiteral("验证码"), QStringLiteral("请输入验证码"), m_column);
    m_captcha->setObjectName(QStringLiteral("captcha_field"));
    m_captcha->edit()->setObjectName(QStringLiteral("captcha"));
    captchaRow->addWidget(m_captcha, 1);
    m_captchaBox = new CaptchaBox(m_column);
    m_captchaBox->setObjectName(QStringLiteral("captcha_image"));
    captchaRow->addWidget(m_captchaBox, 0, Qt::AlignVCenter);
    m_columnLayout->addLayout(captchaRow);
    m_columnLayout->addSpacing(0); // before the button

    m_login = new QPushButton(QStringLiteral("登入"), m_column);
    m_login->setObjectName(QStringLiteral("login"));
    m_login->setCursor(Qt::PointingHandCursor);
    m_columnLayout->addWidget(m_login);

    // The screen opens with the cursor in the password field; Tab follows the
    // column: password, captcha, its picture (a new one), the button.
    setFocusProxy(m_password->edit());
    QWidget::setTabOrder(m_password->edit(), m_captcha->edit());
    QWidget::setTabOrder(m_captcha->edit(), m_captchaBox);
    QWidget::setTabOrder(m_captchaBox, m_login);

    m_notice = new QLabel(m_column);
    m_notice->setObjectName(QStringLiteral("login_notice"));
    m_notice->setWordWrap(true);
    m_notice->setAlignment(Qt::AlignCenter);
    m_notice->setTextFormat(Qt::PlainText);
    m_notice->hide();
    m_columnLayout->addWidget(m_notice);
}

void LoginPage::applySizes()
{
    const ScreenAdapter &a = adapter();
    m_column->setFixedWidth(a.w(kColumnWidth));

    QFont titleFont = m_title->font();
    titleFont.setPixelSize(a.f(kTitleFont));
    m_title->setFont(titleFont);
    QPalette palette = m_title->palette();
    palette.setColor(QPalette::WindowText, UiTheme::onBackground());
    m_title->setPalette(palette);

    // The spacer items follow the widgets they come after: title, password, captcha row.
    auto spacerAfter = [this](int index, int height) {
        if (QSpacerItem *spacer = m_columnLayout->itemAt(index)->spacerItem())
            spacer->changeSize(0, height, QSizePolicy::Minimum, QSizePolicy::Fixed);
    };
    spacerAfter(1, a.h(kGapAfterTitle));
    spacerAfter(3, a.h(kGapBetweenFields));
    spacerAfter(5, a.h(kGapBeforeButton));
    if (auto *row = qobject_cast<QHBoxLayout *>(m_columnLayout->itemAt(4)->layout()))
        row->setSpacing(a.w(kCaptchaGap));
    m_columnLayout->invalidate();

    OutlinedField::Metrics metrics;
    metrics.fontPx = a.f(kFieldFont);
    metrics.paddingX = a.f(kFieldPaddingX);
    metrics.paddingY = a.f(kFieldPaddingY);
    metrics.radius = a.getAdaptiveFontSize(kFieldRadius);
    metrics.focusedBorder = a.getAdaptiveWidth(kFocusedBorder);
    m_password->setMetrics(metrics);
    m_captcha->setMetrics(metrics);

    m_captchaBox->setFixedSize(a.w(kCaptchaWidth), a.h(kCaptchaHeight));

    QFont noticeFont = m_notice->font();
    noticeFont.setPixelSize(a.text(13));
    m_notice->setFont(noticeFont);
    m_notice->setContentsMargins(0, a.h(12), 0, 0);
    QPalette noticePalette = m_notice->palette();
    noticePalette.setColor(QPalette::WindowText, UiTheme::error());
    m_notice->setPalette(noticePalette);
    m_captchaBox->setIconSize(a.icon(kErrorIcon));

    const QColor primary = UiTheme::primary();
    m_login->setFixedHeight(a.h(kButtonHeight));
    m_login->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: %2; border: none; border-radius: %3px;"
                                          " font-size: %4px; }"
                                          "QPushButton:hover { background: %5; }"
                                          "QPushButton:pressed { background: %6; }")
                               .arg(primary.name(), UiTheme::onPrimary().name())
                               .arg(a.f(kButtonRadius))
                               .arg(a.f(kButtonFont))
                               .arg(primary.lighter(112).name(), primary.darker(112).name()));
}

void LoginPage::bind()
{
    bindText(m_logic->passwordController, m_password->edit(), this);
    bindText(m_logic->captchaController, m_captcha->edit(), this);
    bindNow(m_logic->captchaImage, this, [this] { m_captchaBox->setSource(m_logic->captchaImage()); });
    bindNow(m_logic->notice, this, [this] {
        m_notice->setText(m_logic->notice());
        m_notice->setVisible(!m_logic->notice().isEmpty());
    });
    // Known missing already: this new screen says it. Found missing later, by the
    // probe after the first frame: the screen up at that moment says it (one on its
    // way out leaves the notice to the next).
    m_logic->checkRemembering();
    SecretStore::instance().whenUnavailable(this, [self = QPointer<LoginPage>(this)] {
        if (self && self->m_logic && self->isVisible())
            self->m_logic->checkRemembering();
    });
    LoginLogic *logic = m_logic;
    connect(m_captchaBox, &CaptchaBox::clicked, logic, [logic] { logic->fetchCaptcha(); });
    // No disabled state: every click starts an attempt.
    connect(m_login, &QPushButton::clicked, logic, [logic] { logic->login(); });
    connect(m_password->edit(), &QLineEdit::returnPressed, logic, [logic] { logic->login(); });
    connect(m_captcha->edit(), &QLineEdit::returnPressed, logic, [logic] { logic->login(); });
    // A change of the design size is a change of what the screen depends on: lay it
    // out again and take a fresh captcha.
    onChange(adapter().currentSize, this, [this] {
        applySizes();
        if (m_logic)
            m_logic->fetchCaptcha();
    });
}

void LoginPage::paintEvent(QPaintEvent *event)
{
    QWidget::paintEvent(event);
    if (m_firstFrameSeen)
        return;
    // Set before the request is queued: further paints must not ask again.
    m_firstFrameSeen = true;
    // After the first frame: a captcha of its own, besides the controller's.
    QPointer<LoginPage> self(this);
    // Page or controller may be gone by the time this runs, so both are tested. The fetch may
    // overlap the one from onInit(); whichever usable reply comes last sets both id and picture,
    // so they still match.
    runLater(0, this, [self] {
        if (self && self->m_logic)
            self->m_logic->fetchCaptcha();
    });
}
