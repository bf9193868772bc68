#pragma once

#include "platform/Window.h"

#include <memory>

class BevelButton;
class Canvas;
class Graphics;

// The small modal window the hidden game is played in: the board on its
// canvas, "New Game" and "X". Clicks by column and the keys 1 to 7 drop a
// piece, N or space start again, Ctrl+Z takes back the last move. All game
// state lives in the game module; the window keeps none of its own.
class C4Window : public Window
{
    Q_OBJECT
public:
    static constexpr int kWidth = 104;
    static constexpr int kHeight = 122;

    C4Window();
    ~C4Window() override;

    // The one instance, made (and opened) when there is none.
    static C4Window *instance();
    // The instance if there is one.
    static C4Window *existing();

    Canvas *GameCanvas() const { return m_canvas.get(); }
    BevelButton *Button(int index) const { return m_buttons[index].get(); }
    int canvasWidth() const;
    // Draws the board again when events next run.
    void repaintBoard();

    bool GameCanvas_MouseDown(int x, int y);
    void GameCanvas_Paint(Graphics &g);
    void Button_Action(int index);
    bool _EditUndo_Action();

    void onOpen() override;
    void onClose() override;
    bool onKeyDown(const QString &key) override;
    void onResized() override;
    void onEnableMenuItems() override;

private:
    std::unique_ptr<Canvas> m_canvas;
    std::unique_ptr<BevelButton> m_buttons[2];
};
