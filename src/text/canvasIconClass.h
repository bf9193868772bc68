#pragma once

#include "platform/Canvas.h"

class QWidget;

// A picture button the window draws itself, as the section buttons under
// the section list are: the window paints it and answers its mouse and
// drops; the button keeps only whether it is greyed out.
class canvasIconClass : public Canvas
{
public:
    // index is the button's element number in its window's row of buttons.
    explicit canvasIconClass(QWidget *parent, int index = -1);

    // The button refuses presses and shows its disabled picture.
    bool disabled = false;
    // What disabled was when the button was last painted.
    bool previouslyDisabled = false;
};
