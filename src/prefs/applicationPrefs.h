#pragma once

#include "platform/Color.h"
#include "platform/ControlArrayMember.h"
#include "platform/FolderItem.h"
#include "platform/GroupBox.h"
#include "platform/PopupMenu.h"
#include "platform/StaticText.h"
#include "platform/Window.h"

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <QHash>
#include <QList>
#include <QString>

class BevelButton;
class Canvas;
class CheckBox;
class EditField;
class Graphics;
class HoverWatch;
class Placard;
class PushButton;
class QWidget;
class RadioButton;
class TabPanel;
struct pSnippetClass;

// "Application Preferences": the settings that hold for the whole program,
// on five pages. It opens on the current globals each time it is shown and
// writes them back only on "Save"; a value the user did not touch is stored
// back exactly as it was, even one that no row of its popup offers. The
// caller shows it modally and reads gDialogReturn afterwards; the window
// itself writes no file and changes no document window.
class applicationPrefs : public Window
{
public:
    // Members of the window's control arrays: like controls of one name,
    // told apart by their index.
    class nullGroup : public ControlArrayMember<GroupBox>
    {
        using ControlArrayMember::ControlArrayMember;
    };
    class label : public ControlArrayMember<StaticText>
    {
        using ControlArrayMember::ControlArrayMember;
    };
    class datePopup : public ControlArrayMember<PopupMenu>
    {
        using ControlArrayMember::ControlArrayMember;
    };
    class timePopup : public ControlArrayMember<PopupMenu>
    {
        using ControlArrayMember::ControlArrayMember;
    };

    applicationPrefs();
    ~applicationPrefs() override;

    // The open window, or a new one built on the current settings.
    static applicationPrefs *instance();

    // Properties, in the order the document preferences window has them.
    QString helpText;
    bool changedHeader = false;
    std::array<std::shared_ptr<pSnippetClass>, 2> headerBackup;
    std::optional<FolderItem> tempFolderitem;
    Color tempColor;

    // Page 0 and the hot-help line.
    std::unique_ptr<TabPanel> TabPanel1;
    std::unique_ptr<nullGroup> nullGroup0;
    std::unique_ptr<Canvas> hotHelp;
    std::unique_ptr<PushButton> ButtonOK;
    std::unique_ptr<PushButton> ButtonCancel;
    std::unique_ptr<GroupBox> GroupBox1;
    std::unique_ptr<CheckBox> splashCheck;
    // General.
    std::unique_ptr<GroupBox> TabGroupBox;
    std::unique_ptr<PopupMenu> tabPopup;
    std::unique_ptr<GroupBox> specialGroup;
    std::unique_ptr<CheckBox> quoteCheck;
    std::unique_ptr<CheckBox> AutoGlossaryCheck;
    std::unique_ptr<CheckBox> externalGlossariesCheck;
    std::unique_ptr<CheckBox> autoNameCheck;
    std::unique_ptr<GroupBox> GroupBox6;
    std::unique_ptr<CheckBox> dateClockCheck;
    std::unique_ptr<CheckBox> secondsCheck;
    std::unique_ptr<CheckBox> styleInfoCheck;
    std::unique_ptr<CheckBox> infoDisplayCheck;
    std::unique_ptr<GroupBox> dateGroup;
    std::array<std::unique_ptr<datePopup>, 2> datePopups;
    std::array<std::unique_ptr<timePopup>, 2> timePopups;
    std::unique_ptr<GroupBox> pageGroupBox;
    std::unique_ptr<EditField> pageEdit;
    // Section.
    std::unique_ptr<GroupBox> linesGroup;
    std::unique_ptr<CheckBox> displayLinesCheck;
    std::unique_ptr<RadioButton> thinDotRadio;
    std::unique_ptr<RadioButton> thinSolidRadio;
    std::unique_ptr<RadioButton> thickSolidRadio;
    std::unique_ptr<GroupBox> sectionFontSizeGroupBox;
    std::unique_ptr<PopupMenu> sectionFontPopup;
    std::unique_ptr<PopupMenu> sectionSizePopup;
    std::unique_ptr<GroupBox> sectionTextDividerGroupBox;
    std::unique_ptr<StaticText> StaticText3;
    std::unique_ptr<BevelButton> sectionInsertVariableButton;
    std::unique_ptr<EditField> sectionDividerEdit;
    std::unique_ptr<PopupMenu> dividerStylePopup;
    // Launch.
    std::unique_ptr<GroupBox> openGroup;
    std::unique_ptr<RadioButton> doNothingRadio;
    std::unique_ptr<RadioButton> doBlankRadio;
    std::unique_ptr<RadioButton> doLastFileRadio;
    std::unique_ptr<RadioButton> doAllRadio;
    std::unique_ptr<GroupBox> updateGroupBox;
    std::unique_ptr<CheckBox> autoUpdateCheck;
    std::unique_ptr<PushButton> checkNowButton;
    // Saving.
    std::unique_ptr<GroupBox> AutosaveGroupBox;
    std::unique_ptr<PopupMenu> savePopup;
    std::unique_ptr<GroupBox> AutoBackGroup;
    std::unique_ptr<PopupMenu> autoBakPopup;
    std::unique_ptr<PopupMenu> AutoBackMaxPopup;
    std::unique_ptr<PushButton> AutoBackLocButton;
    std::unique_ptr<Placard> Placard1;
    std::unique_ptr<StaticText> autoBackFolderLabel;
    std::unique_ptr<GroupBox> docSaveGroup;
    std::unique_ptr<CheckBox> saveCopyCheck;
    // HTML.
    std::unique_ptr<GroupBox> GroupBox2;
    std::unique_ptr<PopupMenu> HTMLFileTypePopup;
    // The fixed texts, by index.
    std::map<int, std::unique_ptr<label>> labels;

    // The member of label with this index; null where the array has none.
    label *labelAt(int index) const;
    // Every control of the window by name, array members as "name(index)",
    // in the order they were built.
    const QList<QPair<QString, QWidget *>> &controls() const { return m_controls; }
    // The tab page a control lies on, 1 to 5, or 0 outside the tab panel.
    int pageOf(const QWidget *control) const;

    // Loading and storing.
    void Event_Open();
    void ButtonOK_Action();
    void ButtonCancel_Action();
    void datePopup_Open(int index);
    void timePopup_Open(int index);
    void setupDateTimePopups();
    static int getIndexNumber(const PopupMenu &popup, const QString &text);

    // The controls that act at once.
    void HTMLFileTypePopup_Open();
    void HTMLFileTypePopup_Change();
    void AutoBackLocButton_Action();
    void displayLinesCheck_Action();
    void dateClockCheck_Action();
    void checkNowButton_Action();
    void sectionInsertVariableButton_Open();
    void sectionInsertVariableButton_Action();
    bool sectionDividerEdit_KeyDown(const QString &key);

    // The help line.
    void hotHelp_Paint(Graphics &g);
    // The text a control explains itself with when the pointer enters it;
    // empty for a control that has none.
    QString hotHelpText(const QWidget *control) const;

    bool onKeyDown(const QString &key) override;
    void onOpen() override;

private:
    void Layout();
    void CreateControls();
    void _CreateControls0();
    void _CreateControls1();
    void registerControl(const QString &name, QWidget *control, int page);
    // Each builds a control of the content, registers it and places it in
    // window coordinates.
    void makeGroup(std::unique_ptr<GroupBox> &box, const char *name, const QString &caption, int page,
                   int left, int top, int width, int height, const QString &help = {});
    void makeCheck(std::unique_ptr<CheckBox> &box, const char *name, const QString &caption, int page,
                   int left, int top, int width, int height, const QString &font, const QString &help = {});
    void placePopup(PopupMenu &menu, const QString &name, int page, int left, int top, int width, int height,
                    const QStringList &rows);
    void makePopup(std::unique_ptr<PopupMenu> &menu, const char *name, int page, int left, int top, int width,
                   int height, const QStringList &rows = {});
    void makeLabel(int index, const QString &text, int page, int left, int top, int width, int height,
                   int align, bool multiLine = false);
    void makeButton(std::unique_ptr<PushButton> &made, const char *name, const QString &caption, int page,
                    int left, int top, int width, int height);
    void makeRadio(std::unique_ptr<RadioButton> &made, QWidget *parent, const char *name,
                   const QString &caption, int page, int left, int top, int width, int height);
    // Binds the pointer's coming and going over control to the help line;
    // without onExit the text stays after the pointer has left.
    void bindHelp(QWidget *control, std::function<QString()> text, bool onExit = true);
    void bindHelp(QWidget *control, const QString &text, bool onExit = true);
    // A popup's pointer stays over it while its rows are open.
    void bindHelp(PopupMenu &popup, const QString &text, bool onExit = true);
    void setHelpText(const QString &text);
    void storeDateFormats();
    void fillDividerStylePopup();
    void fillFontPopups();

    std::unique_ptr<HoverWatch> m_hover;
    QList<QPair<QString, QWidget *>> m_controls;
    QHash<const QWidget *, int> m_pages;
    QHash<const QWidget *, std::function<QString()>> m_helpTexts;
    // The rows the date and time popups opened on, with the stored codes, so
    // that a popup the user left alone keeps its code exactly.
    std::array<int, 4> m_openedDateRows{-1, -1, -1, -1};
    QString m_openedDateFormats;
    // The row of the HTML popup before its command row was chosen.
    int m_htmlRowBefore = 0;
};
