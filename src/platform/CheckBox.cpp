/*
 * Supplies a QCheckBox, made under the given parent, to TwoStateButton.
 */
#include "platform/CheckBox.h"

#include <QCheckBox>

CheckBox::CheckBox(QWidget *parent) : TwoStateButton(new QCheckBox(parent))
{
}
