#pragma once

#include "platform/Window.h"

#include <array>
#include <memory>

class docWindow;
class PushButton;
struct pSnippetClass;

// The document's own settings, shown modally over its window. For now it
// carries only the page header and footer: it copies the document's pair into
// the working pair on opening, lets the header and footer dialog edit it, and
// gives it back to the document on OK.
class documentPrefs : public Window
{
public:
    documentPrefs();
    ~documentPrefs() override;

    static documentPrefs *instance();
    static bool exists();

    std::unique_ptr<PushButton> EditHeadFootButton;
    std::unique_ptr<PushButton> ButtonOK;
    std::unique_ptr<PushButton> ButtonCancel;

    // The working pair as it was when this window opened.
    std::array<std::shared_ptr<pSnippetClass>, 2> headerBackup;

    void EditHeadFootButton_Action();
    void ButtonOK_Action();
    void ButtonCancel_Action();
    void backupHeader();
    void unbackupHeader();

    bool onKeyDown(const QString &key) override;
    void onOpen() override;

    // True when it closed through OK.
    bool accepted() const { return m_accepted; }

private:
    bool m_accepted = false;
};

// The Document Preferences command: edits w's header and footer through the
// working pair and marks w changed when OK takes them.
void showDocumentPrefs(docWindow &w);
