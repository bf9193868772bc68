#pragma once

#include "spelling/spellingHost.h"
#include "storage/documentHost.h"
#include "text/TextHost.h"

class docWindow;

// What the document readers and writers ask of a document window, in the
// order the window's own commands do it. The window owns one and hands it
// out as its storageHost.
class windowDocumentHost final : public documentHost
{
public:
    explicit windowDocumentHost(docWindow &window);

    int appendSection(const std::shared_ptr<TextClass> &section) override;
    void removeSectionRows() override;
    int selectedSectionRow() const override;
    int sectionRowCount() const override;
    void selectSectionRow(int row) override;
    void storeShownSectionBeforeSave() override;
    void countSections() override;
    void countSection(int number) override;

    QRect windowFrame() const override;
    QSize minimumWindowSize() const override;
    void setWindowFrame(const std::optional<QPoint> &topLeft, const QSize &size) override;
    int listColumnWidth() const override;
    void setListColumnWidth(int width) override;
    bool toolbarShown() const override;
    void setToolbarShown(bool shown) override;
    int toolbarView() const override;
    void changeToolbarView(int view) override;
    void hideToolbar(bool hidden) override;
    void refreshToolbar() override;
    Color textBackground() const override;
    void setTextBackground(const Color &color) override;
    EditField *typingField() override;
    void closeWindow() override;

    void saveStarts() override;
    void saveEnded(bool editedMeanwhile) override;
    void storageBusyChanged() override;

    void styleDialogSortStyles() override;
    QString styleDialogReturnValidName(const QString &name) override;

private:
    docWindow &m_window;
};

// What the spelling menu and palette ask of a document window: its text
// area, the step before an edit, the dictionary lookup.
class windowSpellingHost final : public spellingHost
{
public:
    explicit windowSpellingHost(docWindow &window);

    EditField *spellingTextArea() override;
    void spellingBeforeEdit() override;
    void spellingLookup(const QString &word) override;

private:
    docWindow &m_window;
};

// What the style dialogs, the view windows, the text tools' turn-taking and
// the text area's own commands ask of a document window.
class windowTextHost final : public TextHost
{
public:
    explicit windowTextHost(docWindow &window);

    DocumentModel &hostDocument() override;
    documentHost &storageHost() override;
    Listbox &sectionList() override;
    EditField *selectedSectionText() override;
    EditField &hostTextArea() override;
    myEditClass *scratchField() override;
    void storeShownText() override;
    void applyStylesheetStyle(int i) override;
    void stylesheetChanged() override;
    void beforePaste() override;
    bool confirmed(const QString &question, Window &within) override;

private:
    docWindow &m_window;
};
