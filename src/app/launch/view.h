#pragma once
#include <QWidget>

// The first screen of the root application.
class LaunchPage : public QWidget
{
    Q_OBJECT
public:
    explicit LaunchPage(QWidget *parent = nullptr);
};
