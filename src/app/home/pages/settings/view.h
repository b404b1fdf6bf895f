#pragma once
// The settings tab: the student's work content, loaded from the service (or from
// the login record when the service cannot be reached) and saved to both.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"
#include "toolkit/observable.h"

#include <QWidget>

#include <qcoro/qcorotask.h>

class SaveButton;
class WorkContentField;

class SettingsPage : public LazyPage
{
    Q_OBJECT
public:
    static constexpr int kMaxChars = 20;

    explicit SettingsPage(QWidget *parent = nullptr);

    // The sidebar entry "设置" with a new page.
    static SidebarTreePtr newThis();

    Observable<bool> isLoading{true};
    Observable<bool> isSaving{false};

    // The form's rule for the field: the message, or "" when the text is valid.
    static QString validateWorkContent(const QString &text);

private:
    void initState() override;
    QCoro::Task<> _loadWorkContent();
    QCoro::Task<> _saveWorkContent();
    // Runs the field's rule and shows its message; true when valid.
    bool validateForm();

    WorkContentField *m_field = nullptr;
    SaveButton *m_save = nullptr;
};
