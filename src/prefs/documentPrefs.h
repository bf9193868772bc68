#pragma once

#include "platform/Color.h"
#include "platform/EditField.h"
#include "platform/GroupBox.h"
#include "platform/StaticText.h"
#include "platform/Window.h"

#include <array>
#include <map>
#include <memory>
#include <QString>

class Canvas;
class CheckBox;
class Graphics;
class HoverWatch;
class PopupMenu;
class PushButton;
class QWidget;
class TabPanel;
struct pSnippetClass;

// The window's control arrays: like controls that share one name and are
// told apart by their index. Kept apart from the application preferences
// window's arrays, some of which bear the same names.
namespace documentPrefsControls {

template <typename Base> class ArrayMember : public Base
{
public:
    ArrayMember(QWidget *parent, int index) : Base(parent), m_index(index) {}
    int Index() const { return m_index; }

private:
    int m_index;
};

// The captionless frame round the help line.
class nullGroup : public ArrayMember<GroupBox>
{
public:
    using ArrayMember::ArrayMember;
};

// The four margin fields, in inches, indexed as the margins record orders
// them: 0 left, 1 right, 2 top, 3 bottom.
class MarginEdit : public ArrayMember<EditField>
{
public:
    using ArrayMember::ArrayMember;
};

// The fixed texts of the "Printing" page: 0 to 7, 13 and 14.
class Label : public ArrayMember<StaticText>
{
public:
    using ArrayMember::ArrayMember;
};

} // namespace documentPrefsControls

// The modal "Document Preferences" window over the front document: its text
// background on the page "General"; header and footer use, margins, print
// size change, line spacing and a new page per section on "Printing". It
// works on the module globals alone: it shows them when it opens and writes
// them back on "Save", which alone leaves gDialogReturn true. The header and
// footer editor changes gPrintHeadFoot in place; a cancelled editor puts back
// the pair as it stood when this window opened.
class documentPrefs : public Window
{
    Q_OBJECT
public:
    documentPrefs();
    ~documentPrefs() override;

    // The one instance, made (its Open event run) when none is open.
    static documentPrefs *instance();
    static bool exists();

    // Properties.
    QString helpText;
    bool changedHeader = false;
    std::array<std::shared_ptr<pSnippetClass>, 2> headerBackup;
    Color tempColor;

    // Controls; the arrays' members are found by index, null for one that is
    // not there.
    documentPrefsControls::nullGroup *nullGroup(int index) const;
    documentPrefsControls::MarginEdit *MarginEdit(int index) const;
    documentPrefsControls::Label *Label(int index) const;
    std::unique_ptr<TabPanel> TabPanel1;
    std::unique_ptr<Canvas> hotHelp;
    std::unique_ptr<PushButton> ButtonOK, ButtonCancel;
    std::unique_ptr<GroupBox> printGroupBox, MarginGroupBox;
    std::unique_ptr<CheckBox> CheckAutoResize, CheckSectionNewPage;
    std::unique_ptr<GroupBox> GroupBox1;
    std::unique_ptr<EditField> AutoResizeEdit;
    std::unique_ptr<PushButton> EditHeadFootButton;
    std::unique_ptr<CheckBox> CheckUseHeader, CheckUseFooter;
    std::unique_ptr<PopupMenu> PopupLineSpacing;
    std::unique_ptr<GroupBox> GroupBox3;
    std::unique_ptr<StaticText> StaticText2;
    std::unique_ptr<Canvas> bgColorCanvas;

    // The help line's own text when the window opens and when the pointer
    // rests on the line itself.
    static QString prompt();

    void ButtonOK_Action();
    void ButtonCancel_Action();
    void EditHeadFootButton_Action();
    // True keeps the key from the field.
    bool MarginEdit_KeyDown(int index, const QString &key);
    bool AutoResizeEdit_KeyDown(const QString &key);
    void bgColorCanvas_MouseUp(int x, int y);

    static double pixelsToInches(double x) { return x / kPointsPerInch; }
    static double InchesToPixels(double x) { return x * kPointsPerInch; }
    // The first row whose text is text (any case), or -1.
    static int getIndexNumber(const PopupMenu &popup, const QString &text);
    void backupHeader();
    void unbackupHeader();

    bool onKeyDown(const QString &key) override;
    void onOpen() override;

private:
    static constexpr double kPointsPerInch = 72;

    void createControls();
    void explain(QWidget *control, const QString &help);
    void setHelp(const QString &text);
    void hotHelp_Paint(Graphics &g);
    void bgColorCanvas_Paint(Graphics &g);
    // The number filters of the two kinds of field: digits, Backspace and
    // Tab, and the one other character given.
    static bool swallowsKey(const QString &key, QChar allowed);
    // What the same filter lets through of a pasted text.
    static QString filteredPaste(const QString &text, QChar allowed);

    std::unique_ptr<documentPrefsControls::nullGroup> m_nullGroup;
    std::array<std::unique_ptr<documentPrefsControls::MarginEdit>, 4> m_marginEdits;
    std::map<int, std::unique_ptr<documentPrefsControls::Label>> m_labels;
    std::unique_ptr<HoverWatch> m_hover;

    // What each number field showed when the window opened and the value it
    // stood for, so that "Save" gives back exactly what the user left alone,
    // even a value its text only rounds to.
    struct Loaded
    {
        QString text;
        double value = 0;
    };
    std::array<Loaded, 4> m_loadedMargins;
    Loaded m_loadedAutoReduce;
};
