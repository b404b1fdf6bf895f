/*
 * A widget that holds its child widgets as plain pointers, owned through Qt's parent tree, and its
 * controller through a guarded pointer, which reads null once the controller is destroyed.
 */
#pragma once
// The login screen: password, captcha with its picture, and the "登入" button.
#include "logic.h"

#include <QPointer>
#include <QWidget>

class CaptchaBox;
class OutlinedField;
class QLabel;
class QPushButton;
class QVBoxLayout;

class LoginPage : public QWidget
{
    Q_OBJECT
public:
    explicit LoginPage(QWidget *parent = nullptr);
    LoginLogic *logic() const { return m_logic; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void build();
    void bind();
    void applySizes();

    QPointer<LoginLogic> m_logic;
    // Makes paintEvent() fetch a captcha on the first paint only.
    bool m_firstFrameSeen = false;
    QWidget *m_column = nullptr;
    QVBoxLayout *m_columnLayout = nullptr;
    QLabel *m_title = nullptr;
    OutlinedField *m_password = nullptr;
    OutlinedField *m_captcha = nullptr;
    CaptchaBox *m_captchaBox = nullptr;
    QPushButton *m_login = nullptr;
    QLabel *m_notice = nullptr;
};
