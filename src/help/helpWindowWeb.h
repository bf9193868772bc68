#pragma once

#include "help/helpTopicIndex.h"
#include "platform/BevelButton.h"
#include "platform/Window.h"

#include <memory>
#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>

class Canvas;
class EditField;
class FolderItem;
class Graphics;
class GroupBox;
class HTMLViewer;
class Listbox;
class PushButton;
class StaticText;

// A help window: the topics of a folder of HTML pages in a list on the left,
// the page of the chosen topic on the right, a splitter between the two that
// shares the width, a status line naming the file a link leads to, and a
// search along the bottom. The window is built once; closing it hides it
// with its topics, folders and page as they are, and lets go of the pages'
// search texts until the next search; it ends only when the program quits.
// The manual and the scripting reference are two windows of this one design
// that differ only in the folder they are shown with.
class helpWindowWeb : public Window
{
    Q_OBJECT
public:
    // A caption over one of the two columns.
    class Label : public BevelButton
    {
    public:
        Label(QWidget *parent, int index) : BevelButton(parent), Index(index) {}
        const int Index;
    };

    helpWindowWeb();
    ~helpWindowWeb() override;

    // Shows the window; the first call with an existing folder builds the
    // topics from it, and later calls only show the window.
    void helpShow(const std::optional<FolderItem> &folder);

    // The topics, in the order the folder walk met the pages.
    const helpTopicIndex &helpPages() const { return m_pages; }
    bool helpInited() const { return m_inited; }
    int helpOldColumn() const { return m_oldColumn; }
    bool firstSearch() const { return m_firstSearch; }
    bool helpFindHasFocus() const { return m_findHasFocus; }

    // A page longer than this is no help page, and is not read.
    static constexpr qint64 kLargestPage = 16 * 1024 * 1024;
    // The pages of one folder together: once so many bytes are indexed, a
    // page that would pass the bound is left out as a page too long is.
    static constexpr qint64 kLargestIndex = 64 * 1024 * 1024;
    // Tests: the bound of every index built from now on; 0 restores
    // kLargestIndex.
    static void setTestLargestIndex(qint64 bytes);
    // The page's whole text, UTF-8 or else Windows-1252; empty when it cannot
    // be read, or is no regular file, or is longer than kLargestPage.
    static QString helpReadFile(const FolderItem &file);
    // The characters between the first "<title>" and the first "</title>"
    // (either case), as they stand; empty when either is missing or the end
    // comes first.
    static QString helpReturnTitle(const QString &text);
    // The text with every tag taken out: a "<", at least one character, and
    // the first ">" after it, line ends included.
    static QString helpStripHTML(const QString &text);
    int helpReturnIndex(const QString &title) const { return m_pages.indexOf(title); }

    // Selects the topic of that title, opening folders of the list on the
    // way; a title that no page has changes nothing.
    void helpSelectTopic(const QString &title);
    void helpShowTopic(const QString &title);
    // The divider at x: the splitter's left edge in window coordinates.
    void helpAdjustColumns(int x);

    std::unique_ptr<Listbox> topicsList;
    std::unique_ptr<GroupBox> GroupBox1;
    std::unique_ptr<EditField> findEdit;
    std::unique_ptr<PushButton> findButton;
    std::unique_ptr<Canvas> moveBar;
    std::unique_ptr<Label> label0;
    std::unique_ptr<HTMLViewer> hViewer;
    std::unique_ptr<StaticText> status;
    std::unique_ptr<Label> label1;

    // The window's events and those of its controls.
    void topicsList_DoubleClick();
    void topicsList_Change();
    void topicsList_ExpandRow(int row);
    void findEdit_TextChange();
    void findEdit_GotFocus();
    void findEdit_LostFocus();
    void findButton_Action();
    void moveBar_MouseDrag(int x, int y);
    void moveBar_MouseUp(int x, int y);
    void moveBar_MouseEnter();
    void moveBar_MouseExit();
    void moveBar_Open();
    bool moveBar_MouseDown(int x, int y);
    void moveBar_Paint(Graphics &g);
    void hViewer_StatusChanged(const QString &text);
    void hViewer_TitleChanged(const QString &title);
    bool Event_KeyDown(const QString &key);

    bool onCancelClose(bool appQuitting) override;
    bool onKeyDown(const QString &key) override;
    void onOpen() override;
    void onEnableMenuItems() override;

protected:
    // The one window of a kind, made on first use; a window that was closed
    // when the program quit is made anew.
    template <typename T> static T *singleInstance(QPointer<T> &window)
    {
        if (!window || window->isClosed())
            window = Window::create<T>();
        return window;
    }

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void _CreateControls0();
    void bindViewerMenus();
    void helpInit(const FolderItem &folder);
    void helpProcessFolder(const FolderItem &folder, bool top);
    void helpDisplayTopics();
    // Reads the pages' search texts again after a closing let them go.
    void helpRefillSearchTexts();

    helpTopicIndex m_pages;
    // The resolved path of the folder indexed: nothing outside it is a page.
    QString m_root;
    // The folders the walk has entered, by their resolved paths, so that a
    // folder reached again through a symlink is not walked twice.
    QSet<QString> m_walked;
    // The position of each page by its file's resolved path, for the page a
    // followed link shows.
    QHash<QString, int> m_pageByPath;
    // The bytes of the pages read into the index so far.
    qint64 m_indexedBytes = 0;
    int m_oldColumn = 0;
    int m_oldX = 0;
    bool m_firstSearch = false;
    bool m_inited = false;
    bool m_findHasFocus = false;
    bool m_dontChange = false;
};
