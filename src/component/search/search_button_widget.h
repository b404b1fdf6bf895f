#pragma once
// The "查询" button of the documents screens: a white rounded box with a text button.
#include <QPushButton>
#include <functional>

class SearchButtonWidget : public QPushButton
{
    Q_OBJECT
public:
    SearchButtonWidget(std::function<void()> onPressed, double width, double height, QWidget *parent = nullptr);
};
