#pragma once

#include "platform/Color.h"
#include "platform/Window.h"

#include <array>
#include <map>
#include <memory>
#include <QString>

class Canvas;
class CheckBox;
class EditField;
class Graphics;
class GroupBox;
class HoverWatch;
class Picture;
class PopupMenu;
class PushButton;
class ScrollBar;
class StaticText;
class TabPanel;
struct pSnippetClass;

// The modal "Edit Header and Footer" window. It edits the working pair
// gPrintHeadFoot (0 header, 1 footer) in place on OK, reads gHeadFoot only for
// Restore Defaults, and leaves gDialogReturn true after OK, false after Cancel.
// Each opening builds a fresh instance; per-tab controls are arrays indexed by
// the tab (0 "Header", 1 "Footer").
class HeadFootDialog : public Window
{
    Q_OBJECT
public:
    HeadFootDialog();
    ~HeadFootDialog() override;

    // The one instance, made afresh when none is open.
    static HeadFootDialog *instance();
    static bool exists();

    static constexpr int kLimit = 100;
    static constexpr int kPreviewWidth = 540;
    static constexpr int kPreviewHeight = 48;

    std::unique_ptr<TabPanel> TabPanel1;
    std::array<std::unique_ptr<GroupBox>, 2> GroupFont, GroupStyle, GroupOptions;
    std::unique_ptr<GroupBox> nullGroup;
    std::unique_ptr<Canvas> hotHelp;
    std::unique_ptr<PushButton> ButtonOK, ButtonCancel, resetButton;
    std::array<std::unique_ptr<PopupMenu>, 2> PopupFont, PopupSize, PopupColor, PopupLineSize;
    std::array<std::unique_ptr<EditField>, 2> TextField;
    std::array<std::unique_ptr<CheckBox>, 2> CheckBold, CheckItalic, CheckUnderline, CheckDivider;
    std::unique_ptr<PopupMenu> PopupMenu1;
    std::unique_ptr<GroupBox> GroupBox1;
    std::unique_ptr<Canvas> previewCanvas;
    std::unique_ptr<ScrollBar> hScrollBar;
    // Elements 0 to 8 and 10; nullptr for any other index.
    StaticText *Label(int index) const;

    QString currentMode;
    int cursorPosition = 0;
    QString helpText;
    std::shared_ptr<Picture> p;

    // What the last redraw put into the picture: each part's text and left end.
    struct DrawnPart
    {
        QString text;
        int x;
    };
    QList<DrawnPart> drawnParts;

    void TabPanel1_Change();
    void ButtonOK_Action();
    void ButtonCancel_Action();
    void resetButton_Action();
    bool TextField_KeyDown(int index, const QString &key);
    void PopupMenu1_Open();
    void PopupMenu1_Change();
    void PopupFont_Open(int index);
    void PopupColor_Open(int index);
    void PopupLineSize_Open(int index);
    void hScrollBar_Open();

    void setValues();
    void updatePreview();
    bool init();
    static Color chooseColor(int index);
    static int reverseColor(const Color &c);
    void selectAll(int index);
    void resetCursor(int index);
    void displayText(int index);
    int returnLineWeight(int index) const;

    // The help text a control shows while the pointer rests on it; the
    // control's name and, for an array, its tab.
    QString helpFor(const QString &control, int index = 0) const;

    bool onKeyDown(const QString &key) override;
    void onOpen() override;

private:
    void createControls();
    void watchHelp(QWidget *widget, const QString &control, int index = 0);
    void hotHelp_Paint(Graphics &g);
    void previewCanvas_Paint(Graphics &g);
    void loadTab(int t);
    void storeTab(int t);
    // Puts text over the selection of the field, refused with a beep when the
    // field would pass its limit.
    bool insertIntoField(int index, const QString &text);
    Color shownColor(int t) const;

    // What each tab's menus were loaded with, so that OK stores back a value
    // whose menu the user left alone exactly as it was, even when no row
    // stands for it exactly.
    struct Loaded
    {
        QString text, shownText;
        QString font;
        int size = 0;
        Color color;
        int weight = 0;
        int fontRow = -1, sizeRow = -1, colorRow = -1, weightRow = -1;
    };
    std::array<Loaded, 2> m_loaded;
    std::array<Color, 2> m_otherColor;
    std::map<int, std::unique_ptr<StaticText>> m_labels;
    std::unique_ptr<HoverWatch> m_hover;
    // The control under the pointer, for its help to follow a change of tab;
    // empty when the pointer rests on none.
    QString m_helpControl;
    int m_helpIndex = 0;
    bool m_loading = false;
};
