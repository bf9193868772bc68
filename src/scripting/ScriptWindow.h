#pragma once

#include "platform/FolderItem.h"
#include "platform/TextEncoding.h"
#include "platform/Window.h"

#include <memory>
#include <optional>
#include <QMap>
#include <QSet>
#include <QString>

class CustomEditField;
class PaTrie;
class QColor;
class QLabel;
class QToolButton;

// The strip above the editing field: where the caret is, and a message (the
// help of the command under the mouse, or a line's compile error).
class SimpleEditFieldControls;

// The window in which the user writes one script: the editing field, the
// information strip with the Run Script button, and the script editor's own
// menu bar, which every script window shares.
class ScriptWindow : public Window
{
    Q_OBJECT
public:
    ScriptWindow();
    ~ScriptWindow() override;

    // The file of the script; none while the window is untitled.
    std::optional<FolderItem> document;
    // Script line (from 0) to the error number of the last run started from
    // this window; none until Run Script is first pressed, emptied at every
    // press. The script host fills it.
    std::optional<QMap<int, int>> errorList;
    // The caret's line at the last position report.
    int lastLine = 0;

    CustomEditField *TestField = nullptr;
    SimpleEditFieldControls *fieldInfo = nullptr;
    QToolButton *runScriptButton = nullptr;
    std::unique_ptr<PaTrie> MyAutocomplete;

    // The modified mark of the title.
    void SetWindowModified(bool modified);
    // Gives the field the shared settings (font, size, invisibles) and repaints it.
    void applySettings();

    // Script files.
    static TextEncoding GuessEncoding(const QByteArray &data, bool &wrongOrder);
    // Writes the script to its file, or asks for one while untitled. A
    // failed write beeps, names the file and the reason, and leaves the
    // window modified.
    bool save();
    // True also when the user dismissed the dialog (nothing written).
    bool saveAs();
    QString insertDefaultTemplate() const;
    static QString returnUserName();
    // The first installed font of a ";"-separated list, else "System".
    static QString pickAvailableFont(const QString &list);
    // The list a script window's font defaults to.
    static QString defaultFontList();

    // Command help.
    QString grabWordFast(const QString &line, int position);
    void initWordBoundary();
    void TestField_MouseMove(int x, int y);

    // The editing field's events.
    void TestField_Open();
    void TestField_SelChanged(int line, int column, int length);
    void TestField_TextChanged();
    bool TestField_UseBackgroundColorForLine(int lineIndex, QColor &colour) const;
    // The caret line's rule, drawn while the caret line is highlighted.
    bool TestField_PaintBelowLine(int lineIndex) const;
    void TestField_GutterClicked(int lineIndex);
    void TestField_EnableMenuItems();
    void runScriptButton_Action();
    // The text the strip shows.
    QString fieldInfoPosition() const;
    QString fieldInfoText() const;

    // Menus.
    void AddMenuHandlers();
    void onEnableMenuItems() override;
    bool _FileNewWindow_Action();
    bool _FileOpenFile_Action();
    bool _FileClose_Action();
    bool _FileSave_Action();
    bool _FileSaveAs_Action();
    bool _EditUndo_Action();
    bool _EditRedo_Action();
    bool _EditComment_Action();
    bool _EditIndentLeft_Action();
    bool _EditIndentRight_Action();
    bool _FindFind_Action();
    bool _FindFindNext_Action();
    bool _FindReplace_Action();
    bool _FindReplaceFindNext_Action();
    bool _SettingsCurrentLineHighlight_Action();
    bool _SettingsAlternateLineHighlight_Action();
    bool _SettingsShowInvisibles_Action();
    bool _ScriptFontMenuItem_Action(int index);
    bool _ScriptTextSize_Action(int index);

    // Line tools.
    void indentLeftOrRight(bool left);

protected:
    void onOpen() override;
    bool onCancelClose(bool appQuitting) override;

private:
    bool writeTo(const QString &path);
    MenuItem *item(const char *name, int index = -1) const;

    std::optional<QSet<QChar>> wordBoundaryList;
};
