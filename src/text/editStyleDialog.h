#pragma once

#include "platform/Color.h"
#include "platform/Window.h"

#include <array>
#include <memory>
#include <QString>

class Canvas;
class CheckBox;
class EditField;
class PopupMenu;
class PushButton;
class StaticText;

// The modal "Edit Style" editor of one style, handed over in gStyle; the
// names it must not take come in gDialogString, and Save or Cancel leaves
// gDialogReturn. Font, size and key go into gStyle as soon as they are
// chosen, the rest on Save; of the document it writes only defaultStyle.
class editStyleDialog : public Window
{
    Q_OBJECT
public:
    editStyleDialog();
    ~editStyleDialog() override;

    // The shared editor, made afresh when none is open; making it fills its
    // controls from gStyle and gCurrentDoc.
    static editStyleDialog *instance();

    // The rows of the size popup before "Other...".
    static constexpr std::array<int, 6> kListedSizes{9, 10, 12, 14, 18, 24};
    static constexpr int kOtherSizeRow = 6;
    // The first digit row of the key popup, after "None" and a separator.
    static constexpr int kFirstKeyRow = 2;
    // What the font popup adds to a stored font this desktop does not have.
    static QString notInstalledRowText(const QString &font);

    // The key digits of the other styles, TAB-separated.
    QString fKeyList;
    // Fills the key popup with the digits fKeyList leaves free and selects
    // the style's own; once per editor.
    void buildFkey();
    // No TAB-separated name of gDialogString equals name, letter case aside.
    bool isOK(const QString &name) const;
    // Shows the row of the style's size, "Other..." for any other size,
    // without asking for a size.
    void initSizePopup();

    // The colour of the swatch, the style's on Save.
    Color theColor;
    // Set while the program selects a size row, so that "Other..." asks nothing.
    bool init = false;
    bool wasDefaultStyle = false;

    EditField &nameEdit() const { return *m_nameEdit; }
    CheckBox &defaultCheck() const { return *m_defaultCheck; }
    PopupMenu &FontMenu() const { return *m_fontMenu; }
    PopupMenu &SizeMenu() const { return *m_sizeMenu; }
    Canvas &colorCanvas() const { return *m_colorCanvas; }
    PopupMenu &colorPopup() const { return *m_colorPopup; }
    CheckBox &styleBox(int index) const { return *m_styleBox.at(size_t(index)); }
    PopupMenu &fkeyPopup() const { return *m_fkeyPopup; }
    StaticText &label(int index) const { return *m_label.at(size_t(index)); }
    PushButton &okButton() const { return *m_okButton; }
    PushButton &cancelButton() const { return *m_cancelButton; }

    void nameEdit_TextChange();
    void FontMenu_Change();
    void SizeMenu_Change();
    void SizeMenu_MouseEnter();
    void SizeMenu_MouseExit();
    void colorPopup_Change();
    void fkeyPopup_Change();
    void okButton_Action();
    void cancelButton_Action();

    void onOpen() override;
    void onClose() override;
    bool onKeyDown(const QString &key) override;

private:
    void fillFontMenu();
    void fillColorPopup();

    std::array<std::unique_ptr<StaticText>, 6> m_label;
    std::unique_ptr<EditField> m_nameEdit;
    std::unique_ptr<CheckBox> m_defaultCheck;
    std::unique_ptr<PopupMenu> m_fontMenu;
    std::unique_ptr<PopupMenu> m_sizeMenu;
    std::unique_ptr<Canvas> m_colorCanvas;
    std::unique_ptr<PopupMenu> m_colorPopup;
    std::array<std::unique_ptr<CheckBox>, 3> m_styleBox;
    std::unique_ptr<PopupMenu> m_fkeyPopup;
    std::unique_ptr<PushButton> m_cancelButton;
    std::unique_ptr<PushButton> m_okButton;
    // The colour popup's selection at opening shows the colour; only the
    // user's choices after it ask for one.
    bool m_colorsShown = false;
    bool m_saved = false;
};
