/*
 * Builds the settings form and moves the work content between that form, the student service and
 * the login record. initState creates the widgets, ties their look to isLoading and isSaving, and
 * starts the first load; a change of student empties the form and loads again. Both coroutines
 * raise their flag before the first co_await and lower it at the end if the page still exists. A
 * save passes validateForm first, then goes to the service, then to the record.
 */
#include "view.h"

#include "app/home/features.h"

#include "api/student_api.h"
#include "app/home/head/view.h"
#include "common/app_data.h"
#include "common/student_session.h"
#include "models/student_info.h"
#include "save_button.h"
#include "theme/ui_theme.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/hint.h"
#include "work_content_field.h"

#include <QLabel>
#include <QPointer>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

constexpr int kTitleBarHeight = 64;
constexpr int kTitlePx = 22;
constexpr int kMargin = 16;

QWidget *titleBar(QWidget *parent)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(QStringLiteral("settings_title_bar"));
    bar->setFixedHeight(kTitleBarHeight);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(kMargin, 0, kMargin, 0);
    auto *title = new QLabel(QStringLiteral("设置"), bar);
    title->setObjectName(QStringLiteral("settings_title"));
    QFont f = title->font();
    f.setPixelSize(kTitlePx);
    title->setFont(f);
    QPalette palette = title->palette();
    palette.setColor(QPalette::WindowText, UiTheme::onBackground());
    title->setPalette(palette);
    row->addWidget(title);
    row->addStretch(1);
    return bar;
}

// The record change that stores `text`. Made outside the coroutines: g++ 12 destroys
// a capturing lambda written inside a co_await expression twice.
std::function<void(LoginData &)> workContentChange(QString text)
{
    // Captured by value, so the returned change does not depend on the caller's string staying
    // alive.
    return [text](LoginData &record) { record.workContent = text; };
}

} // namespace

// Creates no widgets: m_field and m_save stay null until initState has run, so nothing that uses
// them may be called earlier.
SettingsPage::SettingsPage(QWidget *parent) : LazyPage(parent)
{
    setObjectName(QStringLiteral("settings_page"));
    setWindowTitle(QStringLiteral("设置"));
}

void SettingsPage::initState()
{
    // A plain child widget shows its parent's background unless auto-fill is on; the palette
    // colour below would have no effect without it.
    setAutoFillBackground(true);
    QPalette pagePalette = palette();
    pagePalette.setColor(QPalette::Window, UiTheme::surface());
    setPalette(pagePalette);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(titleBar(this));

    auto *loading = new QWidget(this);
    loading->setObjectName(QStringLiteral("settings_loading"));
    auto *loadingLayout = new QVBoxLayout(loading);
    loadingLayout->addWidget(new CircularProgress(36, loading), 0, Qt::AlignCenter);
    // The spinner and the form both get stretch 1, but one of them is hidden at a time and a
    // hidden widget takes no room, so the visible one fills the page below the title.
    column->addWidget(loading, 1);

    auto *scroll = new QScrollArea(this);

    scroll->setFocusPolicy(Qt::NoFocus); // its contents take the focus, not the frame
    scroll->setObjectName(QStringLiteral("settings_form"));
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Made without a parent; scroll->setWidget(form) below takes ownership.
    auto *form = new QWidget;
    auto *formLayout = new QVBoxLayout(form);
    formLayout->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    formLayout->setSpacing(0);

    auto *heading = new QLabel(QStringLiteral("工作内容设置"), form);
    heading->setObjectName(QStringLiteral("settings_heading"));
    QFont headingFont = heading->font();
    headingFont.setPixelSize(18);
    headingFont.setBold(true);
    heading->setFont(headingFont);
    QPalette headingPalette = heading->palette();
    headingPalette.setColor(QPalette::WindowText, UiTheme::primary());
    heading->setPalette(headingPalette);
    formLayout->addWidget(heading);
    formLayout->addSpacing(16);

    m_field = new WorkContentField(QStringLiteral("工作内容"), QStringLiteral("请输入您的工作内容（不超过20字）"),
                                   kMaxChars, form);
    m_field->setObjectName(QStringLiteral("work_content_field"));
    m_field->lineEdit()->setObjectName(QStringLiteral("work_content"));
    formLayout->addWidget(m_field);
    formLayout->addSpacing(24);

    m_save = new SaveButton(QStringLiteral("保存"), form);
    m_save->setObjectName(QStringLiteral("save"));
    // The returned task is dropped. A QCoro task starts at once and runs on without its Task
    // object, which is why the coroutines guard themselves with a QPointer.
    connect(m_save, &QAbstractButton::clicked, this, [this] { _saveWorkContent(); });
    formLayout->addWidget(m_save);
    formLayout->addStretch(1);
    scroll->setWidget(form);
    column->addWidget(scroll, 1);

    bindNow(isLoading, this, [this, loading, scroll] {
        loading->setVisible(isLoading());
        scroll->setVisible(!isLoading());
    });
    bindNow(isSaving, this, [this] { m_save->setBusy(isSaving()); });

    // Another student's work content is loaded in place of the earlier one's.
    connect(&StudentSession::instance(), &StudentSession::studentChanged, this, [this] {
        // Emptied before the load, so the earlier student's text does not remain when the request
        // fails and the record holds none.
        m_field->setText(QString());
        // Setting text from the program does not emit textEdited, so the field would keep an old
        // message if it were not cleared here.
        m_field->setErrorText(QString());
        _loadWorkContent();
    });
    _loadWorkContent();
}

QString SettingsPage::validateWorkContent(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("请输入工作内容");
    // Counts code points, not UTF-16 units: 20 emoji of two units each have size() 40 but count as
    // 20 and pass. The check is needed although typing is limited, because setText lets longer
    // loaded text through.
    if (WorkContentField::charCount(text) > kMaxChars)
        return QStringLiteral("工作内容不能超过20字");
    return QString();
}

bool SettingsPage::validateForm()
{
    const QString message = validateWorkContent(m_field->text());
    // Also run for valid text: the empty message hides one left by an earlier attempt.
    m_field->setErrorText(message);
    return message.isEmpty();
}

QCoro::Task<> SettingsPage::_loadWorkContent()
{
    // The page may be destroyed while a co_await is suspended; after each one, members may be
    // touched only once self has been checked.
    QPointer<SettingsPage> self(this);
    isLoading = true;
    bool failed = false;
    std::optional<QString> content;
    try {
        const json info = co_await StudentApi::getStudentInfo();
        if (!self)
            co_return;
        content = StudentInfo::fromJson(info).workContent;
        // A reply without work content leaves both the field and the record as they are.
        if (content) {
            m_field->setText(*content);
            co_await LoginData::easySave(workContentChange(*content));
        }
    } catch (const std::exception &e) {
        console(QStringLiteral("加载工作内容失败: %1").arg(errorText(e)));
        // Only noted here, because C++ forbids co_await inside a catch handler and the fallback
        // below has to await the record.
        failed = true;
    }
    if (failed) {
        toHint(QStringLiteral("加载工作内容失败"));
        // The fallback also runs when the request succeeded but easySave threw; the field is then
        // filled from the record if it has a value.
        const LoginData record = co_await LoginData::read();
        if (self && record.workContent)
            m_field->setText(*record.workContent);
    }
    if (self)
        isLoading = false;
}

QCoro::Task<> SettingsPage::_saveWorkContent()
{
    // isSaving is tested first, so a call during a running save ends without touching the field's
    // message.
    if (isSaving() || !validateForm())
        co_return;
    QPointer<SettingsPage> self(this);
    isSaving = true;
    // Read once, before the first co_await: the service and the record get the same text even if
    // the field is edited meanwhile.
    const QString text = m_field->text();
    bool failed = false;
    QString error;
    try {
        // The service comes first: if it refuses, the exception skips easySave and the record
        // keeps its old value.
        co_await StudentApi::updateWorkContent(text);
        co_await LoginData::easySave(workContentChange(text));
        toHint(QStringLiteral("保存成功"));
    } catch (const std::exception &e) {
        failed = true;
        error = errorText(e);
    }
    if (failed) {
        console(QStringLiteral("保存工作内容失败: %1").arg(error));
        toHint(QStringLiteral("保存工作内容失败: %1").arg(error));
    }
    if (self)
        isSaving = false;
}

SidebarTreePtr SettingsPage::newThis()
{
    return newFeatureEntry(FeatureId::Settings);
}
