// Which buttons a window's title bar offers, where the window system draws
// them: a window without a maximise button cannot be maximised from its frame.
#pragma once

class QWidget;

void setTitleBarButtons(QWidget *window, bool close, bool minimise, bool maximise);
