#pragma once

#include "platform/TwoStateButton.h"

class QWidget;

// A box with a caption that is on or off.
class CheckBox : public TwoStateButton
{
public:
    explicit CheckBox(QWidget *parent);
};
