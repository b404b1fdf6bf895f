#pragma once
#include <QWidget>

// The header bar of the study pages: the banner picture, stretched, and the
// student's round head image at the right, which opens the head menu.
class CommonAppBar
{
public:
    static QWidget *buildExamAppBar(QWidget *parent = nullptr);
};
