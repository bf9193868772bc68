#pragma once

#include "platform/Color.h"

#include <memory>
#include <optional>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class DocumentModel;
class EditField;
class TextClass;
class Window;

// What a document reader or writer needs of whatever shows the document,
// beyond the document itself: the section list, the toolbar, the window's
// frame, the text area, the modified mark and the style palette. A document
// window is one; modelOnlyHost stands in where no window shows the document.
class documentHost
{
public:
    // A document window's smallest size, and the bound of every coordinate
    // and size of the frame a document file gives it.
    static constexpr int kMinWidth = 552;
    static constexpr int kMinHeight = 200;
    static constexpr int kMaxSize = 32000;

    documentHost();
    virtual ~documentHost();
    documentHost(const documentHost &) = delete;
    documentHost &operator=(const documentHost &) = delete;

    // The host of a window that shows a document; nil for any other window.
    static documentHost *ofWindow(Window *window);
    // Only the document windows know which windows they are; the first one
    // made says how to find its host.
    static void setWindowFinder(documentHost *(*finder)(Window *window));

    // ---- Sections ------------------------------------------------------
    // Appends a section to the document with its row in the list; its number.
    virtual int appendSection(const std::shared_ptr<TextClass> &section) = 0;
    // Empties the section list; the document's sections are the reader's.
    virtual void removeSectionRows() = 0;
    // The selected row, -1 when none; the number of rows; selects a row.
    virtual int selectedSectionRow() const = 0;
    virtual int sectionRowCount() const = 0;
    virtual void selectSectionRow(int row) = 0;
    // Brings the shown section into the document before a writer reads it.
    virtual void storeShownSectionBeforeSave() = 0;
    // Gives every section, or the numbered one, counts that fit its text.
    virtual void countSections() = 0;
    virtual void countSection(int number) = 0;

    // ---- Window --------------------------------------------------------
    // The window's place and size; its smallest size.
    virtual QRect windowFrame() const = 0;
    virtual QSize minimumWindowSize() const = 0;
    // Moves the window to topLeft when one is given, then sizes it.
    virtual void setWindowFrame(const std::optional<QPoint> &topLeft, const QSize &size) = 0;
    // The width of the section list's column.
    virtual int listColumnWidth() const = 0;
    virtual void setListColumnWidth(int width) = 0;
    // Whether the document shows its toolbar (the stored setting), and how.
    virtual bool toolbarShown() const = 0;
    virtual void setToolbarShown(bool shown) = 0;
    virtual int toolbarView() const = 0;
    virtual void changeToolbarView(int view) = 0;
    // Hides or shows the toolbar itself; refreshToolbar lays it out again.
    virtual void hideToolbar(bool hidden) = 0;
    virtual void refreshToolbar() = 0;
    // The text area's background.
    virtual Color textBackground() const = 0;
    virtual void setTextBackground(const Color &color) = 0;
    // The text area the user types into while an operation runs; nil when
    // none shows the document.
    virtual EditField *typingField() = 0;
    // A file that is no document of ours was opened into this host.
    virtual void closeWindow() = 0;

    // ---- Saving --------------------------------------------------------
    // A save of the document starts; it ended with the file written, and
    // editedMeanwhile when the user changed the document while it ran.
    virtual void saveStarts() = 0;
    virtual void saveEnded(bool editedMeanwhile) = 0;
    // A load or save started or ended somewhere: the host's Save waits while
    // one runs.
    virtual void storageBusyChanged() = 0;

    // ---- Styles --------------------------------------------------------
    // The stylesheet was replaced by a reader: the style palette lists it
    // sorted when it is open.
    virtual void styleDialogSortStyles() = 0;
    // A name for a style added to the stylesheet that no style of it bears.
    virtual QString styleDialogReturnValidName(const QString &name) = 0;

private:
    friend class hostPointer;
    friend void noteDocumentEdit(documentHost *host);
    friend quint64 documentEditCount(const documentHost *host);
    // Reads nil once the host has gone.
    std::shared_ptr<documentHost *> m_alive;
    quint64 m_edits = 0;
};

// A host that reads nil once the host has gone, as a QPointer does for an
// object: a window may close while a progress report lets events run.
class hostPointer
{
public:
    hostPointer() = default;
    hostPointer(documentHost *host) : m_alive(host ? host->m_alive : nullptr) {}
    documentHost *data() const { return m_alive ? *m_alive : nullptr; }
    void clear() { m_alive.reset(); }

private:
    std::shared_ptr<documentHost *> m_alive;
};

// A document and what hosts it, as the operation under way works on them;
// both read nil once the host has gone.
class hostedDocument
{
public:
    hostedDocument() = default;
    hostedDocument(DocumentModel *model, documentHost *host) : m_model(model), m_host(host) {}
    DocumentModel *model() const { return m_host.data() ? m_model : nullptr; }
    documentHost *host() const { return m_model ? m_host.data() : nullptr; }
    void clear()
    {
        m_model = nullptr;
        m_host.clear();
    }

private:
    DocumentModel *m_model = nullptr;
    hostPointer m_host;
};

// The host of a document that no window shows: what a file says of the
// window is kept here, so that a document read and written again keeps it;
// sections have no rows but their own numbers, and nothing is drawn.
class modelOnlyHost : public documentHost
{
public:
    explicit modelOnlyHost(DocumentModel &model) : m_model(model) {}

    int appendSection(const std::shared_ptr<TextClass> &section) override;
    void removeSectionRows() override {}
    int selectedSectionRow() const override { return m_row; }
    int sectionRowCount() const override;
    void selectSectionRow(int row) override { m_row = row; }
    void storeShownSectionBeforeSave() override {}
    // Counts are made where the document is shown.
    void countSections() override {}
    void countSection(int number) override { Q_UNUSED(number) }

    QRect windowFrame() const override { return m_frame; }
    QSize minimumWindowSize() const override { return {kMinWidth, kMinHeight}; }
    void setWindowFrame(const std::optional<QPoint> &topLeft, const QSize &size) override;
    int listColumnWidth() const override { return m_column; }
    void setListColumnWidth(int width) override { m_column = width; }
    bool toolbarShown() const override { return m_toolbarShown; }
    void setToolbarShown(bool shown) override { m_toolbarShown = shown; }
    int toolbarView() const override { return m_toolbarView; }
    void changeToolbarView(int view) override { m_toolbarView = view; }
    void hideToolbar(bool hidden) override { Q_UNUSED(hidden) }
    void refreshToolbar() override {}
    Color textBackground() const override { return m_background; }
    void setTextBackground(const Color &color) override { m_background = color; }
    EditField *typingField() override { return nullptr; }
    void closeWindow() override {}

    void saveStarts() override {}
    void saveEnded(bool editedMeanwhile) override { Q_UNUSED(editedMeanwhile) }
    void storageBusyChanged() override {}

    void styleDialogSortStyles() override {}
    QString styleDialogReturnValidName(const QString &name) override;

private:
    DocumentModel &m_model;
    int m_row = -1;
    QRect m_frame;
    int m_column = 0;
    bool m_toolbarShown = true;
    int m_toolbarView = 0;
    // A text area's own background: white.
    Color m_background = Color::FromInteger(0xFFFFFF);
};
