/*
 * Hands a new QRadioButton, child of parent, to the TwoStateButton base.
 */
#include "platform/RadioButton.h"

#include <QRadioButton>

RadioButton::RadioButton(QWidget *parent) : TwoStateButton(new QRadioButton(parent))
{
}
