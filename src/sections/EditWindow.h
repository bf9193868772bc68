#pragma once

#include "platform/Window.h"

#include <memory>
#include <QPointer>
#include <QString>

class Canvas;
class EditField;
class StaticText;
class TextClass;
class TextHost;

// A view window: one section of a document, read-only, in a window of its
// own beside the document window. It holds a copy of the section taken when
// it first comes to the front and never writes back.
//
// It belongs to its document window by reference, not by title, so two
// documents of one title never take each other's views, and it never
// outlives the document it shows.
class EditWindow : public Window
{
    Q_OBJECT
public:
    EditWindow();
    ~EditWindow() override;

    // The size the window is laid out at; the opener gives it its own.
    static constexpr int kDesignWidth = 500;
    static constexpr int kDesignHeight = 300;

    // The document window whose section this shows.
    QPointer<Window> w;
    // Until the first activation, which loads the section's latest text.
    bool firstOpen = true;
    std::unique_ptr<EditField> wpText;
    // The mark and the words that say the text cannot be edited here.
    std::unique_ptr<Canvas> Canvas1;
    std::unique_ptr<StaticText> StaticText1;
    // The name of the section shown. The title is the document window's
    // title, ":" and this name; a title alone cannot tell the section when
    // the document's own title holds a ":".
    QString sectionName;

    // The title a view window of the section gets in the document window.
    static QString viewTitle(const Window &document, const QString &section);
    // Takes the document window's present title.
    void retitle();
    // Fills the text area with the section's text, styles, selection and
    // scroll position.
    void showSection(const TextClass &section);

    void onOpen() override;
    void onActivate() override;
    void onClose() override;
    void onEnableMenuItems() override;

    void AddMenuHandlers();
    bool _FileClose_Action();
    bool _EditSelectAll_Action();
    // The find dialog reduced to finding in this section, then find().
    bool _UtilitiesFind_Action();
    bool _UtilitiesFindAgain_Action();
    // Selects the next occurrence of gFind after the selection's first
    // character, letter case ignored, going round to the start once; says
    // so when there is none.
    void find();

private:
    // The document window while it is open; a closed one, even before it
    // is gone, has nothing this window may touch.
    TextHost *document() const;
    // The section list's row of the shown section; -1 when it has none.
    int sectionRow() const;
    void loadSection();
    void Canvas1_Open();
};
