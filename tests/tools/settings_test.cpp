// The work-content settings page against the backend and the login record.
#include "../support/keyboard_access.h"
#include "app/home/pages/settings/save_button.h"
#include "app/home/pages/settings/view.h"
#include "app/home/pages/settings/work_content_field.h"
#include "common/app_data.h"
#include "gui/focus_rule.h"
#include "gui/navigator.h"
#include "support/faults.h"
#include "theme/ui_theme.h"
#include "tools_fixture.h"

#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>

namespace {

// The tests inject faults at these two paths and count the requests that reach them.
const QString kInfo = QStringLiteral("/student/info");
const QString kUpdate = QStringLiteral("/student/update_work_content");
// This text is 18 characters long. The tests add 岗 for 19, 岗位 for 20 (the limit) and 岗位多 for 21.
const QString kTwenty = QStringLiteral("负责国企行政岗位的日常文书与会务工作");

// The helpers look each widget up by object name on every call, so they follow `page` when a test
// opens a second one. They dereference it unchecked, so a page must be open first.
class SettingsTest : public ToolsTest
{
protected:
    SettingsPage *page = nullptr;

    // Opening the page starts its load, so a fault for kInfo must be injected before this call. A
    // failed ASSERT leaves this helper but not the calling test.
    void openPage()
    {
        page = open<SettingsPage>();
        ASSERT_TRUE(waitUntil([&] { return !page->isLoading() && shown(page, QStringLiteral("settings_form")); },
                              "the settings form after the load"));
    }
    QLineEdit *edit() const { return page->findChild<QLineEdit *>(QStringLiteral("work_content")); }
    WorkContentField *field() const
    {
        return page->findChild<WorkContentField *>(QStringLiteral("work_content_field"));
    }
    SaveButton *saveButton() const { return page->findChild<SaveButton *>(QStringLiteral("save")); }
    // Chinese text arrives from the input method, one committed character at a time.
    void typeText(const QString &text)
    {
        edit()->setFocus();
        for (qsizetype i = 0; i < text.size(); ++i) {
            // A character outside the basic plane takes two UTF-16 units and must be committed
            // whole. For 😀 at i = 0, n is 2, i moves to 1 here and the loop's own step takes it to
            // 2.
            const qsizetype n = text.at(i).isHighSurrogate() ? 2 : 1;
            QInputMethodEvent commit;
            commit.setCommitString(text.mid(i, n));
            QCoreApplication::sendEvent(edit(), &commit);
            i += n - 1;
        }
    }
    // Saving is already flagged when the click returns, so the wait cannot pass before an accepted
    // save has begun. A save the field check refuses ends the wait at once, so this helper serves
    // both outcomes.
    void save()
    {
        click(saveButton());
        ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }, "the save to end"));
    }
    static std::optional<QString> storedWorkContent() { return run(LoginData::read()).workContent; }
    QString counter() const { return page->findChild<QLabel *>(QStringLiteral("work_content_counter"))->text(); }
    // The field's box (its outline and floating label, above the helper line) holds
    // pixels of the error colour.
    bool outlineIsRed() const
    {
        field()->repaint();
        const QImage shot = field()->grab().toImage();
        const QColor red = UiTheme::error();
        // Rows from the counter's top downwards are not scanned, so a red message in the helper
        // line cannot pass for a red outline.
        const int helperTop = page->findChild<QLabel *>(QStringLiteral("work_content_counter"))->geometry().top();
        for (int y = 0; y < helperTop; ++y)
            for (int x = 0; x < shot.width(); ++x) {
                const QColor c = shot.pixelColor(x, y);
                // Every channel must be within 23 of the error colour, which lets slightly blended
                // edge pixels count. A channel value of 200 accepts 177 to 223.
                if (qAbs(c.red() - red.red()) < 24 && qAbs(c.green() - red.green()) < 24
                    && qAbs(c.blue() - red.blue()) < 24)
                    return true;
            }
        return false;
    }
    QString message() const
    {
        // A hidden label reads as no message, even if it still holds the text of an earlier
        // refusal.
        auto *label = page->findChild<QLabel *>(QStringLiteral("work_content_error"));
        return label && label->isVisibleTo(page) ? label->text() : QString();
    }
};

} // namespace

TEST_F(SettingsTest, LoadsTheServiceTextIntoTheFieldAndTheRecord)
{
    // The delay holds the reply back long enough to see the loading view. For the same reason the
    // test calls open() and not openPage(), which would wait until the load is over.
    devserver::Fault slow;
    slow.delayMs = 200;
    server->injectFault(kInfo, slow);
    page = open<SettingsPage>();
    EXPECT_TRUE(shown(page, QStringLiteral("settings_loading")));
    EXPECT_FALSE(shown(page, QStringLiteral("settings_form")));
    ASSERT_TRUE(waitUntil([&] { return !page->isLoading(); }, "the load to end"));
    EXPECT_TRUE(shown(page, QStringLiteral("settings_form")));
    EXPECT_EQ(edit()->text(), QStringLiteral("国企行政岗面试备考"));
    // SetUp stored 本地记录 in the record, so finding the service's text here proves that the load
    // overwrote it.
    EXPECT_EQ(storedWorkContent(), QStringLiteral("国企行政岗面试备考"));
    EXPECT_TRUE(toasts->texts().isEmpty());
    EXPECT_EQ(counter(), QStringLiteral("9/20"));
}

TEST_F(SettingsTest, AStudentWithoutWorkContentSeesAnEmptyFieldAndNoToast)
{
    // This second login replaces the record SetUp made, so there is no stored text that could fill
    // the field.
    loginAs(1, std::nullopt);
    openPage();
    EXPECT_EQ(edit()->text(), QString());
    EXPECT_TRUE(toasts->texts().isEmpty());
    EXPECT_EQ(storedWorkContent(), std::nullopt);
}

namespace {

// PrintTo makes googletest show the case's name in a failure, not a dump of the struct's bytes.
struct LoadFailure
{
    const char *name;
    devserver::Fault fault;
    friend void PrintTo(const LoadFailure &c, std::ostream *os) { *os << c.name; }
};

// The cases are a connection that drops, an error envelope, and two replies whose data has the
// wrong JSON type: a number for the text and an array for the object. All must end in the same
// toast and the same fallback.
const LoadFailure kLoadFailures[] = {
    // The network layer may try a dropped GET twice.
    {"Unreachable", droppedFault(2)},
    {"ErrorEnvelope", errorFault(7, QStringLiteral("服务繁忙"))},
    {"WorkContentNotText", dataFault(json{{"work_content", 5}})},
    {"DataNotAnObject", dataFault(json::array({"文字"}))},
};

class SettingsLoadFailureTest : public SettingsTest, public ::testing::WithParamInterface<LoadFailure>
{ };

} // namespace

TEST_P(SettingsLoadFailureTest, ALoadFailureFallsBackToTheStoredText)
{
    server->injectFault(kInfo, GetParam().fault);
    ConsoleCapture console;
    openPage();
    // The toast tells the user of the failure while the field still fills from the record, so a
    // fallback is not a silent success.
    EXPECT_EQ(toasts->texts().last(), QStringLiteral("加载工作内容失败"));
    EXPECT_EQ(edit()->text(), QStringLiteral("本地记录"));
    EXPECT_EQ(console.matching(QStringLiteral("加载工作内容失败: ")).size(), 1);
    // A failed load must not write to the record, or the text it falls back to would be lost for
    // the next visit.
    EXPECT_EQ(storedWorkContent(), QStringLiteral("本地记录"));
}

INSTANTIATE_TEST_SUITE_P(Replies, SettingsLoadFailureTest, ::testing::ValuesIn(kLoadFailures), CaseName());

TEST_F(SettingsTest, ALoadFailureWithoutAStoredTextLeavesTheFieldEmpty)
{
    loginAs(0, std::nullopt);
    server->injectFault(kInfo, dataFault(json{{"work_content", true}}));
    openPage();
    // Comparing the whole list also proves that the failure is reported once. A boolean is a value
    // of the wrong type, so it counts as a failure, unlike a student who simply has no work
    // content.
    EXPECT_EQ(toasts->texts(), QStringList{QStringLiteral("加载工作内容失败")});
    EXPECT_EQ(edit()->text(), QString());
}

TEST_F(SettingsTest, TwentyCharactersSaveToTheServiceAndTheRecord)
{
    const QString text = kTwenty + QStringLiteral("岗位");
    ASSERT_EQ(WorkContentField::charCount(text), 20);
    openPage();
    // The load put nine characters in the field. Without the clear, typing would reach the limit
    // after eleven more.
    edit()->clear();
    typeText(text);
    EXPECT_EQ(edit()->text(), text);
    EXPECT_EQ(counter(), QStringLiteral("20/20"));
    save();
    EXPECT_EQ(toasts->texts().last(), QStringLiteral("保存成功"));
    // The login clears the backend's request log, so this counts requests made since then.
    ASSERT_EQ(requests(kUpdate).size(), 1);
    EXPECT_EQ(bodyOf(requests(kUpdate).first()), (json{{"work_content", sstr(text)}}));
    EXPECT_EQ(storedWorkContent(), text);
    // A new page loads it back from the service.
    Navigator::instance().pop();
    // This points `page` at the new page, so the helpers below read its field and not the one just
    // popped.
    openPage();
    EXPECT_EQ(edit()->text(), text);
}

// Leading, inner and trailing spaces must all survive, both in the request body and in the record,
// so nothing on the way may trim the text.
TEST_F(SettingsTest, TheTextIsSentExactlyAsTyped)
{
    openPage();
    edit()->clear();
    typeText(QStringLiteral("  笔试 面试  "));
    save();
    EXPECT_EQ(bodyOf(requests(kUpdate).first()).at("work_content"), json("  笔试 面试  "));
    EXPECT_EQ(storedWorkContent(), QStringLiteral("  笔试 面试  "));
}

TEST_F(SettingsTest, TheFieldTakesNoMoreThanTwentyCharacters)
{
    // Each case sets `start`, types `typed` and then inserts `pasted`. An empty string skips its
    // step.
    struct Case
    {
        const char *name;
        QString start;
        QString typed;  // typed key by key
        QString pasted; // inserted at once at the cursor
        QString expected;
    };
    const QString nineteen = kTwenty + QStringLiteral("岗");
    // The limit counts characters and not UTF-16 units: 21 emoji are 42 units, and the 20 that
    // stay are 40. In the first paste case 19 characters are present, so of the four pasted only 位
    // fits.
    const Case cases[] = {
        {"the 21st key", QString(), kTwenty + QStringLiteral("岗位多"), QString(), kTwenty + QStringLiteral("岗位")},
        {"a paste cut to the room left", nineteen, QString(), QStringLiteral("位一二三"),
         nineteen + QStringLiteral("位")},
        {"a paste into a full field", kTwenty + QStringLiteral("岗位"), QString(), QStringLiteral("多"),
         kTwenty + QStringLiteral("岗位")},
        {"emoji count once each", QString(), QStringLiteral("😀").repeated(21), QString(),
         QStringLiteral("😀").repeated(20)},
    };
    openPage();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One page serves all the cases, so each starts by replacing what the last one left.
        field()->setText(c.start);
        edit()->setFocus();
        // The cursor goes to the end without selecting, so that typing and pasting append and do
        // not replace.
        edit()->end(false);
        typeText(c.typed);
        if (!c.pasted.isEmpty())
            edit()->insert(c.pasted);
        EXPECT_EQ(edit()->text(), c.expected);
        // charCount and not size() gives the expected number: the emoji case reads 20/20 although
        // its string holds 40 units.
        EXPECT_EQ(counter(), QStringLiteral("%1/20").arg(WorkContentField::charCount(c.expected)));
    }
}

namespace {

struct InvalidField
{
    const char *name;
    std::optional<json> loaded; // the service's text, when not typed
    QString message;
    friend void PrintTo(const InvalidField &c, std::ostream *os) { *os << c.name; }
};

// Typing stops at 20 characters, so the 21-character text has to come from the service, whose text
// is shown uncut.
const InvalidField kInvalidFields[] = {
    {"Empty", std::nullopt, QStringLiteral("请输入工作内容")},
    {"LoadedPastTheLimit", json{{"work_content", sstr(kTwenty + QStringLiteral("岗位多"))}},
     QStringLiteral("工作内容不能超过20字")},
};

class SettingsInvalidFieldTest : public SettingsTest, public ::testing::WithParamInterface<InvalidField>
{ };

} // namespace

TEST_P(SettingsInvalidFieldTest, SavingChecksTheFieldFirst)
{
    const InvalidField &c = GetParam();
    // The fault must be in place before the page opens, because it shapes the reply to the load.
    if (c.loaded)
        server->injectFault(kInfo, dataFault(*c.loaded));
    openPage();
    if (!c.loaded)
        edit()->clear();
    else
        EXPECT_EQ(edit()->text(), kTwenty + QStringLiteral("岗位多")) << "a loaded text shows whole";
    EXPECT_EQ(message(), QString()) << "no message before saving";
    save();
    EXPECT_EQ(message(), c.message);
    // A refused save stays on the page: it sends no request, and it reports through the field's
    // message and not through a toast.
    EXPECT_EQ(requests(kUpdate).size(), 0);
    EXPECT_TRUE(toasts->texts().isEmpty());
    // A valid text saves and the message goes.
    edit()->clear();
    typeText(QStringLiteral("银行柜员"));
    save();
    EXPECT_EQ(message(), QString());
    // The count covers the whole test, so 1 means that the valid save went out and the refused one
    // did not.
    EXPECT_EQ(requests(kUpdate).size(), 1);
}

INSTANTIATE_TEST_SUITE_P(Fields, SettingsInvalidFieldTest, ::testing::ValuesIn(kInvalidFields), CaseName());

namespace {

struct StaleMessage
{
    const char *name;
    std::optional<json> loaded; // the service's text; none: the field is emptied
    QString message;            // after the save that refuses it
    bool eraseOne;              // the edit: one character erased at the end, else one typed
    friend void PrintTo(const StaleMessage &c, std::ostream *os) { *os << c.name; }
};

// The first edit turns an empty field into one character, and the second takes 21 characters down
// to 20.
const StaleMessage kStaleMessages[] = {
    {"EmptyThenACharacterTyped", std::nullopt, QStringLiteral("请输入工作内容"), false},
    {"PastTheLimitThenOneCharacterErased", json{{"work_content", sstr(kTwenty + QStringLiteral("岗位多"))}},
     QStringLiteral("工作内容不能超过20字"), true},
};

class SettingsStaleMessageStudentsTest : public SettingsTest, public ::testing::WithParamInterface<StaleMessage>
{ };

} // namespace

// The message judged the text of the last save: an edit makes it stale at once, even
// one that leaves the text still to be refused by the next save; the field's red goes
// with it (it stayed while the text was still past the limit).
TEST_P(SettingsStaleMessageStudentsTest, TheMessageGoesAsSoonAsTheFieldIsEdited)
{
    const StaleMessage &c = GetParam();
    if (c.loaded)
        server->injectFault(kInfo, dataFault(*c.loaded));
    openPage();
    if (!c.loaded)
        edit()->clear();
    save();
    // This must hold before the edit. Otherwise the later check for an empty message would pass
    // without a message ever having been there.
    ASSERT_EQ(message(), c.message);
    EXPECT_TRUE(outlineIsRed()) << "the message and the red come together";
    const QString before = edit()->text();
    if (c.eraseOne) {
        edit()->setFocus();
        // Backspace erases to the left of the cursor, so from the start of the text it would
        // change nothing.
        edit()->end(false);
        QTest::keyClick(edit(), Qt::Key_Backspace);
    } else {
        typeText(QStringLiteral("银"));
    }
    ASSERT_NE(edit()->text(), before) << "the edit reached the field";
    EXPECT_EQ(message(), QString()) << "no save in between";
    EXPECT_FALSE(outlineIsRed()) << "no red without its message";
    EXPECT_EQ(requests(kUpdate).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Edits, SettingsStaleMessageStudentsTest, ::testing::ValuesIn(kStaleMessages), CaseName());

namespace {

struct SaveFailure
{
    const char *name;
    devserver::Fault fault;
    QString toast; // the toast, or its start
    friend void PrintTo(const SaveFailure &c, std::ostream *os) { *os << c.name; }
};

// The refusal's own text appears in the toast, so that case is compared to its end. For the status
// error just the fixed start is given.
const SaveFailure kSaveFailures[] = {
    {"Refused", errorFault(7, QStringLiteral("内容不合规")), QStringLiteral("保存工作内容失败: 内容不合规")},
    {"ServerError", statusFault(500), QStringLiteral("保存工作内容失败: ")},
};

class SettingsSaveFailureTest : public SettingsTest, public ::testing::WithParamInterface<SaveFailure>
{ };

} // namespace

TEST_P(SettingsSaveFailureTest, AFailedSaveLeavesTheRecordAsItWas)
{
    const SaveFailure &c = GetParam();
    openPage();
    // The load itself writes the record, so the value to compare with is taken after the page has
    // opened.
    const std::optional<QString> before = storedWorkContent();
    server->injectFault(kUpdate, c.fault);
    edit()->clear();
    typeText(QStringLiteral("新的工作内容"));
    ConsoleCapture console;
    save();
    EXPECT_TRUE(toasts->texts().last().startsWith(c.toast)) << toasts->texts().last().toStdString();
    // The fixed start 保存工作内容失败: with its colon and space is 10 characters long, so a longer toast
    // has some error text after it.
    EXPECT_GT(toasts->texts().last().size(), 10) << "the toast names the error";
    EXPECT_TRUE(console.contains(toasts->texts().last())) << "the console line reads as the toast";
    EXPECT_EQ(storedWorkContent(), before);
    EXPECT_EQ(edit()->text(), QStringLiteral("新的工作内容"));
    // After a failure the typed text stays, and both the button and the field are usable again, so
    // the user can retry without typing anew.
    EXPECT_TRUE(pressable(saveButton()));
    EXPECT_FALSE(edit()->isReadOnly());
}

INSTANTIATE_TEST_SUITE_P(Replies, SettingsSaveFailureTest, ::testing::ValuesIn(kSaveFailures), CaseName());

TEST_F(SettingsTest, TheSaveButtonIsBusyWhileSaving)
{
    openPage();
    devserver::Fault slow;
    slow.delayMs = 250;
    server->injectFault(kUpdate, slow);
    click(saveButton());
    EXPECT_TRUE(page->isSaving());
    EXPECT_TRUE(saveButton()->isBusy());
    EXPECT_FALSE(pressable(saveButton()));
    // This click lands while the first save is still waiting for its delayed reply. The single
    // request counted at the end shows that it started no second save.
    click(saveButton());
    ASSERT_TRUE(waitUntil([&] { return !page->isSaving(); }, "the slow save to end"));
    EXPECT_FALSE(saveButton()->isBusy());
    EXPECT_TRUE(pressable(saveButton()));
    EXPECT_EQ(requests(kUpdate).size(), 1);
}

// The settings form from the keyboard: the field reads its label and hint, Tab
// goes on to "保存", and Enter there saves as a click does.
class SettingsKeysTest : public SettingsTest
{ };

TEST_F(SettingsKeysTest, TheFieldThenSaveAndEnterSaves)
{
    loginAs(0);
    openPage();
    // The walk starts at the field and lists each Tab stop as its role and name, so an extra stop
    // or a changed order fails the comparison.
    EXPECT_EQ(tabWalkText(edit(), page),
              (QStringList{QStringLiteral("EditableText 工作内容"), QStringLiteral("Button 保存")}));
    EXPECT_EQ(edit()->accessibleDescription(), QStringLiteral("请输入您的工作内容（不超过20字）"));

    edit()->clear();
    typeText(kTwenty);
    ASSERT_TRUE(focusOn(saveButton()));
    const qsizetype before = requests(kUpdate).size();
    press(Qt::Key_Return);
    // Waiting for isSaving() alone would pass at once if Enter did nothing, so the wait also needs
    // one request more than before.
    ASSERT_TRUE(
        waitUntil([&] { return requests(kUpdate).size() == before + 1 && !page->isSaving(); }, "the save from Enter"));
    EXPECT_EQ(storedWorkContent(), kTwenty);
}
