#pragma once

#include "platform/TwoStateButton.h"

class QWidget;

// A round button of a group: the buttons of one parent exclude each other,
// so turning one on turns the others off.
class RadioButton : public TwoStateButton
{
public:
    explicit RadioButton(QWidget *parent);
};
