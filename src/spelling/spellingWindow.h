#pragma once

#include "platform/Window.h"

#include <memory>
#include <QPointer>
#include <QString>

class CheckBox;
class EditField;
class GroupBox;
class Listbox;
class ProgressBar;
class PushButton;
class StaticText;

// The floating "Check Spelling" palette. It walks the text of one field, the
// text area of the document window that asked last, word by word from the
// insertion point and stops at each word the checker rejects: the word is
// selected in the text and shown here with its suggestions, to be changed,
// ignored, learned or passed. It changes the text only through the field's
// selection.
class spellingWindow : public Window
{
    Q_OBJECT
public:
    spellingWindow();
    ~spellingWindow() override;

    // The one palette, made on first use.
    static spellingWindow *instance();
    static bool exists();
    // Registers the palette with the palettes' bookkeeping, so a palette
    // left open reopens.
    static void registerPalette();
    // Opens the palette over the text area of the front document, as the
    // start-up does when the palette was open at quit.
    static void reopen();

    static constexpr int kWidth = 450;
    static constexpr int kHeight = 300;
    // Texts longer than this show their progress, a step every kStep characters.
    static constexpr int kProgressAbove = 3000;
    static constexpr int kStep = 500;
    // How often, in milliseconds, a walk redraws its bar and looks at the keys.
    static constexpr int kLookInterval = 40;

    void init(EditField *field);
    // Links the palette to the front document's text area, and disables it
    // while there is none.
    void followFrontDocument();
    EditField *linkedEF() const;
    void checkSpelling() {}

    void findNext();
    void displaySuggestions(const QString &word);
    void updateButtons();
    void noErrors();

    void pbIgnore_Action();
    void pbLearn_Action();
    void pbFindNext_Action();
    void pbChange_Action();
    void lbSuggestions_Change();
    void lbSuggestions_DoubleClick();
    void ckSkipCaps_Action();
    void ckSkipCapitalized_Action();
    void mouseMove();

    StaticText &stBadWord() const { return *m_stBadWord; }
    Listbox &lbSuggestions() const { return *m_lbSuggestions; }
    PushButton &pbIgnore() const { return *m_pbIgnore; }
    PushButton &pbLearn() const { return *m_pbLearn; }
    PushButton &pbFindNext() const { return *m_pbFindNext; }
    PushButton &pbChange() const { return *m_pbChange; }
    CheckBox &ckSkipCaps() const { return *m_ckSkipCaps; }
    CheckBox &ckSkipCapitalized() const { return *m_ckSkipCapitalized; }
    ProgressBar &pBar() const { return *m_pBar; }
    StaticText &stProgressLabel() const { return *m_stProgressLabel; }
    // The progress bar's largest maximum and whether it showed, during the
    // last walk: the bar is hidden again when the walk stops.
    int lastProgressMaximum() const { return m_lastProgressMaximum; }

    void onOpen() override;
    bool onCancelClose(bool appQuitting) override;
    void onResized() override;
    void onMoved() override;
    bool takesCancelKey() const override { return m_walking; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layOutControls();
    // The stored frame when it lies on a screen, else centred.
    void applyPosition(const QString &stored);
    void showProgress(bool shown);
    bool selectionIsShownWord() const;

    EditField *m_linkedEF = nullptr;
    // The field's widget; gone when its window closed during a walk.
    QPointer<QWidget> m_linkedWidget;
    bool m_linkedShown = false;
    std::unique_ptr<GroupBox> m_groupBox1;
    std::unique_ptr<StaticText> m_stBadWord;
    std::unique_ptr<Listbox> m_lbSuggestions;
    std::unique_ptr<PushButton> m_pbIgnore;
    std::unique_ptr<PushButton> m_pbLearn;
    std::unique_ptr<PushButton> m_pbFindNext;
    std::unique_ptr<StaticText> m_stProgressLabel;
    std::unique_ptr<ProgressBar> m_pBar;
    std::unique_ptr<PushButton> m_pbChange;
    std::unique_ptr<CheckBox> m_ckSkipCaps;
    std::unique_ptr<CheckBox> m_ckSkipCapitalized;
    int m_lastProgressMaximum = 0;
    bool m_walking = false;
};
