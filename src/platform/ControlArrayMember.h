#pragma once

class QWidget;

// A member of a control array: like controls of one window that share a
// name and are told apart by their index, so that one handler serves them
// all and asks the raising member which one it is.
template <typename Control> class ControlArrayMember : public Control
{
public:
    ControlArrayMember(QWidget *parent, int index) : Control(parent), m_index(index) {}
    int Index() const { return m_index; }

private:
    int m_index;
};
