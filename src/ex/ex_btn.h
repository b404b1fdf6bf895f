#pragma once
#include <QPushButton>
#include <functional>

// The log-out button: a filled button "退出登录" that runs `onPressed`.
QPushButton *toBtn(std::function<void()> onPressed, QWidget *parent = nullptr);
