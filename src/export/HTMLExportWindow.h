#pragma once

#include "platform/Window.h"

#include <memory>
#include <QString>
#include <QStringList>

class CheckBox;
class Graphics;
class GroupBox;
class HotHelpArea;
class PopupMenu;
class PushButton;
class RadioButton;
class StaticText;

// The template pairs the "HTML Templates" folder offers, one name a pair:
// each visible file ending in ".html" with every ".html", "-toc" and "-doc"
// taken out of its name, names that differ only in letter case counted once,
// sorted by name. A name that is no bare file name (a separator, "..", a
// leading "." or a control character in it) is left out, as is an empty one,
// so whatever the user picks can only name a file of that folder.
QStringList htmlTemplateNames();

// "HTML Export": the options of one export. It reads gHTMLExport (oneFile,
// generateTOC, keepFonts, lcase as "T" or "F", then the template name, which
// is everything after the fourth comma) and gSectionRange, which the caller
// fills. Export... writes gHTMLExport back in the same order and leaves
// gDialogReturn true; Cancel, or closing the window any other way, leaves
// gHTMLExport as it was and gDialogReturn false. It never touches the
// document.
class HTMLExportWindow : public Window
{
    Q_OBJECT
public:
    HTMLExportWindow();
    ~HTMLExportWindow() override;

    // The one instance, made afresh when none is open, so every showing
    // starts from the layout.
    static HTMLExportWindow *instance();

    // The template name to select in the popup.
    QString tName;
    // The line the help strip shows; empty while the pointer rests on no
    // control with help.
    QString helpText() const;

    GroupBox &fileGroup() const { return *m_fileGroup; }
    RadioButton &onefileRadio() const { return *m_onefileRadio; }
    RadioButton &separateRadio() const { return *m_separateRadio; }
    CheckBox &GenerateCheck() const { return *m_generateCheck; }
    StaticText &Label() const { return *m_label; }
    PopupMenu &templatePopup() const { return *m_templatePopup; }
    GroupBox &HTMLPrefsGroup() const { return *m_prefsGroup; }
    CheckBox &fontCheck() const { return *m_fontCheck; }
    CheckBox &caseCheck() const { return *m_caseCheck; }
    PushButton &cancelButton() const { return *m_cancelButton; }
    PushButton &okButton() const { return *m_okButton; }
    HotHelpArea &hotHelp() const { return *m_hotHelp; }

    void okButton_Action();
    void cancelButton_Action();
    void onefileRadio_Action();
    void separateRadio_Action();
    void templatePopup_Open();
    // The file options are of use only when several sections are exported,
    // the contents page and the templates only with separate files.
    void updateButtons();
    // A row of the popup reads name, letter case aside.
    bool doesExist(const QString &name) const;

    void onOpen() override;
    bool onKeyDown(const QString &key) override;

private:
    void hotHelp_Paint(Graphics &g);

    std::unique_ptr<GroupBox> m_prefsGroup;
    std::unique_ptr<CheckBox> m_fontCheck;
    std::unique_ptr<CheckBox> m_caseCheck;
    std::unique_ptr<PushButton> m_okButton;
    std::unique_ptr<PushButton> m_cancelButton;
    std::unique_ptr<GroupBox> m_fileGroup;
    std::unique_ptr<RadioButton> m_onefileRadio;
    std::unique_ptr<RadioButton> m_separateRadio;
    std::unique_ptr<CheckBox> m_generateCheck;
    std::unique_ptr<HotHelpArea> m_hotHelp;
    std::unique_ptr<PopupMenu> m_templatePopup;
    std::unique_ptr<StaticText> m_label;
    // The popup's rows, in order.
    QStringList m_templateNames;
};
