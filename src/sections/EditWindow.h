#pragma once

#include "platform/Window.h"

#include <memory>
#include <QPointer>
#include <QString>

class EditField;
class TextClass;
class docWindow;

// A view window: one section of a document in a window of its own, beside
// the document window. It belongs to its document window by reference, not
// by title, so two documents of one title never take each other's views,
// and it never outlives the document it shows.
class EditWindow : public Window
{
    Q_OBJECT
public:
    EditWindow();
    ~EditWindow() override;

    // The document window whose section this shows.
    QPointer<docWindow> w;
    // Until the first activation, which loads the section's latest text.
    bool firstOpen = true;
    std::unique_ptr<EditField> wpText;
    // The name of the section shown. The title is the document window's
    // title, ":" and this name; a title alone cannot tell the section when
    // the document's own title holds a ":".
    QString sectionName;

    // The title a view window of the section gets in the document window.
    static QString viewTitle(const docWindow &document, const QString &section);
    // Takes the document window's present title.
    void retitle();
    // Fills the text area with the section's text, styles, selection and
    // scroll position.
    void showSection(const TextClass &section);

    void onActivate() override;
    void onClose() override;
    void onResized() override;
    void onEnableMenuItems() override;

    void AddMenuHandlers();
    bool _FileClose_Action();
    bool _EditSelectAll_Action();

private:
    // The section list's row of the shown section; -1 when it has none.
    int sectionRow() const;
    void loadSection();
};
